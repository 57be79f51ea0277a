// Line-end markers as the object model reads them: an object carries them in
// a marker record (attached node of type 125) that holds the beginning
// marker at byte 40 and the end marker at byte 50, ten bytes each.
//
// The tool settings own the markers' meaning and their effective form (the
// class's markers for objects that take them by class); they install that
// as PolylineServices().getEffectiveMarkers. Without it an object's markers
// are the ones it stores.
#pragma once

#include "model/objects/NodeRecord.h"
#include "model/objects/PolylineVertices.h"

constexpr long kMarkerRecordNodeSize = 60;
constexpr long kBeginningMarkerOffset = 40;
constexpr long kEndMarkerOffset = 50;
static_assert(sizeof(TMarkerRecord) == 10);

// The defaults: style 0, size 2048, angle 15, shown flag -1, the rest 0.
inline void InitMarkerRecord(TMarkerRecord& marker) { marker = TMarkerRecord{}; }

// The object's marker record node, null when it has none.
ObjectHandle FindMarkerRecordNode(ObjectHandle object);
bool HasMarkerRecord(ObjectHandle object);
// The stored beginning or end marker; false, out untouched, without a record.
bool GetBeginningMarkerRecord(ObjectHandle object, TMarkerRecord& out);
bool GetEndMarkerRecord(ObjectHandle object, TMarkerRecord& out);
// The markers as drawn, into records the caller has set to their defaults;
// left unchanged for an object without markers.
void GetEffectiveBeginningMarker(ObjectHandle object, TMarkerRecord& marker);
void GetEffectiveEndMarker(ObjectHandle object, TMarkerRecord& marker);

// The marker record equivalent to an old marker description: its style
// value, size value, the style's high 16 bits and the size's top byte. The
// style and size carry over (a size of 0 or below keeps the default size);
// the rest keeps its defaults until the tool settings, which own the marker
// styles, read old descriptions more finely.
TMarkerRecord* ConvertOldMarkerStyle(TMarkerRecord* out, int32_t style, int32_t size, int16_t styleHigh,
                                     uint8_t sizeTop);
