// The program's component registry: global interfaces obtained by their
// 16-byte interface id. A subsystem that supplies an interface registers a
// factory under its id at start-up; every caller asks through
// CallOptionalGlobalHook and goes on only on result 0.
//
// Components are reference counted (IPNUnknown): an interface handed out
// carries one reference that the caller gives back with ReleaseInterfaceRef.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>

struct TPNInterfaceID {
  uint8_t bytes[16];
  bool operator==(const TPNInterfaceID& other) const { return std::memcmp(bytes, other.bytes, 16) == 0; }
};

class IPNUnknown {
 public:
  virtual uint32_t AddRef() = 0;
  // Destroys the object when the last reference goes.
  virtual uint32_t Release() = 0;

 protected:
  virtual ~IPNUnknown() = default;
};

// Results of CallOptionalGlobalHook.
enum : int32_t {
  kGlobalHookFound = 0,
  kGlobalHookNoTable = 4,     // the registry has not been set up
  kGlobalHookNoEntry = 15,    // nothing is registered under the id
};

// Makes a new component with one reference, or null.
using TGlobalInterfaceFactory = std::function<IPNUnknown*()>;

// Asks the registry for the interface. On 0 `*out` holds a new component
// with one reference; otherwise `*out` is left untouched.
int32_t CallOptionalGlobalHook(const TPNInterfaceID& iid, IPNUnknown** out);

// Typed form: the component is cast to the interface the id names.
template <class T>
int32_t CallOptionalGlobalHook(const TPNInterfaceID& iid, T** out) {
  IPNUnknown* unknown = nullptr;
  const int32_t result = CallOptionalGlobalHook(iid, &unknown);
  if (result == kGlobalHookFound) *out = static_cast<T*>(unknown);
  return result;
}

// Registers (or replaces) the factory of an interface id.
void RegisterGlobalInterface(const TPNInterfaceID& iid, TGlobalInterfaceFactory factory);
// Removes the factory; the id answers kGlobalHookNoEntry afterwards.
void UnregisterGlobalInterface(const TPNInterfaceID& iid);
bool IsGlobalInterfaceRegistered(const TPNInterfaceID& iid);

// Releases a held interface, if any, and clears the pointer.
template <class T>
void ReleaseInterfaceRef(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

// Holds one reference of a component for a scope.
template <class T>
class TInterfaceRef {
 public:
  TInterfaceRef() = default;
  explicit TInterfaceRef(T* p) : fPtr(p) {}
  ~TInterfaceRef() { ReleaseInterfaceRef(fPtr); }
  TInterfaceRef(const TInterfaceRef&) = delete;
  TInterfaceRef& operator=(const TInterfaceRef&) = delete;
  T* operator->() const { return fPtr; }
  T* Get() const { return fPtr; }
  explicit operator bool() const { return fPtr != nullptr; }
  // For out-arguments: releases what is held and answers the slot.
  T** Reset() {
    ReleaseInterfaceRef(fPtr);
    return &fPtr;
  }

 private:
  T* fPtr = nullptr;
};
