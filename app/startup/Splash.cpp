#include "app/startup/Splash.h"

#include "app/startup/ShellWindows.h"
#include "app/startup/StartupSequence.h"
#include "foundation/platform/ApplicationFiles.h"
#include "foundation/platform/ResourceFiles.h"
#include "foundation/platform/UserLog.h"
#include "foundation/platform/VersionNumber.h"
#include "host/system/TextEncoding.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

QPointer<CSplashWnd> gSplash;

// Dialog units of the window's 8-point font, in pixels.
constexpr double kUnitX = 1.5;
constexpr double kUnitY = 1.625;

QString ProgramText(const TXString& text) {
  TXString windows(text);
  windows.ConvertMacToWindows();
  return QString::fromStdString(Windows1252ToUtf8(std::string(windows.fText, windows.GetLength())));
}

QString ListText(short list, short item) {
  TXString text;
  GetIndexedString(text, list, item);
  return ProgramText(text);
}

QFont SplashFont() {
  QFont font = QGuiApplication::font();
  font.setPixelSize(12);
  return font;
}

}  // namespace

std::string SplashApplicationFolder() {
  const std::string exe = GetApplicationExecutablePath();
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
}

std::string GetSplashBitmapPath() { return SplashApplicationFolder() + "Splash.bmp"; }

TSplashLayout ReadSplashLayout(const std::string& folder) {
  TSplashLayout layout;
  std::ifstream in(folder + "Splash.dat");
  int* fields[3] = {&layout.x0, &layout.y0, &layout.gap};
  for (int* field : fields) {
    std::string line;
    if (!std::getline(in, line)) break;
    if (line.size() > 200) line.resize(200);
    char* end = nullptr;
    const double value = std::strtod(line.c_str(), &end);
    if (end != line.c_str() && value > -1e6 && value < 1e6) *field = int(value);
  }
  return layout;
}

TXString GetVersionDisplayText() {
  TXString text;
  GetIndexedString(text, 1001, 18);
  if (text.GetLength() > 0) return text;
  TXString version(RunningVersionText().c_str());
  version.ConvertWindowsToMac();
  return version;
}

bool CSplashWnd::Create(const std::string& folder) {
  if (!fPicture.load(QString::fromStdString(folder + "Splash.bmp")) || fPicture.isNull()) return false;
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_DeleteOnClose);
  resize(fPicture.width(), fPicture.height() + 30);

  fLabels[0] = ListText(1002, 12);
  fLabels[1] = ListText(1002, 4);
  fValues[0] = ProgramText(GetVersionDisplayText());
  fValues[1] = ListText(1002, 5);
  fValues[2] = ListText(1002, 6);
  fValues[3] = ListText(1002, 7);

  const TSplashLayout layout = ReadSplashLayout(folder);
  const int tw = QFontMetrics(SplashFont()).horizontalAdvance(fLabels[0]);
  const QSize labelSize(int(116 * kUnitX), int(120 * kUnitY));
  const QSize valueSize(int(151 * kUnitX), int(120 * kUnitY));
  const QSize statusSize(int(304 * kUnitX), int(18 * kUnitY));
  fLabelBox = QRect(QPoint(layout.x0 + tw - labelSize.width(), layout.y0), labelSize);
  fValueBox = QRect(QPoint(layout.x0 + tw + layout.gap, layout.y0), valueSize);
  fStatusBox = QRect(QPoint(int(8 * kUnitX), fPicture.height() - 12), statusSize);

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  return true;
}

int CSplashWnd::RowHeight() const { return QFontMetrics(SplashFont()).boundingRect(QStringLiteral("Xg")).height(); }

int CSplashWnd::PictureX() const {
  return fPicture.width() < width() ? width() / 2 - fPicture.width() / 2 : 0;
}

QRect CSplashWnd::StatusBand() const {
  const int h = RowHeight();
  return QRect(10, height() - 10 - h, fStatusBox.width(), h);
}

void CSplashWnd::SetStatusText(const QString& text) {
  fStatus = text;
  const QRect band = StatusBand();
  if (isVisible()) repaint(band);
}

void CSplashWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.drawImage(PictureX(), 0, fPicture);
  painter.setFont(SplashFont());
  painter.setPen(Qt::black);
  const int h = RowHeight();
  for (int row = 0; row < 4; ++row) {
    const int top = fLabelBox.top() + row * (h + 1);
    if (!fLabels[row].isEmpty())
      painter.drawText(QRect(fLabelBox.left(), top, fLabelBox.width(), h), Qt::AlignRight | Qt::AlignVCenter,
                       fLabels[row]);
    if (fValues[row].isEmpty()) continue;
    if (row == 1) {
      // Wrapped within the window, at most 200 pixels wider than the column.
      const int wrapWidth = std::min(fValueBox.width() + 200, width() - fValueBox.left() - 10);
      painter.drawText(QRect(fValueBox.left(), top, std::max(wrapWidth, 1), 5 * (h + 1)),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, fValues[row]);
    } else {
      const int rowTop = row > 1 ? fLabelBox.top() + (row + 4) * (h + 1) : top;
      painter.drawText(QRect(fValueBox.left(), rowTop, width() - fValueBox.left(), h),
                       Qt::AlignLeft | Qt::AlignVCenter, fValues[row]);
    }
  }
  painter.drawText(StatusBand(), Qt::AlignLeft | Qt::AlignVCenter, fStatus);
}

CSplashWnd* CurrentSplash() { return gSplash.data(); }

void ShowSplash(QWidget* parent) {
  if (gSplash) return;
  auto* splash = new CSplashWnd();
  if (!splash->Create(SplashApplicationFolder())) {
    delete splash;
    return;
  }
  (void)parent;  // the splash is a window of its own, above the main frame
  gSplash = splash;
  splash->show();
  splash->repaint();
}

void SetSplashStatusText(const TXString& text) {
  if (gSplash) gSplash->SetStatusText(ProgramText(text));
}

void RefreshSplashInfo() {
  if (gSplash) gSplash->repaint(QRect(0, gSplash->LabelColumn().top(), gSplash->width(),
                                      gSplash->LabelColumn().height()));
}

void HideSplash() {
  if (gSplash) {
    gSplash->close();
    gSplash = nullptr;
  }
  if (QWidget* frame = ShellMainFrame()) frame->update();
}

void InstallSplash() {
  gSplashHooks.show = [] {
    ShowSplash(nullptr);
    if (gSplash) gSplash->SetStatusText(QString::fromStdString(gStartupState.lastProgressText));
  };
  gSplashHooks.setText = [](const std::string& text) {
    if (gSplash) gSplash->SetStatusText(QString::fromStdString(text));
  };
  gSplashHooks.close = [] { HideSplash(); };
}
