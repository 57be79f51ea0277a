// The window of one open document (CChildFrame): an MDI child of the main
// frame that holds the document's data-bar controller with its data bar
// docked at the bottom, and the inner view frame with the drawing view, its
// scroll bars and rulers. It places a new document window where the last one
// was and lets the data bar and the drawing view reach each other.
//
// Opening one (what the main frame's OpenDocumentWindow does):
//   auto* frame = new CChildFrame(factory);   // factory makes the view widget
//   frame->LoadFrame(title string resource id) // or SetWindowTitle
//   mainFrame->AddDocumentWindow(frame) ... Create() ... show
#pragma once

#include "app/frames/DocBarHandler.h"
#include "app/frames/FrameView.h"
#include "app/frames/ViewFrame.h"
#include "host/win/MdiChildWindow.h"

#include <QIcon>

#include <cstdint>
#include <optional>

// The position of the last document window, which the application object
// keeps for the next one: a maximised flag and a 16-bit rectangle.
struct TLastDocumentPosition {
  bool maximized = false;
  int16_t top = 0;
  int16_t left = 0;
  int16_t bottom = 0;
  int16_t right = 0;
};

// Kept by the application object; empty until a position was remembered.
inline std::optional<TLastDocumentPosition> gLastDocumentPosition;

// Where a new document window opens inside an MDI client of the given size.
// Width and height -1 mean the window system's own choice.
struct TChildFramePlacement {
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  bool maximized = false;
};

// `openDocuments` counts the open documents, the new one included.
TChildFramePlacement ComputeChildFramePlacement(const std::optional<TLastDocumentPosition>& last, int clientWidth,
                                                int clientHeight, int openDocuments);

// The title of a frame from its string resource: the text up to the first
// line feed.
QString FrameTitleFromResourceText(const QString& resourceText);

class CChildFrame : public hostwin::MdiChildWindow {
  Q_OBJECT
 public:
  // The frame makes its view with `factory` when it is created.
  explicit CChildFrame(ViewFactory factory, QWidget* parent = nullptr);
  ~CChildFrame() override;

  // Remembers the help id and takes the window title from the string
  // resource `resourceId` (an empty title when it is missing).
  bool LoadFrame(short resourceId);
  short HelpId() const { return fHelpId; }

  // Makes the data bar, the inner frame and the view; false (and the window
  // must not be shown) when the data bar or the view cannot be made.
  bool Create();

  TDocBarHandler& DocBarHandler() { return m_docBarHandler; }
  CKVFrameWnd* ViewFrame() const { return m_viewFrame; }
  // The view widget, and its drawing-view interface (null when it has none).
  QWidget* ActiveView() const;
  TFrameView* ActiveFrameView() const;

  // Operations through which the data bar and the drawing view reach each
  // other; each answers false without a drawing view (see TFrameView).
  void ForwardModeBarNotification(int kind, const void* record);
  bool ShowExitGroupControls(bool show, const void* modeBarData, int side);
  bool PlaceExitGroupButton();
  void RedrawExitGroupButton();
  void UpdateDocumentBarsState(bool enabled);
  bool SetExitGroupControls(const QString& text1, const QString& text2, const QString& text3, bool show,
                            const QColor& color, int side);
  // True when the view is a drawing view of that document window (1 to 18).
  bool IsViewOfDocument(int16_t documentWindow) const;

 private:
  ViewFactory fFactory;
  TDocBarHandler m_docBarHandler;
  CKVFrameWnd* m_viewFrame = nullptr;
  QIcon m_icon;
  short fHelpId = 0;
};
