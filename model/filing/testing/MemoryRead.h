// Test support: a reader's file state over bytes in memory.
#pragma once

#include "foundation/files/StorageAccess.h"
#include "model/filing/format/NativeFormat.h"
#include "model/filing/read/DocumentReadBuffer.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace filingtesting {

// Reads a file from bytes in memory with a reader of the format value.
struct MemoryRead {
  explicit MemoryRead(std::vector<uint8_t> bytes, int16_t format = kCurrentFormatValue)
      : access(std::move(bytes)) {
    access.Open(kStorageRead);
    state.fFile = &access;
    state.fFormatValue = format;
  }
  TXMemoryStorageAccess access;
  TReadFileState state;
};

}  // namespace filingtesting
