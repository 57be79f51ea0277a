#include "model/filing/BufferedWriter.h"

bool TMemoryBufferedWriter::Write(const void* data, long count) {
  if (count < 0 || (count > 0 && !data)) return false;
  if (fLimit >= 0 && count > fLimit - long(fBytes.size())) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  fBytes.insert(fBytes.end(), bytes, bytes + count);
  return true;
}
