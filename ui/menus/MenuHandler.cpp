#include "ui/menus/MenuHandler.h"

#include "app/frames/ModalLevel.h"

bool TMenuHandler::RegisterCommand(int menuId, int programCommand, const std::string& itemText) {
  if (menuId >= 1 && menuId <= 999) return false;
  if (menuId <= 0 || menuId > 0xFFFF) return false;
  fCommands[menuId] = Entry{programCommand, itemText};
  return true;
}

void TMenuHandler::UnregisterCommand(int menuId) { fCommands.erase(menuId); }

bool TMenuHandler::IsProgramCommand(int menuId) const {
  if (menuId == kBuiltinCommandZero || menuId == kApplicationCommandA || menuId == kApplicationCommandB) return true;
  if (menuId >= kBuiltinKindTwoFirst && menuId <= kBuiltinKindTwoLast) return true;
  return fCommands.count(menuId) != 0;
}

bool TMenuHandler::RunMenuCommand(int menuId) {
  if (gModalLevel > 0 || !IsProgramCommand(menuId)) return false;
  if (menuId == kApplicationCommandA || menuId == kApplicationCommandB) {
    if (fActions.runApplicationCommand) fActions.runApplicationCommand(menuId);
    return true;
  }
  if (menuId == kBuiltinCommandZero) {
    if (fActions.runBuiltinCommand) fActions.runBuiltinCommand(0, 0);
    return true;
  }
  if (menuId >= kBuiltinKindTwoFirst && menuId <= kBuiltinKindTwoLast) {
    if (fActions.runBuiltinCommand) fActions.runBuiltinCommand(2, menuId - kBuiltinKindTwoFirst);
    return false;
  }
  const int command = fCommands.at(menuId).programCommand;
  TModalLevelRaiser raised;
  if (fActions.runProgramCommand) fActions.runProgramCommand(command);
  return true;
}

bool TMenuHandler::GetItemText(int menuId, std::string& text) const {
  auto it = fCommands.find(menuId);
  if (it == fCommands.end()) return false;
  text = it->second.text;
  return true;
}

void TMenuHandler::AttachToFrame() {
  if (fActions.buildMenus) fActions.buildMenus();
}
