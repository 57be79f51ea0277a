// Conversion of node records read from a native file into the current
// layout, in memory order.
//
// Every record read passes ConvertNodeRecord, which chooses the conversion of
// its node type: the converter a subsystem installed for the type with
// SetNodeConverter, the common-header conversion of the header-only types,
// the graphic object handler of the handler types of current files, or
// nothing for the types whose layout never changed. A converter walks the
// record from the layout of the file's format value up to the current one
// and swaps it once, in the layout it was written in, when the file holds the
// other byte order.
//
// Records of the current format value whose type has no converter installed
// run the final part of every converter: the swap in the current layout and
// the split of the data that a file stores behind a record's block (the
// data of a picture; the text converter splits a text's characters). A record of an older format
// value whose type needs a converter that is not installed is refused (-50):
// it never passes unconverted.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

// The byte order of the records being read: set while they are stored in the
// other byte order.
extern uint8_t gSwapOnRead;

// A converter of one node type: brings `*record` from the layout of
// `fileVersion` to the current layout, swapping it once when `swap` is set.
// It may replace the record (the variable then holds the new one) and may
// set `*discard` for a record to be dropped. 0, -108 when memory runs out,
// -50 for a record that does not hold what its layout names.
using TNodeConverter = int16_t (*)(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

// Installs (or, with null, removes) the converter of a node type code 0 to
// 255; the later issues' subsystems install theirs at start-up. Types whose
// conversion is built in (the header-only types, the obsolete type 64) keep
// it whatever is installed. An installed converter stands in for the filing
// layer's own converter of its type; removing it brings that one back.
void SetNodeConverter(int typeCode, TNodeConverter converter);
// The installed converter of a type, else the one the filing layer has
// built in for it (null when neither exists).
TNodeConverter GetNodeConverter(int typeCode);
// The converters built into the filing layer: lines, polygons and freehand
// shapes, rectangles, ovals and rounded rectangles, arcs, texts, polylines,
// class index tables, walls, round walls, classes, wall data, lights,
// boundary representations, solids, NURBS curves, saved views, viewports,
// slabs, dimensions, 3D loci, bitmaps, wall polylines, dash-style and
// dimension-standard lists, wall component lists, tag nodes, fill resources,
// worksheet cell tables
// and the small auxiliary records (end-of-list nodes, 2D loci, constraints,
// line markers, ...).
TNodeConverter BuiltInNodeConverter(int typeCode);

// How ConvertNodeRecord treats a node type code when no converter is
// installed for it.
enum class TNodeConversionKind {
  kHeaderOnly,   // 54, 57, 78, 92, 118: the common header conversion
  kObsolete,     // 64: dropped
  kUnchanged,    // 32, 67, 72, 100 to 106 and codes without a layout change
  kConverter,    // a type whose older layouts need its own converter
  kHandlerGate,  // 82 to 87, 89, 95, 111, 113, 114: handler for current files
};
TNodeConversionKind NodeConversionKind(int typeCode);

// Converts one record. `record` may be replaced (the variable then holds the
// new record). `discard` is set for a record that is to be dropped. 0, or
// -108 when memory runs out, -50 for data that does not fit its record or a
// type of an older format value whose converter is not installed.
int16_t ConvertNodeRecord(int formatValue, int type, ObjectHandle* record, bool* discard);

// The handler of a record in the current layout of a type with a graphic
// object handler: when `swap` is set the record is swapped in the current
// layout (its graphic header, bounds and the type's data), then the
// handler's own conversion runs and its result is the result. A type whose
// handler class is not present runs the swap alone; -108 when the handler
// cannot be made for want of memory.
int16_t ConvertThroughHandler(int16_t version, uint8_t swap, ObjectHandle* record);

// The final part of every converter for a record in the current layout: the
// split of the data of a picture from the record's end, then, when `swap` is
// set, the swap in the current layout.
int16_t ConvertCurrentLayoutRecord(uint8_t swap, ObjectHandle* record);

// Converts the document header node; `swap` is the byte-order switch of the
// read, which the conversion of layouts up to 88 sets for the rest of the
// file. 0, -108 when memory runs out, -50 for a record that does not hold its
// layout or whose units give no coordinate scale.
int16_t ConvertDocumentHeader(int formatValue, uint8_t& swap, ObjectHandle record);

// Resizes a node record in place or by moving it; the handle and its lock
// state stay the same. False when memory runs out.
bool ResizeRecord(ObjectHandle record, long size);

// Empties the tables that the converters of one read fill for the passes
// after it (the wall conversion table, the last converted wall and the class
// index map): the read's sequence calls it before a file is read and after
// its post-read passes, so that two reads never share them.
void ClearReadConversionTables();

// Cuts `count` bytes (rounded up to even) from the end of the record into a
// new block of `count` bytes; `block` receives it (null when count is 0).
// 0, -50 when the record does not hold them, -108 when memory runs out.
int16_t SplitTrailingData(ObjectHandle* record, long count, Handle* block);

// Offsets of the current layouts that the conversion uses.
constexpr long kTextCharCountOffset = 194;   // 16-bit count of 16-bit characters
constexpr long kTextCharBlockOffset = 196;   // handle word of the character block
constexpr long kPictureNodeSize = 208;
constexpr long kPictureDataOffset = 184;     // handle word of the picture data block
