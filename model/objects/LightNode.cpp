#include "model/objects/LightNode.h"

#include <cstring>

bool IsLightObject(ObjectHandle h) { return h && GetNodeType(h) == kLightNode; }

bool LoadLightNode(ObjectHandle h, LightNodeRecord& out) {
  if (!IsLightObject(h)) return false;
  const NodeRecord* n = NodeWithSize(h, kLightNodeSize);
  if (!n) return false;
  std::memcpy(&out, n, sizeof out);
  return true;
}

bool StoreLightNode(ObjectHandle h, const LightNodeRecord& record) {
  if (!IsLightObject(h)) return false;
  NodeRecord* n = NodeWithSize(h, kLightNodeSize);
  if (!n) return false;
  constexpr size_t kFirst = offsetof(LightNodeRecord, fLocation);
  std::memcpy(reinterpret_cast<char*>(n) + kFirst, reinterpret_cast<const char*>(&record) + kFirst,
              sizeof record - kFirst);
  return true;
}

int GetLightNodeKind(ObjectHandle h) {
  if (!IsLightObject(h) || GetNodeSize(h) < kLightNodeSize) return -1;
  int16_t kind = -1;
  if (!ReadNodeField(h, offsetof(LightNodeRecord, fKind), &kind)) return -1;
  return kind;
}

int32_t GetLightTableCount(ObjectHandle h) {
  if (!IsLightObject(h)) return -1;
  int32_t count = 0;
  if (!ReadNodeField(h, offsetof(LightNodeRecord, fCustomValueCount), &count)) return -1;
  const long size = GetNodeSize(h);
  if (count < 0) return -1;
  if (count <= 1) return size >= kLightNodeSize ? count : -1;
  const long needed = 344 + 4L * count;
  return count <= (size - 344) / 4 && size >= needed ? count : -1;
}
