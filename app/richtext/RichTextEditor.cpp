#include "app/richtext/RichTextEditor.h"

#include "foundation/strings/RTFConverter.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Run sizes are pixels of 0.75 point.
constexpr double kPointsPerRunPixel = 0.75;
// The two style flags of the text layer that Qt does not show travel as
// properties of the characters.
constexpr int kStyleFlag4Property = QTextFormat::UserProperty + 1;
constexpr int kStyleFlag5Property = QTextFormat::UserProperty + 2;

Qt::Alignment AlignmentOf(int32_t alignment) {
  switch (alignment) {
    case kAlignRight: return Qt::AlignRight;
    case kAlignCentre: return Qt::AlignHCenter;
    case kAlignJustify: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
  }
}

int32_t RecordAlignment(Qt::Alignment alignment) {
  if (alignment & Qt::AlignRight) return kAlignRight;
  if (alignment & Qt::AlignHCenter) return kAlignCentre;
  if (alignment & Qt::AlignJustify) return kAlignJustify;
  return kAlignLeft;
}

QTextCharFormat FormatOf(const TStyledText& text, const TStyledTextRun& run) {
  QTextCharFormat format;
  if (run.fontIndex >= 0 && static_cast<size_t>(run.fontIndex) < text.fonts.size()) {
    const TStyledTextFont& font = text.fonts[static_cast<size_t>(run.fontIndex)];
    const std::string name(font.faceName, strnlen(font.faceName, sizeof font.faceName));
    if (!name.empty()) format.setFontFamilies({QString::fromStdString(name)});
  }
  if (run.size > 0.0) format.setFontPointSize(run.size * kPointsPerRunPixel);
  format.setFontWeight(run.attributes & kRunBold ? QFont::Bold : QFont::Normal);
  format.setFontItalic((run.attributes & kRunItalic) != 0);
  format.setFontUnderline((run.attributes & kRunUnderline) != 0);
  format.setVerticalAlignment(run.attributes & kRunSuperscript ? QTextCharFormat::AlignSuperScript
                              : run.attributes & kRunSubscript ? QTextCharFormat::AlignSubScript
                                                               : QTextCharFormat::AlignNormal);
  if (run.colorIndex >= 0 && static_cast<size_t>(run.colorIndex) < text.colors.size()) {
    const TStyledTextColor& c = text.colors[static_cast<size_t>(run.colorIndex)];
    format.setForeground(QColor(qBound(0, int{c.red}, 255), qBound(0, int{c.green}, 255), qBound(0, int{c.blue}, 255)));
  }
  format.setProperty(kStyleFlag4Property, (run.attributes & kRunStyleFlag4) != 0);
  format.setProperty(kStyleFlag5Property, (run.attributes & kRunStyleFlag5) != 0);
  return format;
}

template <typename T, typename Same>
int32_t IndexIn(std::vector<T>& table, const T& entry, Same same) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (same(table[i], entry)) return static_cast<int32_t>(i);
  }
  table.push_back(entry);
  return static_cast<int32_t>(table.size() - 1);
}

}  // namespace

CRichTextEditor::CRichTextEditor(QWidget* parent) : QTextEdit(parent) { setAcceptRichText(true); }

void CRichTextEditor::WriteFromTextRecord(const TStyledText& text) {
  QTextDocument* doc = document();
  doc->clear();
  QTextCursor cursor(doc);
  QTextBlockFormat block;
  block.setAlignment(AlignmentOf(text.alignment));
  block.setLeftMargin(text.leftIndent);
  block.setRightMargin(text.rightIndent);
  block.setTextIndent(text.firstLineIndent);
  QList<QTextOption::Tab> tabs;
  for (const TStyledTextTabStop& stop : text.tabStops) {
    if (!stop.visible) continue;
    const QTextOption::TabType type = stop.kind == 2   ? QTextOption::RightTab
                                      : stop.kind == 3 ? QTextOption::CenterTab
                                                       : QTextOption::LeftTab;
    tabs.append(QTextOption::Tab(stop.position, type));
  }
  block.setTabPositions(tabs);
  cursor.setBlockFormat(block);
  bool first = true;
  for (const TStyledTextRun& run : text.runs) {
    if ((run.attributes & kRunParagraphBefore) && !first) cursor.insertBlock(block);
    first = false;
    QString chars = QString::fromUtf16(run.text.GetText(), run.text.GetLength());
    // A carriage return inside a run is a line break within the paragraph.
    chars.replace(QChar(13), QChar::LineSeparator);
    cursor.insertText(chars, FormatOf(text, run));
  }
}

void CRichTextEditor::ReadIntoTextRecord(TStyledText& text) const {
  text.Clear();
  const QTextDocument* doc = document();
  bool firstBlock = true;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    if (firstBlock) {
      const QTextBlockFormat format = block.blockFormat();
      text.alignment = RecordAlignment(format.alignment());
      text.leftIndent = format.leftMargin();
      text.rightIndent = format.rightMargin();
      text.firstLineIndent = format.textIndent();
      for (const QTextOption::Tab& tab : format.tabPositions()) {
        const int32_t kind = tab.type == QTextOption::RightTab ? 2 : tab.type == QTextOption::CenterTab ? 3 : 1;
        text.AppendTabStop({kind, tab.position, 1});
      }
    }
    bool paragraphStart = !firstBlock;
    bool anyRun = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QTextCharFormat format = fragment.charFormat();
      TStyledTextRun run;
      if (paragraphStart) run.attributes |= kRunParagraphBefore;
      paragraphStart = false;
      if (format.fontWeight() >= QFont::Bold) run.attributes |= kRunBold;
      if (format.fontItalic()) run.attributes |= kRunItalic;
      if (format.fontUnderline()) run.attributes |= kRunUnderline;
      if (format.property(kStyleFlag4Property).toBool()) run.attributes |= kRunStyleFlag4;
      if (format.property(kStyleFlag5Property).toBool()) run.attributes |= kRunStyleFlag5;
      if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript) run.attributes |= kRunSuperscript;
      if (format.verticalAlignment() == QTextCharFormat::AlignSubScript) run.attributes |= kRunSubscript;
      const double points = format.fontPointSize() > 0.0 ? format.fontPointSize() : doc->defaultFont().pointSizeF();
      run.size = points / kPointsPerRunPixel;
      TStyledTextFont font;
      const QStringList families = format.fontFamilies().toStringList();
      const std::string face = (families.isEmpty() ? doc->defaultFont().family() : families.front()).toStdString();
      std::strncpy(font.faceName, face.c_str(), sizeof font.faceName - 1);
      run.fontIndex = IndexIn(text.fonts, font, [](const TStyledTextFont& a, const TStyledTextFont& b) {
        return std::strcmp(a.faceName, b.faceName) == 0;
      });
      const QColor colour = format.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : format.foreground().color();
      run.colorIndex = IndexIn(text.colors,
                               TStyledTextColor{static_cast<int16_t>(colour.red()), static_cast<int16_t>(colour.green()),
                                                static_cast<int16_t>(colour.blue())},
                               [](const TStyledTextColor& a, const TStyledTextColor& b) { return a == b; });
      std::u16string chars = fragment.text().toStdU16String();
      for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == u'\u2028') {
          chars[i] = u'\r';
          run.lineBreakPositions.push_back(static_cast<int32_t>(i));
        }
      }
      run.text.Append(chars.data(), chars.size());
      text.AppendRun(run);
      anyRun = true;
    }
    // An empty paragraph still carries its break.
    if (!anyRun && !firstBlock) {
      TStyledTextRun run;
      run.attributes = kRunParagraphBefore;
      text.AppendRun(run);
    }
    firstBlock = false;
  }
}

void CRichTextEditor::SetSelectionBold(bool on) { setFontWeight(on ? QFont::Bold : QFont::Normal); }

void CRichTextEditor::SetSelectionItalic(bool on) { setFontItalic(on); }

void CRichTextEditor::SetSelectionUnderline(bool on) { setFontUnderline(on); }

void CRichTextEditor::SetTabStops(int32_t /*kind*/, double position, bool /*visible*/) {
  if (position > 0.0) setTabStopDistance(position);
}

void CRichTextEditor::SelectRange(int first, int last) {
  QTextCursor cursor(document());
  cursor.setPosition(qBound(0, first, document()->characterCount() - 1));
  cursor.setPosition(qBound(0, last, document()->characterCount() - 1), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

QMimeData* CRichTextEditor::createMimeDataFromSelection() const {
  // Qt's own mime data for a selection lists only its own formats, so they
  // are copied into plain mime data that can carry one more.
  const std::unique_ptr<QMimeData> qtData(QTextEdit::createMimeDataFromSelection());
  auto* data = new QMimeData;
  for (const QString& format : qtData->formats()) data->setData(format, qtData->data(format));
  CRichTextEditor scratch;
  scratch.textCursor().insertFragment(textCursor().selection());
  TStyledText block;
  scratch.ReadIntoTextRecord(block);
  TRTFConverter converter;
  converter.Write(block, true);
  data->setData(kRtfMimeType, QByteArray::fromStdString(converter.GetText()));
  return data;
}

bool CRichTextEditor::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasFormat(kRtfMimeType) || QTextEdit::canInsertFromMimeData(source);
}

void CRichTextEditor::insertFromMimeData(const QMimeData* source) {
  if (source->hasFormat(kRtfMimeType)) {
    TRTFConverter converter;
    converter.SetText(source->data(kRtfMimeType).toStdString());
    TStyledText block;
    if (converter.Parse(block) == kRTFOk) {
      CRichTextEditor scratch;
      scratch.WriteFromTextRecord(block);
      textCursor().insertFragment(QTextDocumentFragment(scratch.document()));
      return;
    }
  }
  QTextEdit::insertFromMimeData(source);
}
