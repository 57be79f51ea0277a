#include "app/palettes/ToolPaletteBar.h"

#include "app/frames/FrameText.h"
#include "app/frames/MainFrame.h"
#include "host/system/TextEncoding.h"
#include "tools/framework/ToolHooks.h"
#include "tools/framework/ToolSystem.h"

#include <QAbstractButton>
#include <QEvent>
#include <QToolButton>

namespace {

CToolPaletteBar* gPalette = nullptr;
constexpr int16_t kPaletteTexts = 5117;  // 1 the palette's title, 2 the buttons' tip
const char* kToolIndexProperty = "toolIndex";


}  // namespace

CToolPaletteBar::CToolPaletteBar(QWidget* parent) : QToolBar(parent) {
  setObjectName(QStringLiteral("toolPalette"));
  setWindowTitle(IndexedWindowText(kPaletteTexts, 1));
  setOrientation(Qt::Vertical);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  gPalette = this;
  ToolFrameworkHooks().setPaletteHighlight = [](int32_t index, bool selected, int32_t) {
    if (gPalette) gPalette->SetHighlight(index, selected);
  };
  ToolFrameworkHooks().toolTableChanged = [] {
    if (gPalette) gPalette->Rebuild();
  };
  // With the help cursor a palette click asks for the tool's help.
  ToolFrameworkHooks().isContextHelpMode = [] { return CMainFrame::IsContextHelpMode(); };
  ToolFrameworkHooks().endContextHelpMode = [] { CMainFrame::SetContextHelpMode(false); };
  Rebuild();
}

CToolPaletteBar::~CToolPaletteBar() {
  if (gPalette == this) {
    gPalette = nullptr;
    ToolFrameworkHooks().setPaletteHighlight = nullptr;
    ToolFrameworkHooks().toolTableChanged = nullptr;
    ToolFrameworkHooks().isContextHelpMode = nullptr;
    ToolFrameworkHooks().endContextHelpMode = nullptr;
  }
}

CToolPaletteBar* CToolPaletteBar::Instance() { return gPalette; }

void CToolPaletteBar::Rebuild() {
  clear();
  const TToolSystem& ts = gToolSystem();
  const QString tip = IndexedWindowText(kPaletteTexts, 2);
  for (size_t i = 0; i < ts.tools.size(); ++i) {
    const ToolRecord& r = ts.tools[i];
    // Tools that the workspace lists have a kind; hidden ones do not.
    if (r.kind <= 0) continue;
    auto* button = new QToolButton(this);
    button->setText(QString::fromStdString(Windows1252ToUtf8(r.name)));
    button->setToolTip(tip);
    button->setCheckable(true);
    button->setChecked(int32_t(i) == ts.currentIndex);
    button->setProperty(kToolIndexProperty, int(i));
    button->installEventFilter(this);
    const int16_t index = int16_t(i);
    connect(button, &QToolButton::clicked, this, [index] { ToolSystemCommand(0, 2, index); });
    addWidget(button);
  }
}

QAbstractButton* CToolPaletteBar::ButtonOf(int32_t toolIndex) const {
  for (QAbstractButton* b : findChildren<QAbstractButton*>())
    if (b->property(kToolIndexProperty).isValid() && b->property(kToolIndexProperty).toInt() == toolIndex) return b;
  return nullptr;
}

void CToolPaletteBar::SetHighlight(int32_t toolIndex, bool selected) {
  if (QAbstractButton* b = ButtonOf(toolIndex)) b->setChecked(selected);
}

bool CToolPaletteBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (auto* b = qobject_cast<QAbstractButton*>(watched)) {
      ToolSystemCommand(0, 3, b->property(kToolIndexProperty).toInt());
      return true;
    }
  }
  return QToolBar::eventFilter(watched, event);
}
