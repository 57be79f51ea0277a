// The data-display options: one process-wide record that the data bar and
// the status bar's cursor readout share. The data bar owns the meaning of
// most fields; the main frame uses the readout mode and the data-bar mode.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)
struct TDataDisplayOptions {
  uint8_t optionBytes1[20] = {1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 0, 0};
  int32_t optionWord1 = 1;
  int32_t dataBarMode = 0;
  int32_t savedDataBarMode = -1;  // -1: nothing saved
  int32_t optionWord2 = 0;
  int32_t readoutMode = 0;  // 0 and 1: the two readout forms; 2: no readout
  uint8_t optionBytes2[6] = {1, 1, 1, 0, 1, 1};
  int32_t reserved[2] = {0, 0};
};
#pragma pack(pop)

static_assert(sizeof(TDataDisplayOptions) == 54);
static_assert(offsetof(TDataDisplayOptions, optionWord1) == 20);
static_assert(offsetof(TDataDisplayOptions, readoutMode) == 36);
static_assert(offsetof(TDataDisplayOptions, optionBytes2) == 40);
static_assert(offsetof(TDataDisplayOptions, reserved) == 46);

// Readout modes.
constexpr int32_t kReadoutModeFirst = 0;
constexpr int32_t kReadoutModeSecond = 1;
constexpr int32_t kReadoutModeNone = 2;

// The record, made with its defaults on first use and kept to the end of the
// process; null only when it cannot be allocated.
TDataDisplayOptions* GetDataDisplayOptions();
