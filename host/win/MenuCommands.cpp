#include "host/win/MenuCommands.h"

#include <QAction>
#include <QMenu>
#include <QString>
#include <QVariant>

namespace hostwin {

namespace {
constexpr char kCommandIdProperty[] = "planoraCommandId";
// Menus nest only a few levels; the bound keeps a menu that contains itself
// from running the search forever.
constexpr int kMaxMenuDepth = 32;

QAction* FindIn(const QList<QAction*>& items, int commandId, int depth) {
  if (depth > kMaxMenuDepth) return nullptr;
  for (QAction* action : items) {
    if (!action) continue;
    if (QMenu* sub = action->menu()) {
      if (QAction* hit = FindIn(sub->actions(), commandId, depth + 1)) return hit;
      continue;
    }
    if (ActionCommandId(action) == commandId) return action;
  }
  return nullptr;
}
}  // namespace

void SetActionCommandId(QAction* action, int commandId) {
  if (action) action->setProperty(kCommandIdProperty, commandId);
}

int ActionCommandId(const QAction* action) {
  if (!action) return 0;
  const QVariant v = action->property(kCommandIdProperty);
  return v.isValid() ? v.toInt() : 0;
}

QAction* AddCommandAction(QMenu* menu, const QString& text, int commandId) {
  if (!menu) return nullptr;
  QAction* action = menu->addAction(text);
  SetActionCommandId(action, commandId);
  return action;
}

QAction* FindCommandAction(const QWidget* menu, int commandId) {
  if (!menu || commandId == 0) return nullptr;
  return FindIn(menu->actions(), commandId, 0);
}

MenuSearchResult FindMenuCommand(const QList<QAction*>& items, int commandId) {
  MenuSearchResult result;
  if (commandId == 0) return result;
  if (QAction* action = FindIn(items, commandId, 0)) {
    result.found = true;
    result.enabled = action->isEnabled();
  }
  return result;
}

MenuSearchResult FindMenuCommand(const QWidget* menu, int commandId) {
  if (!menu) return {};
  return FindMenuCommand(menu->actions(), commandId);
}

}  // namespace hostwin
