#include "script/builtins/MbcsBytes.h"

#include "host/system/SystemLocale.h"
#include "ui/text/MbcsByteType.h"

void ClassifyMbcsBytes(const char* text, int* types, int count, int /*flags*/) {
  if (!text || !types || count <= 0) return;
  if (!AnsiCodePageHasLeadBytes()) {
    for (int i = 0; i < count; ++i) types[i] = kMbcsSingle;
    return;
  }
  int type = kMbcsSingle;
  for (int i = 0; i < count; ++i) {
    type = NextMbcsByteType(type, static_cast<unsigned char>(text[i]));
    types[i] = type;
  }
}
