// Basic types of the Mac-toolbox layer: handles, pointers, status codes,
// length-prefixed texts and four-character codes.
#pragma once

#include <cstdint>

using Ptr = char*;
using Handle = char**;
using Size = long;
using OSErr = int16_t;
using ResType = uint32_t;
using OSType = uint32_t;
using ResID = int16_t;

using Str255 = unsigned char[256];
using Str63 = unsigned char[64];
using Str31 = unsigned char[32];
using StringPtr = unsigned char*;
using ConstStr255Param = const unsigned char*;
using ConstStringPtr = const unsigned char*;
using StringHandle = unsigned char**;

// A four-character code: the first character is the most significant byte.
constexpr uint32_t FourCharCode(const char (&s)[5]) {
  return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) |
         (uint32_t(uint8_t(s[2])) << 8) | uint32_t(uint8_t(s[3]));
}

// Mac-style status codes used by the memory and resource managers and by the
// file layer.
enum : OSErr {
  noErr = 0,
  paramErr = -50,
  memFullErr = -108,
  nilHandleErr = -109,
  memWZErr = -111,
  memPurErr = -112,
  memLockedErr = -117,
  dirNFErr = -120,
  userCanceledErr = -128,
  bdNamErr = -37,
  eofErr = -39,
  ioErr = -36,
  fnOpnErr = -38,
  fnfErr = -43,
  opWrErr = -49,
  permErr = -54,
  wrPermErr = -61,
  dupFNErr = -48,
  mFulErr = -41,   // the data does not fit the limits of the file format
  tmfoErr = -42,   // too many files open
  resNotFound = -192,
  resFNotFound = -193,
  addResFailed = -194,
  rmvResFailed = -196,
  resAttrErr = -198,
  mapReadErr = -199,
  notAFileErr = -1302,
  folderExistsErr = -5025,
};
