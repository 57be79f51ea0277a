// Reading a 100 MB text file line by line with TFile::ReadLine against
// std::getline on an ifstream, and copying it with TFileIdentifier::CopyTo
// against a plain read/write loop with the same 64 KiB buffer. The file is
// made once in a temporary folder and removed at the end.
#include "bench/BenchRatio.h"
#include "foundation/files/BufferedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr size_t kFileSize = 100u * 1024u * 1024u;

std::string& Folder() {
  static std::string folder = [] {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/planora-filebench-XXXXXX";
    return std::string(::mkdtemp(pattern.data()) ? pattern : std::string());
  }();
  return folder;
}

const std::string& SourcePath() {
  static std::string path = [] {
    const std::string p = Folder() + "/source.txt";
    std::ofstream out(p, std::ios::binary);
    std::string line;
    size_t written = 0;
    for (unsigned i = 0; written < kFileSize; ++i) {
      line = "Line " + std::to_string(i) + ": wall, slab and roof data " + std::string(i % 40, 'x') + "\n";
      out << line;
      written += line.size();
    }
    return p;
  }();
  return path;
}

void BM_TFileReadLine(benchmark::State& state) {
  const TFileIdentifier file(SourcePath().c_str());
  for (auto _ : state) {
    TFile in(kFileCopyBufferSize);
    if (!in.OpenForReading(file, false)) state.SkipWithError("cannot open");
    TXString line;
    size_t lines = 0;
    for (bool atEnd = false; in.IsAtEnd(atEnd) && !atEnd; ++lines) in.ReadLine(line, true);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}

void BM_IfstreamGetline(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(SourcePath(), std::ios::binary);
    std::string line;
    size_t lines = 0;
    while (std::getline(in, line)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}

void BM_CopyTo(benchmark::State& state) {
  const TFileIdentifier source(SourcePath().c_str());
  const TFileIdentifier dest((Folder() + "/copy1.txt").c_str());
  for (auto _ : state) {
    if (!source.CopyTo(dest, true)) state.SkipWithError("copy failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}

void BM_ReadWriteLoop(benchmark::State& state) {
  const std::string dest = Folder() + "/copy2.txt";
  std::unique_ptr<char[]> buffer(new char[kFileCopyBufferSize]);
  for (auto _ : state) {
    const int in = ::open(SourcePath().c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(dest.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (ssize_t n; (n = ::read(in, buffer.get(), kFileCopyBufferSize)) > 0;)
      if (::write(out, buffer.get(), size_t(n)) != n) break;
    ::fsync(out);  // CopyTo makes its copy durable as well
    ::close(out);
    ::close(in);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}

BENCHMARK(BM_TFileReadLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IfstreamGetline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyTo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadWriteLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  SourcePath();
  const int result = RunWithRatios(argc, argv,
                                   {{"BM_TFileReadLine", "BM_IfstreamGetline"},
                                    {"BM_CopyTo/real_time", "BM_ReadWriteLoop/real_time"}});
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
  return result;
}
