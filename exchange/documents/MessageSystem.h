// The message system: texts for the main frame's message bar. While a
// deferral is open, posted texts are held; when the last deferral ends the
// last held text is shown once (or the bar cleared).
//
// Inline only, so that the object model's walks can defer messages without
// linking the document layer.
#pragma once

#include "foundation/strings/TXString.h"

class TMessageSystem {
 public:
  enum : short { kShowMessage = 1, kClearMessage = 2 };

  // Raises the deferral count; the first deferral forgets any held text.
  static void BeginDefer() {
    if (sDeferCount++ == 0) {
      sHeldText.Clear();
      sHeldKind = 0;
    }
  }
  // Lowers the deferral count; the last one shows the held text (kind 1) or
  // clears the bar (kind 2), and forgets it.
  static void EndDefer() {
    if (sDeferCount <= 0) return;
    if (--sDeferCount > 0) return;
    short kind = sHeldKind;
    sHeldKind = 0;
    if (kind == kShowMessage || kind == kClearMessage) Deliver(sHeldText, kind);
    sHeldText.Clear();
  }
  // Shows a text (kind 1) or clears the bar (kind 2); held while deferred.
  static void Post(const TXString& text, short kind) {
    if (sDeferCount > 0) {
      sHeldText = text;
      sHeldKind = kind;
      return;
    }
    Deliver(text, kind);
  }
  static int DeferCount() { return sDeferCount; }

  // The message bar, installed by the application.
  static inline void (*sShowHook)(const TXString& text, short kind) = nullptr;

 private:
  static void Deliver(const TXString& text, short kind) {
    if (sShowHook) sShowHook(text, kind);
  }
  static inline int sDeferCount = 0;
  static inline TXString sHeldText;
  static inline short sHeldKind = 0;
};
