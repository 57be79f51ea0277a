// The geometry of a text record in layout 88, in old integer coordinates and
// 2.30 fixed point: its angle, the transform from its box to the document,
// and the bounds that box covers.
#pragma once

#include "model/filing/convert/FixedPoint.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// The width (right − left) and the height (top − bottom) of the box at 58.
int32_t GetOldTextBoxWidth(const void* record);
int32_t GetOldTextBoxHeight(const void* record);

// Writes the sine at 50 and the cosine at 54 of `angle` degrees as Fracts.
void SetOldTextDirection(void* record, double angle);

// The angle of the text in degrees, in [0, 360), from the sine at 50 and the
// cosine at 54; 0 when both are 0.
double GetOldTextAngle(const void* record);

// The transform that turns points about the text's origin (`relative` false)
// or takes box coordinates, relative to the origin, to the document
// (`relative` true): flipped about the origin's horizontal line when flag
// 0x100 of the flags at 78 is set, then turned by the text's angle.
void BuildOldTextTransform(const void* record, bool relative, OldTransform& out);

// Maps an old point (y, x) by the transform's plan part.
void TransformOldPoint(const OldTransform& t, const int32_t in[2], int32_t out[2]);

// The bounds (top, left, bottom, right) of an old rectangle mapped by the
// transform.
void GetTransformedOldRectBounds(const OldTransform& t, const int32_t rect[4], int32_t out[4]);

// The four corners of an old rectangle mapped by the transform's plan part,
// as old points (y, x): top left, top right, bottom left, bottom right.
void TransformOldRectCorners(const OldTransform& t, const int32_t rect[4], int32_t out[8]);

// Rewrites the bounds at 26 from the box at 58 (top, left, bottom, right,
// relative to the origin). False for a record shorter than 96 bytes.
bool RecomputeOldTextBounds(ObjectHandle record);
