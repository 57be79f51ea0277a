// Texts between the program (its internal character set) and the window
// layer: a TXString is converted to the Windows character set, as the frames
// hand text to the windows, and from there to the UTF-8 that Qt takes.
#pragma once

#include "foundation/strings/TXString.h"

#include <QString>
#include <QStringList>

QString ToWindowText(const TXString& text);
TXString FromWindowText(const QString& text);
// Item `index` of string list `listId`, as window text (empty when missing).
QString IndexedWindowText(short listId, short index);
// The text with ^0, ^1, ... replaced by the values, in one pass: a value that
// itself holds "^1" is not filled in again.
QString FillWindowText(const QString& text, const QStringList& values);

// The title of the program's message boxes and dialogs, and the word of their
// cancel button (items 5 and 6 of the dialog words list).
QString DialogTitleText();
QString CancelButtonText();

// The texts of the document windows and of filing, items of string list 1006.
enum TDocumentWindowText : short {
  kDataBarTitle = 1,
  kFileNotFound,
  kFileAccessDenied,
  kFileExistsAlready,
  kFileInUse,
  kDiskFull,
  kFileErrorNumbered,
  kInUseByNamed,
  kInUseByOther,
  kOpenReadOnlyQuestion,
  kTemplateFileKinds,
  kDocumentFileKinds,
  kSaveAsTemplateTitle,
  kSaveAsTitle,
  kSaveChangesQuestion,
  kSaveMenuItem,
  kSaveAsMenuItem,
  kAlertWithoutWords,
};
QString DocumentWindowText(TDocumentWindowText item, const QStringList& values = {});
