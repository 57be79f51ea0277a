#include "app/richtext/RichTextEditor.h"

#include "host/win/testing/TestApplication.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <memory>

#include <cstring>
#include <string>

namespace {

std::u16string TextOf(const TStyledTextRun& run) { return std::u16string(run.text.GetText(), run.text.GetLength()); }

TStyledText Sample() {
  TStyledText text;
  TStyledTextFont font;
  std::strcpy(font.faceName, "DejaVu Sans");
  text.AppendFont(font);
  text.AppendColor({0, 0, 0});
  text.AppendColor({200, 0, 0});
  text.alignment = kAlignCentre;
  text.leftIndent = 12.0;
  text.AppendTabStop({1, 40.0, 1});
  text.AppendRun(TStyledTextRun(0, 0, 0, 0, 0, 1, 0, 0, 0, 16.0, u"Hello world", 11));
  TStyledTextRun second(0, 0, 1, 0, 0, 0, 0, 0, 1, 24.0, u"two\rlines", 9, {3});
  second.attributes |= kRunParagraphBefore;
  text.AppendRun(second);
  return text;
}

TEST(RichTextEditor, RunsSurviveTheEditorUnchanged) {
  hostwin::testing::EnsureTestApplication();
  CRichTextEditor editor;
  editor.WriteFromTextRecord(Sample());
  TStyledText back;
  editor.ReadIntoTextRecord(back);
  ASSERT_EQ(back.RunCount(), 2);
  EXPECT_EQ(TextOf(back.runs[0]), u"Hello world");
  EXPECT_EQ(back.runs[0].attributes, kRunStyleFlag5);
  EXPECT_DOUBLE_EQ(back.runs[0].size, 16.0);
  EXPECT_STREQ(back.fonts[static_cast<size_t>(back.runs[0].fontIndex)].faceName, "DejaVu Sans");
  EXPECT_EQ(TextOf(back.runs[1]), u"two\rlines");
  EXPECT_EQ(back.runs[1].lineBreakPositions, std::vector<int32_t>{3});
  EXPECT_EQ(back.runs[1].attributes, kRunParagraphBefore | kRunItalic);
  EXPECT_DOUBLE_EQ(back.runs[1].size, 24.0);
  EXPECT_EQ(back.colors[static_cast<size_t>(back.runs[1].colorIndex)], (TStyledTextColor{200, 0, 0}));
  EXPECT_EQ(back.alignment, kAlignCentre);
  EXPECT_DOUBLE_EQ(back.leftIndent, 12.0);
  ASSERT_EQ(back.tabStops.size(), 1u);
  EXPECT_DOUBLE_EQ(back.tabStops[0].position, 40.0);
}

TEST(RichTextEditor, ABoldSelectionSplitsItsRun) {
  hostwin::testing::EnsureTestApplication();
  CRichTextEditor editor;
  editor.WriteFromTextRecord(Sample());
  editor.SelectRange(6, 11);  // "world"
  editor.SetSelectionBold(true);
  TStyledText back;
  editor.ReadIntoTextRecord(back);
  ASSERT_EQ(back.RunCount(), 3);
  EXPECT_EQ(TextOf(back.runs[0]), u"Hello ");
  EXPECT_EQ(back.runs[0].attributes & kRunBold, 0u);
  EXPECT_EQ(TextOf(back.runs[1]), u"world");
  EXPECT_EQ(back.runs[1].attributes, kRunBold | kRunStyleFlag5);
  EXPECT_DOUBLE_EQ(back.runs[1].size, 16.0);
  EXPECT_EQ(back.runs[0].fontIndex, back.runs[1].fontIndex);
  EXPECT_EQ(back.runs[2].attributes & kRunBold, 0u);
}

TEST(RichTextEditor, EmptyParagraphsKeepTheirBreaks) {
  hostwin::testing::EnsureTestApplication();
  CRichTextEditor editor;
  editor.setPlainText(QStringLiteral("a\n\nb"));
  TStyledText back;
  editor.ReadIntoTextRecord(back);
  ASSERT_EQ(back.RunCount(), 3);
  EXPECT_EQ(back.runs[1].attributes, kRunParagraphBefore);
  EXPECT_EQ(TextOf(back.runs[1]), u"");
  EXPECT_EQ(TextOf(back.runs[2]), u"b");
  // Writing the record back gives the same paragraphs.
  CRichTextEditor again;
  again.WriteFromTextRecord(back);
  EXPECT_EQ(again.toPlainText(), QStringLiteral("a\n\nb"));
}

// Copy and paste reach the clipboard through these two overrides.
class ClipboardEditor : public CRichTextEditor {
 public:
  std::unique_ptr<QMimeData> Copy() const { return std::unique_ptr<QMimeData>(createMimeDataFromSelection()); }
  void Paste(const QMimeData& data) { insertFromMimeData(&data); }
};

TEST(RichTextEditor, CopiedSelectionsTravelAsRtfAndPasteWithTheirStyles) {
  hostwin::testing::EnsureTestApplication();
  ClipboardEditor source;
  source.WriteFromTextRecord(Sample());
  source.SelectRange(12, 15);  // "two", red and italic
  const std::unique_ptr<QMimeData> data = source.Copy();
  ASSERT_TRUE(data->hasFormat(CRichTextEditor::kRtfMimeType));
  EXPECT_TRUE(data->data(CRichTextEditor::kRtfMimeType).startsWith("{\\rtf1"));

  ClipboardEditor target;
  target.Paste(*data);
  TStyledText pasted;
  target.ReadIntoTextRecord(pasted);
  ASSERT_GE(pasted.RunCount(), 1);
  const TStyledTextRun& run = pasted.runs.back();
  EXPECT_EQ(TextOf(run), u"two");
  EXPECT_TRUE(run.attributes & kRunItalic);
  EXPECT_EQ(pasted.colors.at(static_cast<size_t>(run.colorIndex)), (TStyledTextColor{200, 0, 0}));
  EXPECT_EQ(run.size, 24.0);
}

TEST(RichTextEditor, DamagedRtfPastesThePlainTextInstead) {
  hostwin::testing::EnsureTestApplication();
  QMimeData data;
  data.setData(CRichTextEditor::kRtfMimeType, "{\\rtf1 broken\\'zz");
  data.setText("plain words");
  ClipboardEditor target;
  target.Paste(data);
  EXPECT_EQ(target.toPlainText(), "plain words");
}

}  // namespace
