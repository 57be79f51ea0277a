// Conversion of the parts of node records that every layout shares: the
// common node header, the graphic attributes after it and the bounds that
// layouts before 146 keep in the header; the growth steps that open room for
// fields later layouts added; the reals of the oldest layouts and the
// conversions between old integer units and doubles.
//
// Every operation works on a record's handle (or on bytes the caller names)
// in place. Records are untrusted: an operation that would read or write past
// the record answers -50 and leaves the record as it was.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// The factor from the 32-bit integer coordinates of layouts before 101 to
// world millimetres; set by the document header conversion of such a file.
extern double gOldCoordScale;

// Brings the header part of a record from the layout of `fileVersion` to the
// current one (96 bytes, bounds at 56). The header-only node types are grown
// and carried through every later step; longer records get only the step of
// the version given. 0, -108 when growing fails, -50 for a record shorter
// than its layout's header.
int16_t ConvertCommonNodeHeader(int16_t fileVersion, uint8_t swap, ObjectHandle record);

// Swaps a record of the current layout into memory order: the record's
// current-layout swap, and the graphic header fields it leaves alone for
// types without attributes or 2D bounds (the colour indices at 42, the
// 32-bit value at 52, the bounds).
void SwapCurrentGraphicRecord(ObjectHandle record);

// One step of the node header (88, 140, 146, 147, 153) and of the graphic
// attributes (88, 101, 140, 146, 147). 0, or -50 for a record too short.
int16_t ConvertBaseHeader(int16_t formatValue, uint8_t swap, ObjectHandle record);
int16_t ConvertGraphicHeader(int16_t formatValue, uint8_t swap, ObjectHandle record);
// The full node header and the four colour indices at 42 to 49.
void SwapGraphicHeaderColours(void* record);

// Moves the bounds of a graphic record to their place in the next layout
// (88, 101, 140), empty when `resetBounds`, the old integer rectangle scaled
// by gOldCoordScale otherwise, then runs the graphic header step. Other
// format values change nothing. 0, or -50 for a record without room for the
// next layout's header.
int16_t ConvertBoundedNodeHeader(int16_t formatValue, uint8_t swap, ObjectHandle record, bool resetBounds);

// The old integer rectangle (top, left, bottom, right) as an ordered world
// rectangle: top the larger y, left the smaller x.
void OldRectToWorldRect(const int32_t rect[4], WorldRect& out);

// Writes the empty rectangle at `at`, byte-reversed when `reversed`, so that
// a record still waiting for its swap reads empty afterwards.
void WriteEmptyBounds(void* at, bool reversed);

// Growth steps of particular layouts. A null handle does nothing. 0, -108
// when the handle cannot grow, -50 for a record too short for the step.
int16_t GrowExtrudeRecordTo88(ObjectHandle record);
int16_t InsertWallFlagBytes(ObjectHandle record);
int16_t GrowSlabRecord(ObjectHandle record);
int16_t InsertPoly3DWord(ObjectHandle record);
int16_t GrowSweepRecord(ObjectHandle record);
int16_t WidenType39Items(ObjectHandle record);
// A 1-bit bitmap of the layouts before 88 rebuilt in the layout of 88: rows
// padded to 32 bits, an identity transform and a two-colour table. Old rows
// wider than the new rows are cut to the new width.
int16_t ConvertOldBitmap(ObjectHandle record);

// Widens `count` wall entries of 28 bytes at `source` into entries of 32
// bytes at `destination`.
void WidenWallEntries(void* destination, int16_t count, const void* source);

// Old render-mode codes: 13 and 20 become 12, 21 becomes 14, 22 becomes 15.
void RemapRenderMode(int16_t* code);
// The same on the code at offset 98 of a view settings record.
void RemapViewRenderMode(void* viewSettings);

// Reads a 32-bit length and that many bytes into a new handle, moving the
// cursor past them. A length of 0 succeeds with no handle. False when the
// length or the bytes run past `end`, or memory is short.
bool ReadLengthPrefixedBlock(const unsigned char*& cursor, const unsigned char* end, uint8_t swap, Handle* result);

// Reals of the oldest layouts. `wantDouble` turns extended reals into
// doubles (false: back into extended reals); a record not in `machineOrder`
// stays in the other byte order. The caller makes sure the record holds the
// slots named.
void ConvertOldViewReals(void* view, bool wantDouble, bool machineOrder);
void ConvertSavedViewReals(void* record, bool wantDouble, bool machineOrder);
void ConvertDocHeaderReals61(void* record, bool wantDouble, bool machineOrder);
void ConvertDocHeaderReals88(void* record, bool wantDouble, bool machineOrder);
// Hatch definitions of layouts 46 and 61: the count (answered when it is 0
// or below) and its entries of 74 bytes. Entries past `size` are not
// touched: -50 when the count claims more than the record holds.
int16_t ConvertHatchReals46(void* record, long size, bool wantDouble, bool machineOrder);
int16_t ConvertHatchReals61(void* record, long size, bool wantDouble, bool machineOrder);

// Old units: a 32-bit resolution N at 0 and an extended real U (units per
// inch) at 6. A point is two doubles in 10-byte slots at 0 and 10.
bool UnitsValueOverflows(double result[2], double value, const void* units);
bool ScalePointByUnits(double result[2], const double point[2], const void* units);
bool PointToOldIntegers(const double point[2], int32_t out[2], const void* units);

// The slot of an old class index in a map of 256: 0 below, 255 above.
Handle* ClassMapSlot(Handle map[256], int32_t index);
// The starting state of the work record of the node-type-51 conversion.
void InitType51WorkRecord(void* work);

// The extended reals of a few older graphic records, converted slot by slot
// (`wantDouble`, records in `machineOrder` or not). The caller makes sure the
// record holds the slots.
void ConvertLayerRealFields(void* record, bool wantDouble, int16_t formatValue, bool machineOrder);
void ConvertSweepRealFields(void* record, bool wantDouble, int16_t formatValue, bool machineOrder);
void ConvertLightRealFields(void* record, bool wantDouble, int16_t formatValue, bool machineOrder);
void ConvertRealFieldsA(void* record, bool wantDouble, int16_t formatValue, bool machineOrder);
void ConvertRealFieldsB(void* record, bool wantDouble, int16_t formatValue, bool machineOrder);
