#include "app/startup/RecentDocumentsMenu.h"

#include "app/startup/RecentDocuments.h"
#include "app/startup/ShellWindows.h"
#include "host/system/TextEncoding.h"
#include "model/filing/commands/FileCommands.h"
#include "model/filing/commands/FilingModes.h"

#include <QAction>
#include <QMenu>

void FillRecentDocumentsMenu(QMenu* menu) {
  if (!menu) return;
  TRecentDocumentList& list = RecentDocuments();
  menu->clear();
  int shown = 0;
  for (size_t i = 0; i < list.Capacity(); ++i) {
    if (list.IsEmpty(i)) continue;
    std::string name;
    list.GetDisplayName(i, name);
    QString text = QString::fromStdString(Windows1252ToUtf8(name));
    text.replace('&', QStringLiteral("&&"));  // an ampersand in a name is shown, not a shortcut
    ++shown;
    const QString label = shown < 10 ? QStringLiteral("&%1 %2").arg(shown).arg(text)
                                     : QStringLiteral("1&0 %1").arg(text);
    QAction* action = menu->addAction(label);
    const TFileIdentifier file = *list.File(i);
    QObject::connect(action, &QAction::triggered, menu, [file] {
      uint8_t out = 0;
      DoFileCommand(kFileOpen, file, &out, true, false);
    });
  }
  if (shown == 0) menu->addAction(ShellMenuText(kMenuNoRecent))->setEnabled(false);
  list.SetMenuUpToDate();
}

QMenu* AddRecentDocumentsMenu(QWidget* mainFrame) {
  QMenu* file = FindShellMenu(mainFrame, kMenuFile);
  if (!file) return nullptr;
  for (QAction* action : file->actions())
    if (action->objectName() == QStringLiteral("PlanoraOpenRecent")) return action->menu();
  QAction* before = nullptr;
  for (QAction* action : file->actions())
    if (action->isSeparator()) {
      before = action;
      break;
    }
  auto* recent = new QMenu(ShellMenuText(kMenuOpenRecent), file);
  recent->menuAction()->setObjectName(QStringLiteral("PlanoraOpenRecent"));
  file->insertMenu(before, recent);
  QObject::connect(recent, &QMenu::aboutToShow, recent, [recent] { FillRecentDocumentsMenu(recent); });
  FillRecentDocumentsMenu(recent);
  return recent;
}
