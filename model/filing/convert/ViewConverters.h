// Converters of the records that describe views, read from older documents:
// the viewport (node type 122), a view of the drawing placed on a sheet, and
// the saved view (43), a named view with its page setup, view transform,
// projection, render mode, view rectangle and two lists of 5-byte entries
// (a 32-bit reference and a byte; list 2 refers to classes by their old
// indices, which the post-read fix-ups map).
//
// Each record is swapped once, in the layout its file wrote, when the file
// holds the other byte order; a record that does not hold what its layout
// names is refused (-50) and left as it was.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

int16_t ConvertViewportNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
int16_t ConvertSavedViewNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

// The fixed parts of the viewport layouts; the two lists of doubles follow.
constexpr long kViewportSize140 = 490;
constexpr long kViewportSize146 = 502;
constexpr long kViewportSize153 = 630;
constexpr long kViewportSizeCurrent = 642;

// Where list 1 of a saved view starts in each layout; the fixed part ends
// there. Records of layout 46 may stop at 178, before the list counts.
constexpr long kSavedViewLists88 = 182;
constexpr long kSavedViewLists101 = 258;
constexpr long kSavedViewLists140 = 274;
constexpr long kSavedViewListsCurrent = 282;
constexpr long kSavedViewSize46 = 178;

// Bits of the saved view's flag word that the conversion changes.
constexpr uint16_t kSavedViewFlag61Clear = 0x0001;
constexpr uint16_t kSavedViewFlag61Set = 0x0002;
constexpr uint16_t kSavedViewFlags88Clear = 0x0004 | 0x0008;
constexpr uint16_t kSavedViewFlag101Set = 0x0010;
constexpr uint16_t kSavedViewFlag140From = 0x0200;
constexpr uint16_t kSavedViewFlag140To = 0x0020;
