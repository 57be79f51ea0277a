// Conversion of the document header node (node type 32) of every accepted
// format value into the current layout (2164 bytes), and the routines it
// shares with other conversions: the byte-order swap of the header in each of
// its layouts, the re-layout from 61 to 88, the buffers of old headers.
//
// ConvertDocumentHeader (declared with the record conversion) runs one step
// per layout change. The step from 88 sets what the rest of an old file is
// read with: the coordinate scale of its integer coordinates, its byte order
// and its class byte table, and makes a print-record node of its print
// record.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

// The platform's menu-bar height, taken from the saved window rectangles of
// old documents. The window rectangle here is the document window's own, so
// it is 0.
extern int16_t gMenuBarHeight;
// The class byte table of a file of layout 88 and below (old header bytes 604
// to 859), read by the conversion of its class index tables.
extern uint8_t gHeaderByteTable[256];
// The print-record node made from an old file's print record, until the
// post-read fix-up of the document header takes it over.
extern ObjectHandle gConvertedPrintNode;
// Disposes of a print-record node that no fix-up took over.
void DisposeConvertedPrintNode();

// Swaps a document header of a layout (46, 61, 88, 101, 111, 122, 140, 153
// for 146 to 153, 162; 0: the layout of the format value). Layout 61 written
// by a format value above 61 holds doubles in its real slots. From layout 101
// on the state and link words, which the reader tests, are swapped too.
// False, with the record untouched, when it is shorter than its layout.
bool SwapDocumentHeader(void* record, long size, int32_t direction, int formatValue, int layoutValue = 0);

// The re-layouts of the step from 61 and from 88. 0, -108 when the record
// cannot be resized (it is then unchanged), -50 when it is shorter than its
// layout or its units give no usable coordinate scale.
int16_t RelayoutDocumentHeader61To88(ObjectHandle record);
int16_t ConvertDocumentHeaderFrom88(ObjectHandle record);

// Prepare buffers of old document headers: short rectangles and string
// lengths cleared.
void InitDocumentHeaderImage46(void* buffer);
void InitDocumentHeaderImage61(void* buffer);
void InitDocumentHeaderImage88(void* buffer);

// The swap of a dimension (node type 63) of layout 88.
bool SwapDimensionNode88(void* record, long size, int32_t direction);

// Offsets of the current layout that the conversion sets.
// The saved window rectangle (four 16-bit values) of the current layout.
constexpr long kHeaderSavedWindowRectOffset = 468;
constexpr long kHeaderFlagsOffset = 452;
constexpr long kHeaderPrimaryUnitsOffset = 212;
constexpr long kHeaderSecondaryUnitsOffset = 1542;
