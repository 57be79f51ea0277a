#include "foundation/platform/PlatformWindows.h"

#include "foundation/files/ShortcutResolver.h"

TPlatformWindowHooks& PlatformWindowHooks() {
  static TPlatformWindowHooks hooks;
  return hooks;
}

void ShutDownPlatformWindows() {
  ClearShortcutCache();
  if (PlatformWindowHooks().unregisterClasses) PlatformWindowHooks().unregisterClasses();
}
