#include "app/frames/FrameText.h"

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
