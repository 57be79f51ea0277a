#include "app/view/KeyboardEntry.h"

#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectProperties.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/requests/RequestDispatcher.h"
#include "model/support/GeneralPreferences.h"
#include "model/support/ObjectNames.h"
#include "model/undo/UndoCommands.h"
#include "model/undo/UndoManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

KeyEventRecord Key(int charCode, int32_t state = kKeyStatePressed, int32_t modifiers = 0, bool special = false,
                   bool keypad = false) {
  KeyEventRecord r;
  r.state = state;
  r.charCode = int16_t(charCode);
  r.modifiers = modifiers;
  r.special = special ? 1 : 0;
  r.keypad = keypad ? 1 : 0;
  return r;
}

class KeyboardEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetKeyboardEntry();
    KeyboardEntryHooks().ticks = [] { return gTicks; };
    gTicks = 1000;
    GeneralPreferences().fArrowKeyBehaviours[0] = 4;
    GeneralPreferences().fArrowKeyBehaviours[1] = 0;
  }
  void TearDown() override {
    ResetKeyboardEntry();
    GeneralPreferences().fArrowKeyBehaviours[0] = 0;
    GeneralPreferences().fArrowKeyBehaviours[1] = 0;
    while (gRequestDispatcher().PendingCount() > 0) gRequestDispatcher().UpdatePendingRequests();
  }
  static inline uint32_t gTicks = 0;
};

TEST_F(KeyboardEntryTest, KeysBecomeProgramKeyEvents) {
  struct Case {
    const char* name;
    KeyEventRecord record;
    int16_t what;
    int character;
    int keyCode;
  } cases[] = {
      {"a", Key('A'), kProgramKeyDown, 'a', 0},
      {"shift A", Key('A', kKeyStatePressed, kKeyModShift), kProgramKeyDown, 'A', 0},
      {"7", Key('7', kKeyStateRepeat), kProgramKeyRepeat, '7', 26},
      {"page down", Key(kVKNext, kKeyStatePressed, 0, true), kProgramKeyDown, kCharPageDown, 121},
      {"left released", Key(kVKLeft, kKeyStateReleased, 0, true), kProgramKeyUp, kCharLeft, 123},
      {"delete", Key(kVKDelete, kKeyStatePressed, 0, true), kProgramKeyDown, kCharDelete, 117},
      {"backspace", Key(8), kProgramKeyDown, kCharBackspace, 51},
      {"escape", Key(27), kProgramKeyDown, kCharEscape, 53},
      {"keypad 5", Key('5', kKeyStatePressed, 0, false, true), kProgramKeyDown, '5', 87},
      {"keypad 9", Key('9', kKeyStatePressed, 0, false, true), kProgramKeyDown, '9', 92},
      {"F1", Key(0x70, kKeyStatePressed, 0, true), kProgramKeyDown, 16, 122},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProgramKeyEvent e;
    ASSERT_TRUE(BuildProgramKeyEvent(e, c.record));
    EXPECT_EQ(e.what, c.what);
    EXPECT_EQ(e.CharCode(), c.character);
    EXPECT_EQ(e.KeyCode(), c.keyCode);
  }
  TProgramKeyEvent e;
  EXPECT_FALSE(BuildProgramKeyEvent(e, Key(0, kKeyStateModifier, kKeyModCtrl)));
  ASSERT_TRUE(BuildProgramKeyEvent(e, Key('B', kKeyStatePressed, kKeyModCtrl | kKeyModAlt)));
  EXPECT_EQ(e.modifiers, kProgramKeyCtrl | kProgramKeyAlt);
}

TEST_F(KeyboardEntryTest, KeyCodesHaveTheirTexts) {
  const std::pair<int, const char*> cases[] = {{0, "A"},  {1, "S"},   {2, "D"},    {18, "1"},  {29, "0"},
                                               {44, "/"}, {82, "0"},  {92, "9"},   {67, "*"},  {78, "-"},
                                               {122, "F1"}, {120, "F2"}, {111, "F12"}, {49, ""},  {300, ""}};
  for (const auto& [code, text] : cases) {
    std::string out = "x";
    KeyCodeText(code, out);
    EXPECT_EQ(out, text) << code;
  }
}

TEST_F(KeyboardEntryTest, F1ShowsTheToolHelpEvenWithoutADocument) {
  int shown = 0;
  KeyboardEntryHooks().showToolHelp = [&] { ++shown; };
  EXPECT_TRUE(ReceiveKeyEvent(Key(0x70, kKeyStatePressed, 0, true)));
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(ReceiveKeyEvent(Key(kVKDelete, kKeyStatePressed, 0, true))) << "no document";
}

TEST_F(KeyboardEntryTest, TheFirstPartThatTakesTheKeyKeepsIt) {
  objtest::TestDocument doc;
  std::vector<std::string> offered;
  KeyboardEntryHooks().interactiveEditKey = [&](const TProgramKeyEvent&) {
    offered.push_back("widgets");
    return false;
  };
  KeyboardEntryHooks().toolTemporaryKey = [&](const TProgramKeyEvent& e) {
    offered.push_back("temporary");
    return e.CharCode() == ' ';
  };
  KeyboardEntryHooks().toolKey = [&](const TProgramKeyEvent&) {
    offered.push_back("tool");
    return false;
  };
  EXPECT_TRUE(ReceiveKeyEvent(Key(' ')));
  EXPECT_EQ(offered, (std::vector<std::string>{"widgets", "temporary"}));
  offered.clear();
  ReceiveKeyEvent(Key('Q', kKeyStateReleased));  // key ups skip the widgets
  EXPECT_EQ(offered, (std::vector<std::string>{"temporary", "tool"}));
}

// Delete removes the selected objects in one undo event; undo brings them
// back and redo removes them again.
TEST_F(KeyboardEntryTest, DeleteRemovesTheSelectionUndoably) {
  objtest::TestDocument doc;
  ObjectHandle a = objtest::MakeLine(true), b = objtest::MakeLine(false), c = objtest::MakeLine(true);
  for (ObjectHandle h : {a, b, c}) InsertObject(h, kInsertLastChild, doc.layers[0]);
  auto count = [&] {
    int n = 0;
    for (ObjectHandle h = GetNodeFirstChild(doc.layers[0]); h; h = GetNodeNext(h))
      n += GetNodeType(h) == kLineNode;
    return n;
  };
  EXPECT_TRUE(ReceiveKeyEvent(Key(kVKDelete, kKeyStatePressed, 0, true)));
  EXPECT_EQ(count(), 1);
  UndoCommand();
  EXPECT_EQ(count(), 3);
  RedoCommand();
  EXPECT_EQ(count(), 1);
  // While a tool interaction runs, Delete does nothing.
  UndoCommand();
  KeyboardEntryHooks().isToolInteractionActive = [] { return true; };
  EXPECT_TRUE(ReceiveKeyEvent(Key(8)));
  EXPECT_EQ(count(), 3);
  DiscardUndoHistory();
}

TEST_F(KeyboardEntryTest, ArrowKeyModeFourStepsLayersOncePerPress) {
  objtest::TestDocument doc(3);
  TDrawingRecord& d = doc.record;
  ASSERT_EQ(d.fActiveLayer, doc.layers[0]);
  EXPECT_TRUE(ReceiveKeyEvent(Key(kVKNext, kKeyStatePressed, 0, true)));
  EXPECT_EQ(d.fActiveLayer, doc.layers[1]);
  ReceiveKeyEvent(Key(kVKNext, kKeyStateRepeat, 0, true));  // held: no more steps
  EXPECT_EQ(d.fActiveLayer, doc.layers[1]);
  ReceiveKeyEvent(Key(kVKUp, kKeyStatePressed, 0, true));
  EXPECT_EQ(d.fActiveLayer, doc.layers[0]);
  ReceiveKeyEvent(Key(kVKPrior, kKeyStatePressed, 0, true));  // wraps round
  EXPECT_EQ(d.fActiveLayer, doc.layers[2]);
  // A sheet layer comes after the last design layer; from it, only sheet
  // layers follow.
  WriteNodeField(doc.layers[1], kLayerKindOffset, int16_t(2));
  ReceiveKeyEvent(Key(kVKDown, kKeyStatePressed, 0, true));
  EXPECT_EQ(d.fActiveLayer, doc.layers[1]);
  ReceiveKeyEvent(Key(kVKDown, kKeyStatePressed, 0, true));
  EXPECT_EQ(d.fActiveLayer, doc.layers[1]);
  // Another mode leaves the layers alone.
  GeneralPreferences().fArrowKeyBehaviours[0] = 0;
  d.fActiveLayer = doc.layers[0];
  EXPECT_FALSE(ReceiveKeyEvent(Key(kVKNext, kKeyStatePressed, 0, true)));
  EXPECT_EQ(d.fActiveLayer, doc.layers[0]);
}

TEST_F(KeyboardEntryTest, WithOneDesignLayerSteppingStaysThere) {
  objtest::TestDocument doc(1);
  SelectNextLayer();
  EXPECT_EQ(doc.record.fActiveLayer, doc.layers[0]);
  SelectPreviousLayer();
  EXPECT_EQ(doc.record.fActiveLayer, doc.layers[0]);
}

TEST_F(KeyboardEntryTest, AReferencedLayerIsMadeActiveOnlyWhenTheUserAgrees) {
  objtest::TestDocument doc(2);
  bool agree = false;
  int asked = 0;
  KeyboardEntryHooks().isReferencedLayer = [&](ObjectHandle l) { return l == doc.layers[1]; };
  KeyboardEntryHooks().confirmReferencedLayer = [&] {
    ++asked;
    return agree;
  };
  SelectNextLayer();
  EXPECT_EQ(doc.record.fActiveLayer, doc.layers[0]);
  agree = true;
  SelectNextLayer();
  EXPECT_EQ(doc.record.fActiveLayer, doc.layers[1]);
  EXPECT_EQ(asked, 2);
}

TEST_F(KeyboardEntryTest, ClassesStepByNameIgnoringCaseAndWrapRound) {
  objtest::TestDocument doc;
  std::vector<int32_t> refs;
  for (const char* name : {"Walls", "doors", "Roof"}) {
    ObjectHandle cls = objtest::Make(kClassNode, 120);
    InsertObject(cls, kInsertLastChild, doc.layers[1]);
    refs.push_back(AssignObjectRefNumber(cls));
    SetObjectName(PStr63(name), cls);
  }
  DiscardUndoHistory();
  doc.record.fActiveClass = refs[1];  // doors
  SelectNextClass();
  EXPECT_EQ(doc.record.fActiveClass, refs[2]);  // Roof
  SelectNextClass();
  EXPECT_EQ(doc.record.fActiveClass, refs[0]);  // Walls
  SelectNextClass();
  EXPECT_EQ(doc.record.fActiveClass, refs[1]);  // round to doors
  SelectPreviousClass();
  EXPECT_EQ(doc.record.fActiveClass, refs[0]);
  EXPECT_TRUE(gRequestDispatcher().IsRequestPending(RequestCodes::kClasses));
}

TEST_F(KeyboardEntryTest, CtrlDigitsRunTheirCommandOncePerEightTicks) {
  objtest::TestDocument doc;
  std::vector<int> commands;
  KeyboardEntryHooks().runBuiltInCommand = [&](int command) { commands.push_back(command); };
  EXPECT_TRUE(ReceiveKeyEvent(Key('1', kKeyStatePressed, kKeyModCtrl)));
  gTicks += 5;
  ReceiveKeyEvent(Key('1', kKeyStatePressed, kKeyModCtrl));
  gTicks += 10;
  ReceiveKeyEvent(Key('2', kKeyStatePressed, kKeyModCtrl | kKeyModAlt));
  KeyboardEntryHooks().isScriptOrCommandRunning = [] { return true; };
  gTicks += 10;
  ReceiveKeyEvent(Key('1', kKeyStatePressed, kKeyModCtrl));
  EXPECT_EQ(commands, (std::vector<int>{-1, -4, -5}));
  // Ctrl+/ switches the toggle value.
  ReceiveKeyEvent(Key('/', kKeyStatePressed, kKeyModCtrl));
  EXPECT_EQ(KeyboardState().toggleValue, 2);
}

TEST_F(KeyboardEntryTest, ASecondPressWithinTheDoubleClickTimeIsADoubleKey) {
  objtest::TestDocument doc;
  KeyboardEntryHooks().doubleClickTicks = [] { return uint32_t(20); };
  ReceiveKeyEvent(Key('K'));
  EXPECT_FALSE(KeyboardState().doubleKey);
  gTicks += 10;
  ReceiveKeyEvent(Key('K'));
  EXPECT_TRUE(KeyboardState().doubleKey);
  gTicks += 10;
  ReceiveKeyEvent(Key('K', kKeyStatePressed, kKeyModShift));
  EXPECT_FALSE(KeyboardState().doubleKey);
  gTicks += 30;
  ReceiveKeyEvent(Key('K', kKeyStatePressed, kKeyModShift));
  EXPECT_FALSE(KeyboardState().doubleKey);
}

TEST_F(KeyboardEntryTest, KeypadDigitsChooseTheStandardViews) {
  objtest::TestDocument doc;
  std::vector<int> views;
  KeyboardEntryHooks().setStandardView = [&](int view) { views.push_back(view); };
  for (char digit : std::string("0123456789")) ReceiveKeyEvent(Key(digit, kKeyStatePressed, 0, false, true));
  ReceiveKeyEvent(Key('5', kKeyStateRepeat, 0, false, true));
  EXPECT_EQ(views, (std::vector<int>{0, 10, 3, 9, 5, 7, 6, 12, 4, 11}));
}

TEST_F(KeyboardEntryTest, ReturnFinishesAToolInPointEntry) {
  objtest::TestDocument doc;
  std::vector<std::pair<int, int>> events;
  KeyboardEntryHooks().toolInPointEntry = [] { return true; };
  KeyboardEntryHooks().sendToolEvent = [&](int e, int a) { events.emplace_back(e, a); };
  EXPECT_TRUE(ReceiveKeyEvent(Key(13)));
  EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{7, 1}}));
}

}  // namespace
