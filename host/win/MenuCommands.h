// Menu items carry the program's 16-bit command ids: each QAction that stands
// for a command holds its id, and a menu is searched for an id the way the
// frame needs it before it runs a command (found, and whether enabled).
#pragma once

#include <QList>

class QAction;
class QMenu;
class QMenuBar;
class QString;
class QWidget;

namespace hostwin {

// The command id an action stands for; 0 for none.
void SetActionCommandId(QAction* action, int commandId);
int ActionCommandId(const QAction* action);

// Makes an action with a text and a command id in `menu`.
QAction* AddCommandAction(QMenu* menu, const QString& text, int commandId);

struct MenuSearchResult {
  bool found = false;
  bool enabled = false;
};

// Searches the items in order, sub-menus depth first, for the first action
// with the id. The answer is enabled exactly when that action itself is
// enabled. A null widget, or one in which no item has the id, is not found.
MenuSearchResult FindMenuCommand(const QWidget* menu, int commandId);
MenuSearchResult FindMenuCommand(const QList<QAction*>& items, int commandId);

// The first action with the id, depth first; null when there is none.
QAction* FindCommandAction(const QWidget* menu, int commandId);

}  // namespace hostwin
