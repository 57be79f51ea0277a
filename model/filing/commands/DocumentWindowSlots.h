// The 18 document window slots as the filing commands use them: which slots
// are free or in use, which window shows a file, which window is current,
// and the end of a window's document.
//
// Window numbers run from 1 to 18, slot indexes from 0 to 17. Windows take
// the highest free number first. While any window is in use the number of
// windows that the object model counts to (gOpenDocWindowCount) is the slot
// limit, 18, so that every window number in use is a valid current window;
// with no window in use it is 0.
#pragma once

#include "app/windows/DocumentWindowRecord.h"
#include "foundation/files/FileIdentifier.h"

#include <cstdint>

// True when both identifiers are valid and their full paths are equal.
bool FileIdentifiersEqual(const TFileIdentifier& a, const TFileIdentifier& b);

// Number of slots whose in-use flag is set.
int CountOpenDocumentWindows();
// Number of slots among the 18 whose in-use flag is clear.
int CountFreeWindows();
// Counting down from 18, the first window number whose slot is not in use;
// false (and 0) when every slot is in use.
bool FindHighestFreeWindow(int16_t* number);
// The slot index (0 to 17) of the first slot that is in use, loaded, holds
// its file (unless `anyWindow`), and whose file equals `file`; -1 when none.
// A window that is still being opened (not loaded) is never found.
int FindWindowForFile(const TFileIdentifier& file, bool anyWindow);
// True when a window in use other than `windowNumber` shows `file`.
bool IsFileOpenInOtherWindow(int windowNumber, const TFileIdentifier& file);

// The record of a window number (1 to 18); null for another number.
TDocumentWindowRecord* DocumentWindowByNumber(int windowNumber);
// The current window's record when a window is current and in use, else null.
TDocumentWindowRecord* CurrentDocumentWindow();

// Makes the window current: its drawing becomes gCurrentDrawing, its
// document header node gCurrentHeaderNode and its document tables the
// current tables. 0 (or a slot not in use) leaves no
// current window.
void SelectDocumentWindow(int windowNumber);

// Stores the window rectangle (top, left, bottom, right) in the current
// window's record, logs the size and mirrors it into the document header
// node (four 16-bit values at offset 156). Nothing without a current window.
void SizeTDWindow(const int16_t rect[4]);
// The current window's rectangle, or -1 four times without a current window.
void GetDraftletTDRectProc(int16_t out[4]);

// Ends the document of a window: closes its file, disposes of its nodes and
// undo history, removes its platform window and frees the slot. Another
// window in use (the highest number) becomes current, or none.
void CloseDocumentWindow(int windowNumber);
