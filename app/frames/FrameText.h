// Texts between the program (its internal character set) and the window
// layer: a TXString is converted to the Windows character set, as the frames
// hand text to the windows, and from there to the UTF-8 that Qt takes.
#pragma once

#include "foundation/strings/TXString.h"

#include <QString>

QString ToWindowText(const TXString& text);
TXString FromWindowText(const QString& text);
// Item `index` of string list `listId`, as window text (empty when missing).
QString IndexedWindowText(short listId, short index);
