#include "app/frames/FrameText.h"

#include "foundation/platform/LoadTimeTexts.h"
#include "foundation/platform/ResourceFiles.h"
#include "host/system/TextEncoding.h"

QString ToWindowText(const TXString& text) {
  TXString windows(text);
  windows.ConvertMacToWindows();
  const std::string utf8 = Windows1252ToUtf8(std::string_view(windows.fText, windows.GetLength()));
  return QString::fromStdString(utf8);
}

TXString FromWindowText(const QString& text) {
  const std::string windows = Utf8ToWindows1252(text.toStdString());
  TXString result(windows.data(), windows.size());
  result.ConvertWindowsToMac();
  return result;
}

QString IndexedWindowText(short listId, short index) {
  TXString text;
  GetIndexedString(text, listId, index);
  return ToWindowText(text);
}

QString FillWindowText(const QString& text, const QStringList& values) {
  QString result;
  result.reserve(text.size());
  for (qsizetype at = 0; at < text.size(); ++at) {
    if (text[at] == '^' && at + 1 < text.size() && text[at + 1].isDigit()) {
      const int n = text[at + 1].digitValue();
      if (n < values.size()) {
        result += values[n];
        ++at;
        continue;
      }
    }
    result += text[at];
  }
  return result;
}

namespace {

constexpr short kDialogTitleItem = 5;
constexpr short kDialogCancelItem = 6;
constexpr short kDocumentWindowList = 1006;

}  // namespace

QString DialogTitleText() { return IndexedWindowText(kDialogWordsList, kDialogTitleItem); }
QString CancelButtonText() { return IndexedWindowText(kDialogWordsList, kDialogCancelItem); }

QString DocumentWindowText(TDocumentWindowText item, const QStringList& values) {
  return FillWindowText(IndexedWindowText(kDocumentWindowList, item), values);
}
