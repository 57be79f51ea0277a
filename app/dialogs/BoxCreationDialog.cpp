#include "app/dialogs/BoxCreationDialog.h"

#include "app/frames/WindowUtilities.h"
#include "foundation/platform/ResourceFiles.h"
#include "foundation/strings/TXString.h"
#include "host/system/TextEncoding.h"
#include "host/win/input/KeyStates.h"
#include "tools/framework/ToolHooks.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr short kDialogTexts = 5120;
enum : short {
  kTitle = 1,
  kExplanation = 2,
  kLabelX = 3,
  kLabelY = 4,
  kLabelWidth = 5,
  kLabelHeight = 6,
  kButtonOK = 7,
  kButtonCancel = 8,
  kSizeMustBePositive = 9,
};

CreationDialogObserver gObserver = nullptr;

QString Text(short item) {
  TXString text;
  GetIndexedString(text, kDialogTexts, item);
  text.ConvertMacToWindows();
  return QString::fromStdString(Windows1252ToUtf8(std::string(text.fText, text.fLength)));
}

QString Format(double value) { return QLocale::c().toString(value, 'g', 15); }

bool Parse(const QLineEdit* field, double& out) {
  bool ok = false;
  const double value = QLocale::c().toDouble(field->text().trimmed(), &ok);
  if (!ok || !std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace

bool EditBoxCreationValues(TBoxCreationValues& values) {
  QDialog dialog(GetThreadMainWindow());
  dialog.setObjectName(QStringLiteral("boxCreationDialog"));
  dialog.setWindowTitle(Text(kTitle));
  dialog.setModal(true);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(Text(kExplanation), &dialog));
  auto* form = new QFormLayout;
  layout->addLayout(form);
  struct Field {
    short label;
    const char* name;
    double value;
    QLineEdit* edit = nullptr;
  };
  Field fields[] = {{kLabelX, "x", values.position.x},
                    {kLabelY, "y", values.position.y},
                    {kLabelWidth, "width", values.width},
                    {kLabelHeight, "height", values.height}};
  for (Field& f : fields) {
    f.edit = new QLineEdit(Format(f.value), &dialog);
    f.edit->setObjectName(QString::fromLatin1(f.name));
    form->addRow(Text(f.label), f.edit);
  }
  auto* error = new QLabel(&dialog);
  error->setObjectName(QStringLiteral("error"));
  layout->addWidget(error);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(Text(kButtonOK));
  buttons->button(QDialogButtonBox::Cancel)->setText(Text(kButtonCancel));
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  TBoxCreationValues edited = values;
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    // A field that is not a number, or a size that is not positive, keeps
    // the dialog open with the fault shown.
    const bool ok = Parse(fields[0].edit, edited.position.x) && Parse(fields[1].edit, edited.position.y) &&
                    Parse(fields[2].edit, edited.width) && Parse(fields[3].edit, edited.height) &&
                    edited.width > 0 && edited.height > 0;
    if (!ok) {
      error->setText(Text(kSizeMustBePositive));
      return;
    }
    dialog.accept();
  });
  if (gObserver) gObserver(&dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  values = edited;
  return true;
}

void InstallCreationDialogs() {
  SetBoxValuesEditor(&EditBoxCreationValues);
  ToolFrameworkHooks().isOptionKeyDown = [] { return hostwin::IsKeyDown(Qt::Key_Alt); };
}

void RemoveCreationDialogs() {
  SetBoxValuesEditor(nullptr);
  ToolFrameworkHooks().isOptionKeyDown = nullptr;
}

void SetCreationDialogObserver(CreationDialogObserver observer) { gObserver = observer; }
