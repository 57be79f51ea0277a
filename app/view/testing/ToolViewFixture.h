// The running program with its drawing view, for tests that drive tools
// with mouse events sent to the view.
#pragma once

#include "app/documents/DocumentFiling.h"
#include "app/startup/PlanoraApp.h"
#include "app/startup/ShellWindows.h"
#include "app/startup/testing/RunningDocumentFixture.h"
#include "app/view/DrawingView.h"
#include "host/gdi/DrawPadGDI.h"
#include "model/filing/commands/FilingTestSupport.h"
#include "model/filing/commands/FileCommands.h"
#include "model/filing/commands/FilingHooks.h"
#include "model/filing/commands/SaveModes.h"
#include "tools/framework/ToolFrameworkSetup.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace toolviewtest {

class ToolViewFixture : public startuptesting::RunningDocumentFixture {
 protected:
  void SetUp() override {
    RunningDocumentFixture::SetUp();
    StartDocumentApp();
    RegisterRasterDrawPads();
  }
  void TearDown() override {
    RemoveToolFramework();
    EndDocumentApp();
    RunningDocumentFixture::TearDown();
  }
  // Starts the program; its active drawing view (null when none).
  CPlanoraView* StartWithView() {
    if (!fApp->InitInstance({})) return nullptr;
    auto* view = qobject_cast<CPlanoraView*>(ShellWindows().activeView());
    if (!view) return nullptr;
    view->resize(500, 360);
    Settle();
    view->repaint();
    return view;
  }
  static void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  static void Mouse(CPlanoraView* view, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                    QPoint p) {
    QMouseEvent e(type, QPointF{p}, QPointF{p}, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &e);
  }
  static bool Dark(const QImage& image, QPoint p) { return qGray(image.pixel(p)) < 100; }
};

}  // namespace toolviewtest
