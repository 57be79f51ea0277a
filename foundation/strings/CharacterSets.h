// Translation between the Windows character set and the program's internal
// character set (Mac Roman on single-byte systems; on double-byte systems the
// bytes of the system's code page, with a few Japanese special characters
// moved).
#pragma once

#include <cstddef>

// The active pair of tables, index = byte - 0x80. They start as the Western
// pair (Windows-1252 / Mac OS Roman) and change at most once, at start-up.
extern unsigned char activeWinToMac[128];
extern unsigned char activeMacToWin[128];

// The two pairs the program knows.
extern const unsigned char kWesternWinToMac[128];
extern const unsigned char kWesternMacToWin[128];
extern const unsigned char kGreekWinToMac[128];
extern const unsigned char kGreekMacToWin[128];

// Copies the alternate (Greek: Windows-1253 / Mac OS Greek) pair over the active pair.
void SelectAlternateCharTables();
// Copies the Western pair over the active pair (the state at start-up).
void SelectWesternCharTables();

// Translates count bytes from the Windows to the internal character set and
// answers the number of bytes written, always count. src and dst may be the
// same buffer.
size_t TranslateWindowsToMac(const char* src, char* dst, size_t count);

// Translates count bytes from the internal to the Windows character set and
// answers the number of bytes written, at most 4 * count. Unless plain is set,
// a single-byte system first spells out the ellipsis ("..."), the curly double
// quotes (") and the trade mark sign ("(tm)"). src and dst may be the same
// buffer (it must then hold the grown text); otherwise they must not overlap.
size_t TranslateMacToWindows(const char* src, char* dst, size_t count, bool plain);

// The number of bytes TranslateMacToWindows writes for these bytes.
size_t MacToWindowsLength(const char* src, size_t count, bool plain);
