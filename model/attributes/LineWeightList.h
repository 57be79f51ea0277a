// The line-weight list that the attribute palette and the list browser offer:
// entries of fixed size, each beginning with its 16-bit weight (thousandths
// of an inch), four further 16-bit values and one byte of two 4-bit fields.
// The count of entries is the list's size. Empty until its owner fills it.
#pragma once

#include <cstdint>
#include <vector>

#pragma pack(push, 2)
struct TLineWeightEntry {
  int16_t weight = 0;
  int16_t values[4] = {};
  uint8_t flags = 0;  // low four bits, high four bits
  uint8_t unused = 0;
};
#pragma pack(pop)
static_assert(sizeof(TLineWeightEntry) == 12);

std::vector<TLineWeightEntry>& LineWeightList();
