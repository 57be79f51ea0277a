#include "app/frames/FrameText.h"

#include "host/toolbox/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FrameText, ProgramTextsReachTheWindowsAsUnicodeAndComeBack) {
  struct Case {
    const char* internal;  // Mac Roman bytes
    const char* window;    // UTF-8
  } cases[] = {
      {"Wall", "Wall"},
      {"Caf\x8E", "Caf\xC3\xA9"},     // e acute
      {"50\xA1", "50\xC2\xB0"},       // degree sign
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToWindowText(TXString(c.internal)), QString::fromUtf8(c.window)) << c.window;
    const TXString back = FromWindowText(QString::fromUtf8(c.window));
    EXPECT_EQ(std::string(back.fText, back.GetLength()), std::string(c.internal)) << c.window;
  }
}

TEST(FrameText, FillingReplacesEachMarkOnceAndLeavesOthers) {
  struct Case {
    const char* text;
    QStringList values;
    const char* filled;
  } cases[] = {
      {"\"^0\" is in use by ^1 on ^2.", {"plan.pnx", "ann", "office"}, "\"plan.pnx\" is in use by ann on office."},
      {"^0 and ^0", {"a"}, "a and a"},
      {"^0 stays ^1", {"^1"}, "^1 stays ^1"},  // a value is not filled in again
      {"no marks ^", {"x"}, "no marks ^"},
      {"", {}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FillWindowText(QString::fromUtf8(c.text), c.values), QString::fromUtf8(c.filled)) << c.text;
}

// Every document-window text has words, and an alert without words of its
// own is described in words, not by its number alone.
TEST(FrameText, DocumentWindowTextsComeFromTheResources) {
  struct File {
    int16_t ref;
    explicit File(const std::string& name) {
      FSSpec spec;
      FSMakeFSSpecFromPath((std::string(PLANORA_BINARY_DIR) + "/app/" + name).c_str(), &spec);
      ref = FSpOpenResFile(&spec, fsRdPerm);
    }
    ~File() {
      if (ref > 0) CloseResFile(ref);
    }
  } main("Planora.ziv"), strings("PlanoraStrings.ziv");
  ASSERT_GT(main.ref, 0);
  ASSERT_GT(strings.ref, 0);
  for (short item = kDataBarTitle; item <= kAlertWithoutWords; ++item)
    EXPECT_FALSE(DocumentWindowText(TDocumentWindowText(item)).isEmpty()) << item;
  EXPECT_EQ(DocumentWindowText(kDataBarTitle), QStringLiteral("Data Bar"));
  EXPECT_EQ(CancelButtonText(), QStringLiteral("Cancel"));
  EXPECT_EQ(DialogTitleText(), QStringLiteral("Planora"));
  const QString alert = DocumentWindowText(kAlertWithoutWords, {QStringLiteral("412")});
  EXPECT_TRUE(alert.contains(QStringLiteral("412"))) << alert.toStdString();
  EXPECT_FALSE(alert.contains(QStringLiteral("^0")));
  EXPECT_GT(QString(alert).remove(QStringLiteral("412")).count(' '), 5) << alert.toStdString();
  EXPECT_EQ(DocumentWindowText(kFileErrorNumbered, {QStringLiteral("5")}),
            QStringLiteral("The file could not be read or written (error 5)."));
  // The main frame's idle text and readout menu, and the texts of printing.
  struct Item {
    short list, index;
  };
  for (const Item& i : {Item{241, 51}, Item{241, 52}, Item{241, 53}, Item{241, 129}, Item{7500, 144}})
    EXPECT_FALSE(IndexedWindowText(i.list, i.index).isEmpty()) << i.list << " " << i.index;
  for (short item = 1; item <= 9; ++item) EXPECT_FALSE(IndexedWindowText(1007, item).isEmpty()) << item;
}

}  // namespace
