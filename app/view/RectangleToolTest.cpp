// The rectangle tool driven through the drawing view: each mode makes the
// rectangle the user clicked, in one undo event that undo and redo take back
// and restore exactly; the creation dialog makes one on OK and nothing on
// Cancel.
#include "app/dialogs/BoxCreationDialog.h"
#include "app/view/testing/ToolViewFixture.h"
#include "drawing/shapes/BoxNodeHandler.h"
#include "host/toolbox/MemoryManager.h"
#include "model/objects/CurrentDrawing.h"
#include "model/undo/UndoCommands.h"
#include "model/undo/UndoManager.h"
#include "sdk/callbacks/ProgramVariables.h"
#include "sdk/callbacks/ToolCallbacks.h"
#include "tools/feedback/ToolInteractiveDraw.h"
#include "tools/creation/BoxCreation.h"
#include "tools/creation/RectangleTool.h"
#include "tools/framework/ModeBar.h"
#include "tools/framework/ToolHandlers.h"
#include "tools/framework/ToolHooks.h"
#include "tools/framework/ToolSystem.h"
#include "tools/snapping/CursorState.h"

#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<char>;

bool gAltDown = false;

class RectangleToolTest : public toolviewtest::ToolViewFixture {
 protected:
  void SetUp() override {
    ToolViewFixture::SetUp();
    fView = StartWithView();
    ASSERT_NE(fView, nullptr);
    // Each click is one point.
    const uint8_t clickClick = 0;
    CB_SetProgramVariable(kProgramVariableClickDragMode, &clickClick);
    ToolFrameworkHooks().isOptionKeyDown = [] { return gAltDown; };
    SelectTool(gToolSystem().FindToolIndex(kToolIdRectangle));
    ASSERT_EQ(gToolSystem().CurrentToolId(), kToolIdRectangle);
  }
  void TearDown() override {
    SetCreationDialogObserver(nullptr);
    ToolFrameworkHooks().isOptionKeyDown = nullptr;
    DiscardUndoHistory();
    ToolViewFixture::TearDown();
  }

  // The world point under a view point.
  WorldPt WorldAt(QPoint p) {
    Mouse(fView, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, p);
    return CurrentCursorState().position2D;
  }
  void Click(QPoint p) {
    Mouse(fView, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, p);
    Mouse(fView, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, p);
    Mouse(fView, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, p);
  }
  static std::vector<ObjectHandle> Objects() {
    std::vector<ObjectHandle> out;
    for (ObjectHandle h = GetNodeFirstChild(GetActiveLayer()); h; h = GetNodeNext(h))
      if (GetNodeType(h) > 0 && GetNodeType(h) != kPlaceholderNode) out.push_back(h);
    return out;
  }
  // The bytes of every object of the active layer, after the list links
  // (undo leaves a placeholder in the list where it took an object out).
  static std::vector<Bytes> Snapshot() {
    std::vector<Bytes> out;
    for (ObjectHandle h : Objects()) {
      const Size n = GetHandleSize(reinterpret_cast<Handle>(h));
      out.emplace_back(*h + offsetof(NodeRecord, fAuxList), *h + n);
    }
    return out;
  }
  static size_t UndoEvents() { return CurrentUndoManager() ? CurrentUndoManager()->EventCount() : 0; }

  CPlanoraView* fView = nullptr;
};

// The corners match as a set, within a small tolerance.
void ExpectCorners(ObjectHandle rect, std::vector<WorldPt> expected) {
  WorldQuad q;
  TBoxNodeHandler(rect).GetCorners(&q);
  std::vector<WorldPt> actual(q.corner, q.corner + 4);
  for (const WorldPt& e : expected) {
    auto it = std::find_if(actual.begin(), actual.end(), [&](const WorldPt& a) {
      return std::fabs(a.x - e.x) < 1e-6 && std::fabs(a.y - e.y) < 1e-6;
    });
    EXPECT_NE(it, actual.end()) << "missing corner " << e.x << ", " << e.y;
    if (it != actual.end()) actual.erase(it);
  }
}

std::vector<WorldPt> AxisCorners(const WorldPt& a, const WorldPt& b) {
  return {a, b, WorldPt(a.x, b.y), WorldPt(b.x, a.y)};
}

std::vector<WorldPt> RotatedCorners(const WorldPt& a, const WorldPt& b, const WorldPt& c) {
  const WorldPt n = (b - a).Perpendicular(true).GetNormalized();
  const double h = n.x * (c.x - a.x) + n.y * (c.y - a.y);
  return {a, b, a + n * h, b + n * h};
}

struct ModeCase {
  const char* name;
  int16_t mode;
  std::vector<QPoint> clicks;
  bool altAtCompletion = false;
};

TEST_F(RectangleToolTest, EachModeMakesTheClickedRectangleInOneUndoEvent) {
  const ModeCase cases[] = {
      {"by corners", kRectByCorners, {{100, 100}, {200, 160}}},
      {"by centre", kRectByCentre, {{150, 130}, {200, 160}}},
      {"by edge midpoint", kRectByEdgeMidpoint, {{150, 100}, {200, 160}}},
      // Alt pressed after the last move: the midpoint is that of a vertical
      // edge.
      {"by edge midpoint, Alt", kRectByEdgeMidpoint, {{150, 100}, {200, 160}}, true},
      {"rotated", kRectRotated, {{100, 200}, {200, 150}, {240, 230}}},
      {"rotated, baseline drawn right to left", kRectRotated, {{300, 150}, {150, 200}, {200, 100}}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetModeBarGroupValue(0, 1, c.mode);
    ASSERT_EQ(RectToolCurrentMode(), c.mode);
    std::vector<WorldPt> w;
    for (QPoint p : c.clicks) w.push_back(WorldAt(p));
    // The first click deselects the drawing; the undo event is the
    // completion's.
    Click(c.clicks[0]);
    const std::vector<Bytes> before = Snapshot();
    const size_t events = UndoEvents();
    for (size_t i = 1; i + 1 < c.clicks.size(); ++i) Click(c.clicks[i]);
    const QPoint last = c.clicks.back();
    Mouse(fView, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, last);
    gAltDown = c.altAtCompletion;
    Mouse(fView, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, last);
    Mouse(fView, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, last);
    gAltDown = false;
    EXPECT_EQ(GetCurrentToolHandler().GetNumPoints(), 0);

    const std::vector<ObjectHandle> objects = Objects();
    ASSERT_EQ(objects.size(), before.size() + 1);
    ObjectHandle rect = objects.back();
    ASSERT_EQ(GetNodeType(rect), kRectNode);
    // The new rectangle is the selection.
    EXPECT_EQ(NodeOf(rect)->fState & kNodeSelected, kNodeSelected);
    if (c.mode != kRectRotated) {
      for (ObjectHandle h : objects) EXPECT_TRUE(h == rect || (NodeOf(h)->fState & kNodeSelected) == 0);
    }
    switch (c.mode) {
      case kRectByCorners: ExpectCorners(rect, AxisCorners(w[0], w[1])); break;
      case kRectByCentre: ExpectCorners(rect, AxisCorners(w[1], w[0] * 2 - w[1])); break;
      case kRectByEdgeMidpoint:
        ExpectCorners(rect, AxisCorners(w[1], c.altAtCompletion ? WorldPt(w[0].x, 2 * w[0].y - w[1].y)
                                                                : WorldPt(2 * w[0].x - w[1].x, w[0].y)));
        break;
      default: ExpectCorners(rect, RotatedCorners(w[0], w[1], w[2])); break;
    }
    // The width edge always points into the right half-plane.
    WorldPt direction;
    ASSERT_TRUE(TBoxNodeHandler(rect).GetRotBoxDirection(&direction));
    EXPECT_GT(direction.x, 0);

    EXPECT_EQ(UndoEvents(), events + 1);
    const std::vector<Bytes> after = Snapshot();
    UndoCommand();
    EXPECT_EQ(Snapshot(), before);
    RedoCommand();
    EXPECT_EQ(Snapshot(), after);
  }
}

// A dark pixel on the row of a horizontal edge, or one row beside it.
bool DarkEdge(const QImage& image, QPoint p) {
  for (int dy = -1; dy <= 1; ++dy)
    if (qGray(image.pixel(p + QPoint(0, dy))) < 100) return true;
  return false;
}

// A new document draws its rectangles with the default attributes: a black
// frame around an opaque white fill. The second rectangle, drawn over the
// first one's top edge, hides that edge.
TEST_F(RectangleToolTest, NewDocumentRectanglesAreWhiteWithABlackFrame) {
  SetModeBarGroupValue(0, 1, kRectByCorners);
  Click({100, 100});
  Click({200, 160});
  Click({150, 80});
  Click({250, 140});
  ASSERT_EQ(Objects().size(), 2u);
  Settle();
  fView->repaint();
  const QImage& shown = fView->Offscreen();
  const QRgb white = qRgb(255, 255, 255);
  EXPECT_EQ(shown.pixel(125, 130), white);  // inside the first only
  EXPECT_EQ(shown.pixel(225, 120), white);  // inside the second only
  EXPECT_TRUE(DarkEdge(shown, {120, 100}));  // the first's top edge
  EXPECT_TRUE(DarkEdge(shown, {225, 80}));   // the second's top edge
  // The first's top edge under the second's fill.
  EXPECT_FALSE(DarkEdge(shown, {175, 100}));
}

TEST_F(RectangleToolTest, RotatedSecondClickTooNearTheFirstIsRefused) {
  SetModeBarGroupValue(0, 1, kRectRotated);
  const size_t objects = Objects().size();
  Click({100, 100});
  Click({107, 107});
  // The whole rectangle is given up.
  EXPECT_EQ(GetCurrentToolHandler().GetNumPoints(), 0);
  // Eight pixels in one direction is far enough.
  Click({100, 100});
  Click({108, 100});
  EXPECT_EQ(GetCurrentToolHandler().GetNumPoints(), 2);
  Click({104, 140});
  EXPECT_EQ(Objects().size(), objects + 1);
}

// A mode change in the middle of a rectangle clears the preview; the
// rectangle then follows the new mode.
TEST_F(RectangleToolTest, ModeChangeClearsThePreview) {
  SetModeBarGroupValue(0, 1, kRectByCorners);
  Click({100, 100});
  Mouse(fView, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(180, 150));
  ASSERT_FALSE(CB_GetToolInteractiveDraw()->IsEmpty());
  SetModeBarGroupValue(0, 1, kRectByCentre);
  EXPECT_TRUE(CB_GetToolInteractiveDraw()->IsEmpty());
  EXPECT_EQ(RectToolCurrentMode(), kRectByCentre);
}

TEST_F(RectangleToolTest, ZeroSizedRectangleIsNotMade) {
  SetModeBarGroupValue(0, 1, kRectByCorners);
  const size_t objects = Objects().size();
  Click({100, 100});
  Click({200, 100});
  EXPECT_EQ(Objects().size(), objects);
}

TEST_F(RectangleToolTest, SavedModeIsReadAsANumberFromOneToFour) {
  const struct {
    const char* text;
    int16_t mode;
  } cases[] = {{"1", 1}, {"4", 4}, {"3.7", 3}, {"0", 1}, {"5", 1}, {"-2", 1}, {"", 1}, {"two", 1}, {"2x", 1},
               {"nan", 1}, {"1e300", 1}};
  for (const auto& c : cases) EXPECT_EQ(RectToolModeFromText(c.text), c.mode) << c.text;
}

// The dialog's fields, filled and confirmed or cancelled while it runs.
struct DialogAnswer {
  const char* width;
  bool confirm;
};
DialogAnswer gAnswer{"0", false};

void AnswerDialog(QDialog* dialog) {
  QTimer::singleShot(0, dialog, [dialog] {
    dialog->findChild<QLineEdit*>(QStringLiteral("x"))->setText(QStringLiteral("10"));
    dialog->findChild<QLineEdit*>(QStringLiteral("y"))->setText(QStringLiteral("20"));
    dialog->findChild<QLineEdit*>(QStringLiteral("width"))->setText(QString::fromLatin1(gAnswer.width));
    dialog->findChild<QLineEdit*>(QStringLiteral("height"))->setText(QStringLiteral("8"));
    if (gAnswer.confirm) {
      QMetaObject::invokeMethod(dialog, [dialog] {
        for (QObject* o : dialog->findChildren<QObject*>())
          if (o->inherits("QDialogButtonBox")) QMetaObject::invokeMethod(o, "accepted");
        // A refused value keeps the dialog open: cancel it then.
        if (dialog->isVisible() && dialog->result() != QDialog::Accepted) dialog->reject();
      });
    } else {
      dialog->reject();
    }
  });
}

TEST_F(RectangleToolTest, DoubleClickedToolOpensTheCreationDialog) {
  SetCreationDialogObserver(&AnswerDialog);
  const struct {
    const char* name;
    DialogAnswer answer;
    bool made;
  } cases[] = {
      {"cancelled", {"12", false}, false},
      {"a width of 0 is refused", {"0", true}, false},
      {"confirmed", {"12", true}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gAnswer = c.answer;
    const size_t objects = Objects().size();
    const size_t events = UndoEvents();
    ToolSystemCommand(0, 3, 0);
    ASSERT_EQ(Objects().size(), objects + (c.made ? 1 : 0));
    EXPECT_EQ(UndoEvents(), events + (c.made ? 1 : 0));
    if (!c.made) continue;
    // The centre at (10, 20), 12 by 8.
    ExpectCorners(Objects().back(), AxisCorners(WorldPt(4, 16), WorldPt(16, 24)));
    UndoCommand();
    EXPECT_EQ(Objects().size(), objects);
  }
}

}  // namespace
