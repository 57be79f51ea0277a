#include "foundation/strings/TXGenericArray.h"

#include "foundation/memory/HandleMemory.h"

Ptr NewTaggedBlock(bool* tagOut, size_t size) {
  if (tagOut) *tagOut = true;
  if (size > 0x7FFFFFFF) {
    SetMemErrorFlag();
    return nullptr;
  }
  return NewPointerChecked(static_cast<long>(size));
}

void FreeTaggedBlock(bool tag, void* block) {
  if (tag && block) DisposePointer(static_cast<Ptr>(block));
}
