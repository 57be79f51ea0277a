// Saving a document of 100,000 rectangles and 10,000 polygons of 20 vertices
// into a native file and reading its record stream back, against writing and
// reading the same number of bytes with plain write and read calls. The
// throughput of each is reported in MB/s; the ratio lines say how much slower
// saving and reading are than the plain system calls.
//
// Also: reading the record stream of a format-88 document of 100,000 lines,
// 10,000 polygons of 20 vertices and 1,000 texts stored in the other byte
// order, through the conversions of older layouts, against reading its
// format-162 twin.
#include "app/windows/DocumentWindowRecord.h"
#include "bench/BenchRatio.h"
#include "foundation/files/StorageAccess.h"
#include "model/filing/format/FileHeader.h"
#include "model/filing/format/NativeFormat.h"
#include "model/filing/read/DocumentReadBuffer.h"
#include "model/filing/read/RecordStream.h"
#include "model/filing/convert/DocumentHeaderConversion.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/testing/DocumentFiles.h"
#include "model/filing/testing/MemoryRead.h"
#include "model/filing/testing/OldDocuments.h"
#include "model/filing/write/NativeWriter.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/TypedCreators.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>


namespace {

constexpr int kRects = 100'000;
constexpr int kPolygons = 10'000;
constexpr int kVertices = 20;

using filingtesting::Node;

// The document in window 1, built once, and the folder of the files.
struct BenchDocument {
  BenchDocument() {
    char pattern[] = "/tmp/planora-filing-bench-XXXXXX";
    folder = ::mkdtemp(pattern);
    ObjectHandle layer = nullptr;
    header = filingtesting::NewDocumentWithLayer(&layer);
    for (int i = 0; i < kRects; ++i) InsertObject(Node(kRectNode, kRectNodeSize), kInsertLastChild, layer);
    for (int i = 0; i < kPolygons; ++i) {
      ObjectHandle poly = Node(kPolyNode, kPolygonVerticesOffset + kVertices * kPolygonVertexSize);
      WriteNodeField(poly, kPolygonCountOffset, int16_t(kVertices));
      InsertObject(poly, kInsertLastChild, layer);
    }
    gCurrentDocWindowIndex = 1;
    gOpenDocWindowCount = 1;
    GetCurrentDocumentWindowRecord().fDrawing.fDocumentHeader = header;
    path = folder + "/Bench.pnx";
  }
  ~BenchDocument() {
    GetCurrentDocumentWindowRecord().fDrawing.fDocumentHeader = nullptr;
    DisposeObjectTree(header);
    ::unlink(path.c_str());
    ::unlink((folder + "/plain").c_str());
    ::rmdir(folder.c_str());
  }
  std::string folder, path;
  ObjectHandle header = nullptr;
  uint64_t savedBytes = 0;
};

BenchDocument& Document() {
  static BenchDocument doc;
  return doc;
}

void BM_SaveNativeFile(benchmark::State& state) {
  BenchDocument& doc = Document();
  TFileIdentifier file(doc.path.c_str());
  for (auto _ : state) {
    TPosixFileStorageAccess access(file);
    access.Create(true);
    access.Open(kStorageReadWrite);
    const bool saved = filingtesting::WriteCurrentDocument(access);
    access.Flush();
    uint64_t length = 0;
    access.GetLength(length);
    doc.savedBytes = length;
    access.Close();
    if (!saved) state.SkipWithError("the save failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations() * doc.savedBytes));
}
BENCHMARK(BM_SaveNativeFile)->Unit(benchmark::kMillisecond);

// Reading the saved file's record stream back into nodes.
void BM_ReadNativeFile(benchmark::State& state) {
  BenchDocument& doc = Document();
  if (!doc.savedBytes) {
    state.SkipWithError("run the save first");
    return;
  }
  TFileIdentifier file(doc.path.c_str());
  for (auto _ : state) {
    TPosixFileStorageAccess access(file);
    access.Open(kStorageRead);
    TReadFileState readState;
    readState.fFile = &access;
    readState.fFormatValue = kCurrentFormatValue;
    TDocumentReadBuffer reader(&readState);
    reader.Seek(kFileHeaderSize);
    int16_t result = 0;
    ObjectHandle header = filingtesting::ReadDocumentRecords(reader, result);
    if (result != 0 || !header) state.SkipWithError("the read failed");
    state.PauseTiming();
    if (header) DisposeRecordList(header);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * doc.savedBytes));
}
BENCHMARK(BM_ReadNativeFile)->Unit(benchmark::kMillisecond);

// The same number of bytes written with plain write calls of 1 MiB and
// flushed, then read back.
void BM_PlainWriteSameBytes(benchmark::State& state) {
  BenchDocument& doc = Document();
  if (!doc.savedBytes) {
    state.SkipWithError("run the save first");
    return;
  }
  const std::string plain = doc.folder + "/plain";
  std::vector<char> block(1 << 20, 'x');
  for (auto _ : state) {
    const int fd = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    uint64_t left = doc.savedBytes;
    while (left) {
      const size_t n = left < block.size() ? size_t(left) : block.size();
      if (::write(fd, block.data(), n) != ssize_t(n)) break;
      left -= n;
    }
    ::fsync(fd);
    ::close(fd);
  }
  state.SetBytesProcessed(int64_t(state.iterations() * doc.savedBytes));
}
BENCHMARK(BM_PlainWriteSameBytes)->Unit(benchmark::kMillisecond);

void BM_PlainReadSameBytes(benchmark::State& state) {
  BenchDocument& doc = Document();
  std::vector<char> block(1 << 20);
  for (auto _ : state) {
    const int fd = ::open(doc.path.c_str(), O_RDONLY);
    uint64_t total = 0;
    ssize_t n;
    while ((n = ::read(fd, block.data(), block.size())) > 0) total += uint64_t(n);
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(int64_t(state.iterations() * doc.savedBytes));
}
BENCHMARK(BM_PlainReadSameBytes)->Unit(benchmark::kMillisecond);

// The stream of a document of the format value: the header, a container of
// the drawing objects, and a record after it.
std::vector<uint8_t> DrawingObjectStream(int format, bool bigEndian) {
  using filingtesting::TLaidOutRecord;
  const bool old = format <= 88;
  std::vector<uint8_t> stream;
  filingtesting::AppendRecord(stream, filingtesting::OldDocumentHeader(format, bigEndian), false, bigEndian);
  filingtesting::AppendRecord(stream, filingtesting::OldHeaderOnlyContainer(format, bigEndian), true, bigEndian);
  const std::vector<uint8_t> line = filingtesting::OldDrawingRecord(2, format, bigEndian);
  for (int i = 0; i < kRects; ++i) filingtesting::AppendRecord(stream, line, true, bigEndian);
  const long p = old ? 42 : 88, vertex = old ? 8 : 16;
  TLaidOutRecord poly(p + 4 + vertex * kVertices, bigEndian);
  filingtesting::Header(poly, format, kPolyNode, true);
  poly.I16(p + 2, kVertices);
  for (int i = 0; i < kPolygons; ++i) filingtesting::AppendRecord(stream, poly.Bytes(), true, bigEndian);
  // Texts of four characters and no arrays.
  const long fixed = old ? 96 : 206, count = old ? 84 : 194;
  TLaidOutRecord text(fixed + (old ? 4 : 8), bigEndian);
  filingtesting::Header(text, format, kTextNode, true);
  text.I16(count, 4);
  for (int i = 0; i < 1000; ++i) filingtesting::AppendRecord(stream, text.Bytes(), true, bigEndian);
  filingtesting::AppendRecord(stream, filingtesting::UnchangedRecord(format, bigEndian), false, bigEndian);
  filingtesting::AppendRecord(stream, filingtesting::UnchangedRecord(format, bigEndian), false, bigEndian);
  return stream;
}

void ReadStream(benchmark::State& state, int format, bool bigEndian) {
  const std::vector<uint8_t> stream = DrawingObjectStream(format, bigEndian);
  gCurrentDocWindowIndex = 1;
  TDocumentWindowRecord& window = GetCurrentDocumentWindowRecord();
  gCurrentDrawing = &window.fDrawing;
  ObjectHandle saved = window.fDrawing.fDocumentHeader;
  for (auto _ : state) {
    filingtesting::MemoryRead file(stream, int16_t(format));
    TDocumentReadBuffer reader(&file.state);
    reader.Seek(0);
    gSwapOnRead = bigEndian ? 1 : 0;
    ObjectHandle first = nullptr, last = nullptr;
    if (ReadRecordList(&first, &last, reader) != 0) state.SkipWithError("the stream did not read");
    state.PauseTiming();
    if (window.fDrawing.fDocumentHeader != first) DisposeRecordList(first);
    DisposeRecordList(window.fDrawing.fDocumentHeader);
    window.fDrawing.fDocumentHeader = nullptr;
    DisposeConvertedPrintNode();
    state.ResumeTiming();
  }
  gSwapOnRead = 0;
  gOldCoordScale = 1.0;
  window.fDrawing.fDocumentHeader = saved;
  state.SetBytesProcessed(int64_t(state.iterations() * int64_t(stream.size())));
}

void BM_ReadFormat88OtherOrder(benchmark::State& state) { ReadStream(state, 88, true); }
BENCHMARK(BM_ReadFormat88OtherOrder)->Unit(benchmark::kMillisecond);

void BM_ReadFormat162Twin(benchmark::State& state) { ReadStream(state, 162, false); }
BENCHMARK(BM_ReadFormat162Twin)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv,
                       {{"BM_SaveNativeFile", "BM_PlainWriteSameBytes"},
                        {"BM_ReadNativeFile", "BM_PlainReadSameBytes"},
                        {"BM_ReadFormat88OtherOrder", "BM_ReadFormat162Twin"}});
}
