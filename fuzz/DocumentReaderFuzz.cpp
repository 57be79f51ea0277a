// Fuzz target of the document reader: any bytes are read as a native
// document file into a document window. The read must end without a crash,
// a sanitizer report or a leak, and leave a document whose lists are sound.
//
// Inputs that begin with 'O' are record streams of an older format value
// instead: the second byte chooses the format value, the third the byte
// order, and the stream that follows is read as a whole document of that
// format value (behind a file header from format value 101 on), through the
// conversions of older layouts, the post-read fix-ups and the naming of a
// converted document (which never touches a file on disk here); its bytes
// are also swapped by the swap layout of a node type and format value they
// choose.
//
// With PLANORA_FUZZ_WRITE_SEEDS set to a folder, the target writes its seed
// documents there and ends (scripts/fuzz does this before a run).
#include "app/windows/DocumentWindowRecord.h"
#include "model/filing/BufferedWriter.h"
#include "model/filing/commands/FilingModes.h"
#include "model/filing/commands/OpenFileRecord.h"
#include "model/filing/convert/DocumentHeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/SwapLayouts.h"
#include "model/filing/format/FileHeader.h"
#include "model/filing/format/NativeFormat.h"
#include "model/filing/read/DocumentFileReader.h"
#include "model/filing/read/PostReadFixUps.h"
#include "model/filing/read/ReadTestSupport.h"
#include "model/filing/read/RecordStream.h"
#include "model/filing/testing/MemoryRead.h"
#include "model/filing/testing/OldDocuments.h"
#include "model/undo/NameTable.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

void CheckAt(bool condition, int line) {
  if (condition) return;
  std::fprintf(stderr, "document check failed at line %d\n", line);
  __builtin_trap();
}
#define Check(condition) CheckAt((condition), __LINE__)

// Every container's child list ends with its own end node, every member and
// attached record names its owner.
void CheckDocument(ObjectHandle header) {
  if (!header) return;
  Check(GetNodeType(header) == kDocumentHeaderNode);
  std::vector<ObjectHandle> nodes;
  CollectObjectTree(header, nodes);
  for (ObjectHandle h : nodes) {
    if (HasChildList(h)) {
      ObjectHandle last = GetNodeLastChild(h);
      Check(last && IsEndNode(last) && GetEndNodeOwner(last) == h && !GetNodeNext(last));
      for (ObjectHandle c = GetNodeFirstChild(h); c; c = GetNodeNext(c))
        Check(GetNodeOwner(c) == h && NodeLinkHas(c, kLinkInContainer));
    }
    for (ObjectHandle a = GetNodeAuxList(h); a; a = GetNodeNext(a)) {
      Check(GetNodeOwner(a) == h && NodeLinkHas(a, kLinkInAuxList));
    }
  }
}

constexpr int16_t kOldFormats[] = {61, 88, 101, 111, 122, 140, 146, 147, 153, 162};

void WriteSeed(const std::string& folder, const char* name, const std::vector<uint8_t>& bytes) {
  const std::string path = folder + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

void WriteSeeds(const std::string& folder) {
  ObjectHandle document = readtest::MakeFixtureDocument();
  for (bool bigEndian : {false, true}) {
    const std::vector<uint8_t> bytes = readtest::FileOf(document, bigEndian);
    WriteSeed(folder, bigEndian ? "fixture-big-endian.pnx" : "fixture.pnx", bytes);
    // The same file cut short and with a corrupt record in the middle.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(bytes.size() / 2));
    WriteSeed(folder, bigEndian ? "cut-big-endian.pnx" : "cut.pnx", cut);
  }
  DisposeRecordList(document);
  // Streams of every older format value in both byte orders.
  for (size_t i = 0; i < std::size(kOldFormats); ++i)
    for (bool bigEndian : {false, true}) {
      std::vector<uint8_t> bytes = {'O', uint8_t(i), uint8_t(bigEndian)};
      const std::vector<uint8_t> stream = filingtesting::OldDocumentStream(kOldFormats[i], bigEndian);
      bytes.insert(bytes.end(), stream.begin(), stream.end());
      const std::string name = "old-" + std::to_string(kOldFormats[i]) + (bigEndian ? "-big-endian" : "") + ".pnx";
      WriteSeed(folder, name.c_str(), bytes);
      // And with the document's reference and name tables, so that the read
      // goes on to the naming of the converted document.
      std::vector<uint8_t> tables = {'O', uint8_t(i), uint8_t(bigEndian)};
      const std::vector<uint8_t> withTables = filingtesting::OldDocumentWithTablesStream(kOldFormats[i], bigEndian);
      tables.insert(tables.end(), withTables.begin(), withTables.end());
      const std::string tablesName =
          "old-tables-" + std::to_string(kOldFormats[i]) + (bigEndian ? "-big-endian" : "") + ".pnx";
      WriteSeed(folder, tablesName.c_str(), tables);
      // And with a line, a rectangle, a polygon, an arc and a polyline.
      std::vector<uint8_t> drawing = {'O', uint8_t(i), uint8_t(bigEndian)};
      const std::vector<uint8_t> objects = filingtesting::OldDrawingStream(kOldFormats[i], bigEndian);
      drawing.insert(drawing.end(), objects.begin(), objects.end());
      const std::string drawingName =
          "old-drawing-" + std::to_string(kOldFormats[i]) + (bigEndian ? "-big-endian" : "") + ".pnx";
      WriteSeed(folder, drawingName.c_str(), drawing);
      // And with a layer holding a group, roof records, a plug-in object, a
      // symbol definition and a header-only container.
      std::vector<uint8_t> containers = {'O', uint8_t(i), uint8_t(bigEndian)};
      const std::vector<uint8_t> layer = filingtesting::OldContainerStream(kOldFormats[i], bigEndian);
      containers.insert(containers.end(), layer.begin(), layer.end());
      const std::string containerName =
          "old-containers-" + std::to_string(kOldFormats[i]) + (bigEndian ? "-big-endian" : "") + ".pnx";
      WriteSeed(folder, containerName.c_str(), containers);
      // And with walls, round walls, a class, the class index table and the
      // default-wall data.
      std::vector<uint8_t> walls = {'O', uint8_t(i), uint8_t(bigEndian)};
      const std::vector<uint8_t> wallRecords = filingtesting::OldWallStream(kOldFormats[i], bigEndian);
      walls.insert(walls.end(), wallRecords.begin(), wallRecords.end());
      const std::string wallsName =
          "old-walls-" + std::to_string(kOldFormats[i]) + (bigEndian ? "-big-endian" : "") + ".pnx";
      WriteSeed(folder, wallsName.c_str(), walls);
      // And with solids, lights, roofs, CSG solids, NURBS curves and
      // surfaces, extrudes, sweeps, 3D polygons, meshes and index lists.
      std::vector<uint8_t> solids = {'O', uint8_t(i), uint8_t(bigEndian)};
      const std::vector<uint8_t> records = filingtesting::Old3DStream(kOldFormats[i], bigEndian);
      solids.insert(solids.end(), records.begin(), records.end());
      const std::string solidsName =
          "old-3d-" + std::to_string(kOldFormats[i]) + (bigEndian ? "-big-endian" : "") + ".pnx";
      WriteSeed(folder, solidsName.c_str(), solids);
    }
}

// Reads the bytes as a document file of the format value into window 1; a
// converted document gets a new name and the file on disk is never moved.
void ReadWholeFile(std::vector<uint8_t> bytes, int16_t format, bool bigEndian) {
  gCurrentDocWindowIndex = 1;
  TDocumentWindowRecord& window = GetCurrentDocumentWindowRecord();
  gCurrentDrawing = &window.fDrawing;
  window.fFile = TFileIdentifier("/tmp/fuzz.pnx");
  gConvertedDocumentGetsNewName = 1;
  TXMemoryStorageAccess file(std::move(bytes));
  file.Open(kStorageRead);
  TOpenFileRecord record;
  record.fFormatValue = format;
  record.fRead.fFile = &file;
  record.fRead.fFormatValue = format;
  // Files without a header choose their byte order as the reader's caller
  // does.
  gSwapOnRead = bigEndian ? 1 : 0;
  uint8_t damaged = 0;
  if (ReadEntireFile(record, &damaged)) FixUpDocumentAfterRead(window.fDrawing.fDocumentHeader, format);
  CheckDocument(window.fDrawing.fDocumentHeader);
  DisposeRecordList(window.fDrawing.fDocumentHeader);
  window.Reset();
  DisposeConvertedPrintNode();
  SelectDocumentListContext();
  gSwapOnRead = 0;
}

// Reads an older stream as a document of its format value, and swaps its
// bytes by a swap layout.
void ReadOldStream(const uint8_t* data, size_t size) {
  if (size < 3) return;
  const int16_t format = kOldFormats[data[1] % std::size(kOldFormats)];
  const bool bigEndian = data[2] & 1;
  std::vector<uint8_t> stream(data + 3, data + size);
  {
    std::vector<uint8_t> copy = stream;
    const std::vector<TSwapLayoutKey> keys = AllSwapLayoutKeys();
    const TSwapLayoutKey key = keys[(data[2] >> 1) % keys.size()];
    SwapNodeRecordLayout(copy.data(), long(copy.size()), key.type, key.formatValue, data[2] >> 7);
  }
  std::vector<uint8_t> bytes;
  if (FormatHasFileHeader(format)) {
    TFileHeader header;
    header.Build(0, 0, bigEndian, 3, format, std::to_string(format).c_str());
    TMemoryBufferedWriter out;
    uint32_t counter = 0;
    header.Write(out, counter);
    bytes = out.Bytes();
  }
  bytes.insert(bytes.end(), stream.begin(), stream.end());
  ReadWholeFile(std::move(bytes), format, bigEndian);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("PLANORA_FUZZ_WRITE_SEEDS")) {
    WriteSeeds(folder);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0 && data[0] == 'O') {
    ReadOldStream(data, size);
    SelectDocumentListContext();
    return 0;
  }
  // Recognition and the file header from the first bytes.
  RecognizeNativeDocument(data, size, size);
  TFileHeader header;
  header.CopyFromBytes(data, size);
  char text[64];
  header.GetVersionText(text, sizeof text, true, false);

  ReadWholeFile(std::vector<uint8_t>(data, data + size), kCurrentFormatValue, false);
  return 0;
}
