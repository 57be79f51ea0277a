// The modeless progress dialog of batch work: a title, three lines of text,
// a bar with its percentage and a cancel button that only raises a flag.
// Reached through palette system 10 (ui/palettes/ProgressDialogHolder.h);
// it never closes itself, and every change lets the application process its
// pending messages so that it stays live during the caller's loop.
#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

class CProgressDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CProgressDialog(QWidget* owner);

  // n is taken as an unsigned 16-bit number; 0 returns to the marquee state.
  void SetRange(int32_t n);
  // delta is taken as an unsigned 16-bit number.
  void Advance(int32_t delta);
  void ShowCancel(bool show);
  void SetText1(const QString& text);
  void SetText2(const QString& text);
  void SetText3(const QString& text);
  // The cancelled flag, cleared (and the button enabled again) once read.
  bool TakeCancelled();
  void Pump();

  QProgressBar* Bar() const { return fBar; }
  QLabel* Percentage() const { return fPercent; }
  QLabel* Line(int i) const;
  QPushButton* CancelButton() const { return fCancel; }
  bool IsMarquee() const { return fMarquee; }

  void reject() override;  // Cancel and Escape: raise the flag, stay open
  void accept() override;  // Enter: stay open

 private:
  QLabel* fPercent;
  QProgressBar* fBar;
  QLabel* fLine3;
  QLabel* fLine2;
  QLabel* fLine1;
  QPushButton* fCancel;
  bool fCancelShown = false;
  bool fCancelled = false;
  bool fInInit = false;
  bool fMarquee = true;
  int fPosition = 0;
  int fUpper = 3;
};

// Opens the dialog over the dialog owner with the title (a text in the
// program's character set), in the modal state; null when it cannot be made.
CProgressDialog* OpenProgressDialog(const char* title);
void CloseProgressDialog(CProgressDialog* dialog);

// Registers the dialog as palette system 10 and fills the holder's hooks.
void InstallProgressDialog();
