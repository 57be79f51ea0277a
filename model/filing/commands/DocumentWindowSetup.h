// Setting up a document window: a free slot, a new document header node with
// the defaults of a new document, the window's view and drawing state, and
// the empty document (reference and name tables, one design layer, the
// auxiliary nodes) that a new document keeps and that a read replaces.
#pragma once

#include "model/filing/format/NativeFormat.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

struct TOpenFileRecord;

// The undo option set while a document is being opened into its window.
constexpr int kUndoOptionOpening = 12;

// The program's defaults for a new document: two 220-byte blocks, the
// default attribute record, a default byte, two 32-bit values, the reals A
// to D and the default scale. They come from the program's state when the
// window is made. The two blocks are the primary and second units records
// new documents start in (SetUpDefaultUnits() fills them at start-up; zero
// until then); until their subsystems install their own, the attribute
// record is zero, the byte is 0, the values 0, A to D are 1, 1, 1 and 1, and
// the scale is 1.
struct TNewDocumentDefaults {
  uint8_t fBlock1[220] = {};
  uint8_t fBlock2[220] = {};
  uint8_t fAttributeRecord[10] = {};
  uint8_t fDefaultByte = 0;
  int32_t fValue1 = 0;
  int32_t fValue2 = 0;
  double fA = 1.0, fB = 1.0, fC = 1.0, fD = 1.0;
  double fDefaultScale = 1.0;
};
TNewDocumentDefaults& NewDocumentDefaults();

// The preferences values the window set-up copies: byte 12, byte 94, the
// 16-bit values at 118 and 298, and the flag byte and 16-bit word at 4.
// Until the preferences are loaded: zero, except the value at 298 (1).
struct TDocumentPreferenceValues {
  uint8_t fByte12 = 0;
  uint8_t fByte94 = 0;
  int16_t fValue118 = 0;
  int16_t fValue298 = 1;
  uint8_t fFlagByte4 = 0;
  uint16_t fFlagWord4 = 0;
};
TDocumentPreferenceValues& DocumentPreferenceValues();

// The program's default view kind (6 at start-up).
extern int16_t gDefaultDocumentViewKind;

// Makes a new document window with an empty document and makes it current.
// `rect` (top, left, bottom, right) or null for the platform's placement;
// `newerFormat` is kept in the window record; with `record` the window's view
// switches are taken from its file. False (with the slot left free) when no
// slot is free (alert 143) or the window cannot be made.
bool CreateDocumentWindow(const int16_t* rect, bool newerFormat, TOpenFileRecord* record);

// The empty document of the current window: reference and name tables first
// in the header's attached list, one active design layer, and the auxiliary
// nodes of types 54 and 57 first in the attached list.
bool SetUpNewDocument();

// Fills a document header node with the values of a new document.
void FillNewDocumentHeader(ObjectHandle header);
