// The rich-text editor: a QTextEdit whose document converts to and from the
// program's styled text record (runs with fonts, colours, sizes, styles, and
// the paragraph's alignment, indents and tab stops), and the editing
// operations the in-place text editing and the ruler use.
#pragma once

#include "foundation/strings/StyledText.h"

#include <QTextEdit>

class CRichTextEditor : public QTextEdit {
 public:
  explicit CRichTextEditor(QWidget* parent = nullptr);

  // Replaces the editor's text with the record's runs.
  void WriteFromTextRecord(const TStyledText& text);
  // The editor's text as runs, with the font and colour tables they index.
  void ReadIntoTextRecord(TStyledText& text) const;

  // Style of the selection (or of what is typed next without one).
  void SetSelectionBold(bool on);
  void SetSelectionItalic(bool on);
  void SetSelectionUnderline(bool on);
  // Tab stops every `position` pixels (the ruler sends its first stop).
  void SetTabStops(int32_t kind, double position, bool visible);
  void SelectRange(int first, int last);

  // The clipboard format that carries formatted text between programs.
  static constexpr const char* kRtfMimeType = "text/rtf";

 protected:
  // Copying puts the selection on the clipboard as RTF beside Qt's own
  // formats; pasting prefers RTF and falls back to them when the RTF is
  // damaged.
  QMimeData* createMimeDataFromSelection() const override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};
