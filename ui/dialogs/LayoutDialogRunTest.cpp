// Layout dialogs run end to end on the Qt window layer (offscreen): the owner
// sets and reads items by number at set-up, clicks on the widgets of items
// reach it as events, and the run ends with the button that closed it.
#include "ui/dialogs/DialogAccess.h"
#include "ui/dialogs/DialogForwarding.h"
#include "ui/dialogs/LayoutDialogWindow.h"
#include "ui/dialogs/LayoutRegistry.h"

#include "host/win/testing/TestApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QSlider>
#include <QTabBar>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct P {
  unsigned char b[256];
  explicit P(const char* s) {
    const size_t n = std::min<size_t>(std::strlen(s), 255);
    b[0] = static_cast<unsigned char>(n);
    std::memcpy(b + 1, s, n);
  }
  operator const unsigned char*() const { return b; }  // NOLINT
};

std::string Text(int32_t dialogId, int32_t item) {
  Str255 s;
  GetItemText(dialogId, item, s);
  return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

QDialog* RunningDialog() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String("PlanoraLayoutDialog")) return qobject_cast<QDialog*>(w);
  }
  return nullptr;
}

QWidget* ItemWidget(int id) {
  QDialog* d = RunningDialog();
  return d ? d->findChild<QWidget*>(QStringLiteral("item%1").arg(id)) : nullptr;
}

void ClickItem(int id) {
  if (auto* b = qobject_cast<QAbstractButton*>(ItemWidget(id))) b->click();
}

// Records every event; the test's own reaction runs after the recording.
struct Owner {
  std::vector<std::pair<int32_t, intptr_t>> events;
  std::function<void(int32_t, int32_t*, intptr_t*)> react;
  bool nullDataSeen = false;
};

void Handler(int32_t dialogId, int32_t* item, intptr_t* data, intptr_t userData) {
  auto* owner = reinterpret_cast<Owner*>(userData);
  if (!data) owner->nullDataSeen = true;
  owner->events.emplace_back(*item, data ? *data : 0);
  if (owner->react) owner->react(dialogId, item, data);
}

class LayoutDialogRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    hostwin::InstallQtDialogHost();
    ResetLayoutRegistry();
  }
  void TearDown() override { ResetLayoutRegistry(); }

  // A layout with a label and an edit field, a check box, two radio
  // buttons, a multi-line field and the OK and Cancel buttons.
  static int32_t BuildLayout() {
    const int32_t id = CreateLayout(P("Wall Settings"), false, P("OK"), P("Cancel"));
    CreateStaticText(id, 3, P("Name:"), -1, 0);
    CreateEditText(id, 4, P("Wall"), 20);
    CreateCheckBox(id, 5, P("Draw &grid"));
    CreateRadioButton(id, 6, P("Metric"));
    CreateRadioButton(id, 7, P("Imperial"));
    CreateMultilineEditText(id, 8, P("Notes"), 30, 3);
    SetFirstLayoutItem(id, 3);
    SetRightItem(id, 3, 4, 0, 0);
    SetBelowItem(id, 3, 5, 0, 0);
    SetBelowItem(id, 5, 6, 0, 0);
    SetBelowItem(id, 6, 7, 0, 0);
    SetBelowItem(id, 7, 8, 0, 0);
    return id;
  }

  // Runs the dialog; a watchdog ends it with 0 should the test's own clicks
  // never close it, so that a failing test cannot hang.
  static int32_t Run(int32_t id, Owner& owner) {
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
      if (QDialog* d = RunningDialog()) d->done(0);
    });
    watchdog.start(20000);
    return RunLayoutDialog(id, &Handler, reinterpret_cast<intptr_t>(&owner));
  }
};

TEST_F(LayoutDialogRunTest, ValuesSetAtSetUpReadBackAndClicksBecomeEvents) {
  const int32_t id = BuildLayout();
  Owner owner;
  std::vector<std::pair<int32_t, intptr_t>> eventsAfterSetUp;
  owner.react = [&](int32_t d, int32_t* item, intptr_t*) {
    if (*item != kDialogSetupEvent) return;
    EXPECT_EQ(Text(d, 4), "Wall");
    EXPECT_TRUE(SetItemText(d, 4, P("Outer wall")));
    EXPECT_EQ(Text(d, 4), "Outer wall");
    EXPECT_EQ(Text(d, 5), "Draw &grid");
    EXPECT_EQ(Text(d, d), "Wall Settings");
    SetItemText(d, d, P("Wall Settings 2"));
    EXPECT_EQ(Text(d, d), "Wall Settings 2");

    bool state = false;
    ASSERT_TRUE(GetBooleanItem(d, 6, state));
    EXPECT_TRUE(state);  // the first radio button of its group starts on
    SetBooleanItem(d, 5, true);
    SetBooleanItem(d, 7, true);
    ASSERT_TRUE(GetBooleanItem(d, 5, state));
    EXPECT_TRUE(state);
    ASSERT_TRUE(GetBooleanItem(d, 7, state));
    EXPECT_TRUE(state);
    ASSERT_TRUE(GetBooleanItem(d, 6, state));
    EXPECT_FALSE(state);

    // Multi-line texts come back with bare carriage returns.
    SetItemText(d, 8, P("one\rtwo"));
    EXPECT_EQ(Text(d, 8), "one\rtwo");

    EnableItem(d, 8, false);
    EXPECT_FALSE(IsItemEnabled(d, 8));
    EXPECT_TRUE(IsItemEnabled(d, 4));
    EXPECT_TRUE(IsItemVisible(d, 4));
    ShowItemAndMembers(d, 3, false);
    EXPECT_FALSE(IsItemVisible(d, 3));
    ShowItemAndMembers(d, 3, true);

    // Items the dialog does not have answer their failure values.
    EXPECT_FALSE(GetBooleanItem(d, 99, state));
    EXPECT_FALSE(SetItemText(d, 99, P("x")));
    EXPECT_EQ(Text(d, 99), "");
    EXPECT_FALSE(IsItemEnabled(d, 99));

    // None of these changes reached the owner.
    eventsAfterSetUp = owner.events;
    QTimer::singleShot(0, [] {
      ClickItem(5);  // switches the check box off
      ClickItem(6);  // switches Metric on (Imperial goes off without an event)
      if (auto* edit = qobject_cast<QLineEdit*>(ItemWidget(4))) {
        edit->setText("Typed");
      }
      ClickItem(1);
    });
  };
  EXPECT_EQ(Run(id, owner), 1);
  ASSERT_EQ(eventsAfterSetUp.size(), 1u);
  EXPECT_EQ(eventsAfterSetUp[0].first, kDialogSetupEvent);
  ASSERT_GE(owner.events.size(), 6u);
  EXPECT_EQ(owner.events[1], std::make_pair(int32_t{5}, intptr_t{0}));
  EXPECT_EQ(owner.events[2], std::make_pair(int32_t{6}, intptr_t{1}));
  EXPECT_EQ(owner.events[3], std::make_pair(int32_t{4}, intptr_t{0}));
  EXPECT_EQ(owner.events[4], std::make_pair(int32_t{1}, intptr_t{0}));
  EXPECT_EQ(owner.events[5], std::make_pair(int32_t{kDialogDestroyEvent}, intptr_t{0}));
  EXPECT_EQ(owner.events.size(), 6u);
  // The layout is gone after the run.
  EXPECT_EQ(FindLayoutEntry(id), nullptr);
  EXPECT_FALSE(SetItemText(id, 4, P("late")));
}

TEST_F(LayoutDialogRunTest, CancelCloseBoxAndEscapeEndWithTwo) {
  struct Case {
    const char* name;
    std::function<void()> end;
    intptr_t data;
  };
  const Case cases[] = {
      {"Cancel button", [] { ClickItem(2); }, 1},
      {"close box", [] { RunningDialog()->close(); }, 0},
      {"Escape", [] { RunningDialog()->reject(); }, 0},
  };
  for (const Case& c : cases) {
    const int32_t id = BuildLayout();
    Owner owner;
    owner.react = [&](int32_t, int32_t* item, intptr_t*) {
      if (*item == kDialogSetupEvent) QTimer::singleShot(0, c.end);
    };
    EXPECT_EQ(Run(id, owner), 2) << c.name;
    ASSERT_EQ(owner.events.size(), 3u) << c.name;
    EXPECT_EQ(owner.events[1], std::make_pair(int32_t{2}, c.data)) << c.name;
  }
}

TEST_F(LayoutDialogRunTest, AnOwnerThatChangesTheItemToOneEndsWithOK) {
  const int32_t id = BuildLayout();
  Owner owner;
  owner.react = [&](int32_t, int32_t* item, intptr_t*) {
    if (*item == kDialogSetupEvent) QTimer::singleShot(0, [] { ClickItem(5); });
    if (*item == 5) *item = 1;
  };
  EXPECT_EQ(Run(id, owner), 1);
}

TEST_F(LayoutDialogRunTest, TimerEventsReachTheOwnerOnlyWhileRegistered) {
  const int32_t id = BuildLayout();
  Owner owner;
  int ticks = 0;
  owner.react = [&](int32_t d, int32_t* item, intptr_t*) {
    if (*item == kDialogSetupEvent) {
      EXPECT_TRUE(RegisterDialogForTimerEvents(d, 1));
    }
    if (*item == kDialogTimerEvent && ++ticks == 2) {
      DeregisterDialogFromTimerEvents(d);
      QTimer::singleShot(0, [] { ClickItem(1); });
    }
  };
  EXPECT_EQ(Run(id, owner), 1);
  EXPECT_EQ(ticks, 2);
}

TEST_F(LayoutDialogRunTest, HelpAndDirectTimerEventsCarryNoData) {
  const int32_t id = BuildLayout();
  Owner owner;
  bool helpShown = false;
  owner.react = [&](int32_t d, int32_t* item, intptr_t*) {
    if (*item == kDialogHelpEvent) *item = kDialogHelpHandled;
    if (*item == kDialogSetupEvent) {
      helpShown = SendHelpEvent(d);
      QTimer::singleShot(0, [] { ClickItem(1); });
    }
  };
  EXPECT_EQ(Run(id, owner), 1);
  EXPECT_TRUE(helpShown);
  EXPECT_TRUE(owner.nullDataSeen);
}

TEST_F(LayoutDialogRunTest, ItemsAreWidgetsOfTheirKindPlacedInDialogUnits) {
  const int32_t id = BuildLayout();
  Owner owner;
  bool checked = false;
  owner.react = [&](int32_t, int32_t* item, intptr_t*) {
    if (*item != kDialogSetupEvent) return;
    QTimer::singleShot(0, [&] {
      QWidget* label = ItemWidget(3);
      QWidget* edit = ItemWidget(4);
      QWidget* check = ItemWidget(5);
      EXPECT_NE(qobject_cast<QLabel*>(label), nullptr);
      EXPECT_NE(qobject_cast<QLineEdit*>(edit), nullptr);
      ASSERT_NE(check, nullptr);
      EXPECT_GT(edit->x(), label->x());
      EXPECT_GT(check->y(), label->y());
      EXPECT_EQ(RunningDialog()->focusWidget(), edit);  // the first edit field
      checked = true;
      ClickItem(1);
    });
  };
  EXPECT_EQ(Run(id, owner), 1);
  EXPECT_TRUE(checked);
}

TEST_F(LayoutDialogRunTest, EditFieldsThreeStateBoxesAndSelections) {
  const int32_t id = BuildLayout();
  CreateEditReal(id, 9, 1, 2.5, P("2.5"), 8);
  CreateThreeStateCheckBox(id, 10, P("Mixed"));
  SetBelowItem(id, 8, 9, 0, 0);
  SetBelowItem(id, 9, 10, 0, 0);
  Owner owner;
  bool unchangedAtOK = true;
  double valueAtOK = 0;
  owner.react = [&](int32_t d, int32_t* item, intptr_t*) {
    Str255 text;
    double value = 0;
    bool unchanged = false;
    if (*item == kOKItem) {
      ASSERT_TRUE(GetEditReal(d, 9, 1, text, value, unchanged));
      unchangedAtOK = unchanged;
      valueAtOK = value;
      return;
    }
    if (*item != kDialogSetupEvent) return;
    // The value the layout was made with, untouched.
    ASSERT_TRUE(GetEditReal(d, 9, 1, text, value, unchanged));
    EXPECT_EQ(value, 2.5);
    EXPECT_TRUE(unchanged);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "2.5");
    // The exact value comes back, not the shortened text.
    ASSERT_TRUE(SetEditReal(d, 9, 1, 1.0 / 3.0, P("0.333")));
    ASSERT_TRUE(GetEditReal(d, 9, 1, text, value, unchanged));
    EXPECT_EQ(value, 1.0 / 3.0);
    EXPECT_TRUE(unchanged);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "0.333");
    EXPECT_FALSE(GetEditReal(d, 4, 1, text, value, unchanged));  // not a real-number field

    TDialogAccess* access = GetDialogAccess(d);
    int32_t state = -1;
    EXPECT_FALSE(access->SetThreeStateCheckBoxState(10, 3));
    EXPECT_TRUE(access->SetThreeStateCheckBoxState(10, 2));
    ASSERT_TRUE(access->GetThreeStateCheckBoxState(10, state));
    EXPECT_EQ(state, 2);
    EXPECT_TRUE(access->SetThreeStateCheckBoxState(10, 2));
    EXPECT_FALSE(access->GetThreeStateCheckBoxState(5, state));  // a plain check box

    EXPECT_EQ(access->GetActiveEditItem(), 4);
    SelectEditText(d, 4);
    int32_t start = -1, end = -1;
    GetSelectionRange(d, 4, start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);  // "Wall"
    access->SetSelectionRange(4, 1, 3);
    GetSelectionRange(d, 4, start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    GetSelectionRange(d, 5, start, end);  // a check box has no selection
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);

    EXPECT_TRUE(SetTextEditable(d, 4, false));
    EXPECT_TRUE(qobject_cast<QLineEdit*>(ItemWidget(4))->isReadOnly());
    int32_t width = 0;
    EXPECT_TRUE(GetComponentTextWidth(d, 3, width));
    EXPECT_GT(width, 0);
    EXPECT_TRUE(RefreshItem(d, 3));
    EXPECT_FALSE(RefreshItem(d, 99));
    EXPECT_EQ(owner.events.size(), 1u);  // none of it reached the owner
    QTimer::singleShot(0, [] {
      if (auto* edit = qobject_cast<QLineEdit*>(ItemWidget(9))) edit->setText("0.5");
      ClickItem(1);
    });
  };
  EXPECT_EQ(Run(id, owner), 1);
  EXPECT_FALSE(unchangedAtOK);
  EXPECT_EQ(valueAtOK, 1.0 / 3.0);  // parsing the typed text is the caller's
}

TEST_F(LayoutDialogRunTest, TheHelpLineGrowsToItsLongestTextAndMovesWhatIsBelow) {
  const int32_t id = CreateLayout(P("Help"), true, P("OK"), P("Cancel"));
  CreateCheckBox(id, 3, P("Option"));
  SetFirstLayoutItem(id, 3);
  SetHelpText(id, 3, P("First line\nSecond line\nThird line"));
  Owner owner;
  int lineHeight = 0, okBelowFrame = 0, lineTop = 0, lineBottom = 0, frameBelowLine = 0;
  owner.react = [&](int32_t d, int32_t* item, intptr_t*) {
    if (*item != kDialogSetupEvent) return;
    TDialogAccess* access = GetDialogAccess(d);
    int32_t l, t, r, b, fl, ft, fr, fb, ol, ot, orr, ob;
    ASSERT_TRUE(access->GetItemRect(kHelpLineItem, l, t, r, b));
    ASSERT_TRUE(access->GetItemRect(kHelpFrameItem, fl, ft, fr, fb));
    ASSERT_TRUE(access->GetItemRect(kOKItem, ol, ot, orr, ob));
    lineHeight = DialogUnitsToPixels(8, true);
    lineTop = t;
    lineBottom = b;
    frameBelowLine = fb - b;
    okBelowFrame = ot - fb;
    QTimer::singleShot(0, [] { ClickItem(1); });
  };
  EXPECT_EQ(Run(id, owner), 1);
  EXPECT_EQ(lineBottom - lineTop, 3 * lineHeight);
  // The frame grew with it and still encloses it; OK moved down with the
  // frame and stays below it.
  EXPECT_GT(frameBelowLine, 0);
  EXPECT_GT(okBelowFrame, 0);
}

TEST_F(LayoutDialogRunTest, WithoutEditFieldsTheFocusIsOnOK) {
  const int32_t id = CreateLayout(P("No fields"), false, P("OK"), P("Cancel"));
  CreateCheckBox(id, 3, P("Option"));
  SetFirstLayoutItem(id, 3);
  Owner owner;
  int32_t activeEdit = 0;
  bool focusOnOK = false;
  owner.react = [&](int32_t d, int32_t* item, intptr_t*) {
    if (*item != kDialogSetupEvent) return;
    activeEdit = GetDialogAccess(d)->GetActiveEditItem();
    focusOnOK = RunningDialog()->focusWidget() == ItemWidget(1);
    QTimer::singleShot(0, [] { ClickItem(1); });
  };
  EXPECT_EQ(Run(id, owner), 1);
  EXPECT_EQ(activeEdit, -1);
  EXPECT_TRUE(focusOnOK);
}

TEST_F(LayoutDialogRunTest, SlidersThreeStateBoxesAndADisabledCloseBox) {
  const int32_t id = CreateLayout(P("Controls"), false, P("OK"), P("Cancel"));
  CreateControl(id, 3, 3, P(""), 0);  // a slider
  CreateThreeStateCheckBox(id, 4, P("Mixed"));
  SetFirstLayoutItem(id, 3);
  SetBelowItem(id, 3, 4, 0, 0);
  Owner owner;
  intptr_t position = -1;
  owner.react = [&](int32_t d, int32_t* item, intptr_t*) {
    if (*item != kDialogSetupEvent) return;
    SetControlData(d, 3, 30);
    GetControlData(d, 3, position);
    DisableCloseBox(d);
    QTimer::singleShot(0, [] {
      RunningDialog()->close();  // refused: the close box is disabled
      if (auto* slider = RunningDialog()->findChild<QWidget*>(QStringLiteral("item3"))) {
        QMetaObject::invokeMethod(slider, "setValue", Q_ARG(int, 40));
      }
      ClickItem(4);
      ClickItem(4);
      ClickItem(4);
      ClickItem(1);
    });
  };
  EXPECT_EQ(Run(id, owner), 1);
  EXPECT_EQ(position, 30);
  const std::vector<std::pair<int32_t, intptr_t>> expected = {
      {kDialogSetupEvent, 0}, {3, 40}, {4, 1}, {4, 2}, {4, 0}, {kOKItem, 0}, {kDialogDestroyEvent, 0}};
  EXPECT_EQ(owner.events, expected);
}

TEST_F(LayoutDialogRunTest, RunningTheSameLayoutFromItsOwnHandlerLeavesTheRunAlone) {
  const int32_t id = BuildLayout();
  Owner owner;
  int32_t nested = -1;
  owner.react = [&](int32_t d, int32_t* item, intptr_t*) {
    if (*item != kDialogSetupEvent) return;
    nested = RunLayoutDialog(d, &Handler, 0);
    EXPECT_NE(FindLayoutEntry(d), nullptr);
    EXPECT_TRUE(SetItemText(d, 4, P("still running")));
    QTimer::singleShot(0, [] { ClickItem(1); });
  };
  EXPECT_EQ(Run(id, owner), 1);
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(FindLayoutEntry(id), nullptr);
}

TEST_F(LayoutDialogRunTest, StyledClickableTextsAndLiveSliders) {
  const int32_t id = CreateLayout(P("Styles"), false, P("OK"), P(""));
  CreateStaticText(id, 3, P("Warning"), -1, 0);
  SetStaticTextStyle(id, 3, 1 | 2);
  SetStaticTextColor(id, 3, 200, 0, 0);
  CreateControl(id, 4, 3, P(""), 0);
  SetFirstLayoutItem(id, 3);
  SetBelowItem(id, 3, 4, 0, 0);
  Owner owner;
  bool bold = false, italic = false;
  QColor color;
  owner.react = [&](int32_t d, int32_t* item, intptr_t*) {
    if (*item != kDialogSetupEvent) return;
    auto* label = qobject_cast<QLabel*>(ItemWidget(3));
    ASSERT_NE(label, nullptr);
    bold = label->font().bold();
    italic = label->font().italic();
    color = label->palette().color(QPalette::WindowText);
    EXPECT_TRUE(SetItemClickable(d, 3, true));
    EXPECT_FALSE(SetItemClickable(d, 4, true));  // a slider is not a text
    EXPECT_TRUE(SetSliderLiveUpdate(d, 4, true));
    EXPECT_FALSE(SetSliderLiveUpdate(d, 3, true));
    QTimer::singleShot(0, [] {
      QWidget* label = ItemWidget(3);
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
      QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)),
                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(label, &press);
      QApplication::sendEvent(label, &release);
      auto* slider = qobject_cast<QSlider*>(ItemWidget(4));
      slider->setSliderDown(true);
      slider->setSliderPosition(55);
      slider->setSliderDown(false);
      ClickItem(1);
    });
  };
  EXPECT_EQ(Run(id, owner), 1);
  EXPECT_TRUE(bold);
  EXPECT_TRUE(italic);
  EXPECT_EQ(color, QColor(200, 0, 0));
  const std::vector<std::pair<int32_t, intptr_t>> expected = {
      {kDialogSetupEvent, 0}, {3, 0}, {4, 55}, {4, 55}, {kOKItem, 0}, {kDialogDestroyEvent, 0}};
  EXPECT_EQ(owner.events, expected);
}

TEST_F(LayoutDialogRunTest, TabsShowOnePaneAtATimeAndSwapPanesFollowTheOwner) {
  const int32_t id = CreateLayout(P("Panes"), false, P("OK"), P("Cancel"));
  CreateTabControl(id, 3);
  const char* names[] = {"General", "Size", "Colour"};
  for (int i = 0; i < 3; ++i) {
    CreateGroupBox(id, 4 + i, P(names[i]), true);
    CreateTabPane(id, 3, 4 + i);
    CreateCheckBox(id, 10 + i, P(names[i]));
    SetFirstGroupItem(id, 4 + i, 10 + i);
  }
  CreateSwapControl(id, 20);
  CreateGroupBox(id, 21, P("A"), false);
  CreateGroupBox(id, 22, P("B"), false);
  CreateSwapPane(id, 20, 21);
  CreateSwapPane(id, 20, 22);
  CreateCheckBox(id, 23, P("in A"));
  CreateCheckBox(id, 24, P("in B"));
  SetFirstGroupItem(id, 21, 23);
  SetFirstGroupItem(id, 22, 24);
  SetFirstLayoutItem(id, 3);
  SetBelowItem(id, 3, 20, 0, 0);
  Owner owner;
  QStringList tabs;
  int32_t paneAfterChoice = -1;
  bool shownAfterChoice = false, hiddenAfterChoice = false;
  owner.react = [&](int32_t d, int32_t* item, intptr_t*) {
    if (*item == 3) {
      paneAfterChoice = GetActivePane(d, 3);
      shownAfterChoice = IsItemVisible(d, 12);
      hiddenAfterChoice = !IsItemVisible(d, 10);
      return;
    }
    if (*item != kDialogSetupEvent) return;
    auto* bar = qobject_cast<QTabBar*>(ItemWidget(3));
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < bar->count(); ++i) tabs << bar->tabText(i);
    EXPECT_EQ(GetActivePane(d, 3), 0);
    EXPECT_TRUE(IsItemVisible(d, 10));
    EXPECT_FALSE(IsItemVisible(d, 11));
    EXPECT_FALSE(IsItemVisible(d, 12));
    EXPECT_EQ(GetActivePane(d, 20), 0);
    EXPECT_TRUE(IsItemVisible(d, 23));
    EXPECT_FALSE(IsItemVisible(d, 24));
    DisplaySwapPane(d, 20, 1);
    EXPECT_EQ(GetActivePane(d, 20), 1);
    EXPECT_FALSE(IsItemVisible(d, 23));
    EXPECT_TRUE(IsItemVisible(d, 24));
    EXPECT_EQ(GetActivePane(d, 10), -1);
    QTimer::singleShot(0, [] {
      ClickItem(11);  // on a hidden pane: no event
      qobject_cast<QTabBar*>(ItemWidget(3))->setCurrentIndex(2);
      ClickItem(1);
    });
  };
  EXPECT_EQ(Run(id, owner), 1);
  EXPECT_EQ(tabs, QStringList({"General", "Size", "Colour"}));
  EXPECT_EQ(paneAfterChoice, 2);
  EXPECT_TRUE(shownAfterChoice);
  EXPECT_TRUE(hiddenAfterChoice);
  const std::vector<std::pair<int32_t, intptr_t>> expected = {
      {kDialogSetupEvent, 0}, {3, 0}, {kOKItem, 0}, {kDialogDestroyEvent, 0}};
  EXPECT_EQ(owner.events, expected);
}

TEST_F(LayoutDialogRunTest, GroupBoxesEnableTheirMembersWithTheirState) {
  const int32_t id = CreateLayout(P("Groups"), false, P("OK"), P(""));
  CreateCheckBoxGroupBox(id, 3, P("Offset"), true);
  CreateEditText(id, 4, P("10"), 8);
  CreateRadioButtonGroupBox(id, 5, P("By length"), true);
  CreateEditText(id, 6, P("1"), 8);
  CreateRadioButtonGroupBox(id, 7, P("By count"), true);
  CreateEditText(id, 8, P("2"), 8);
  SetFirstLayoutItem(id, 3);
  SetFirstGroupItem(id, 3, 4);
  SetBelowItem(id, 3, 5, 0, 0);
  SetFirstGroupItem(id, 5, 6);
  SetBelowItem(id, 5, 7, 0, 0);
  SetFirstGroupItem(id, 7, 8);
  Owner owner;
  bool offsetMemberAtStart = true, byLengthOn = false, byCountMemberAtStart = true;
  bool offsetMemberAfterCheck = false, ownerDisabledStays = false;
  bool byLengthMemberAfterClick = true, byCountMemberAfterClick = false;
  owner.react = [&](int32_t d, int32_t* item, intptr_t*) {
    if (*item == 7) {
      byLengthMemberAfterClick = IsItemEnabled(d, 6);
      byCountMemberAfterClick = IsItemEnabled(d, 8);
      return;
    }
    if (*item != kDialogSetupEvent) return;
    // The check-box group box starts off: its field is disabled. The first
    // radio-button group box starts on; the field of the other is disabled.
    offsetMemberAtStart = IsItemEnabled(d, 4);
    GetBooleanItem(d, 5, byLengthOn);
    byCountMemberAtStart = IsItemEnabled(d, 8);
    SetBooleanItem(d, 3, true);
    offsetMemberAfterCheck = IsItemEnabled(d, 4);
    // A member its owner disabled stays disabled when its group enables.
    EnableItem(d, 4, false);
    SetBooleanItem(d, 3, false);
    SetBooleanItem(d, 3, true);
    ownerDisabledStays = !IsItemEnabled(d, 4);
    QTimer::singleShot(0, [] {
      // The user ticks the title of the second radio-button group box.
      if (auto* box = qobject_cast<QGroupBox*>(ItemWidget(7))) {
        box->setChecked(true);
        emit box->clicked(true);
      }
      ClickItem(1);
    });
  };
  EXPECT_EQ(Run(id, owner), 1);
  EXPECT_FALSE(offsetMemberAtStart);
  EXPECT_TRUE(byLengthOn);
  EXPECT_FALSE(byCountMemberAtStart);
  EXPECT_TRUE(offsetMemberAfterCheck);
  EXPECT_TRUE(ownerDisabledStays);
  EXPECT_FALSE(byLengthMemberAfterClick);
  EXPECT_TRUE(byCountMemberAfterClick);
  const std::vector<std::pair<int32_t, intptr_t>> expected = {
      {kDialogSetupEvent, 0}, {7, 0}, {kOKItem, 0}, {kDialogDestroyEvent, 0}};
  EXPECT_EQ(owner.events, expected);
}

TEST_F(LayoutDialogRunTest, AnAlertLikeLayoutShowsItsIcon) {
  const int32_t id = CreateLayout(P("Attention"), false, P("OK"), P(""));
  CreateIcon(id, 3, 3);
  CreateStaticText(id, 4, P("The wall is shorter than its thickness."), 30, 0);
  SetFirstLayoutItem(id, 3);
  SetRightItem(id, 3, 4, 0, 0);
  Owner owner;
  bool hasPicture = false;
  int iconWidth = 0;
  owner.react = [&](int32_t, int32_t* item, intptr_t*) {
    if (*item != kDialogSetupEvent) return;
    if (auto* icon = qobject_cast<QLabel*>(ItemWidget(3))) {
      hasPicture = !icon->pixmap().isNull();
      iconWidth = icon->width();
    }
    QTimer::singleShot(0, [] { ClickItem(1); });
  };
  EXPECT_EQ(Run(id, owner), 1);
  EXPECT_TRUE(hasPicture);
  EXPECT_GT(iconWidth, 0);
}

TEST_F(LayoutDialogRunTest, TheDialogMovesWhereAskedAndStaysOnAMonitor) {
  const int32_t id = BuildLayout();
  Owner owner;
  int16_t l = 0, t = 0, r = 0, b = 0, farL = 0, farT = 0, farR = 0, farB = 0;
  owner.react = [&](int32_t d, int32_t* item, intptr_t*) {
    if (*item != kDialogSetupEvent) return;
    QTimer::singleShot(0, [&, d] {
      EXPECT_TRUE(SetLayoutDialogPosition(d, 100, 80));
      EXPECT_TRUE(GetLayoutDialogPosition(d, l, t, r, b));
      EXPECT_TRUE(SetLayoutDialogPosition(d, 30000, 30000));
      EXPECT_TRUE(GetLayoutDialogPosition(d, farL, farT, farR, farB));
      ClickItem(1);
    });
  };
  EXPECT_EQ(Run(id, owner), 1);
  EXPECT_EQ(l, 100);
  EXPECT_EQ(t, 80);
  EXPECT_EQ(farR - farL, r - l);  // moved, never resized
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_LE(farR, screen.right() + 1 + 20);
  EXPECT_LE(farB, screen.bottom() + 1 + 20);
}

bool gHandlerActs = false;
int gFills = 0, gHandled = 0;

TEST_F(LayoutDialogRunTest, PullDownsTheProgramFillsRunTheirHandlerForTheFirstEntry) {
  TProgramPullDownHooks saved = ProgramPullDownHooks();
  ProgramPullDownHooks().fill[0] = [](int32_t, int32_t item, TProgramPullDownRequest) {
    ++gFills;
    if (auto* combo = qobject_cast<QComboBox*>(ItemWidget(item))) {
      combo->clear();
      combo->addItems({"New Class...", "None", "Walls", "Roofs"});
      combo->setCurrentIndex(2);
    }
    return true;
  };
  ProgramPullDownHooks().handle[0] = [](int32_t, int32_t) {
    ++gHandled;
    return gHandlerActs;
  };
  gFills = gHandled = 0;
  const int32_t id = CreateLayout(P("Classes"), false, P("OK"), P(""));
  CreateEnhancedPullDownMenu(id, 3, P(""), 20, false);
  ASSERT_TRUE(SetEnhancedPullDownContent(id, 3, 1));
  SetFirstLayoutItem(id, 3);
  Owner owner;
  std::vector<int> selections;
  owner.react = [&](int32_t, int32_t* item, intptr_t*) {
    if (*item == 3) selections.push_back(qobject_cast<QComboBox*>(ItemWidget(3))->currentIndex());
    if (*item != kDialogSetupEvent) return;
    QTimer::singleShot(0, [] {
      auto* combo = qobject_cast<QComboBox*>(ItemWidget(3));
      combo->setCurrentIndex(3);  // a class
      combo->setCurrentIndex(0);  // "New Class...": the handler does not act
      gHandlerActs = true;
      combo->setCurrentIndex(0);  // now it does
      ClickItem(1);
    });
  };
  EXPECT_EQ(Run(id, owner), 1);
  ProgramPullDownHooks() = saved;
  EXPECT_EQ(gFills, 1);
  EXPECT_EQ(gHandled, 2);
  EXPECT_EQ(selections, (std::vector<int>{3, 3, 0}));
  for (const auto& [item, data] : owner.events) {
    if (item == 3) {
      EXPECT_EQ(data, 0);
    }
  }
}

}  // namespace
