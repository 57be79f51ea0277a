#include "app/palettes/ModeBarBand.h"

#include "host/system/TextEncoding.h"
#include "tools/framework/ModeBar.h"
#include "tools/framework/ToolHooks.h"

#include <QActionGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

namespace {

CModeBarBand* gBand = nullptr;

QString Text(const std::string& s) { return QString::fromStdString(Windows1252ToUtf8(s)); }

}  // namespace

CModeBarBand::CModeBarBand(QWidget* parent) : QToolBar(parent) {
  setObjectName(QStringLiteral("modeBar"));
  gBand = this;
  ToolFrameworkHooks().modeBarChanged = [](int16_t bar) {
    // Rebuilt after the tool event that changed it has finished.
    if (gBand && bar == 0) QTimer::singleShot(0, gBand, [] {
        if (gBand) gBand->Rebuild();
      });
  };
}

CModeBarBand::~CModeBarBand() {
  if (gBand == this) {
    gBand = nullptr;
    ToolFrameworkHooks().modeBarChanged = nullptr;
  }
}

CModeBarBand* CModeBarBand::Instance() { return gBand; }

void CModeBarBand::Rebuild() {
  clear();
  ModeBarRecord bar;
  CopyModeBar(0, bar);
  for (int16_t g = 1; g <= bar.count; ++g) {
    const ModeBarGroup& group = bar.groups[g - 1];
    const bool enabled = group.state != 255;
    switch (group.kind) {
      case kModeRadio: {
        auto* exclusive = new QActionGroup(this);
        for (int16_t b = 1; b <= group.buttonCount; ++b) {
          QAction* a = addAction(QString::number(b), this, [g, b] { SetModeBarGroupValue(0, g, b); });
          a->setCheckable(true);
          a->setChecked(group.selected == b);
          a->setEnabled(enabled);
          exclusive->addAction(a);
        }
        break;
      }
      case kModeCheck:
      case kModeToggle: {
        QAction* a = addAction(QString::number(g));
        a->setCheckable(true);
        a->setChecked(group.on);
        a->setEnabled(enabled);
        connect(a, &QAction::toggled, this, [g](bool on) { SetModeBarGroupValue(0, g, on ? 1 : 0); });
        break;
      }
      case kModeButton:
      case kModeButton2: {
        QAction* a = addAction(QString::number(g), this, [g] { SetModeBarGroupValue(0, g, 1); });
        a->setEnabled(enabled);
        break;
      }
      case kModePullDown: {
        auto* box = new QComboBox(this);
        for (const std::string& item : group.items) box->addItem(Text(item));
        box->setCurrentIndex(group.selected);
        box->setEnabled(enabled);
        connect(box, &QComboBox::activated, this, [g](int index) { SetModeBarGroupValue(0, g, int16_t(index)); });
        addWidget(box);
        break;
      }
      case kModeText: {
        auto* edit = new QLineEdit(Text(group.text), this);
        edit->setMaxLength(31);
        edit->setEnabled(enabled);
        connect(edit, &QLineEdit::editingFinished, this,
                [g, edit] { SetTextModeGroupFromField(0, int16_t(g - 1), edit->text().toStdString()); });
        addWidget(edit);
        break;
      }
      default: break;
    }
  }
}
