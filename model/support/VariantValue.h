// A tagged value that carries one typed datum across the plug-in variable
// callbacks and the script routines: 256 bytes of data and a 32-bit kind.
// A getter copies the datum out only when the stored kind matches; otherwise
// it answers false and leaves the destination as it was.
#pragma once

#include "model/geometry/WorldGeometry.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

class TVariantValue {
 public:
  enum Kind : int32_t {
    kBoolean = 0,
    kInt16 = 1,
    kWorldPt = 2,
    kDouble = 3,
    kWorldPt3 = 6,
    kInt32 = 7,
    kChar = 11,
    kOwnKind = 18,  // a 32-bit value of the caller's own kind
  };

  TVariantValue() { SetInt32(0); }
  explicit TVariantValue(bool value) { SetBoolean(value); }
  explicit TVariantValue(int16_t value) { SetInt16(value); }
  explicit TVariantValue(const WorldPt& value) { SetWorldPt(value); }
  explicit TVariantValue(double value) { SetDouble(value); }
  explicit TVariantValue(const WorldPt3& value) { SetWorldPt3(value); }
  explicit TVariantValue(int32_t value) { SetInt32(value); }
  explicit TVariantValue(char value) { SetChar(value); }

  Kind GetKind() const { return fKind; }

  void SetBoolean(bool value) { Store(uint8_t(value ? 1 : 0), kBoolean); }
  void SetInt16(int16_t value) { Store(value, kInt16); }
  void SetWorldPt(const WorldPt& value) { Store(value, kWorldPt); }
  void SetDouble(double value) { Store(value, kDouble); }
  void SetWorldPt3(const WorldPt3& value) { Store(value, kWorldPt3); }
  void SetInt32(int32_t value) { Store(value, kInt32); }
  void SetChar(char value) { Store(value, kChar); }
  void SetOwnKind(uint32_t value) { Store(value, kOwnKind); }

  bool GetBoolean(bool& out) const {
    uint8_t b = 0;
    if (!Load(b, kBoolean)) return false;
    out = b != 0;
    return true;
  }
  bool GetInt16(int16_t& out) const { return Load(out, kInt16); }
  bool GetWorldPt(WorldPt& out) const { return Load(out, kWorldPt); }
  bool GetDouble(double& out) const { return Load(out, kDouble); }
  bool GetWorldPt3(WorldPt3& out) const { return Load(out, kWorldPt3); }
  bool GetInt32(int32_t& out) const { return Load(out, kInt32); }
  bool GetChar(char& out) const { return Load(out, kChar); }
  bool GetOwnKind(uint32_t& out) const { return Load(out, kOwnKind); }

 private:
  template <class T>
  void Store(const T& value, Kind kind) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(fData));
    std::memcpy(fData, &value, sizeof value);
    fKind = kind;
  }
  template <class T>
  bool Load(T& out, Kind kind) const {
    if (fKind != kind) return false;
    std::memcpy(&out, fData, sizeof out);
    return true;
  }

  unsigned char fData[256] = {};
  Kind fKind = kInt32;
};
static_assert(sizeof(TVariantValue) == 260);
