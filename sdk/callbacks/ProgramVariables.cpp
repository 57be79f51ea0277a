#include "sdk/callbacks/ProgramVariables.h"

#include "model/filing/DrawingRecord.h"

#include <cstring>

namespace {

template <class T>
bool Put(void* value, T v) {
  std::memcpy(value, &v, sizeof v);
  return true;
}

}  // namespace

bool CB_GetProgramVariable(int16_t selector, void* value, bool) {
  if (!value) return false;
  const TDrawingRecord* doc = gCurrentDrawing;
  switch (selector) {
    case kProgramVariableOptionBit14:
      return doc && Put<uint8_t>(value, (doc->fDocumentOptions & 0x4000) ? 1 : 0);
    case kProgramVariableRenderOptionShort:
      return doc && Put<uint8_t>(value, uint8_t(doc->fRenderOptionShort & 0xFF));
    case kProgramVariableRenderOptionDouble: {
      if (!doc) return false;
      const double d = doc->fRenderOptionDouble;
      return Put<int16_t>(value, d == 0.0 ? 1 : d == 0.25 ? 2 : d == 0.5 ? 3 : 4);
    }
    case kProgramVariableRenderAngle:
      return doc && Put<double>(value, doc->fRenderAngle);
    default:
      return false;
  }
}
