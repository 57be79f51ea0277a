// The program driven as a user would: a document saved with selected
// objects is opened again, Delete removes them, Edit > Undo brings them back
// byte for byte and Edit > Redo removes them again; Page Down in arrow-key
// mode 4 makes the next layer active.
#include "app/documents/DocumentFiling.h"

#include "app/frames/MainFrame.h"
#include "app/startup/PlanoraApp.h"
#include "app/startup/ShellWindows.h"
#include "app/startup/testing/RunningDocumentFixture.h"
#include "app/view/DrawingView.h"
#include "app/view/KeyboardEntry.h"
#include "app/view/ViewServices.h"
#include "model/filing/commands/FilingTestSupport.h"
#include "model/filing/commands/SaveModes.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectProperties.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/TypedCreators.h"
#include "model/support/GeneralPreferences.h"
#include "model/undo/UndoManager.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using startuptesting::RunningDocumentFixture;

class KeyboardUndoTest : public RunningDocumentFixture {
 protected:
  void SetUp() override {
    RunningDocumentFixture::SetUp();
    ResetKeyboardEntry();
    StartDocumentApp();
    FilingCommandHooks().runSaveDialog = [this](const TXString&, const TXString&, int32_t, TFileIdentifier& chosen) {
      chosen.SetFullPath((fHome + "/selected.pnx").c_str(), false);
      return true;
    };
    SaveHooks().askSaveChanges = [](const TXString&) { return 2; };  // don't save
  }
  void TearDown() override {
    GeneralPreferences().fArrowKeyBehaviours[0] = 0;
    ResetKeyboardEntry();
    EndDocumentApp();
    ResetDrawingViewServices();
    RunningDocumentFixture::TearDown();
  }

  CMainFrame* Frame() const { return qobject_cast<CMainFrame*>(ShellMainFrame()); }

  QAction* Action(const QString& menuName, const QString& text) const {
    for (QAction* menu : Frame()->menuBar()->actions())
      if (menu->menu() && menu->text().remove('&') == menuName)
        for (QAction* action : menu->menu()->actions())
          if (action->text().remove('&') == text) return action;
    return nullptr;
  }

  static void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  // The objects of the active layer, each as its bytes with the handle
  // fields zeroed and the undo bits masked.
  static std::vector<std::vector<unsigned char>> Objects() {
    std::vector<std::vector<unsigned char>> out;
    for (ObjectHandle h = GetNodeFirstChild(gCurrentDrawing->fActiveLayer); h; h = GetNodeNext(h)) {
      const int type = GetNodeType(h);
      if (type <= 0 || type == kPlaceholderNode) continue;
      std::vector<unsigned char> b(size_t(GetNodeSize(h)));
      std::memcpy(b.data(), *h, b.size());
      for (size_t off : {0u, 4u, 8u, 26u}) std::memset(b.data() + off, 0, 4);
      b[31] &= 0x0F;
      out.push_back(std::move(b));
    }
    return out;
  }
};

TEST_F(KeyboardUndoTest, DeleteUndoRedoAndLayerSteppingFromTheKeyboard) {
  ASSERT_TRUE(fApp->InitInstance({}));
  for (const char* item : {"Undo", "Redo"}) ASSERT_NE(Action("Edit", item), nullptr) << item;
  // Three lines, two of them selected, and a second design layer.
  ObjectHandle lines[3] = {};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(CreateLineObjectInserted(&lines[i], WorldPt{double(i), 0}, WorldPt{20, 10.0 + i}));
    SetObjectSelected(lines[i], i != 1);
  }
  ObjectHandle second = objtest::MakeLayer();
  InsertObject(second, kInsertAfter, gCurrentDrawing->fActiveLayer);
  Action("File", "Save As...")->trigger();
  Action("File", "Close")->trigger();
  Settle();
  ASSERT_EQ(CountOpenDocumentWindows(), 0);
  ASSERT_NE(fApp->OpenDocumentFile(fHome + "/selected.pnx"), nullptr);
  Settle();
  const std::vector<std::vector<unsigned char>> saved = Objects();
  ASSERT_EQ(saved.size(), 3u);

  auto* view = qobject_cast<CPlanoraView*>(ShellWindows().activeView());
  ASSERT_NE(view, nullptr);
  view->setFocus();
  GetDrawingViewServices().setApplicationActive(true);
  ASSERT_TRUE(view->SendKeyEvent(kVKDelete, kKeyStatePressed, 0));
  EXPECT_EQ(Objects().size(), 1u);

  Action("Edit", "Undo")->trigger();
  EXPECT_EQ(Objects(), saved);
  EXPECT_EQ(Frame()->statusBar()->currentMessage(), "Undo Delete");
  Action("Edit", "Redo")->trigger();
  EXPECT_EQ(Objects().size(), 1u);

  ObjectHandle first = gCurrentDrawing->fActiveLayer;
  GeneralPreferences().fArrowKeyBehaviours[0] = 4;
  ASSERT_TRUE(view->SendKeyEvent(kVKNext, kKeyStatePressed, 0));
  EXPECT_NE(gCurrentDrawing->fActiveLayer, first);
  EXPECT_EQ(gCurrentDrawing->fActiveLayer, GetNodeNext(first));

  // In mode 3 Page Down scrolls the window down by its height less 20
  // pixels.
  GeneralPreferences().fArrowKeyBehaviours[0] = 3;
  const WorldRect before = view->VisibleRect();
  ASSERT_TRUE(view->SendKeyEvent(kVKNext, kKeyStatePressed, 0));
  const WorldRect after = view->VisibleRect();
  const double expected = (before.top - before.bottom) * (view->height() - 20) / view->height();
  EXPECT_NEAR(before.top - after.top, expected, 1e-9 * std::abs(expected) + 1e-9);
  EXPECT_EQ(after.left, before.left);
}

}  // namespace
