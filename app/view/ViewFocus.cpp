#include "app/view/ViewFocus.h"

#include "app/frames/ChildFrame.h"
#include "app/frames/MainFrame.h"
#include "app/view/DrawingView.h"
#include "app/view/ViewServices.h"

#include <new>

TEditStateRecord* GetEditStateRecord() {
  static TEditStateRecord* record = new (std::nothrow) TEditStateRecord();
  return record;
}

void ReturnFocusToDrawing() {
  TEditStateRecord* record = GetEditStateRecord();
  if (!gFocusReturnAllowed || record == nullptr) {
    GetDrawingViewServices().dispatchPaletteSystemMessage(kResourceBrowserPaletteSystem, kPaletteMessageReturnFocus);
    return;
  }
  if (record->flags[3] == 0) return;
  QWidget* view = nullptr;
  if (CMainFrame* main = GetMainFrame()) {
    CChildFrame* child = main->ActiveChildFrame();
    if (child == nullptr || child->isMinimized()) return;
    view = child->ActiveView();
  } else {
    view = CPlanoraView::LastActivatedView();
  }
  if (view != nullptr) view->setFocus(Qt::OtherFocusReason);
}
