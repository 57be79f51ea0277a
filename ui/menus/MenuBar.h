// The menu bar's entry for sending an event to a menu command by id. Until
// the menu layer exists the program installs a sink for it; without one the
// event goes nowhere.
#pragma once

#include <functional>

class TMenuBar {
 public:
  using CommandSink = std::function<void(short commandId, long event, long value)>;

  // Sends `event` with `value` to the built-in or plug-in menu command `commandId`.
  static void SendCommandEvent(short commandId, long event, long value);
  static void SetCommandSink(CommandSink sink);
};
