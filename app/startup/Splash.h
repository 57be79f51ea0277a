// The splash window shown while the program starts, and the About dialog.
// Both show the picture "Splash.bmp" of the application folder; "Splash.dat"
// beside it holds three numbers (one a line) that place the text columns
// over the picture: the left offset, the top offset and the gap between the
// label and the value column, in pixels.
#pragma once

#include "foundation/strings/TXString.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <string>

struct TSplashLayout {
  int x0 = 0;
  int y0 = 0;
  int gap = 0;
};

// The application folder (with a trailing "/") and the picture's path.
std::string SplashApplicationFolder();
std::string GetSplashBitmapPath();
// Reads "Splash.dat" of the folder: a missing file or line, or a line that is
// no number, leaves its value at 0; numbers are truncated to integers.
TSplashLayout ReadSplashLayout(const std::string& folder);
// Item 18 of list 1001; when empty, the running version's long form.
TXString GetVersionDisplayText();

// The borderless splash window: picture, label and value columns, and one
// status line at the bottom.
class CSplashWnd : public QWidget {
 public:
  // Fails (answers false) when the picture cannot be loaded.
  bool Create(const std::string& folder);
  void SetStatusText(const QString& text);

  // Where things go, for the painting and for tests.
  QRect LabelColumn() const { return fLabelBox; }
  QRect ValueColumn() const { return fValueBox; }
  QRect StatusBand() const;
  int PictureX() const;
  const QString& StatusText() const { return fStatus; }
  QString LabelText(int row) const { return row >= 0 && row < 4 ? fLabels[row] : QString(); }
  QString ValueText(int row) const { return row >= 0 && row < 4 ? fValues[row] : QString(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int RowHeight() const;

  QString fLabels[4];
  QString fValues[4];
  QString fStatus;
  QRect fLabelBox;
  QRect fValueBox;
  QRect fStatusBox;
  QImage fPicture;
};

// The one splash window, or null.
CSplashWnd* CurrentSplash();
void ShowSplash(QWidget* parent);
// Shows the text in the status line (repainting only that band).
void SetSplashStatusText(const TXString& text);
void RefreshSplashInfo();
void HideSplash();

// The start-up sequence's splash operations go to this window.
void InstallSplash();
