// The buffered writer that node data is appended to on its way to a file.
// Writers answer false when they cannot take the bytes (the write failed or
// the writer's limit is reached); a refused write appends nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TBufferedWriter {
 public:
  virtual ~TBufferedWriter() = default;
  virtual bool Write(const void* data, long count) = 0;
};

// Collects the bytes in memory, up to an optional limit.
class TMemoryBufferedWriter : public TBufferedWriter {
 public:
  // A negative limit means no limit.
  explicit TMemoryBufferedWriter(long limit = -1) : fLimit(limit) {}

  bool Write(const void* data, long count) override;

  const std::vector<uint8_t>& Bytes() const { return fBytes; }

 private:
  long fLimit;
  std::vector<uint8_t> fBytes;
};
