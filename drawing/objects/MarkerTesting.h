// Helpers for tests that give objects end markers.
#pragma once

#include "model/objects/MarkerRecords.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/PolylineVertices.h"

namespace markertest {

// A shown marker of this style that trims (thickness basis 1).
inline TMarkerRecord Marker(int16_t style, int16_t width = 0) {
  TMarkerRecord r;
  r.style = style;
  r.shown = 1;
  r.field1 = 1;
  r.secondSize = width;
  return r;
}

// Gives the object a marker record with these two markers.
inline void AttachMarkers(ObjectHandle object, const TMarkerRecord& begin, const TMarkerRecord& end) {
  ObjectHandle record = objtest::Make(kMarkerRecordNode, kMarkerRecordNodeSize);
  WriteNodeField(record, kBeginningMarkerOffset, begin);
  WriteNodeField(record, kEndMarkerOffset, end);
  InsertObject(record, kInsertFirstAttached, object);
}

}  // namespace markertest
