// The framework's window classes as the rest of the program sees them: the
// window layer registers its window kinds at launch and installs how they
// are taken back at shut-down.
#pragma once

struct TPlatformWindowHooks {
  void (*unregisterClasses)() = nullptr;
};
TPlatformWindowHooks& PlatformWindowHooks();

// At shut-down: forgets the resolved shortcuts and unregisters the
// framework's window classes.
void ShutDownPlatformWindows();
