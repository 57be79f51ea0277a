// Converters of the plain 2D drawing objects read from older documents:
// lines (node type 2), polygons and freehand shapes (5 and 8), arcs (6) and
// polylines (21).
//
// Each walks its record from the layout of the file's format value up to the
// current layout, one layout at a time, and byte-swaps it once, in the layout
// it was written in, when the file holds the other byte order. Records are
// untrusted: a record shorter than its layout or whose vertex count is
// negative or larger than the record gives -50 before anything is resized; a
// failed resize or copy gives -108. Format values the converters do not know
// below the current layouts give -50.
#pragma once

#include "drawing/curves/ArcGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

int16_t ConvertLineNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
int16_t ConvertPolygonNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
int16_t ConvertArcNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
int16_t ConvertPolylineNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
// The polyline-shaped record walls keep (node type 116), from format value
// 111 on: records of layouts 111 to 140 convert as polylines of layout 140
// and the polyline conversion's result is the result; records of every other
// format value are in the current layout.
int16_t ConvertWallPolylineNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

// Shared with the round wall converter. An old point (y, x) of 32-bit
// integers scaled by gOldCoordScale; a stored point of two doubles (y, x).
WorldPt OldWorldPoint(const unsigned char* old, long at);
WorldPt StoredWorldPoint(const unsigned char* old, long at);
// An arc rebuilt from its stored flags, points and angles: a full circle
// about the centre through the start when the flags say so, else the arc
// from the start towards the end-direction point.
ArcGeometry BuildOldArc(uint16_t flags, const WorldPt& start, const WorldPt& endDirection, const WorldPt& center,
                        double startAngle, double sweep);
// The arc fields of layout 101: the flags word at `flagsAt`, then from
// `pointsAt` the start, end and centre and the two angles.
void StoreOldArcFields(unsigned char* r, long flagsAt, long pointsAt, const ArcGeometry& arc);

// Sizes of the fixed layouts.
constexpr long kLineSize88 = 46;
constexpr long kLineSize101 = 78;
constexpr long kLineSize111 = 80;
constexpr long kLineSizeCurrent = 92;
constexpr long kArcSize88 = 80;
constexpr long kArcSize101 = 144;
constexpr long kArcSize111 = 146;
constexpr long kArcSizeCurrent = 158;
