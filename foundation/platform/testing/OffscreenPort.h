// An offscreen graphics world of 32 bits that a test draws into as the
// current port; the port and device current before it are put back on close.
#pragma once

#include "foundation/platform/ToolboxPorts.h"

#include <gtest/gtest.h>

class OffscreenPort {
 public:
  OffscreenPort() = default;
  ~OffscreenPort() { Close(); }
  OffscreenPort(const OffscreenPort&) = delete;
  OffscreenPort& operator=(const OffscreenPort&) = delete;

  // Makes a world of the bounds the current port; false when none could be made.
  bool Open(const Rect16& bounds) {
    GetGWorld(&fSavedPort, &fSavedDevice);
    fOpen = true;
    const OSErr err = NewGWorld(&fWorld, 32, &bounds, nullptr, nullptr, 0);
    EXPECT_EQ(err, noErr);
    if (err != noErr) return false;
    SetGWorld(fWorld, GetMainDevice());
    return true;
  }
  void Close() {
    if (!fOpen) return;
    SetGWorld(fSavedPort, fSavedDevice);
    if (fWorld) DisposeGWorld(fWorld);
    fWorld = nullptr;
    fOpen = false;
  }
  GWorldPtr World() const { return fWorld; }

 private:
  GWorldPtr fWorld = nullptr;
  CGrafPtr fSavedPort = nullptr;
  GDHandle fSavedDevice = nullptr;
  bool fOpen = false;
};
