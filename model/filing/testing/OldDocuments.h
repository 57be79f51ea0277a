// Test support: record streams of older format values, laid out by hand in
// either byte order. A stream holds a document header node that converts
// (units of 25.4 per inch at a resolution of 1000 in layouts up to 88), then
// as its child list a container of a header-only type holding one record
// whose layout never changed, then another such record.
#pragma once

#include "model/filing/format/NativeFormat.h"
#include "model/filing/testing/OldContainerRecords.h"
#include "model/filing/testing/OldGraphicRecords.h"
#include "model/filing/testing/OldRecordWriter.h"
#include "model/filing/testing/OldWallRecords.h"
#include "model/undo/NameTable.h"

#include <cstdint>
#include <vector>

namespace filingtesting {

// Appends a record: its head in the stream's byte order, then its bytes
// after the head.
inline void AppendRecord(std::vector<uint8_t>& stream, const std::vector<uint8_t>& record, bool continues,
                         bool bigEndian) {
  uint8_t head[kRecordHeadSize];
  EncodeRecordHead({uint32_t(record.size()), continues ? kRecordContinues : kRecordEndsList}, bigEndian, head);
  stream.insert(stream.end(), head, head + kRecordHeadSize);
  stream.insert(stream.end(), record.begin() + kRecordHeadSize, record.end());
}

// The node type of a record of the format value: a type word at 12 in
// layout 61, the byte at 13 after it.
inline void SetOldType(TLaidOutRecord& r, int format, int type) {
  if (format == 61)
    r.I16(12, int16_t(type));
  else
    r.U8(13, uint8_t(type));
}

inline std::vector<uint8_t> OldDocumentHeader(int format, bool bigEndian) {
  TLaidOutRecord r(DocumentHeaderNodeLength(format), bigEndian);
  SetOldType(r, format, 32);
  if (format <= 88) {
    r.I32(440, 1000);
    r.Ext80(446, 25.4L);
    r.U8(566, bigEndian ? 0 : 1);
  }
  return r.Bytes();
}

inline std::vector<uint8_t> OldHeaderOnlyContainer(int format, bool bigEndian) {
  const long size = format <= 88 ? 50 : format == 101 ? 82 : format <= 140 ? 84 : 96;
  TLaidOutRecord r(size, bigEndian);
  SetOldType(r, format, 78);
  return r.Bytes();
}

inline std::vector<uint8_t> UnchangedRecord(int format, bool bigEndian) {
  TLaidOutRecord r(40, bigEndian);
  SetOldType(r, format, 67);
  return r.Bytes();
}

inline std::vector<uint8_t> OldDocumentStream(int format, bool bigEndian) {
  std::vector<uint8_t> stream;
  AppendRecord(stream, OldDocumentHeader(format, bigEndian), false, bigEndian);
  AppendRecord(stream, OldHeaderOnlyContainer(format, bigEndian), true, bigEndian);
  AppendRecord(stream, UnchangedRecord(format, bigEndian), false, bigEndian);  // the container's list
  AppendRecord(stream, UnchangedRecord(format, bigEndian), false, bigEndian);
  return stream;
}

// The stream of OldDocumentStream with the document's tables as the header
// node's attached list: a reference table with no objects and a name table
// with one name, in the layouts of the format value.
inline std::vector<uint8_t> OldDocumentWithTablesStream(int format, bool bigEndian) {
  std::vector<uint8_t> stream;
  std::vector<uint8_t> header = OldDocumentHeader(format, bigEndian);
  header[8] = 1;  // an attached list follows
  // Where the tables keep their count and first entry in each layout.
  const bool wide = format >= kFormatValue153;
  const long refCount = format <= 88 ? 18 : format <= 140 ? 32 : 40;
  TLaidOutRecord refs(refCount + 2 + (format > 88 ? 2 : 0) + (wide ? 8 : 4) * 3, bigEndian);
  NodeHeader(refs, format, kRefTableNode);
  const long nameCount = format <= 88 ? 18 : format <= 140 ? 32 : format <= 147 ? 40 : 48;
  const long first = nameCount + (format <= 88 ? 2 : 4), stride = format <= 88 ? 24 : 68;
  TLaidOutRecord names(first + stride * 2, bigEndian);
  NodeHeader(names, format, kNameTableNode);
  if (format <= 88) {
    refs.I16(refCount, 2);
    names.I16(nameCount, 1);
    names.I16(first + stride, 2);
  } else {
    refs.I32(refCount, 2);
    names.I32(nameCount, 1);
    names.I32(first + stride, 2);
  }
  if (wide) names.U8(40, 1);
  names.Text(first + stride + (format <= 88 ? 2 : 4), "Door");
  AppendRecord(stream, header, false, bigEndian);
  AppendRecord(stream, refs.Bytes(), true, bigEndian);
  AppendRecord(stream, names.Bytes(), false, bigEndian);
  AppendRecord(stream, OldHeaderOnlyContainer(format, bigEndian), true, bigEndian);
  AppendRecord(stream, UnchangedRecord(format, bigEndian), false, bigEndian);
  AppendRecord(stream, UnchangedRecord(format, bigEndian), false, bigEndian);
  return stream;
}

// The same stream with drawing objects in the container's list: a line, a
// rectangle, a polygon, an arc and a polyline before the unchanged record.
inline std::vector<uint8_t> OldDrawingStream(int format, bool bigEndian) {
  std::vector<uint8_t> stream;
  AppendRecord(stream, OldDocumentHeader(format, bigEndian), false, bigEndian);
  AppendRecord(stream, OldHeaderOnlyContainer(format, bigEndian), true, bigEndian);
  for (int type : {2, 3, 5, 6, 21}) AppendRecord(stream, OldDrawingRecord(type, format, bigEndian), true, bigEndian);
  AppendRecord(stream, UnchangedRecord(format, bigEndian), false, bigEndian);
  AppendRecord(stream, UnchangedRecord(format, bigEndian), false, bigEndian);
  return stream;
}

// The name of the layer of OldContainerStream, long enough to reach past
// offset 88 of the oldest layout.
constexpr const char* kOldLayerName = "Layer of containers";

// A container record of the format value's layout with no entries: a layer
// (31) named kOldLayerName, a group (11), a symbol definition (16), a
// plug-in object (86), a header-only container (65), a roof edge (82) or a
// roof element (87).
inline std::vector<uint8_t> OldContainerRecord(int type, int format, bool bigEndian) {
  const Era era = EraOf(format);
  const int e = era == Era::k88 ? 0 : era == Era::k101 ? 1 : era == Era::k140 ? 2 : 3;
  const bool layout111 = format == 111 || format == 122;
  long size = 0, name = -1;
  switch (type) {
    case 31: {
      const long sizes[4] = {330, 540, format == 111 ? 546 : format == 122 ? 596 : 616, 692};
      const long names[4] = {78, 134, 136, 148};
      size = sizes[e];
      name = names[e];
      break;
    }
    case 11: size = PrefixSize(era); break;
    case 16: size = PrefixSize(era) + 138; break;
    case 86: {
      const long sizes[4] = {140, 264, 266, 292};
      size = sizes[e];
      break;
    }
    case 65: {
      const long sizes[4] = {50, 82, 84, 96};
      size = sizes[e];
      break;
    }
    case 82: {
      const long sizes[4] = {64, 112, layout111 ? 114 : 166, 178};
      size = sizes[e];
      break;
    }
    case 87: {
      const long sizes[4] = {52, 92, 94, 106};
      size = sizes[e];
      break;
    }
    default: break;
  }
  TLaidOutRecord r = OldPrefix(type, format, bigEndian, size);
  // The file holds no child links.
  if (type != 82 && type != 87) {
    r.U32(LinksAt(era), 0);
    r.U32(LinksAt(era) + 4, 0);
  }
  SetOldType(r, format, type);
  if (name >= 0) r.Text(name, kOldLayerName);
  return r.Bytes();
}

// A stream whose document header holds a layer; the layer holds a group, a
// roof edge, a plug-in object (from layout 88 on), a symbol definition, a
// header-only container and a roof element, each container with one record
// of an unchanged layout as its list.
inline std::vector<uint8_t> OldContainerStream(int format, bool bigEndian) {
  std::vector<uint8_t> stream;
  const std::vector<uint8_t> member = UnchangedRecord(format, bigEndian);
  AppendRecord(stream, OldDocumentHeader(format, bigEndian), false, bigEndian);
  AppendRecord(stream, OldContainerRecord(31, format, bigEndian), true, bigEndian);
  for (int type : {11, 82, 86, 16, 65, 87}) {
    if (type == 86 && format < 88) continue;
    AppendRecord(stream, OldContainerRecord(type, format, bigEndian), true, bigEndian);
    if (type != 82 && type != 87) AppendRecord(stream, member, false, bigEndian);
  }
  AppendRecord(stream, member, false, bigEndian);  // the end of the layer's list
  AppendRecord(stream, member, false, bigEndian);
  return stream;
}

// A record of the format value as a stream holds it: in layout 61 the type is
// a 16-bit word at 12.
inline std::vector<uint8_t> InStreamForm(std::vector<uint8_t> record, int format, bool bigEndian) {
  if (format != 61) return record;
  TLaidOutRecord word(14, bigEndian);
  word.I16(12, int16_t(record[13]));
  record[12] = word.Bytes()[12];
  record[13] = word.Bytes()[13];
  return record;
}

// A zeroed record of a type: a class of the format's layout, a class index
// table with one entry for index 0, or wall data.
inline std::vector<uint8_t> OldSmallRecord(int type, int format, bool bigEndian) {
  long size = 0;
  if (type == 94) size = format <= 88 ? 46 : format <= 122 ? 76 : format == 140 ? 92 : 108;
  if (type == 35) size = format <= 61 ? 42 : format <= 88 ? 22 : format <= 140 ? 38 : 46;
  if (type == 127) size = format == 140 ? 106 : format == 153 ? 120 : 118;
  TLaidOutRecord r(size, bigEndian);
  r.U8(13, uint8_t(type));
  // One entry: an empty name (layouts up to 61) or no class.
  if (type == 35 && format == 88) r.I16(20, -1);
  if (type == 35 && format > 88) r.I32(size - 4, -1);
  return InStreamForm(r.Bytes(), format, bigEndian);
}

// The stream with walls in the container's list: a straight wall and a round
// wall (each with a child list of one unchanged record), a class, the class
// index table of layouts up to 140, the default-wall data of layouts from 140
// on, then the unchanged record.
inline std::vector<uint8_t> OldWallStream(int format, bool bigEndian) {
  std::vector<uint8_t> stream;
  AppendRecord(stream, OldDocumentHeader(format, bigEndian), false, bigEndian);
  AppendRecord(stream, OldHeaderOnlyContainer(format, bigEndian), true, bigEndian);
  for (bool round : {false, true}) {
    AppendRecord(stream, InStreamForm(OldWallRecord(round, format, bigEndian), format, bigEndian), true, bigEndian);
    AppendRecord(stream, UnchangedRecord(format, bigEndian), false, bigEndian);  // the wall's list
  }
  AppendRecord(stream, OldSmallRecord(94, format, bigEndian), true, bigEndian);
  if (format <= 140) AppendRecord(stream, OldSmallRecord(35, format, bigEndian), true, bigEndian);
  if (format >= 140) AppendRecord(stream, OldSmallRecord(127, format, bigEndian), true, bigEndian);
  AppendRecord(stream, UnchangedRecord(format, bigEndian), false, bigEndian);
  AppendRecord(stream, UnchangedRecord(format, bigEndian), false, bigEndian);
  return stream;
}

// A 3D record of the format value's layout with empty arrays: a solid of
// kind 0 (twelve parameters, from 88 on), a boundary representation, a NURBS
// curve and a NURBS surface (from 101 on), a light, a roof, a CSG solid, an extrude, a
// sweep, a 3D polygon, a mesh, an index list of one value or a container of
// node type 51. 0 bytes for a type the layout does not have.
inline std::vector<uint8_t> Old3DRecord(int type, int format, bool bigEndian) {
  const Era era = EraOf(format);
  const int e = era == Era::k88 ? 0 : era == Era::k101 ? 1 : era == Era::k140 ? 2 : 3;
  const bool oldest = format <= 61, layout111 = format == 111 || format == 122;
  long size = 0;
  switch (type) {
    case 95: { const long s[4] = {oldest ? 0L : 216L, 322, 324, 336}; size = s[e]; break; }
    case 85: { const long s[4] = {58, 90, 92, 104}; size = s[e]; break; }
    case 111: { const long s[4] = {0, 90, 92, 104}; size = s[e]; break; }
    case 113: { const long s[4] = {0, 102, format == 111 ? 104 : 112, 124}; size = s[e]; break; }
    case 81: { const long s[4] = {130, 204, layout111 ? 206 : 336, 348}; size = s[e]; break; }
    case 83: { const long s[4] = {80, 140, 142, 154}; size = s[e]; break; }
    case 84: { const long s[4] = {oldest ? 204L : 206L, 312, 320, 332}; size = s[e]; break; }
    case 24: { const long s[4] = {oldest ? 132L : 134L, 248, 252, 264}; size = s[e]; break; }
    case 34: { const long s[4] = {oldest ? 166L : 168L, 280, 284, 296}; size = s[e]; break; }
    case 25: { const long s[4] = {oldest ? 74L : 76L, 134, 136, 148}; size = s[e]; break; }
    case 40: { const long s[4] = {oldest ? 76L : 78L, 136, 140, 152}; size = s[e]; break; }
    case 41: { const long s[4] = {76, 132, 134, 146}; size = s[e]; break; }
    case 51: { const long s[4] = {52, 84, 86, 98}; size = s[e]; break; }
    default: break;
  }
  if (size == 0) return {};
  TLaidOutRecord r(size, bigEndian);
  Header(r, format, type, type != 51);
  if (type == 41) r.I16(era == Era::k88 ? 44 : era == Era::k101 ? 76 : era == Era::k140 ? 78 : 90, 1);
  if (type == 81 && era == Era::k140 && !layout111) r.I16(318, 2);
  SetOldType(r, format, type);
  return r.Bytes();
}

// A stream whose document header holds a container of node type 78 with one
// record of each type of Old3DRecord the layout has, the containers among
// them with one record of an unchanged layout as their list.
inline std::vector<uint8_t> Old3DStream(int format, bool bigEndian) {
  std::vector<uint8_t> stream;
  const std::vector<uint8_t> member = UnchangedRecord(format, bigEndian);
  AppendRecord(stream, OldDocumentHeader(format, bigEndian), false, bigEndian);
  AppendRecord(stream, OldHeaderOnlyContainer(format, bigEndian), true, bigEndian);
  for (int type : {95, 85, 111, 113, 81, 83, 84, 24, 34, 25, 40, 41, 51}) {
    const std::vector<uint8_t> record = Old3DRecord(type, format, bigEndian);
    if (record.empty()) continue;
    const bool container = type == 83 || type == 84 || type == 24 || type == 34 || type == 40 || type == 51;
    AppendRecord(stream, record, true, bigEndian);
    if (container) AppendRecord(stream, member, false, bigEndian);
  }
  AppendRecord(stream, member, false, bigEndian);  // the end of the container's list
  AppendRecord(stream, member, false, bigEndian);
  return stream;
}

}  // namespace filingtesting
