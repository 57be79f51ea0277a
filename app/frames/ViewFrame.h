// The inner frame of a document window (CKVFrameWnd): it makes the drawing
// view and lays it out with two scroll bars, two rulers and the user-origin
// button in the corner between the rulers. Also the view-bar container
// (CViewBar), a row of evenly spaced buttons whose commands go to the
// document window's view-bar model, and the docking control bar that
// palettes derive from (CKVControlBar).
#pragma once

#include "app/frames/FrameView.h"
#include "host/win/ControlBar.h"

#include <QAbstractButton>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QScrollBar;
class QToolButton;

// Widths of the ruler band and the size of the user-origin button.
constexpr int kRulerBand = 15;
// Child id the drawing view and the inner frame carry.
constexpr int kViewPaneId = 59648;
// Document-window notifications sent when the scroll bars are shown or hidden,
// in order; the view-bar model observes them.
constexpr int32_t kViewBarNotifications[] = {1475, 1476, 1480, 1481, 1482, 1483, 1484, 1489};

// Sends a notification of a document window to its observers. Installed by
// the notification system; without it nothing is sent.
inline std::function<void(int16_t documentWindow, int32_t notification)> gBroadcastDocumentNotification;

// A button of the view bar with its command id (CKVButton).
class CKVButton : public QAbstractButton {
  Q_OBJECT
 public:
  CKVButton(int value, int commandId, QWidget* parent);
  int CommandId() const { return fCommandId; }
  int Value() const { return fValue; }
  void SetValue(int value) { fValue = value; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int fValue;
  int fCommandId;
};

// A view-bar button that carries a current value to the model (CKVPopupButton).
class CKVPopupButton : public CKVButton {
  Q_OBJECT
 public:
  using CKVButton::CKVButton;
};

class CKVFrameWnd;

class CViewBar : public QWidget {
  Q_OBJECT
 public:
  // The view-bar model of a document window: takes a command id and, from a
  // pop-up button, its current value; answers whether it handled the command.
  // Installed by the view-bar model; without it no command is handled.
  using Model = std::function<bool(int16_t documentWindow, int commandId, bool hasValue, int value)>;
  static Model& ViewBarModel();
  // Ends an in-place text edit of the drawing before a command runs.
  // Installed by the text editor; without it nothing is ended.
  static std::function<void()>& EndTextEditing();

  explicit CViewBar(QWidget* parent = nullptr);
  ~CViewBar() override;

  // Adds a button (the container owns it) and lays the row out again.
  void AddButton(CKVButton* button);
  int ButtonCount() const { return static_cast<int>(fButtons.size()); }
  CKVButton* Button(int index) const;

  // Runs a button's command: the model gets the id (with the value of a
  // pop-up button), then the focus goes back to the drawing view.
  bool RunCommand(int commandId);

  virtual void BeginModalState() { setEnabled(false); }
  virtual void EndModalState() { setEnabled(true); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayOutButtons();
  std::vector<QPointer<CKVButton>> fButtons;
};

// The docking control bar that every palette book derives from.
class CKVControlBar : public hostwin::ControlBar {
  Q_OBJECT
 public:
  using hostwin::ControlBar::ControlBar;
};

class CKVFrameWnd : public QWidget {
  Q_OBJECT
 public:
  explicit CKVFrameWnd(QWidget* parent = nullptr);
  ~CKVFrameWnd() override;

  // Makes the view with the factory as a child of this frame, the rulers,
  // shows rulers and scroll bars, lays everything out and tells the view its
  // first update. False when the factory makes no view.
  bool CreateWithView(const ViewFactory& factory);

  QWidget* View() const { return fView; }
  TFrameView* FrameView() const { return AsFrameView(fView); }

  void ShowScrollBars(bool show);
  void ShowRulers(bool show);
  // Repaints both rulers (the view's scale or position changed).
  void UpdateRulers();
  bool ScrollBarsShown() const { return fScrollBarsShown; }
  bool RulersShown() const { return fRulersShown; }
  QWidget* GetHorizontalRuler() const { return fHRuler; }
  QWidget* GetVerticalRuler() const { return fVRuler; }
  // 0 the horizontal bar, 1 the vertical one, anything else null.
  QScrollBar* GetScrollBarByOrientation(int orientation) const;
  QToolButton* UserOriginButton() const { return fUserOriginButton; }
  void InvalidateUserOriginButton();
  void ShowUserOriginButton(bool hide);
  // The document window of the view; 0 without a view or a document window.
  int16_t GetViewDocumentWindow() const;
  // Broadcasts the document window's view-bar notifications; always true.
  bool NotifyViewBarModel();
  // The view-bar container; the frame makes no window for it.
  CViewBar* ViewBarContainer() const { return fViewBar.get(); }

  // The square between the two scroll bars that the frame paints itself;
  // empty while the scroll bars are hidden.
  QRect CornerRect() const;

  // Makes the ruler widgets of a new frame (horizontal when the orientation
  // is 0). Installed by the rulers; without it plain placeholders are made.
  static std::function<QWidget*(int orientation, QWidget* parent)>& RulerFactory();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void LayOut();
  int ScrollBarExtent() const;

  QScrollBar* fHScrollBar = nullptr;
  QScrollBar* fVScrollBar = nullptr;
  std::unique_ptr<CViewBar> fViewBar;
  bool fScrollBarsShown = true;
  bool fRulersShown = false;
  QWidget* fHRuler = nullptr;
  QWidget* fVRuler = nullptr;
  QToolButton* fUserOriginButton = nullptr;
  QWidget* fView = nullptr;
};
