#include "ui/menus/MenuBar.h"

#include <utility>

namespace {
TMenuBar::CommandSink& sink() {
  static TMenuBar::CommandSink s;
  return s;
}
}  // namespace

void TMenuBar::SendCommandEvent(short commandId, long event, long value) {
  if (sink()) sink()(commandId, event, value);
}

void TMenuBar::SetCommandSink(CommandSink s) { sink() = std::move(s); }
