#include "tools/entry/ViewMouseEntry.h"

namespace {
ViewMouseEventHandler gHandler = nullptr;
}

bool DispatchViewMouseEvent(const MouseEventRecord* event) {
  if (event == nullptr || gHandler == nullptr) return false;
  return gHandler(*event);
}

ViewMouseEventHandler SetViewMouseEventHandler(ViewMouseEventHandler handler) {
  ViewMouseEventHandler previous = gHandler;
  gHandler = handler;
  return previous;
}
