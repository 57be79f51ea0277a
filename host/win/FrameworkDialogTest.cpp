// A framework dialog with every item kind it makes, built offscreen from its
// resources (written as resource text and compiled as the build compiles
// the program's own), run modally over Qt widgets: the order table's
// mnemonics, OK refused while the length field holds a bad value, the
// typed length handed back, Escape ending it with the cancel result.
#include "foundation/views/Dialog.h"

#include "app/frames/ModalLevel.h"
#include "buildtools/ResourceText.h"
#include "foundation/files/testing/TempFolder.h"
#include "foundation/platform/SystemWrappers.h"
#include "foundation/values/ValueParsing.h"
#include "foundation/values/testing/BuiltUnitTables.h"
#include "foundation/views/Button.h"
#include "foundation/views/EditText.h"
#include "foundation/views/FileAssociationsDialog.h"
#include "foundation/views/ViewEvents.h"
#include "host/gdi/PadImages.h"
#include "host/win/NativeControls.h"
#include "host/win/QtWindowBinding.h"
#include "host/win/testing/KeyPresses.h"
#include "host/win/testing/TestApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// From host/gdi/PortText.h, whose region type clashes with the views' one.
void RegisterPortText();

namespace {

constexpr char kFixture[] = R"(
resource 'DLOG' 4000 "Fixture dialog"
  bounds 0 0 190 380
  title "Wall Settings"
  closebox
end
resource 'DITL' 4000
  button    150 290 172 370 "OK"
  button    150 200 172 280 "Cancel"
  static     14  60  32 150 "Height:"
  edit       12 155  34 300 ""
  checkbox   50  60  70 300 "Snap to grid"
  radio      78  60  98 200 "Left side"
  radio      78 200  98 300 "Right side"
  icon       12  12  44  44 1
end
resource 'ASID' 4000
  order
  3 4 "h"
  5 0 "g"
  6 7 "L"
end
)";

// Creates the length field (the edit kind) as dialogs that take typed values do.
class FixtureDialog : public TDialog {
 public:
  TDlgView* CreateItemView(int16_t item, uint8_t type, const Rect16& rect, const uint8_t* text) override {
    if ((type & kDialogItemKindMask) != kDialogItemEditText) return TDialog::CreateItemView(item, type, rect, text);
    auto* field = new TModalEditValItem(&length, 1);
    field->SetValueKind(kEditValueLength);
    if (!AddSubView(field, false) || !field->PlaceEditStrItem(item, rect, 255, DialogTextStyle())) {
      RemoveChild(field);
      delete field;
      return nullptr;
    }
    return field;
  }
  // The two radio buttons are one choice.
  void ItemHit(TDlgView*, int16_t item) override {
    if (item != 6 && item != 7) return;
    SetItemValue(6, item == 6);
    SetItemValue(7, item == 7);
  }
  void Accepted() override { accepted = true; }
  void ShowHelp() override { ++helpShown; }

  double length = 0;
  bool accepted = false;
  int helpShown = 0;
};

class FrameworkDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    RegisterRasterPads();
    RegisterPortText();
    InstallQtWindowBinding();
    InstallViewEventBridge();
    sUnits = LoadedUnits(2, 1, 1);  // feet and inches
    ValueDocumentHooks().units = [](int16_t selector) -> const TUnitsRecord* {
      return selector == 0 ? &sUnits : nullptr;
    };
    std::vector<rc::Resource> resources;
    std::string error;
    ASSERT_TRUE(rc::ParseResourceText(kFixture, "fixture.rtext", {}, resources, error)) << error;
    const std::string path = fFolder.Path() + "/fixture.ziv";
    ASSERT_TRUE(rc::WriteResourceFile(path, resources, error)) << error;
    FSSpec spec;
    FSMakeFSSpecFromPath(path.c_str(), &spec);
    fRef = FSpOpenResFile(&spec, fsRdPerm);
    ASSERT_GT(fRef, 0);
  }
  void TearDown() override {
    if (fRef > 0) CloseResFile(fRef);
    ValueDocumentHooks() = TValueDocumentHooks();
    ViewEventHooks() = TViewEventHooks();
    SetNativeWindowBinding(nullptr);
  }

  // Runs the dialog modally while the steps run one after the other inside
  // its loop; a dialog still running a while after the last step is
  // cancelled so that a failure cannot hang the test.
  bool Run(TDialog& dialog, std::vector<std::function<void()>> steps) {
    size_t next = 0;
    QTimer timer;
    timer.setInterval(10);
    int idle = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (next < steps.size()) {
        steps[next++]();
      } else if (++idle > 200) {
        ADD_FAILURE() << "the dialog did not end";
        CancelDialogFromClose(&dialog);
        if (QWidget* w = WidgetOf(dialog.GetOwnNativeWindow())) w->close();
      }
    });
    timer.start();
    return dialog.RunModal(true);
  }

  template <class Widget>
  static Widget* Control(TDialog& dialog, int16_t item) {
    TView* view = dialog.FindItem(item);
    return view ? qobject_cast<Widget*>(WidgetOf(view->GetOwnNativeWindow())) : nullptr;
  }
  static void Type(QLineEdit* line, const QString& text) {
    line->setFocus();
    line->selectAll();
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(line, &press);
    }
  }

  BuiltUnitTables fTables;
  TempFolder fFolder;
  int16_t fRef = -1;
  static inline TUnitsRecord sUnits;
};

TEST_F(FrameworkDialogTest, OKIsRefusedWhileTheLengthIsBadThenTheTypedLengthIsHandedBack) {
  FixtureDialog dialog;
  ASSERT_TRUE(dialog.LoadFromResource(4000, 0));
  const int32_t level = gModalLevel;
  bool refusedAndOpen = false;
  const bool ok = Run(dialog, {
                                  [&] {
                                    // Created in the table's order with its mnemonics.
                                    auto* box = Control<QCheckBox>(dialog, 5);
                                    ASSERT_NE(box, nullptr);
                                    EXPECT_EQ(box->text(), "Snap to &grid");
                                    EXPECT_EQ(Control<QRadioButton>(dialog, 6)->text(), "&Left side");
                                    EXPECT_EQ(Control<QRadioButton>(dialog, 7)->text(), "Right side");
                                    EXPECT_EQ(gModalLevel, level + 1);
                                    auto* field = Control<QLineEdit>(dialog, 4);
                                    ASSERT_NE(field, nullptr);
                                    // The prompt's mnemonic focuses the field after it.
                                    EXPECT_EQ(Control<QLabel>(dialog, 3)->buddy(), field);
                                    Type(field, "3'x");
                                    hostwin::testing::PressKey(field, Qt::Key_Return);  // presses OK
                                  },
                                  [&] {
                                    QWidget* window = WidgetOf(dialog.GetOwnNativeWindow());
                                    refusedAndOpen = dialog.GetResult() == 0 && window->isVisible();
                                    Control<QCheckBox>(dialog, 5)->click();
                                    Control<QRadioButton>(dialog, 7)->click();
                                    Type(Control<QLineEdit>(dialog, 4), "3'6\"");
                                    QApplication::processEvents();
                                    const QImage picture = window->grab().toImage();
                                    picture.save(PLANORA_BINARY_DIR "/framework-dialog.png");  // a test artefact
                                    // The icon item drew itself when its widget was painted.
                                    int marked = 0;
                                    for (int y = 12; y < 44; ++y)
                                      for (int x = 12; x < 44; ++x)
                                        marked += picture.pixel(x, y) != picture.pixel(2, 2);
                                    EXPECT_GT(marked, 100);
                                  },
                                  [&] { Control<QPushButton>(dialog, 1)->click(); },
                              });
  EXPECT_TRUE(refusedAndOpen);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(dialog.accepted);
  EXPECT_EQ(dialog.GetResult(), 1);
  EXPECT_NEAR(dialog.length, 1066.8, 1e-9);
  EXPECT_EQ(dialog.GetItemValue(5), 1);
  EXPECT_EQ(dialog.GetItemValue(7), 1);
  EXPECT_EQ(gModalLevel, level);
  EXPECT_FALSE(WidgetOf(dialog.GetOwnNativeWindow())->isVisible());
}

TEST_F(FrameworkDialogTest, HelpLeavesTheDialogRunningAndEscapeEndsItWithTheCancelResult) {
  FixtureDialog dialog;
  ASSERT_TRUE(dialog.LoadFromResource(4000, 0));
  const bool ok = Run(dialog, {[&] { hostwin::testing::PressKey(Control<QLineEdit>(dialog, 4), Qt::Key_F1); },
                               [&] { hostwin::testing::PressKey(Control<QLineEdit>(dialog, 4), Qt::Key_Escape); }});
  EXPECT_EQ(dialog.helpShown, 1);  // F1 asked for the dialog's help and left it running
  EXPECT_FALSE(ok);
  EXPECT_EQ(dialog.GetResult(), 2);
  EXPECT_FALSE(dialog.accepted);
}

// The question of the document types, from the program's own dialog resources.
TEST_F(FrameworkDialogTest, TheFileAssociationQuestionSetsBothFlagsOnlyWithOK) {
  FSSpec spec;
  FSMakeFSSpecFromPath(PLANORA_BINARY_DIR "/app/PlanoraDialogs.ziv", &spec);
  const int16_t dialogs = FSpOpenResFile(&spec, fsRdPerm);
  ASSERT_GT(dialogs, 0);
  bool associate = true, doNotAsk = false;
  // Ends the dialog that runs: the choices are made, then OK or Cancel.
  auto answer = [&](bool ok) {
    QTimer::singleShot(20, [ok] {
      TFileAssociationsDialog* dialog = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* shown = dynamic_cast<TFileAssociationsDialog*>(FindWindowOfNativeWindow(NativeOf(w))))
          dialog = shown;
      ASSERT_NE(dialog, nullptr);
      EXPECT_TRUE(Control<QRadioButton>(*dialog, 3)->isChecked());
      EXPECT_EQ(Control<QRadioButton>(*dialog, 3)->text(), "&Open them with Planora again");
      Control<QRadioButton>(*dialog, 4)->click();
      Control<QCheckBox>(*dialog, 5)->click();
      EXPECT_FALSE(Control<QRadioButton>(*dialog, 3)->isChecked());
      if (ok) WidgetOf(dialog->GetOwnNativeWindow())->grab().save(PLANORA_BINARY_DIR "/file-associations-dialog.png");
      Control<QPushButton>(*dialog, ok ? 1 : 2)->click();
    });
  };
  answer(false);
  AskFileAssociations(&associate, &doNotAsk);
  EXPECT_TRUE(associate);
  EXPECT_FALSE(doNotAsk);
  answer(true);
  AskFileAssociations(&associate, &doNotAsk);
  EXPECT_FALSE(associate);
  EXPECT_TRUE(doNotAsk);
  CloseResFile(dialogs);
}

}  // namespace
