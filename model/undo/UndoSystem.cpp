#include "model/undo/UndoSystem.h"

#include "foundation/platform/Tolerance.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectProperties.h"

#include <cstring>

ObjectHandle NewPlaceholderNode() {
  ObjectHandle h = nullptr;
  NewObjectNode(kNodeHeaderSize, kPlaceholderNode, false, &h);
  if (!h) {
    SetUndoFailure(kUndoFailureMemory, 0);
    return nullptr;
  }
  NodeOf(h)->fState &= uint16_t(~kNodeVisible);
  SetObjectSelected(h, false);
  return h;
}

bool IsPlaceholderNode(ObjectHandle h) { return GetNodeType(h) == kPlaceholderNode; }

bool IsEqualToEither(int32_t a, int32_t b, int32_t c) { return a == b || a == c; }

bool ArePointsNearlyEqual(double ax, double ay, double bx, double by) {
  return IsNearlyEqual(ax, bx) && IsNearlyEqual(ay, by);
}

uint8_t ClampByteValue(const uint8_t* value, const int32_t* lower, const int16_t* upper) {
  if (!value || !lower || !upper) return 0;
  if (int32_t(*value) < *lower) return uint8_t(*lower);
  if (int32_t(*value) > *upper) return uint8_t(*upper);
  return *value;
}

long ExpectedRecordLength(const unsigned char* record, long recordSize) {
  if (!record || recordSize < 104) return 0;
  int32_t c[4];
  std::memcpy(c, record + 88, sizeof c);
  return 104 + 24L * c[0] + 4L * c[1] + 8L * c[2] + 16L * c[3];
}
