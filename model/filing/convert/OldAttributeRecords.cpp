#include "model/filing/convert/OldAttributeRecords.h"

#include <cstring>

TOldAttributeRecord MakeOldAttributeRecord(int16_t first, int16_t second, const uint8_t bytes[4]) {
  TOldAttributeRecord record{first, second, {0, 0, 0, 0}};
  if (bytes) std::memcpy(record.bytes, bytes, 4);
  return record;
}

TAttributeRecord ConvertOldAttributeRecord(const TOldAttributeRecord& old) {
  TAttributeRecord record{old.first, old.second, {0, 0, 0, 0}, 0};
  std::memcpy(record.bytes, old.bytes, 4);
  return record;
}

int16_t OldAttributeIndex(uint16_t code) {
  const unsigned kind = code & 0x7F;
  const unsigned bits7to9 = (code >> 7) & 0x7;
  const unsigned bits10to12 = (code >> 10) & 0x7;
  switch (kind) {
    case 0: case 1: case 7: case 8: case 9:
      if (bits7to9 == 0) return 0;
      return bits10to12 == 1 ? 2 : 1;
    case 3: case 10:
      return 5;
    case 4:
      return 6;
    default:
      if (kind >= 12) return 7;
      return bits7to9 != 0 ? 4 : 3;
  }
}
