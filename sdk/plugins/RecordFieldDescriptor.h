// One field of a record format: three 16-bit values that describe the field
// and its name of at most 20 characters.
//
// Header only.
#pragma once

#include "model/support/ObjectRoutines.h"

#include <cstdint>

struct TRecordFieldDescriptor {
  int16_t fValues[3] = {0, 0, 0};
  unsigned char fName[21] = {0};

  TRecordFieldDescriptor() = default;
  TRecordFieldDescriptor(const TRecordFieldDescriptor& other) { *this = other; }
  // The name is copied as a length-prefixed string, cut at 20 characters
  // whatever its length byte says.
  TRecordFieldDescriptor& operator=(const TRecordFieldDescriptor& other) {
    if (this == &other) return *this;
    for (int i = 0; i < 3; ++i) fValues[i] = other.fValues[i];
    unsigned char name[21];
    for (int i = 0; i < 21; ++i) name[i] = other.fName[i];
    if (name[0] > 20) name[0] = 20;
    CopyFieldName20(name, fName);
    return *this;
  }
};
