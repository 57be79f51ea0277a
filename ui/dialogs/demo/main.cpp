// layout-dialog-demo: shows a run-time layout dialog built by dialog id, as a
// script or a plug-in would build it, and prints what the owner read back
// when it ended. With --screenshot FILE it saves a picture of the dialog and
// closes it with OK by itself (for xvfb-run). Built beside the program, not
// installed.
#include "foundation/files/FileIdentifier.h"
#include "foundation/platform/ResourceFiles.h"
#include "host/toolbox/ResourceManager.h"
#include "host/win/DialogWindows.h"
#include "ui/dialogs/DialogForwarding.h"
#include "ui/dialogs/LayoutDialogWindow.h"
#include "ui/dialogs/LayoutRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QTimer>

#include <cstring>
#include <iostream>
#include <string>

namespace {

struct P {
  unsigned char b[256];
  explicit P(const char* s) {
    const size_t n = std::min<size_t>(std::strlen(s), 255);
    b[0] = static_cast<unsigned char>(n);
    std::memcpy(b + 1, s, n);
  }
  operator const unsigned char*() const { return b; }  // NOLINT
};

std::string gScreenshot;
bool gSaved = false;

QDialog* RunningDialog() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String("PlanoraLayoutDialog") && w->isVisible()) return qobject_cast<QDialog*>(w);
  }
  return nullptr;
}

std::string Text(int32_t dialogId, int32_t item) {
  Str255 s;
  GetItemText(dialogId, item, s);
  return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

void Events(int32_t dialogId, int32_t* item, intptr_t* data, intptr_t) {
  if (*item == kDialogSetupEvent) {
    SetItemText(dialogId, 4, P("Outer wall"));
    SetBooleanItem(dialogId, 5, true);
    SetBooleanItem(dialogId, 7, true);
    SetItemText(dialogId, 8, P("Set by the owner at set-up.\rSecond line."));
    if (!gScreenshot.empty()) {
      QTimer::singleShot(300, [] {
        if (QDialog* d = RunningDialog()) {
          gSaved = d->grab().save(QString::fromStdString(gScreenshot));
          if (auto* ok = d->findChild<QAbstractButton*>(QStringLiteral("item1"))) ok->click();
        }
      });
    }
    return;
  }
  if (*item == kOKItem) {
    bool grid = false, imperial = false;
    GetBooleanItem(dialogId, 5, grid);
    GetBooleanItem(dialogId, 7, imperial);
    std::cout << "Name: " << Text(dialogId, 4) << "\nDraw grid: " << (grid ? "yes" : "no")
              << "\nUnits: " << (imperial ? "imperial" : "metric") << "\n";
  } else if (*item > 0) {
    std::cout << "Item " << *item << " reported " << (data ? *data : 0) << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) gScreenshot = argv[++i];
  }
  // The dialog texts and the reference dialog live in the program's resources.
  const std::string resources = PLANORA_RESOURCE_DIR "/PlanoraDialogs.ziv";
  const short ref = OpenResourceFile(TFileIdentifier(resources.c_str()), fsRdPerm);
  if (ref <= 0) std::cerr << "Could not open " << resources << "; the dialog shows without its texts.\n";
  hostwin::InstallQtDialogHost();

  const int32_t id = CreateLayout(P("Wall Settings"), true, P("OK"), P("Cancel"));
  CreateStaticText(id, 3, P("Name:"), -1, 0);
  CreateEditText(id, 4, P("Wall"), 24);
  CreateTabControl(id, 11);
  CreateGroupBox(id, 12, P("Options"), true);
  CreateGroupBox(id, 13, P("Notes"), true);
  CreateTabPane(id, 11, 12);
  CreateTabPane(id, 11, 13);
  CreateCheckBox(id, 5, P("Draw &grid"));
  CreateGroupBox(id, 9, P("Units"), true);
  CreateRadioButton(id, 6, P("Metric"));
  CreateRadioButton(id, 7, P("Imperial"));
  CreateStaticText(id, 10, P("Notes:"), -1, 0);
  CreateMultilineEditText(id, 8, P(""), 36, 3);
  SetFirstLayoutItem(id, 3);
  SetRightItem(id, 3, 4, 0, 0);
  SetBelowItem(id, 3, 11, 0, 0);
  SetFirstGroupItem(id, 12, 5);
  SetBelowItem(id, 5, 9, 0, 0);
  SetFirstGroupItem(id, 9, 6);
  SetBelowItem(id, 6, 7, 0, 0);
  SetFirstGroupItem(id, 13, 10);
  SetBelowItem(id, 10, 8, 0, 0);
  AlignItemRightEdge(id, 11, 1, 0);
  AlignItemRightEdge(id, 4, 1, 0);
  SetHelpText(id, 4, P("The name of the wall style."));

  const int32_t result = RunLayoutDialog(id, &Events, 0);
  std::cout << "The dialog ended with " << result << (result == 1 ? " (OK)" : result == 2 ? " (Cancel)" : "") << "\n";
  if (ref > 0) CloseResourceFile(ref);
  if (!gScreenshot.empty() && !gSaved) {
    std::cerr << "Could not save the picture to " << gScreenshot << "\n";
    return 1;
  }
  return 0;
}
