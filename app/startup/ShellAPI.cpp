#include "app/startup/ShellAPI.h"

#include "app/startup/ShellWindows.h"
#include "foundation/strings/TXString.h"
#include "foundation/platform/ResourceFiles.h"
#include "foundation/platform/UserLog.h"
#include "host/system/TextEncoding.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace {

void DefaultQuit(int code) {
  // Lines still held back by start-up go to the log before the end.
  if (gBufferLogMessages) {
    gBufferLogMessages = 0;
    LogMessage(2, "Quit during start-up with code %d", code);
  }
  std::fflush(nullptr);
  std::_Exit(code);
}

bool CanShowWindows() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return false;
  // The offscreen and minimal platforms have nobody to click OK.
  const QString platform = QGuiApplication::platformName();
  return platform != "offscreen" && platform != "minimal";
}

void DefaultShowMessage(TStartupMessageKind kind, const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  if (!CanShowWindows()) return;
  QMessageBox::Icon icon = kind == TStartupMessageKind::kError     ? QMessageBox::Critical
                           : kind == TStartupMessageKind::kWarning ? QMessageBox::Warning
                                                                   : QMessageBox::Information;
  QMessageBox box(icon, QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok);
  box.exec();
}

}  // namespace

std::function<void(int code)> gQuitApplicationHook = DefaultQuit;
std::function<void(TStartupMessageKind, const std::string&, const std::string&)> gStartupMessageHook =
    DefaultShowMessage;

void ShellAPI::QuitApplication(int code) {
  if (code == 1) {
    if (gQuitApplicationHook) gQuitApplicationHook(code);
    return;
  }
  // Any other argument closes the main window the ordinary way.
  if (QWidget* frame = ShellMainFrame()) QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
}

void ShowStartupMessage(TStartupMessageKind kind, const std::string& caption, const std::string& text) {
  if (gStartupMessageHook) gStartupMessageHook(kind, caption, text);
}

std::string ExecutableString(int id) {
  switch (id) {
    case 128:
      return "Planora";
    case 150:
      return "PlanoraViewer";
    case 405:
      return "Planora does not run on this processor.";
    case 1032:
      return "Planora needs the Qt libraries, version %s or later. Please install them and start Planora again.";
    case 1035:
      return "The Qt libraries on this system are older than version %s, which Planora needs. Please update them "
             "and start Planora again.";
    case 1036:
      return "%s has been tested with the Qt libraries up to version %s. A newer version is installed; if you notice "
             "problems, please report them.";
    case 2193:
      return "Planora.ziv";
    // Key and value names of the program's registry.
    case 512:
      return "Software\\Tervane";
    case 513:
      return "\\Application Window";
    case 514:
      return "\\Preferences";
    case 515:
      return "General";
    case 517:
      return "Last Application Position";
    case 522:
      return "Default Document Directory";
    case 523:
      return "Default Document Name";
    case 531:
      return "Document Directory";
    case 537:
      return "Previously Used Document Template";
    case 549:
      return "Previously Used Printer";
    case 560: case 561: case 562: case 563: case 564:
    case 565: case 566: case 567: case 568: case 569:
      return "File" + std::to_string(id - 559);
    case 551:
      return "File Associations Correct";
    case 552:
      return "File Associations Ask";
    case 583:
      return "Previously Used Version of QuickTime";
    case 584:
      return "Arbeitsgruppen/Projektordner %d";
    case 585:
      return "Benutzerdaten";
    default:
      return {};
  }
}

std::string DefaultMessageCaption() {
  // Item 8 of list 7500 when the resource files carry it, else the title.
  TXString caption;
  GetIndexedString(caption, 7500, 8);
  if (caption.GetLength() == 0) return ExecutableString(128);
  caption.ConvertMacToWindows();
  return Windows1252ToUtf8(std::string(caption.fText, caption.fLength));
}
