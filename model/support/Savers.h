// Scoped savers: each keeps a value when it is made and puts it back when its
// scope ends, also when an exception passes. A saver writes back without
// condition, so it must not outlive what it saved.
#pragma once

#include "drawing/engine/PlanRotation.h"
#include "foundation/memory/HandleMemory.h"
#include "foundation/files/HandleArrays.h"

#include <cstdint>

// Saves the byte at an address and writes a new value there.
class TByteSaver {
 public:
  TByteSaver(uint8_t* address, uint8_t value) : fSaved(*address), fAddress(address) { *address = value; }
  ~TByteSaver() { *fAddress = fSaved; }
  TByteSaver(const TByteSaver&) = delete;
  TByteSaver& operator=(const TByteSaver&) = delete;

 private:
  uint8_t fSaved;
  uint8_t* fAddress;
};

// Sets the current document window's plan-rotation switch for a scope.
using TPlanRotationSaver = TPlanRotationSwitchSaver;

// Saves a handle's state and locks it; a null handle is left alone.
using THandleStateLocker = THandleLocker;

// An array of 4-byte elements whose memory handle is freed at scope end when
// the array owns it.
class TOwnedPtr {
 public:
  TOwnedPtr() : fArray(4, THandleArray32::kGrowExact) {}
  // Free disposes an owned handle and leaves an attached one alone.
  ~TOwnedPtr() { fArray.Free(); }
  TOwnedPtr(const TOwnedPtr&) = delete;
  TOwnedPtr& operator=(const TOwnedPtr&) = delete;

  THandleArray32& Array() { return fArray; }

 private:
  THandleArray32 fArray;
};
