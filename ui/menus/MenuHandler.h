// The main frame's menu handler: it knows which window-menu ids are program
// commands, keeps the item text of each id it registered, and runs a program
// command by its menu id. Running is refused while the modal level is above
// 0, so a command never starts inside another modal action.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class TMenuHandler {
 public:
  // Fixed ids that are always program commands.
  static constexpr int kBuiltinCommandZero = 32772;
  static constexpr int kApplicationCommandA = 32773;
  static constexpr int kApplicationCommandB = 32820;
  static constexpr int kBuiltinKindTwoFirst = 32970;
  static constexpr int kBuiltinKindTwoLast = 32999;

  // What running a command does; each step is installed by the menu
  // subsystem and does nothing until it is.
  struct Actions {
    // Runs one of the two application commands (32773, 32820).
    std::function<void(int menuId)> runApplicationCommand;
    // Runs a built-in command of a kind (0 or 2) with an index.
    std::function<void(int kind, int index)> runBuiltinCommand;
    // Runs a registered program command.
    std::function<void(int programCommand)> runProgramCommand;
    // Builds the first menus when the handler is attached to the frame.
    std::function<void()> buildMenus;
  };

  Actions& GetActions() { return fActions; }

  // Registers a window-menu id for a program command, with the text the
  // status bar shows for it (internal character set). Ids 1..999 belong to
  // the window layer and are refused.
  bool RegisterCommand(int menuId, int programCommand, const std::string& itemText);
  void UnregisterCommand(int menuId);

  bool IsProgramCommand(int menuId) const;
  // False while gModalLevel is above 0 or for an id that is not a program
  // command; built-in kind-2 commands run but answer false; others answer true.
  bool RunMenuCommand(int menuId);
  // The item text kept for a registered id.
  bool GetItemText(int menuId, std::string& text) const;

  // Builds the first menus (called once the frame exists).
  void AttachToFrame();

 private:
  struct Entry {
    int programCommand;
    std::string text;
  };
  std::map<int, Entry> fCommands;
  Actions fActions;
};
