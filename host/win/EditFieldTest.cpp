// Edit fields in a dialog window of Qt widgets, offscreen: texts in the
// internal character set, typing that marks the field modified, lines read
// back joined, the selection and the text limit.
#include "foundation/views/EditText.h"

#include "foundation/views/Dialog.h"
#include "foundation/strings/PascalStrings.h"
#include "foundation/views/ViewEvents.h"
#include "host/gdi/PadImages.h"
#include "host/win/NativeControls.h"
#include "host/win/QtWindowBinding.h"
#include "host/win/testing/TestApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <string>

// From host/gdi/PortText.h, whose region type clashes with the views' one.
void RegisterPortText();

namespace {

class Dialog : public TDialog {};

class QtEditFields : public ::testing::Test {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    RegisterRasterPads();
    RegisterPortText();  // lines are measured in the ports' fonts
    InstallQtWindowBinding();
    InstallViewEventBridge();
    Rect16 frame{0, 0, 200, 300};
    window = CreateNativeDialogWindow(nullptr, frame, &dialog, "Fields", false, false, false, -1, -1, true);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    dialog.DeleteChildren();
    DestroyNativeDialogWindow(window);
    ViewEventHooks() = TViewEventHooks();
    SetNativeWindowBinding(nullptr);
  }
  template <class Field>
  Field* Place(Field* field, const Rect16& rect) {
    dialog.AddSubView(field, true);
    EXPECT_TRUE(field->PlaceEditStrItem(3, rect, 20, TEditTextStyle{0, 10, 3, 0}));
    return field;
  }
  // Types the text into the focused widget as the user does.
  static void Type(QWidget* widget, const QString& text) {
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(widget, &press);
    }
  }

  Dialog dialog;
  TNativeWindow window = nullptr;
};

TEST_F(QtEditFields, TextsCrossTheCharacterSetsAndTypingMarksTheFieldModified) {
  Str255 value = {};
  CStringToStr255("caf\x8E", value, sizeof value);  // the internal character set's e acute
  auto* field = Place(new TEditStrItem(value), Rect16{10, 10, 30, 200});
  auto* line = qobject_cast<QLineEdit*>(WidgetOf(field->GetOwnNativeWindow()));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), QString::fromUtf8("caf\xC3\xA9"));
  EXPECT_EQ(line->maxLength(), 20);
  EXPECT_FALSE(field->IsModified());  // writing the value is no edit

  line->setFocus();
  line->selectAll();
  Type(line, QString::fromUtf8("d\xC3\xA9j\xC3\xA0"));
  EXPECT_TRUE(field->IsModified());
  EXPECT_TRUE(field->ExchangeValue(false));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(value + 1), value[0]), "d\x8Ej\x88");

  field->SetSelection(1, 3);
  EXPECT_EQ(line->selectionStart(), 1);
  EXPECT_EQ(line->selectedText().size(), 2);
  field->SetSelection(0, 40);  // past the line: everything
  EXPECT_EQ(line->selectedText(), line->text());
}

TEST_F(QtEditFields, ANumberFieldRefusesABadTypedValue) {
  double number = 2;
  auto* field = Place(new TEditDoubleItem(&number), Rect16{10, 10, 30, 200});
  auto* line = qobject_cast<QLineEdit*>(WidgetOf(field->GetOwnNativeWindow()));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), "2");
  line->setFocus();
  line->selectAll();
  Type(line, "2x");
  EXPECT_TRUE(field->HasBadValue());
  EXPECT_EQ(number, 2);
  line->selectAll();
  Type(line, "2*4");
  EXPECT_FALSE(field->HasBadValue());
  EXPECT_EQ(number, 8);
}

TEST_F(QtEditFields, MultiLineFieldsReadTheirLinesJoined) {
  TXString text("ab");
  auto* field = new TEditTXStringItem(&text);
  dialog.AddSubView(field, true);
  ASSERT_TRUE(field->PlaceEditTXStringItem(4, Rect16{40, 10, 100, 200}, 0, TEditTextStyle{0, 10, 3, 0}));
  auto* edit = qobject_cast<QPlainTextEdit*>(WidgetOf(field->GetOwnNativeWindow()));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->toPlainText(), "ab");
  EXPECT_FALSE(field->IsModified());
  edit->setPlainText("ab\ncd");
  EXPECT_TRUE(field->IsModified());
  EXPECT_TRUE(field->ExchangeValue(false));
  EXPECT_STREQ(text.CharAt(0, true), "abcd");
  field->SelectLine(1);
  EXPECT_EQ(edit->textCursor().selectedText(), "cd");
}

}  // namespace
