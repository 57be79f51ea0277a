#include "ui/text/MbcsByteType.h"

#include "host/system/SystemLocale.h"

int NextMbcsByteType(int previousType, unsigned char c) {
  if (previousType == kMbcsLead) return IsAnsiTrailByte(c) ? kMbcsTrail : kMbcsSingle;
  return IsAnsiLeadByte(c) ? kMbcsLead : kMbcsSingle;
}

int GetMbcsByteType(const char* text, int n) {
  if (!text || n < 0 || !AnsiCodePageHasLeadBytes()) return kMbcsSingle;
  int type = kMbcsSingle;
  for (int i = 0; i <= n; ++i) type = NextMbcsByteType(type, static_cast<unsigned char>(text[i]));
  return type;
}
