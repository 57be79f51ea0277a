// Byte types of multibyte text in the system's ANSI code page: 0 single byte,
// 1 lead byte of a double-byte character, 2 trail byte.
#pragma once

enum : int { kMbcsSingle = 0, kMbcsLead = 1, kMbcsTrail = 2 };

// The type of byte c given the type of the byte before it (kMbcsSingle at the
// start of a text). A byte after a lead byte that cannot be a trail byte is
// classified afresh on the next byte, so it counts as single here.
int NextMbcsByteType(int previousType, unsigned char c);

// The type of the byte at position n, scanning from the start of text.
// Null text or a negative n answers 0.
int GetMbcsByteType(const char* text, int n);
