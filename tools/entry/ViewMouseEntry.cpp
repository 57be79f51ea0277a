#include "tools/entry/ViewMouseEntry.h"

namespace {
ViewMouseEventHandler gHandler = nullptr;
ViewAutoScrollLink gAutoScrollLink = nullptr;
}  // namespace

bool DispatchViewMouseEvent(const MouseEventRecord* event) {
  if (event == nullptr || gHandler == nullptr) return false;
  return gHandler(*event);
}

ViewMouseEventHandler SetViewMouseEventHandler(ViewMouseEventHandler handler) {
  ViewMouseEventHandler previous = gHandler;
  gHandler = handler;
  return previous;
}

void SetViewAutoScrollArmed(TDocumentWindowRecord* window, bool on) {
  if (gAutoScrollLink != nullptr) gAutoScrollLink(window, on);
}

void SetViewAutoScrollLink(ViewAutoScrollLink link) { gAutoScrollLink = link; }
