#include "app/frames/ProgressDialog.h"

#include "app/frames/FrameText.h"
#include "app/frames/WindowUtilities.h"
#include "app/startup/PlanoraApp.h"
#include "foundation/strings/CharacterSets.h"
#include "host/system/TextEncoding.h"
#include "ui/palettes/PaletteSystems.h"
#include "ui/palettes/ProgressDialogHolder.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <cstring>
#include <string>

namespace {

// A text in the program's character set as a Qt text.
QString FromProgramText(const char* text) {
  const size_t n = strnlen(text, 255);
  char converted[4 * 256];
  const size_t m = TranslateMacToWindows(text, converted, n, true);
  return QString::fromStdString(Windows1252ToUtf8(std::string_view(converted, m)));
}

int32_t HandleProgressDialogRequest(void* object, int32_t request, TPaletteRequestRecord* record) {
  auto* dialog = static_cast<CProgressDialog*>(object);
  if (!dialog || !record) return 0;
  switch (request) {
    case kProgressSetText1: dialog->SetText1(FromProgramText(record->text)); break;
    case kProgressSetText2: dialog->SetText2(FromProgramText(record->text)); break;
    case kProgressSetText3: dialog->SetText3(FromProgramText(record->text)); break;
    case kProgressShowCancel: dialog->ShowCancel(record->byte != 0); break;
    case kProgressSetMaximum: dialog->SetRange(record->number); break;
    case kProgressAdvance: dialog->Advance(record->number); break;
    case kProgressSetTitle: dialog->setWindowTitle(FromProgramText(record->text)); break;
    default: break;
  }
  return 0;
}

void QueryProgressDialog(void* object, int32_t query, TPaletteRequestRecord* record) {
  auto* dialog = static_cast<CProgressDialog*>(object);
  if (!dialog || !record || query != kProgressQueryCancelled) return;
  dialog->Pump();
  record->byte = dialog->TakeCancelled() ? 1 : 0;
}

}  // namespace

CProgressDialog::CProgressDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      fPercent(new QLabel(this)),
      fBar(new QProgressBar(this)),
      fLine3(new QLabel(this)),
      fLine2(new QLabel(this)),
      fLine1(new QLabel(this)),
      fCancel(new QPushButton(CancelButtonText(), this)) {
  setWindowTitle(DialogTitleText());
  setModal(false);
  auto* grid = new QGridLayout(this);
  fBar->setTextVisible(false);
  fLine2->setWordWrap(true);
  fLine3->setWordWrap(true);
  fPercent->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("100%")));
  grid->addWidget(fLine1, 0, 0, 1, 2);
  grid->addWidget(fBar, 1, 0);
  grid->addWidget(fPercent, 1, 1);
  grid->addWidget(fLine2, 2, 0, 1, 2);
  grid->addWidget(fLine3, 3, 0, 1, 2);
  grid->addWidget(fCancel, 4, 1, Qt::AlignRight);
  fCancel->setAutoDefault(false);
  connect(fCancel, &QPushButton::clicked, this, &CProgressDialog::reject);
  setMinimumWidth(420);

  // The dialog opens in the marquee state with empty texts and no cancel
  // button.
  fInInit = true;
  SetRange(0);
  ShowCancel(false);
  fInInit = false;
}

QLabel* CProgressDialog::Line(int i) const { return i == 1 ? fLine1 : i == 2 ? fLine2 : fLine3; }

void CProgressDialog::SetRange(int32_t n) {
  const int upper = int(uint16_t(n));
  fPosition = 0;
  fMarquee = upper == 0;
  fUpper = fMarquee ? 3 : upper;
  // A range of 0 to 0 is Qt's busy (marquee) bar.
  fBar->setRange(0, fMarquee ? 0 : fUpper);
  fBar->setValue(0);
  fPercent->setText(QString());
  fPercent->setVisible(!fMarquee);
  Pump();
}

void CProgressDialog::Advance(int32_t delta) {
  fPosition = std::min(fPosition + int(uint16_t(delta)), fUpper);
  if (!fMarquee) fBar->setValue(fPosition);
  const int percent = int(double(fPosition) / double(fUpper) * 100.0 + 0.5);
  fPercent->setText(QStringLiteral("%1%").arg(percent));
  Pump();
}

void CProgressDialog::ShowCancel(bool show) {
  fCancelShown = show;
  if (!show) fCancelled = false;
  fCancel->setVisible(show);
  fCancel->setEnabled(true);
  Pump();
}

void CProgressDialog::SetText1(const QString& text) {
  fLine1->setText(text);
  Pump();
}
void CProgressDialog::SetText2(const QString& text) {
  fLine2->setText(text);
  Pump();
}
void CProgressDialog::SetText3(const QString& text) {
  fLine3->setText(text);
  Pump();
}

bool CProgressDialog::TakeCancelled() {
  const bool was = fCancelled;
  if (was) {
    fCancelled = false;
    fCancel->setEnabled(true);
  }
  return was;
}

void CProgressDialog::reject() {
  fCancelled = true;
  fCancel->setEnabled(false);
  Pump();
}

void CProgressDialog::accept() { Pump(); }

void CProgressDialog::Pump() {
  if (fInInit) return;
  if (CPlanoraApp* app = GetPlanoraApp())
    app->PumpPendingMessages(false, nullptr);
  else
    QCoreApplication::processEvents();
}

CProgressDialog* OpenProgressDialog(const char* title) {
  QWidget* owner = GetDialogOwnerWindow();
  auto* dialog = new CProgressDialog(owner);
  BeginModalState(dialog);
  dialog->setWindowTitle(FromProgramText(title ? title : ""));
  dialog->adjustSize();
  if (owner) dialog->move(owner->geometry().center() - dialog->rect().center());
  dialog->show();
  return dialog;
}

void CloseProgressDialog(CProgressDialog* dialog) {
  if (!dialog) return;
  EndModalState(dialog);
  delete dialog;
}

void InstallProgressDialog() {
  RegisterPaletteSystem(kProgressDialogPaletteSystem, &HandleProgressDialogRequest, &QueryProgressDialog);
  TProgressDialogHooks& h = ProgressDialogHooks();
  h.open = [](const char* title) -> void* { return OpenProgressDialog(title); };
  h.close = [](void* dialog) { CloseProgressDialog(static_cast<CProgressDialog*>(dialog)); };
  h.pump = [](void* dialog) { static_cast<CProgressDialog*>(dialog)->Pump(); };
}
