// Layout versions of tagged data records. Documents of older file versions
// hold records of layout version 0: their type-4 override elements are 54
// bytes (66 now), and the value types 9, 10, 11, 12, 13 and 15 have no
// meaning there. The document reader upgrades such records while it converts
// an older document; the exporter to older file versions downgrades its own
// copy of each record.
//
// Only SwapOldTaggedDataRecord knows the version-0 byte-order rules; every
// other conversion and lookup applies the current rules, so a version-0
// record is upgraded before anything else touches it.
#pragma once

#include "foundation/records/TaggedData.h"

#include <cstdint>

constexpr uint32_t kTaggedOldOverrideElementSize = 54;
// The format step of the document conversion at which records are upgraded.
constexpr int kTaggedDataUpgradeStep = 140;

// Converts a version-0 record from the other byte order when its swap-pending
// flag is set, then clears the flag. Besides the fields the current rules
// convert, the 16-bit fields of the old attribute records in type-4 elements
// are converted too.
void SwapOldTaggedDataRecord(Handle record);

// At format step 140, brings a 'DMDT' record node of version 0 to version 1
// (converting its byte order first when pending). 0, or -108 when memory runs
// out (the record then stays as it was). Other steps, other nodes and records
// of version 1 are left alone.
int16_t UpgradeTaggedDataRecord(int formatStep, ObjectHandle node);

// Turns a record into version 0 (a version byte of 0 reads as 1 here). 0, or
// -108 when memory runs out (the record then stays as it was).
int16_t DowngradeTaggedDataRecord(Handle record);

// A zero-filled type-4 value of `count` 54-byte elements with type and count
// set (freed with free()); null when memory runs out.
void* NewOldOverrideValue(uint32_t count);
// The four 16-bit values at source, each held to 0..255, into the four single
// bytes at target.
void NarrowOverrideShorts(const void* source, void* target);
