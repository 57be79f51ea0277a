#include "app/documents/DocumentFiling.h"
#include "app/printing/PageSetup.h"

#include "app/frames/ChildFrame.h"
#include "app/frames/FrameText.h"
#include "app/frames/MainFrame.h"
#include "app/startup/PlanoraApp.h"
#include "app/startup/ShellWindows.h"
#include "app/view/DrawingView.h"
#include "app/view/ViewRegeneration.h"
#include "app/view/ViewServices.h"
#include "app/windows/DocumentWindowRecord.h"
#include "drawing/regeneration/WindowPainting.h"
#include "host/system/TextEncoding.h"
#include "model/filing/commands/DocumentWindowSlots.h"
#include "model/filing/commands/FileCommands.h"
#include "model/filing/commands/FilingHooks.h"
#include "model/filing/commands/FilingModes.h"
#include "model/filing/commands/SaveModes.h"
#include "settings/preferences/PreferencesFile.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>

#include <string>

namespace {

QString ToQt(const TXString& text) { return QString::fromStdString(Windows1252ToUtf8(std::string(text.fText, text.GetLength()))); }

CMainFrame* Frame() { return qobject_cast<CMainFrame*>(ShellMainFrame()); }

CPlanoraView* ViewOf(TDocumentWindowRecord& w) { return CPlanoraView::FindView(&w); }

CChildFrame* ChildOf(QWidget* view) {
  for (QWidget* p = view; p; p = p->parentWidget())
    if (auto* child = qobject_cast<CChildFrame*>(p)) return child;
  return nullptr;
}

int WindowNumberOf(const TDocumentWindowRecord* w) {
  const ptrdiff_t index = w - gDocumentWindowRecords;
  return (index >= 0 && index < kDocumentWindowSlots) ? int(index + 1) : 0;
}

// Set while the program itself closes a document window's frame.
bool gClosingByProgram = false;

// Turns the frame's own close (its close button) into the close command of
// its document, which asks about unsaved changes and may be cancelled.
class TDocumentCloseFilter : public QObject {
 public:
  TDocumentCloseFilter(QObject* parent, TDocumentWindowRecord* window) : QObject(parent), fWindow(window) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Close || gClosingByProgram || !fWindow->fInUse) return false;
    event->ignore();
    const int number = WindowNumberOf(fWindow);
    QMetaObject::invokeMethod(
        qApp,
        [number] {
          TDocumentWindowRecord* w = DocumentWindowByNumber(number);
          if (!w || !w->fInUse) return;
          SelectDocumentWindow(number);
          uint8_t cancelled = 0;
          DoFileCommand(kFileClose, TFileIdentifier(), &cancelled, true, false);
        },
        Qt::QueuedConnection);
    return true;
  }

 private:
  TDocumentWindowRecord* fWindow;
};

// The words of an alert are the item of the alert list; an alert whose
// words the resource files lack gets a general description that still names
// its number.
QString AlertText(int number) {
  const TXString text = FilingAlertText(number);
  if (text.GetLength() > 0) return ToQt(text);
  return DocumentWindowText(kAlertWithoutWords, {QString::number(number)});
}

QString FileErrorText(int error) {
  switch (error) {
    case kStorageFileNotFound:
    case kStoragePathNotFound: return DocumentWindowText(kFileNotFound);
    case kStorageAccessDenied:
    case kStorageWriteProtected:
    case kStorageFileReadOnly: return DocumentWindowText(kFileAccessDenied);
    case kStorageAlreadyExists: return DocumentWindowText(kFileExistsAlready);
    case kStorageLockViolation: return DocumentWindowText(kFileInUse);
    case kStorageDiskFull: return DocumentWindowText(kDiskFull);
    default: return DocumentWindowText(kFileErrorNumbered, {QString::number(error)});
  }
}

void Warn(const QString& text) {
  QMessageBox::warning(ShellMainFrame(), DialogTitleText(), text);
}

void RunCommand(int16_t kind) {
  uint8_t cancelled = 0;
  DoFileCommand(kind, TFileIdentifier(), &cancelled, true, false);
}

void InstallWindowHooks() {
  InstallViewRegeneration();
  TFilingCommandHooks& hooks = FilingCommandHooks();
  hooks.createDocumentView = [](TDocumentWindowRecord& w, const int16_t*) {
    CPlanoraApp* app = GetPlanoraApp();
    if (!app || !Frame()) return true;  // no window system: a document without a window
    ViewFactory& factory = ViewFactoryForDocuments();
    const ViewFactory saved = factory;
    TDocumentWindowRecord* record = &w;
    factory = [record](QWidget* parent) -> QWidget* {
      auto* view = new CPlanoraView(parent);
      view->SetDocumentWindow(record);
      view->SetBackgroundColor(255, 255, 255);
      return view;
    };
    const int16_t requested[5] = {0, 0, 0, 0, 0};
    QWidget* view = app->NewDocumentWindow(0, requested);
    factory = saved;
    if (!view) return false;
    w.fHostView = view;
    if (auto* drawingView = qobject_cast<CPlanoraView*>(view)) AttachRegenerationManager(*drawingView, w);
    if (CChildFrame* child = ChildOf(view)) child->installEventFilter(new TDocumentCloseFilter(child, &w));
    return true;
  };
  hooks.closeDocumentView = [](TDocumentWindowRecord& w) {
    CPlanoraView* view = ViewOf(w);
    w.fHostView = nullptr;
    DetachRegenerationManager(w);
    CPlanoraApp* app = GetPlanoraApp();
    if (!view || !app) return;
    view->SetDocumentWindow(nullptr);
    gClosingByProgram = true;
    app->CloseDocumentWindow(view);
    gClosingByProgram = false;
  };
  hooks.clientRect = [](TDocumentWindowRecord& w, int16_t out[4]) {
    CPlanoraView* view = ViewOf(w);
    out[0] = 0;
    out[1] = 0;
    out[2] = int16_t(view ? view->height() : 100);
    out[3] = int16_t(view ? view->width() : 100);
  };
  hooks.setWindowTitle = [](TDocumentWindowRecord& w, const TXString& title) {
    if (CPlanoraView* view = ViewOf(w))
      if (CChildFrame* child = ChildOf(view)) child->setWindowTitle(ToQt(title));
  };
  hooks.bringWindowToTop = [](TDocumentWindowRecord& w) {
    CPlanoraView* view = ViewOf(w);
    CChildFrame* child = view ? ChildOf(view) : nullptr;
    if (CMainFrame* frame = Frame(); frame && child) frame->MdiArea()->setActiveSubWindow(child);
  };
  hooks.alert = [](int number, bool interactive) {
    if (interactive && ShellMainFrame()) Warn(AlertText(number));
  };
  hooks.reportFileError = [](int error, bool interactive) {
    if (interactive && ShellMainFrame()) Warn(FileErrorText(error));
  };
  hooks.cautionError = [](int error, int, bool interactive) {
    if (interactive && ShellMainFrame()) Warn(FileErrorText(error < 0 ? -error : error));
  };
  hooks.askOpenReadOnly = [](const TFileIdentifier& file, bool named, const std::string& user,
                             const std::string& computer) {
    if (!ShellMainFrame()) return true;
    TXString name;
    file.GetNameWithExtension(name);
    QString text = named ? DocumentWindowText(kInUseByNamed, {ToQt(name), QString::fromStdString(user),
                                                              QString::fromStdString(computer)})
                         : DocumentWindowText(kInUseByOther, {ToQt(name)});
    text += "\n\n" + DocumentWindowText(kOpenReadOnlyQuestion);
    return QMessageBox::question(ShellMainFrame(), DialogTitleText(), text) == QMessageBox::Yes;
  };
  hooks.runSaveDialog = [](const TXString& prompt, const TXString& proposed, int32_t fileType,
                           TFileIdentifier& chosen) {
    const bool templateType = fileType == 2;
    const QString filter = DocumentWindowText(templateType ? kTemplateFileKinds : kDocumentFileKinds);
    QString caption = ToQt(prompt);
    if (caption.isEmpty()) caption = DocumentWindowText(templateType ? kSaveAsTemplateTitle : kSaveAsTitle);
    QString path = QFileDialog::getSaveFileName(ShellMainFrame(), caption, ToQt(proposed), filter);
    if (path.isEmpty()) return false;
    const QString extension = templateType ? QStringLiteral("sta") : QStringLiteral("pnx");
    if (QFileInfo(path).suffix().isEmpty()) path += "." + extension;
    const std::string local = Utf8ToWindows1252(path.toStdString());
    chosen.SetFullPath(local.c_str(), false);
    return true;
  };
}

// The questions and alerts of saving.
void InstallSaveHooks() {
  TSaveHooks& save = SaveHooks();
  save.askSaveChanges = [](const TXString& name) {
    if (!ShellMainFrame()) return -1;
    QMessageBox box(QMessageBox::Warning, DialogTitleText(), DocumentWindowText(kSaveChangesQuestion, {ToQt(name)}),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, ShellMainFrame());
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
      case QMessageBox::Save: return 1;
      case QMessageBox::Cancel: return 3;
      default: return 2;
    }
  };
  save.alertCritical = [](const TXString& text, const TXString& advice) {
    if (!ShellMainFrame()) return;
    QMessageBox box(QMessageBox::Critical, DialogTitleText(), ToQt(text), QMessageBox::Ok, ShellMainFrame());
    if (!advice.IsEmpty()) box.setInformativeText(ToQt(advice));
    box.exec();
  };
  save.alertInform = [](const TXString& text) {
    if (ShellMainFrame()) QMessageBox::information(ShellMainFrame(), DialogTitleText(), ToQt(text));
  };
}

}  // namespace

void AddDocumentFileMenuItems(QWidget* mainFrame) {
  auto* frame = qobject_cast<CMainFrame*>(mainFrame);
  if (!frame || !frame->menuBar()) return;
  QMenu* file = FindShellMenu(frame, kMenuFile);
  if (!file) return;
  for (QAction* action : file->actions())
    if (action->objectName() == QStringLiteral("PlanoraFileSave")) return;
  // New and Close run the file commands.
  for (QAction* action : file->actions()) {
    const QString text = action->text().remove('&');
    if (text.isEmpty()) continue;
    int16_t kind = -1;
    if (text == ShellMenuText(kMenuNew).remove('&')) kind = kFileNewUntitled;
    if (text == ShellMenuText(kMenuClose).remove('&')) kind = kFileClose;
    if (kind < 0) continue;
    QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    QObject::connect(action, &QAction::triggered, frame, [kind] { RunCommand(kind); });
  }
  // After Close, before the separator and Quit.
  QAction* before = nullptr;
  for (QAction* action : file->actions())
    if (action->isSeparator()) {
      before = action;
      break;
    }
  auto* save = new QAction(DocumentWindowText(kSaveMenuItem), file);
  save->setObjectName(QStringLiteral("PlanoraFileSave"));
  save->setShortcut(QKeySequence::Save);
  QObject::connect(save, &QAction::triggered, frame, [] { RunCommand(kFileSave); });
  auto* saveAs = new QAction(DocumentWindowText(kSaveAsMenuItem), file);
  saveAs->setObjectName(QStringLiteral("PlanoraFileSaveAs"));
  saveAs->setShortcut(QKeySequence::SaveAs);
  QObject::connect(saveAs, &QAction::triggered, frame, [] { RunCommand(kFileSaveAs); });
  file->insertAction(before, save);
  file->insertAction(before, saveAs);
  auto enable = [file, save, saveAs] {
    const bool any = CountOpenDocumentWindows() > 0;
    save->setEnabled(any);
    saveAs->setEnabled(any);
  };
  QObject::connect(file, &QMenu::aboutToShow, file, enable);
}

bool CloseAllDocuments(bool interactive) {
  for (int n = kDocumentWindowSlots; n >= 1; --n) {
    TDocumentWindowRecord* w = DocumentWindowByNumber(n);
    if (!w || !w->fInUse) continue;
    SelectDocumentWindow(n);
    uint8_t cancelled = 0;
    DoFileCommand(kFileClose, TFileIdentifier(), &cancelled, interactive, false);
    if (cancelled || w->fInUse) return false;
  }
  return true;
}

void InstallDocumentFiling() {
  InstallWindowHooks();
  InstallSaveHooks();
  TFilingServices& filing = FilingServices();
  filing.newDocument = [] {
    uint8_t out = 0;
    return DoFileCommand(kFileNewUntitled, TFileIdentifier(), &out, true, false);
  };
  // A document already shown in a window counts as opened: its window came
  // to the top.
  filing.openDocument = [](const std::string& path, bool) {
    const std::string local = Utf8ToWindows1252(path);
    TFileIdentifier file;
    file.SetFullPath(local.c_str(), false);
    uint8_t out = 0;
    return DoFileCommand(kFileOpen, file, &out, true, false) || FindWindowForFile(file, false) >= 0;
  };
  filing.closeCurrentDocument = [] {
    uint8_t out = 0;
    return DoFileCommand(kFileClose, TFileIdentifier(), &out, true, false);
  };
  // A document window that becomes active makes its document current.
  GetDrawingViewServices().setWindowActive = [](TDocumentWindowRecord* w, bool active, bool) {
    if (!active || !w || !w->fInUse) return;
    SelectDocumentWindow(WindowNumberOf(w));
    // Its view's mapping and regeneration manager become the current ones.
    if (CPlanoraView* view = CPlanoraView::FindView(w)) ApplyViewMapping(*view);
    SelectCurrentWindowManager();
  };
  // The main frame gets Save and Save As... once it is made, and quitting
  // closes the documents first, then saves the preferences.
  TShellWindows& windows = ShellWindows();
  auto make = windows.createMainFrame;
  windows.createMainFrame = [make]() -> QWidget* {
    QWidget* frame = make ? make() : nullptr;
    AddDocumentFileMenuItems(frame);
    InstallPrinting(frame);
    if (auto* main = qobject_cast<CMainFrame*>(frame)) main->Hooks().doQuit = [] {
        if (!CloseAllDocuments(true)) return false;
        SavePreferencesFile();
        return true;
      };
    return frame;
  };
}
