#include "model/objects/MarkerRecords.h"

#include "model/objects/Walkers.h"

namespace {

bool ReadMarker(ObjectHandle object, long offset, TMarkerRecord& out) {
  ObjectHandle record = FindMarkerRecordNode(object);
  TMarkerRecord marker;
  if (!record || !ReadNodeField(record, offset, &marker)) return false;
  out = marker;
  return true;
}

// Both effective markers through the tool settings' entry, when installed.
bool EffectiveMarkers(ObjectHandle object, TMarkerRecord& begin, TMarkerRecord& end) {
  auto get = PolylineServices().getEffectiveMarkers;
  if (!get) return false;
  TMarkerRecord b = begin, e = end;
  if (!get(object, &b, &e)) return false;
  begin = b;
  end = e;
  return true;
}

}  // namespace

ObjectHandle FindMarkerRecordNode(ObjectHandle object) {
  ObjectHandle found = nullptr;
  if (!object || !FindObjectOfTypeInList(GetNodeAuxList(object), &found, kMarkerRecordNode)) return nullptr;
  return found;
}

bool HasMarkerRecord(ObjectHandle object) { return FindMarkerRecordNode(object) != nullptr; }

bool GetBeginningMarkerRecord(ObjectHandle object, TMarkerRecord& out) {
  return ReadMarker(object, kBeginningMarkerOffset, out);
}

bool GetEndMarkerRecord(ObjectHandle object, TMarkerRecord& out) { return ReadMarker(object, kEndMarkerOffset, out); }

void GetEffectiveBeginningMarker(ObjectHandle object, TMarkerRecord& marker) {
  TMarkerRecord end;
  if (EffectiveMarkers(object, marker, end)) return;
  GetBeginningMarkerRecord(object, marker);
}

void GetEffectiveEndMarker(ObjectHandle object, TMarkerRecord& marker) {
  TMarkerRecord begin;
  if (EffectiveMarkers(object, begin, marker)) return;
  GetEndMarkerRecord(object, marker);
}

TMarkerRecord* ConvertOldMarkerStyle(TMarkerRecord* out, int32_t style, int32_t size, int16_t, uint8_t) {
  InitMarkerRecord(*out);
  out->style = int16_t(style & 0xFFFF);
  const int32_t low = int16_t(size & 0xFFFF);
  if (low > 0) out->markerSize = int16_t(low);
  return out;
}
