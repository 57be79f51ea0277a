#include "foundation/components/InterfaceIds.h"

#include <cstring>

bool ParseInterfaceId(const char* text, TPNInterfaceID& out) {
  if (!text || std::strlen(text) != 36) return false;
  TPNInterfaceID id{};
  int byte = 0;
  for (int i = 0; i < 36;) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (text[i] != '-') return false;
      ++i;
      continue;
    }
    int value = 0;
    for (int k = 0; k < 2; ++k, ++i) {
      const char c = text[i];
      int d = -1;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      if (d < 0) return false;
      value = value * 16 + d;
    }
    id.bytes[byte++] = uint8_t(value);
  }
  out = id;
  return byte == 16;
}

namespace {

TPNInterfaceID Id(const char* text) {
  TPNInterfaceID id{};
  ParseInterfaceId(text, id);
  return id;
}

}  // namespace

const TPNInterfaceID IID_SDKObject = Id("3a9e1448-c7ca-4854-a3b1-cc29e0b58d76");
const TPNInterfaceID IID_ScriptDispatch = Id("452f49a5-aec3-4ce7-bfaf-114c569bb4d0");
const TPNInterfaceID IID_ParametricReshape = Id("b9e1e261-b7cb-4a0e-8170-6e26f2663cf5");
const TPNInterfaceID IID_DialogControls = Id("2d13c2d0-7c96-11db-9fe1-0800200c9a66");
const TPNInterfaceID IID_ViewportServices = Id("1798db00-f7fe-11db-8314-0800200c9a66");
const TPNInterfaceID IID_ScriptRoutines = Id("9c3e6ed0-8290-410f-9984-0c44b71702ed");
const TPNInterfaceID IID_ScriptEditors = Id("8f1b2efb-3326-417b-8435-e2dc058cab19");
