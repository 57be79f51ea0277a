// Test support: record streams of older format values, laid out by hand in
// either byte order. A stream holds a document header node that converts
// (units of 25.4 per inch at a resolution of 1000 in layouts up to 88), then
// as its child list a container of a header-only type holding one record
// whose layout never changed, then another such record.
#pragma once

#include "model/filing/format/NativeFormat.h"
#include "model/filing/testing/OldGraphicRecords.h"
#include "model/filing/testing/OldRecordWriter.h"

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

}  // namespace filingtesting
