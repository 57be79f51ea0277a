// Run-time dialogs over Qt 6 Widgets: a written dialog template becomes a
// QDialog whose children are Qt widgets chosen by each item's class and style,
// placed in dialog units of the dialog font; the widgets' signals become the
// notifications of the dialog's client.
#include "host/win/DialogWindows.h"

#include "host/system/TextEncoding.h"
#include "host/win/DialogOwner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSplashScreen>
#include <QStyle>
#include <QTextCursor>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>

#include <map>

namespace hostwin {
namespace {

QString FromWindows(std::string_view text) { return QString::fromStdString(Windows1252ToUtf8(text)); }
std::string ToWindows(const QString& text) { return Utf8ToWindows1252(text.toStdString()); }

// --- reading a written template ------------------------------------------------

struct ParsedItem {
  uint32_t style = 0, exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint16_t id = 0;
  uint16_t atom = 0;
  QString className;
  QString title;
};

struct ParsedTemplate {
  uint32_t style = 0;
  int16_t cx = 0, cy = 0;
  QString title;
  std::vector<ParsedItem> items;
};

class BlockReader {
 public:
  BlockReader(const uint8_t* p, size_t n) : fData(p), fSize(n) {}
  bool Align(size_t n) {
    fPos = (fPos + n - 1) / n * n;
    return fPos <= fSize;
  }
  bool U16(uint16_t& v) {
    if (fPos + 2 > fSize) return false;
    v = uint16_t(fData[fPos] | (fData[fPos + 1] << 8));
    fPos += 2;
    return true;
  }
  bool U32(uint32_t& v) {
    uint16_t lo, hi;
    if (!U16(lo) || !U16(hi)) return false;
    v = uint32_t(lo) | (uint32_t(hi) << 16);
    return true;
  }
  bool I16(int16_t& v) {
    uint16_t u;
    if (!U16(u)) return false;
    v = int16_t(u);
    return true;
  }
  bool Text(QString& out) {
    if (!Align(2)) return false;
    std::u16string s;
    for (uint16_t c; U16(c);) {
      if (c == 0) {
        out = QString::fromStdU16String(s);
        return true;
      }
      s.push_back(char16_t(c));
    }
    return false;
  }
  bool NameOrOrdinal(QString& name, uint16_t& ordinal) {
    if (!Align(2)) return false;
    const size_t start = fPos;
    uint16_t first;
    if (!U16(first)) return false;
    if (first == 0xFFFF) return U16(ordinal);
    ordinal = 0;
    if (first == 0) return true;
    fPos = start;
    return Text(name);
  }

 private:
  const uint8_t* fData;
  size_t fSize;
  size_t fPos = 0;
};

bool ParseTemplate(const uint8_t* block, size_t size, ParsedTemplate& t) {
  BlockReader r(block, size);
  uint32_t exStyle;
  uint16_t count, ordinal;
  int16_t x, y;
  QString ignored;
  if (!r.U32(t.style) || !r.U32(exStyle) || !r.U16(count) || !r.I16(x) || !r.I16(y) || !r.I16(t.cx) || !r.I16(t.cy)) {
    return false;
  }
  if (!r.NameOrOrdinal(ignored, ordinal) || !r.NameOrOrdinal(ignored, ordinal) || !r.Text(t.title)) return false;
  if (t.style & kDsSetFont) {
    uint16_t points;
    if (!r.Align(2) || !r.U16(points) || !r.Text(ignored)) return false;
  }
  for (uint16_t i = 0; i < count; ++i) {
    ParsedItem item;
    uint16_t dataSize;
    if (!r.Align(4) || !r.U32(item.style) || !r.U32(item.exStyle) || !r.I16(item.x) || !r.I16(item.y) ||
        !r.I16(item.cx) || !r.I16(item.cy) || !r.U16(item.id) || !r.NameOrOrdinal(item.className, item.atom) ||
        !r.Text(item.title) || !r.Align(2) || !r.U16(dataSize) || dataSize != 0) {
      return false;
    }
    t.items.push_back(std::move(item));
  }
  return true;
}

// --- measuring ----------------------------------------------------------------------

void BaseUnitsOf(const QFont& font, int& x, int& y) {
  const QFontMetrics fm(font);
  const int alphabet = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  x = std::max(1, (alphabet / 26 + 1) / 2);
  y = std::max(1, fm.height());
}

class QtDialogMeasure final : public DialogMeasure {
 public:
  explicit QtDialogMeasure(const QFont& font) : fFont(font) { BaseUnitsOf(font, fBaseX, fBaseY); }
  int BaseUnitX() const override { return fBaseX; }
  int BaseUnitY() const override { return fBaseY; }
  int TextWidth(std::string_view text, int fontStyle) const override {
    QFont f(fFont);
    if (fontStyle & 1) f.setBold(true);
    if (fontStyle & 2) f.setItalic(true);
    if (fontStyle & 4) f.setUnderline(true);
    return QFontMetrics(f).horizontalAdvance(FromWindows(text));
  }
  int WrappedLineCount(std::string_view text, int widthPixels) const override {
    const QFontMetrics fm(fFont);
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, widthPixels), 1 << 20), Qt::TextWordWrap,
                                    FromWindows(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return std::max(1, (r.height() + fm.lineSpacing() - 1) / fm.lineSpacing());
  }

 private:
  QFont fFont;
  int fBaseX = 6, fBaseY = 13;
};

// The program's dialog font, or an installed face of that name.
QFont DialogFont(int pointSize, std::string_view face) {
  QFont font = QApplication::font();
  const QString family = QString::fromUtf8(face.data(), qsizetype(face.size()));
  if (!family.isEmpty() && QFontDatabase::hasFamily(family)) {
    font.setFamily(family);
    if (pointSize > 0) font.setPointSize(pointSize);
  }
  return font;
}

// --- the dialog window --------------------------------------------------------------------

bool IsStandardIcon(int number) { return number >= 0 && number < 128; }

QIcon StandardIcon(int number) {
  QStyle* style = QApplication::style();
  switch (number) {
    case 0: {
      const QIcon program = QApplication::windowIcon();
      return program.isNull() ? style->standardIcon(QStyle::SP_DesktopIcon) : program;
    }
    case 1: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case 2: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case 3: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case 4: return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case 5: return style->standardIcon(QStyle::SP_ComputerIcon);
    default: return style->standardIcon(QStyle::SP_DesktopIcon);
  }
}

int StandardIconExtent() { return QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize); }

// A three-state check box that cycles as the program's do: off, on, mixed.
class ThreeStateCheckBox final : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override {
    switch (checkState()) {
      case Qt::Unchecked: setCheckState(Qt::Checked); break;
      case Qt::Checked: setCheckState(Qt::PartiallyChecked); break;
      default: setCheckState(Qt::Unchecked); break;
    }
  }
};

}  // namespace

QWidget* ModalOwnerWindow() {
  auto mainWindow = []() -> QWidget* {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMainWindow*>(w)) return w;
    }
    return nullptr;
  };
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = QApplication::activeWindow();
  // The splash screen passes on to its parent (the main window when it has
  // none); a floating palette or docking bar to the main window.
  if (qobject_cast<QSplashScreen*>(owner)) owner = owner->parentWidget() ? owner->parentWidget() : mainWindow();
  if (qobject_cast<QDockWidget*>(owner)) owner = mainWindow();
  return owner;
}

namespace {

class QtDialogWindow final : public QDialog, public DialogWindow {
 public:
  QtDialogWindow(const ParsedTemplate& t, DialogWindowClient& client, QWidget* owner)
      : QDialog(owner), fClient(client) {
    setObjectName(QStringLiteral("PlanoraLayoutDialog"));
    setWindowTitle(t.title);
    setFont(QApplication::font());
    BaseUnitsOf(font(), fBaseX, fBaseY);
    const QSize size(ToPixels(t.cx, false), ToPixels(t.cy, true));
    if (t.style & 0x00040000) {  // a thick frame: resizable
      resize(size);
    } else {
      setFixedSize(size);
      fFixedSize = true;
    }
    fTimer.setParent(this);
    QObject::connect(&fTimer, &QTimer::timeout, this, [this] { fClient.OnTimer(1); });
    QButtonGroup* radioGroup = nullptr;
    std::vector<QWidget*> groupBoxes;
    for (const ParsedItem& item : t.items) {
      QWidget* w = MakeWidget(item, radioGroup);
      if (!w) continue;
      w->setObjectName(QStringLiteral("item%1").arg(item.id));
      w->setProperty("planoraItemId", int(item.id));
      w->setGeometry(ToPixels(item.x, false), ToPixels(item.y, true), ToPixels(item.cx, false),
                     ToPixels(ItemHeight(item), true));
      // Check boxes and radio buttons are measured as their text plus the
      // standard box; the style's own box may be wider, and the text must
      // not be cut.
      if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        w->resize(std::max(w->width(), w->sizeHint().width()), w->height());
      }
      w->setVisible((item.style & kWsVisible) != 0);
      w->setEnabled((item.style & kWsDisabled) == 0);
      if (qobject_cast<QTabBar*>(w)) {
        // The template sizes a tab control to its whole pane area; the tabs
        // themselves take their own height at its top, behind the panes.
        w->resize(w->width(), w->sizeHint().height());
        groupBoxes.push_back(w);
      }
      if (qobject_cast<QGroupBox*>(w)) groupBoxes.push_back(w);
      fItems[int(item.id)] = {w, item.className.isEmpty() ? AtomClass(item.atom) : item.className.toStdString(),
                              item.style};
    }
    // Frames lie behind the controls they enclose.
    for (QWidget* g : groupBoxes) g->lower();
  }

  int Run() {
    fClient.OnInitDialog(*this);
    fInitialFocus = focusWidget();
    if (!fEnded) {
      fRunning = true;
      exec();
      fRunning = false;
    }
    fClient.OnDestroy();
    return fResult;
  }

  // DialogWindow
  std::vector<int> ItemIds() const override {
    std::vector<int> ids;
    for (const auto& [id, item] : fItems) ids.push_back(id);
    return ids;
  }
  bool HasItem(int id) const override { return fItems.count(id) != 0; }
  std::string ItemClass(int id) const override {
    auto it = fItems.find(id);
    return it == fItems.end() ? std::string() : it->second.className;
  }
  uint32_t ItemStyle(int id) const override {
    auto it = fItems.find(id);
    return it == fItems.end() ? 0 : it->second.style;
  }
  std::string ItemText(int id) const override {
    QWidget* w = Widget(id);
    QString text;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
    else if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) text = m->toPlainText().replace('\n', QStringLiteral("\r\n"));
    else if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
    else if (auto* c = qobject_cast<QComboBox*>(w)) text = c->currentText();
    return ToWindows(text);
  }
  void SetItemText(int id, std::string_view text) override {
    QWidget* w = Widget(id);
    const QString s = FromWindows(text);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(s);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(s);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
      QString plain(s);
      plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
      m->setPlainText(plain);
    } else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(s);
    else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(s);
  }
  std::string Title() const override { return ToWindows(windowTitle()); }
  void SetTitle(std::string_view text) override { setWindowTitle(FromWindows(text)); }
  int CheckState(int id) const override {
    QWidget* w = Widget(id);
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
      return c->checkState() == Qt::Checked ? 1 : c->checkState() == Qt::PartiallyChecked ? 2 : 0;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isChecked() ? 1 : 0;
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->isCheckable() && g->isChecked() ? 1 : 0;
    return 0;
  }
  void SetCheckState(int id, int state) override {
    QWidget* w = Widget(id);
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
      c->setCheckState(state == 2 && c->isTristate() ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      // An exclusive group refuses to switch its checked button off.
      QButtonGroup* group = b->group();
      const bool exclusive = group && group->exclusive();
      if (exclusive && !state) group->setExclusive(false);
      b->setChecked(state != 0);
      if (exclusive && !state) group->setExclusive(true);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      if (g->isCheckable()) g->setChecked(state != 0);
    }
  }
  void Click(int id) override {
    if (auto* b = qobject_cast<QAbstractButton*>(Widget(id))) b->click();
  }
  bool IsEnabled(int id) const override {
    QWidget* w = Widget(id);
    return w && w->isEnabled();
  }
  void SetEnabled(int id, bool enabled) override {
    if (QWidget* w = Widget(id)) w->setEnabled(enabled);
  }
  bool IsVisible(int id) const override {
    QWidget* w = Widget(id);
    return w && !w->isHidden();
  }
  void SetVisible(int id, bool visible) override {
    if (QWidget* w = Widget(id)) w->setVisible(visible);
  }
  void SetFocus(int id) override {
    if (QWidget* w = Widget(id)) w->setFocus(Qt::OtherFocusReason);
  }
  int FocusItem() const override {
    QWidget* focus = focusWidget();
    return focus ? focus->property("planoraItemId").toInt() : 0;
  }
  void SelectText(int id, int start, int end) override {
    QWidget* w = Widget(id);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      if (start < 0) e->deselect();
      else if (end < 0) e->selectAll();
      else e->setSelection(start, end - start);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
      QTextCursor cursor = m->textCursor();
      if (start < 0) {
        cursor.clearSelection();
      } else if (end < 0) {
        cursor.select(QTextCursor::Document);
      } else {
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
      }
      m->setTextCursor(cursor);
      m->ensureCursorVisible();
    }
  }
  bool Selection(int id, int& start, int& end) const override {
    QWidget* w = Widget(id);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
      end = e->hasSelectedText() ? e->selectionEnd() : e->cursorPosition();
      return true;
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
      start = m->textCursor().selectionStart();
      end = m->textCursor().selectionEnd();
      return true;
    }
    return false;
  }
  void SetReadOnly(int id, bool readOnly) override {
    QWidget* w = Widget(id);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(readOnly);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setReadOnly(readOnly);
  }
  int TextWidth(int id, std::string_view text) const override {
    QWidget* w = id == 0 ? const_cast<QtDialogWindow*>(this) : Widget(id);
    return w ? w->fontMetrics().horizontalAdvance(FromWindows(text)) : 0;
  }
  int TextHeight(int id) const override {
    QWidget* w = id == 0 ? const_cast<QtDialogWindow*>(this) : Widget(id);
    return w ? w->fontMetrics().height() : 0;
  }
  void SetClickable(int id, bool clickable) override {
    QWidget* w = Widget(id);
    if (!qobject_cast<QLabel*>(w)) return;
    if (clickable) {
      w->installEventFilter(this);
    } else {
      w->removeEventFilter(this);
    }
    w->setProperty("planoraClickable", clickable);
  }
  void SetTextStyle(int id, int fontStyle, bool colored, int red, int green, int blue) override {
    auto* label = qobject_cast<QLabel*>(Widget(id));
    if (!label) return;
    QFont f = font();
    f.setBold((fontStyle & 1) != 0);
    f.setItalic((fontStyle & 2) != 0);
    f.setUnderline((fontStyle & 4) != 0);
    label->setFont(f);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colored ? QColor(red & 0xFF, green & 0xFF, blue & 0xFF)
                                                   : this->palette().color(QPalette::WindowText));
    label->setPalette(palette);
  }
  void Repaint(int id) override {
    if (QWidget* w = Widget(id)) w->update();
  }
  int CurrentSelection(int id) const override {
    QWidget* w = Widget(id);
    if (auto* l = qobject_cast<QListWidget*>(w)) return l->currentRow();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentIndex();
    return -1;
  }
  void SetCurrentSelection(int id, int index) override {
    QWidget* w = Widget(id);
    if (auto* l = qobject_cast<QListWidget*>(w)) l->setCurrentRow(index);
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentIndex(index);
  }
  void SetGroupBoxCheckable(int id) override {
    QWidget* w = Widget(id);
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
      // Checking the box must not disable the items drawn inside it: they
      // are the dialog's own items, enabled by the dialog.
      g->setCheckable(true);
      g->setChecked(false);
      for (QObject* child : g->children()) {
        if (auto* cw = qobject_cast<QWidget*>(child)) cw->setEnabled(true);
      }
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      if (QButtonGroup* group = b->group()) group->removeButton(b);
      b->setAutoExclusive(false);
    }
  }
  void SetStandardIcon(int id, int iconNumber) override {
    auto* label = qobject_cast<QLabel*>(Widget(id));
    if (!label || !IsStandardIcon(iconNumber)) return;
    const int extent = StandardIconExtent();
    label->setPixmap(StandardIcon(iconNumber).pixmap(extent, extent));
  }
  bool SetItemPictureFile(int id, const std::string& path) override {
    auto* label = qobject_cast<QLabel*>(Widget(id));
    if (!label) return false;
    QPixmap picture;
    if (!picture.load(QString::fromStdString(path))) return false;
    label->setPixmap(picture);
    return true;
  }
  void AddTab(int id, std::string_view title) override {
    if (auto* tabs = qobject_cast<QTabBar*>(Widget(id))) {
      fSilentTabs = true;
      tabs->addTab(FromWindows(title));
      fSilentTabs = false;
      tabs->resize(tabs->width(), tabs->sizeHint().height());
    }
  }
  void SetCurrentTab(int id, int index) override {
    if (auto* tabs = qobject_cast<QTabBar*>(Widget(id))) {
      fSilentTabs = true;
      tabs->setCurrentIndex(index);
      fSilentTabs = false;
    }
  }
  int SliderPosition(int id) const override {
    auto* s = qobject_cast<QSlider*>(Widget(id));
    return s ? s->value() : 0;
  }
  void SetSliderPosition(int id, int position) override {
    if (auto* s = qobject_cast<QSlider*>(Widget(id))) s->setValue(position);
  }
  DialogRect ItemRect(int id) const override {
    QWidget* w = Widget(id);
    if (!w) return {};
    const QRect r = w->geometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }
  void SetItemRect(int id, const DialogRect& r) override {
    if (QWidget* w = Widget(id)) w->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  DialogRect WindowRect() const override {
    const QRect r = frameGeometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }
  void MoveWindowTo(int left, int top) override { move(left, top); }
  void ClientSize(int& width, int& height) const override {
    width = this->width();
    height = this->height();
  }
  void ResizeWindow(int width, int height) override {
    const QSize frameExtra = frameGeometry().size() - size();
    const QSize client(std::max(1, width - frameExtra.width()), std::max(1, height - frameExtra.height()));
    if (fFixedSize) {
      setFixedSize(client);
    } else {
      resize(client);
    }
  }
  bool StartTimer(int timerId, int periodMs) override {
    if (timerId != 1) return false;
    fTimer.start(std::max(1, periodMs));
    return true;
  }
  void StopTimer(int timerId) override {
    if (timerId == 1) fTimer.stop();
  }
  void EnableCloseBox(bool enabled) override { fCloseEnabled = enabled; }
  void EndDialog(int result) override {
    fEnded = true;
    fResult = result;
    if (fRunning) done(result);
  }

 protected:
  void reject() override { CloseRequest(); }
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    CloseRequest();
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease && watched->property("planoraClickable").toBool()) {
      if (auto* w = qobject_cast<QWidget*>(watched); w && w->isEnabled()) {
        Command(w->property("planoraItemId").toInt(), kNotifyClicked);
      }
    }
    if (event->type() == QEvent::FocusIn) {
      // The focus the set-up chose arrives when the window shows; it was
      // given while the dialog was still being set up and is no change of
      // field. Focus that comes back with the window's activation neither.
      const bool initial = watched == fInitialFocus;
      fInitialFocus = nullptr;
      const bool activation = static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
      auto* w = qobject_cast<QWidget*>(watched);
      if (w && !initial && !activation) Command(w->property("planoraItemId").toInt(), kNotifyEditFocus);
    }
    return QDialog::eventFilter(watched, event);
  }

 private:
  struct Item {
    QWidget* widget = nullptr;
    std::string className;
    uint32_t style = 0;
  };

  static std::string AtomClass(uint16_t atom) {
    switch (atom) {
      case kButtonAtom: return "Button";
      case kEditAtom: return "Edit";
      case kStaticAtom: return "Static";
      case kListBoxAtom: return "ListBox";
      case kComboBoxAtom: return "ComboBox";
      default: return std::string();
    }
  }

  static int ItemHeight(const ParsedItem& item) {
    // A combo box template stores the height of its open list.
    return item.atom == kComboBoxAtom ? std::min<int>(item.cy, 14) : item.cy;
  }

  int ToPixels(int units, bool vertical) const {
    return vertical ? units * fBaseY / 8 : units * fBaseX / 4;
  }

  QWidget* Widget(int id) const {
    auto it = fItems.find(id);
    return it == fItems.end() ? nullptr : it->second.widget;
  }

  void CloseRequest() {
    if (!fCloseEnabled) return;
    fClient.OnClose();
    Command(2, kNotifyClicked);
  }

  void Command(int id, int code) {
    int newId = id;
    const bool passOn = fClient.OnCommand(newId, code);
    if (passOn && (code == kNotifyClicked || code == kNotifyDoubleClick) && (newId == 1 || newId == 2)) {
      EndDialog(newId);
    }
  }

  QWidget* MakeWidget(const ParsedItem& item, QButtonGroup*& radioGroup) {
    const int id = item.id;
    const uint32_t low = item.style & 0xF;
    if (item.atom == kButtonAtom) {
      switch (low) {
        case 0: case 1: case 0xB: {
          auto* b = new QPushButton(item.title, this);
          if (low == 1) b->setDefault(true);
          QObject::connect(b, &QPushButton::clicked, this, [this, id] { Command(id, kNotifyClicked); });
          return b;
        }
        case 2: case 3: case 5: case 6: {
          const bool threeState = low == 5 || low == 6;
          QCheckBox* c = threeState ? new ThreeStateCheckBox(item.title, this) : new QCheckBox(item.title, this);
          c->setTristate(threeState);
          QObject::connect(c, &QCheckBox::clicked, this, [this, id] { Command(id, kNotifyClicked); });
          return c;
        }
        case 4: case 9: {
          auto* r = new QRadioButton(item.title, this);
          r->setAutoExclusive(false);
          if (!radioGroup || (item.style & kWsGroup)) {
            radioGroup = new QButtonGroup(this);
            radioGroup->setExclusive(true);
          }
          radioGroup->addButton(r);
          QObject::connect(r, &QRadioButton::clicked, this, [this, id] { Command(id, kNotifyClicked); });
          return r;
        }
        case 7: {
          radioGroup = nullptr;
          auto* g = new QGroupBox(item.title, this);
          QObject::connect(g, &QGroupBox::clicked, this, [this, id] { Command(id, kNotifyClicked); });
          return g;
        }
        default:
          return new QPushButton(item.title, this);
      }
    }
    if (item.atom == kEditAtom) {
      if (item.style & 0x4) {  // multi-line
        auto* m = new QPlainTextEdit(this);
        QString plain(item.title);
        m->setPlainText(plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        m->setReadOnly((item.style & 0x800) != 0);
        m->installEventFilter(this);
        QObject::connect(m, &QPlainTextEdit::textChanged, this, [this, id] { Command(id, kNotifyEditChange); });
        return m;
      }
      auto* e = new QLineEdit(item.title, this);
      e->setReadOnly((item.style & 0x800) != 0);
      e->installEventFilter(this);
      QObject::connect(e, &QLineEdit::textChanged, this, [this, id] { Command(id, kNotifyEditChange); });
      return e;
    }
    if (item.atom == kStaticAtom) {
      if (low == 0xF || low == 0xE || low == 3) {
        auto* f = new QLabel(this);
        f->setFrameShape(item.exStyle & 0x20000 ? QFrame::Panel : QFrame::NoFrame);
        return f;
      }
      auto* l = new QLabel(item.title, this);
      l->setWordWrap(true);
      l->setAlignment((low == 1 ? Qt::AlignHCenter : low == 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
      return l;
    }
    if (item.atom == kListBoxAtom) {
      auto* l = new QListWidget(this);
      if (item.style & 0x800) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
      QObject::connect(l, &QListWidget::currentRowChanged, this, [this, id] { Command(id, kNotifySelectionChange); });
      QObject::connect(l, &QListWidget::itemDoubleClicked, this, [this, id] { Command(id, kNotifyDoubleClick); });
      return l;
    }
    if (item.atom == kComboBoxAtom) {
      auto* c = new QComboBox(this);
      c->setEditable((item.style & 3) == 2);
      QObject::connect(c, &QComboBox::currentIndexChanged, this, [this, id] { Command(id, kNotifySelectionChange); });
      return c;
    }
    if (item.className == QLatin1String("msctls_trackbar32")) {
      auto* s = new QSlider(Qt::Horizontal, this);
      s->setRange(0, 100);  // the standard range of a slider item
      QObject::connect(s, &QSlider::sliderReleased, this, [this, id, s] { fClient.OnHScroll(id, 8, s->value()); });
      QObject::connect(s, &QSlider::sliderMoved, this, [this, id](int v) { fClient.OnHScroll(id, 5, v); });
      QObject::connect(s, &QSlider::valueChanged, this, [this, id, s](int v) {
        if (!s->isSliderDown()) fClient.OnHScroll(id, 8, v);
      });
      return s;
    }
    if (item.className == QLatin1String("SysTabControl32")) {
      auto* tabs = new QTabBar(this);
      tabs->setDrawBase(true);
      QObject::connect(tabs, &QTabBar::currentChanged, this, [this, id](int index) {
        if (!fSilentTabs && index >= 0) fClient.OnTabChanged(id, index);
      });
      return tabs;
    }
    if (item.className == QLatin1String("SysTreeView32") || item.className == QLatin1String("SysListView32")) {
      return new QTreeWidget(this);
    }
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
  }

  DialogWindowClient& fClient;
  std::map<int, Item> fItems;
  QTimer fTimer;
  int fBaseX = 6, fBaseY = 13;
  bool fRunning = false;
  bool fEnded = false;
  bool fCloseEnabled = true;
  bool fFixedSize = false;
  bool fSilentTabs = false;
  int fResult = 0;
  QPointer<QWidget> fInitialFocus;
};

class QtDialogHost final : public DialogHost {
 public:
  std::unique_ptr<DialogMeasure> CreateMeasure(int pointSize, std::string_view face) override {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    return std::make_unique<QtDialogMeasure>(DialogFont(pointSize, face));
  }
  int RunModal(const uint8_t* block, size_t size, DialogWindowClient& client) override {
    if (!block || !qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
    ParsedTemplate t;
    if (!ParseTemplate(block, size, t)) return 0;
    auto* window = new QtDialogWindow(t, client, ModalOwnerWindow());
    const int result = window->Run();
    delete window;
    return result;
  }
  bool StandardIconSize(int iconNumber, int& width, int& height) const override {
    if (!IsStandardIcon(iconNumber) || !qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    width = height = StandardIconExtent();
    return true;
  }
  std::vector<MonitorArea> Monitors() const override {
    std::vector<MonitorArea> out;
    for (QScreen* s : QGuiApplication::screens()) {
      const QRect g = s->geometry(), a = s->availableGeometry();
      out.push_back({{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()},
                     {a.left(), a.top(), a.left() + a.width(), a.top() + a.height()}});
    }
    return out;
  }
};

}  // namespace

void InstallQtDialogHost() {
  static QtDialogHost host;
  gDialogHost = &host;
}

}  // namespace hostwin
