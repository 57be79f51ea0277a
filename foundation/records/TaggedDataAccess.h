// The access object of the tagged data store: loads every value of one
// owner's tagged data record into a private map, lets the caller edit the map,
// and writes the map back into the record when it ends.
//
//   {
//     TaggedDataAccess access(object, 'vpdn', false);
//     access.RemoveData(3);
//     access.SetData(3, value);
//   }  // written back here
//
// Replace mode (rewriteInPlace false) writes a new record at the end of the
// object's record list and then deletes the old one, so handles and pointers
// to the old record become invalid; an empty map leaves no record. Rewrite in
// place keeps the record and its place and resizes it.
#pragma once

#include "foundation/records/KVException.h"
#include "foundation/records/TaggedData.h"

#include <cstdint>
#include <map>

// An owned copy of a value (a heap block from malloc) and the size it had
// when it was stored. The size is kept apart because callers may change the
// copy through GetData, its header included; the write-back copies exactly
// the block that was allocated.
struct TaggedValueCopy {
  void* data;
  uint32_t size;
};

class TaggedDataAccessImp_ {
 public:
  TaggedDataAccessImp_(ObjectHandle object, OSType ownerTag, bool rewriteInPlace)
      : fObject(object), fOwnerTag(ownerTag), fRewriteInPlace(rewriteInPlace ? 1 : 0) {}
  virtual ~TaggedDataAccessImp_();

  ObjectHandle fObject;
  OSType fOwnerTag;
  std::map<uint16_t, TaggedValueCopy> fValues;  // ascending key order
  uint8_t fRewriteInPlace;
  // The record holds the map as it is: set by a successful write-back, cleared
  // by every change (and by GetData, which hands out a writable copy).
  bool fWrittenBack = false;
};

class TaggedDataAccess {
 public:
  // Loads the owner's record of the object. Raises TKVDataMapException when
  // the implementation object cannot be allocated.
  TaggedDataAccess(ObjectHandle object, OSType ownerTag, bool rewriteInPlace);
  // Writes the map back unless a write-back already stored it unchanged, then
  // frees the values. Never throws: a failed write-back raises the
  // memory-error flag, is logged, and leaves the old record as it was.
  virtual ~TaggedDataAccess();

  TaggedDataAccess(const TaggedDataAccess&) = delete;
  TaggedDataAccess& operator=(const TaggedDataAccess&) = delete;

  // The access object's own copy of the value, or null. Changes made through
  // it are written back with the record.
  void* GetData(uint16_t key);
  // Adds a copy of the value. False, and nothing changes, when the key is
  // present, the value's size is 0 or memory runs out.
  bool SetData(uint16_t key, const void* value);
  void RemoveData(uint16_t key);
  void ClearData();

  // Writes the map back now. Raises TKVDataMapException with
  // "TaggedDataAccess::Flatten Failure\n" when the record cannot be created or
  // resized; the object's old record is then unchanged.
  void Flatten();

 private:
  void Unflatten();

  TaggedDataAccessImp_* fImp;
};
