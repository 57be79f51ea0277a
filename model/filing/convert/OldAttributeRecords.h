// Attribute records of older file versions: the 8-byte record that older
// documents store (two 16-bit codes and four single bytes) and its 10-byte
// current form (the same fields and a 16-bit word that older versions did not
// have), and the small attribute index that older versions store for an
// attribute code.
#pragma once

#include <cstdint>

#pragma pack(push, 2)
struct TOldAttributeRecord {
  int16_t first;
  int16_t second;
  uint8_t bytes[4];
};
struct TAttributeRecord {
  int16_t first;
  int16_t second;
  uint8_t bytes[4];
  int16_t extra;
};
#pragma pack(pop)
static_assert(sizeof(TOldAttributeRecord) == 8);
static_assert(sizeof(TAttributeRecord) == 10);

// An old record holding the fields in that order.
TOldAttributeRecord MakeOldAttributeRecord(int16_t first, int16_t second, const uint8_t bytes[4]);
// The current record that an old one stands for: the same fields, the new
// word 0.
TAttributeRecord ConvertOldAttributeRecord(const TOldAttributeRecord& old);
// The code older file versions store for an attribute code, chosen by the
// kind in bits 0-6 (see the table in the implementation).
int16_t OldAttributeIndex(uint16_t attributeCode);
