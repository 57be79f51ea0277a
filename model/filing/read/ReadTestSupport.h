// Test support of the document reader: a document of every node type the
// program has, written as a native file in either byte order by a writer of
// the tests' own, so that the reader is checked against an independent
// statement of the file layout.
#pragma once

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/BufferedWriter.h"
#include "model/filing/format/FileHeader.h"
#include "model/filing/format/NativeFormat.h"
#include "foundation/records/TaggedData.h"
#include "foundation/records/TaggedDataAccess.h"
#include "model/filing/read/RecordStream.h"
#include "model/filing/testing/MemoryRead.h"
#include "modeling/composite/KeyedTable.h"
#include "model/objects/ObjectLists.h"
#include "model/undo/NameTable.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace readtest {

// A field list: (offset, width) pairs.
using Fields = std::vector<std::pair<long, int>>;

inline void AddRun(Fields& f, long offset, int width, int count) {
  for (int i = 0; i < count; ++i) f.push_back({offset + long(width) * i, width});
}

template <class T>
T Get(const std::vector<uint8_t>& b, long at) {
  T v{};
  if (at >= 0 && at + long(sizeof(T)) <= long(b.size())) std::memcpy(&v, b.data() + at, sizeof(T));
  return v;
}

// The fields of a record of the current layout that a file of the other
// byte order holds reversed, for the node types of the fixture. Counts are
// read from `memory`, the record in memory order.
inline Fields BigEndianFields(const std::vector<uint8_t>& memory) {
  const int type = int8_t(memory[13]);
  Fields f = {{14, 4}, {18, 2}, {20, 4}, {24, 2}, {30, 2}, {34, 4}};
  switch (type) {
    case 2: case 3: case 4: case 5: case 6: case 10: case 11: case 13: case 17: case 29: case 31:
      AddRun(f, 42, 2, 4);
      f.push_back({52, 4});
      break;
    case 9:
      AddRun(f, 42, 2, 4);
      break;
    case 54: case 57: case 78: case 92: case 118:
      // Records of the common header alone: the whole graphic header.
      AddRun(f, 42, 2, 4);
      f.push_back({52, 4});
      AddRun(f, 56, 8, 4);
      break;
    case 32: {
      // The document header: its graphic header and the fields of its
      // current layout, as the file format lists them.
      AddRun(f, 42, 2, 4);
      f.push_back({52, 4});
      AddRun(f, 56, 8, 4);
      static constexpr long kHeaderFields[][3] = {
      {96, 2, 1}, {104, 2, 2}, {112, 2, 3}, {122, 2, 1}, {124, 8, 3}, {148, 4, 1}, {156, 2, 4}, {164, 8, 2},
      {182, 2, 2}, {188, 8, 3}, {214, 2, 1}, {216, 8, 3}, {240, 2, 1}, {294, 2, 1}, {310, 4, 1}, {328, 4, 2},
      {338, 4, 3}, {350, 2, 1}, {388, 4, 1}, {428, 4, 1}, {448, 4, 1}, {454, 8, 1}, {462, 4, 1}, {466, 2, 5},
      {480, 2, 4}, {492, 8, 1}, {500, 2, 4}, {1532, 4, 1}, {1536, 2, 1}, {1544, 2, 1}, {1546, 8, 3}, {1570, 2, 1},
      {1624, 2, 1}, {1640, 4, 1}, {1658, 4, 2}, {1668, 4, 3}, {1680, 2, 1}, {1718, 4, 1}, {1758, 4, 1}, {1764, 8, 5},
      {1806, 8, 1}, {1820, 8, 1}, {1834, 8, 4}, {1878, 2, 1}, {1880, 8, 4}, {1912, 4, 2}, {1922, 4, 1}, {1926, 8, 4},
      {1960, 2, 1}, {1964, 4, 1}, {1968, 8, 5}, {2012, 8, 5}, {2072, 4, 1}, {2076, 8, 5}, {2120, 8, 5}};
      for (const auto& run : kHeaderFields) AddRun(f, run[0], int(run[1]), int(run[2]));
      break;
    }
    default:
      break;
  }
  switch (type) {
    case 3: case 4: case 5: case 6: case 10: case 11: case 13: case 29: case 31:
      AddRun(f, 56, 8, 4);
      break;
    default:
      break;
  }
  if (type == 11 || type == 31) AddRun(f, 96, 8, 6);
  switch (type) {
    case 2: AddRun(f, 56, 8, 4); break;
    case 3: case 4: AddRun(f, 88, 8, 6); break;
    case 13: AddRun(f, 88, 8, 8); break;
    case 5: {
      f.push_back({90, 2});
      const int16_t n = Get<int16_t>(memory, 90);
      for (int i = 0; i < n; ++i) AddRun(f, 92 + 16 * i, 8, 2);
      break;
    }
    case 6: AddRun(f, 92, 8, 8); f.push_back({156, 2}); break;
    case 17: AddRun(f, 56, 8, 2); break;
    case 9: AddRun(f, 54, 8, 3); break;
    case 29: AddRun(f, 88, 8, 12); f.push_back({184, 4}); break;
    case 31: {
      // The fields of the layer's own layout after its cube.
      static constexpr long kLayerFields[][3] = {
          {144, 2, 2}, {212, 2, 1}, {216, 2, 1}, {218, 8, 1}, {226, 2, 2},  {230, 4, 1},  {234, 2, 5},
          {244, 8, 1}, {320, 8, 4}, {354, 2, 1}, {356, 8, 12}, {452, 2, 2}, {456, 8, 8},  {522, 8, 4},
          {554, 4, 1}, {558, 2, 1}, {560, 4, 1}, {564, 2, 2},  {568, 8, 2}, {588, 8, 5}};
      for (const auto& run : kLayerFields) AddRun(f, run[0], int(run[1]), int(run[2]));
      break;
    }
    case 33: {
      f.push_back({40, 4});
      const int32_t n = Get<int32_t>(memory, 40);
      for (int r = 0; r <= n; ++r) AddRun(f, 44 + 8 * r, 4, 2);
      break;
    }
    case 55: {
      f.push_back({48, 4});
      const int32_t n = Get<int32_t>(memory, 48);
      for (int i = 0; i <= n; ++i) f.push_back({52 + 68 * i, 4});
      break;
    }
    case 80: AddRun(f, 40, 2, 768); break;
    case 76: f.push_back({40, 4}); break;
    case 94:
      AddRun(f, 42, 2, 4); f.push_back({52, 4}); AddRun(f, 60, 2, 2); AddRun(f, 68, 2, 3); AddRun(f, 78, 2, 2);
      AddRun(f, 82, 4, 6);
      break;
    case 10: {
      AddRun(f, 88, 8, 3); AddRun(f, 116, 8, 8); f.push_back({186, 8});
      for (long c : {112, 114, 194, 200, 202, 204}) f.push_back({c, 2});
      const int16_t d = Get<int16_t>(memory, 112), e = Get<int16_t>(memory, 114);
      const int16_t a = Get<int16_t>(memory, 200), b = Get<int16_t>(memory, 202), c = Get<int16_t>(memory, 204);
      long at = 206;
      for (int i = 0; i < a; ++i, at += 2) f.push_back({at, 2});
      for (int i = 0; i < b; ++i, at += 22) {
        AddRun(f, at, 2, 3); f.push_back({at + 8, 2}); f.push_back({at + 10, 8}); f.push_back({at + 18, 4});
      }
      for (int i = 0; i < c; ++i, at += 4) AddRun(f, at, 2, 2);
      for (int i = 0; i < d; ++i, at += 10) f.push_back({at, 8});
      for (int i = 0; i < e; ++i, at += 8) f.push_back({at, 8});
      break;
    }
    default:
      break;
  }
  return f;
}

// Offsets of words that hold handles in memory (and nothing in a file).
inline Fields HandleFields(int type, long size) {
  Fields f = {{0, 4}, {4, 4}, {8, 4}, {26, 4}};
  if (NodeTypeHasFlag(type, kTypeIsContainer) && size >= 96) f.insert(f.end(), {{88, 4}, {92, 4}});
  if (type == 0 && size >= 44) f.push_back({40, 4});
  if (type == 10 && size >= 200) f.push_back({196, 4});
  if (type == 32)
    for (long at : {444, 488, 1538})
      if (at + 4 <= size) f.push_back({at, 4});
  return f;
}

// Fields that reading a record resets whatever the file held: the bounding
// cube of a group (a cache), the state bits and the value of a layer, the
// session fields of a layer's attached node.
inline Fields ReadResetFields(int type, long size) {
  Fields f;
  if (type == 44 && size >= 62) f.insert(f.end(), {{40, 12}, {58, 4}});
  if (type == kGroupNode && size >= 144) f.push_back({96, 48});
  if (type == kLayerNode && size >= 234) f.insert(f.end(), {{214, 2}, {230, 4}});
  // The cached images of a session.
  if (type == kBitmapNode && size >= 206) f.push_back({202, 4});
  if (type == kImageFillNode && size >= 48) f.push_back({44, 4});
  return f;
}

// A native file writer of the tests.
class FileBuilder {
 public:
  explicit FileBuilder(bool bigEndian) : fBigEndian(bigEndian) {
    TFileHeader header;
    header.Build(0, 0, bigEndian, 3, 0, "162");
    TMemoryBufferedWriter out;
    uint32_t counter = 0;
    header.Write(out, counter);
    fBytes = out.Bytes();
  }

  // Appends the list that begins with `first`.
  void WriteList(ObjectHandle first) {
    for (ObjectHandle h = first; h; h = GetNodeNext(h)) WriteRecord(h, GetNodeNext(h) != nullptr);
  }

  void WriteRecord(ObjectHandle h, bool continues) {
    const long size = GetNodeSize(h);
    std::vector<uint8_t> body(*h, *h + size);
    const int type = int8_t(body[13]);
    std::vector<uint8_t> trailing;
    if (type == kTextNode) {
      const int16_t count = Get<int16_t>(body, 194);
      uint32_t id = Get<uint32_t>(body, 196);
      if (Handle block = HandleFromId(id); block && count > 0)
        trailing.assign(*block, *block + 2 * count);
    }
    for (auto [offset, width] : HandleFields(type, size))
      if (offset + width <= size) std::memset(body.data() + offset, 0, size_t(width));
    if (type == kRefTableNode) {
      const int32_t n = Get<int32_t>(body, 40);
      for (int r = 0; r <= n && 48 + 8 * r <= size; ++r) std::memset(body.data() + 44 + 8 * r, 0, 4);
    }
    const bool attached = GetNodeAuxList(h) != nullptr;
    if (attached) body[8] = 1;
    if (fBigEndian) {
      // The tagged data of a record, in the other byte order as a whole.
      if (type == kTagNode && size >= kTaggedRecordEntriesOffset && Get<uint32_t>(body, 40) == kTaggedDataAuxType &&
          body[kTaggedRecordVersionOffset] == kTaggedRecordCurrentVersion) {
        SwapBytes32(body.data() + kTaggedRecordTagOffset);
        KeyedTableSwap(body.data() + kTaggedRecordTableOffset, kKeyedTableToOtherOrder, SwapTaggedValue,
                       body.data() + size);
      }
      for (auto [offset, width] : BigEndianFields(body))
        if (offset + width <= size) ReverseBytes(body.data() + offset, size_t(width));
      for (size_t i = 0; i + 1 < trailing.size(); i += 2) std::swap(trailing[i], trailing[i + 1]);
    }
    WriteHead(uint32_t(size + long(trailing.size())), continues ? kRecordContinues : kRecordEndsList);
    fBytes.insert(fBytes.end(), body.begin() + 8, body.end());
    fBytes.insert(fBytes.end(), trailing.begin(), trailing.end());
    if (attached) WriteList(GetNodeAuxList(h));
    if (IsFileContainerType(type)) WriteList(GetNodeFirstChild(h));
  }

  void WriteHead(uint32_t length, uint32_t marker) {
    uint8_t head[kRecordHeadSize];
    EncodeRecordHead({length, marker}, fBigEndian, head);
    fBytes.insert(fBytes.end(), head, head + kRecordHeadSize);
  }

  // A raw record: head and body bytes as given (body = length - 8 bytes).
  void WriteRaw(uint32_t length, uint32_t marker, std::vector<uint8_t> body) {
    WriteHead(length, marker);
    fBytes.insert(fBytes.end(), body.begin(), body.end());
  }

  std::vector<uint8_t>& Bytes() { return fBytes; }

 private:
  bool fBigEndian;
  std::vector<uint8_t> fBytes;
};

// The native file of the list that begins with `first`.
inline std::vector<uint8_t> FileOf(ObjectHandle first, bool bigEndian = false) {
  FileBuilder file(bigEndian);
  file.WriteList(first);
  return file.Bytes();
}

// A node of a fixture: zero-filled, locked, of the type, with distinct
// bytes from offset 40 on.
inline ObjectHandle Node(int type, long size, int seed = 0) {
  Handle h = NewHandleClear(size);
  HLock(h);
  (*h)[13] = char(type);
  for (long i = 40; i < size; ++i) (*h)[i] = char((i * 7 + seed * 13 + type) & 0x7F);
  // Header fields with values of their own.
  int32_t ref = 0;
  std::memcpy(*h + 14, &ref, 4);
  const uint16_t state = uint16_t(0x4000 | (seed & 0xFF));
  std::memcpy(*h + 18, &state, 2);
  const int32_t cls = 3 + seed;
  std::memcpy(*h + 20, &cls, 4);
  const uint16_t byClass = 0x0102;
  std::memcpy(*h + 24, &byClass, 2);
  const int32_t planar = 0x01020304 + seed;
  std::memcpy(*h + 34, &planar, 4);
  if (NodeTypeHasFlag(type, kTypeIsContainer) && size >= 96) std::memset(*h + 88, 0, 8);
  return h;
}

template <class T>
void Put(ObjectHandle h, long offset, T v) {
  std::memcpy(*h + offset, &v, sizeof v);
}

inline ObjectHandle Container(int type, long size, int seed = 0) {
  ObjectHandle h = Node(type, size, seed);
  EnsureContainerEndNode(h);
  return h;
}

// The document of the fixture: a header with reference and name tables, a
// colour table and the two resource containers in its attached list, and a
// layer named "Floor" with an object of every kind the program makes.
inline ObjectHandle MakeFixtureDocument() {
  ObjectHandle header = Container(kDocumentHeaderNode, 2164, 1);
  // Reference table of 12 slots and a name table of 1 entry.
  ObjectHandle refs = Node(33, 44 + 8 * 13, 2);
  Put<int32_t>(refs, 40, 12);
  for (int r = 0; r <= 12; ++r) {
    Put<uint32_t>(refs, 44 + 8 * r, 0);
    Put<int32_t>(refs, 48 + 8 * r, r);
  }
  ObjectHandle names = Node(55, 52 + 68 * 2, 3);
  Put<int32_t>(names, 48, 1);
  std::memset(*names + 52, 0, 68 * 2);
  Put<int32_t>(names, 52 + 68, 5);
  std::memcpy(*names + 56 + 68, "\x05" "Floor", 6);
  ObjectHandle colors = Node(kColorTableNode, 1576, 4);
  ObjectHandle aux54 = Container(54, 96, 5);
  ObjectHandle aux57 = Container(57, 96, 6);
  ObjectHandle cls = Node(kClassNode, 120, 7);
  Put<int32_t>(cls, 14, 6);
  InsertObject(cls, kInsertLastChild, aux57);
  for (ObjectHandle a : {refs, names, colors, aux54, aux57}) InsertObject(a, kInsertLastAttached, header);

  ObjectHandle layer = Container(kLayerNode, 692, 8);
  std::memset(*layer + kLayerNameOffset, 0, 64);
  std::memcpy(*layer + kLayerNameOffset, "\x05" "Floor", 6);
  Put<int32_t>(layer, 14, 5);
  InsertObject(layer, kInsertLastChild, header);

  int seed = 10;
  auto add = [&](ObjectHandle h, int32_t ref) {
    Put<int32_t>(h, 14, ref);
    InsertObject(h, kInsertLastChild, layer);
    ++seed;
    return h;
  };
  add(Node(kLineNode, 92, seed), 1);
  add(Node(kRectNode, 136, seed), 2);
  add(Node(kOvalNode, 136, seed), 0);
  add(Node(kRoundRectNode, 152, seed), 0);
  ObjectHandle poly = Node(kPolyNode, 92 + 16 * 3, seed);
  Put<int16_t>(poly, 90, 3);
  add(poly, 3);
  add(Node(kArcNode, 158, seed), 0);
  add(Node(kLocusNode, 72, seed), 0);
  add(Node(kLocus3DNode, 78, seed), 0);
  ObjectHandle link = Node(kLayerLinkNode, 194, seed);
  Put<uint32_t>(link, 184, 5);
  add(link, 0);
  ObjectHandle text = Node(kTextNode, 252, seed);
  for (long c : {112, 114, 200, 202, 204}) Put<int16_t>(text, c, 1);
  Put<int16_t>(text, 194, 3);
  Handle chars = NewHandle(6);
  std::memcpy(*chars, "\x41\x00\x42\x00\x43\x00", 6);
  Put<uint32_t>(text, 196, HandleToId(chars));
  add(text, 4);
  ObjectHandle group = Container(kGroupNode, 144, seed);
  add(group, 7);
  ObjectHandle inner = Node(kLineNode, 92, 99);
  Put<int32_t>(inner, 14, 8);
  InsertObject(inner, kInsertLastChild, group);
  // Attached records of an object: a tag node, and tagged data of two
  // doubles and a transform.
  ObjectHandle tag = Node(kTagNode, 64, 98);
  InsertObject(tag, kInsertLastAttached, inner);
  {
    TaggedDataAccess access(inner, FourCharCode("TEST"), false);
    void* doubles = NewTaggedValue(kTaggedDoubles, 2);
    const double values[2] = {1.5, -2.25};
    std::memcpy(static_cast<char*>(doubles) + kTaggedValueElementsOffset, values, sizeof values);
    access.SetData(1, doubles);
    free(doubles);
    void* transform = NewTaggedValue(kTaggedTransform, 0);
    access.SetData(2, transform);
    free(transform);
  }
  return header;
}

using filingtesting::MemoryRead;

}  // namespace readtest
