// Small routines that the script routines, the plug-in callbacks and the
// object functions share: node predicates and field accessors, flag-word
// setters and getters, comparisons and mappings of small codes, angle
// normalisation, window-record lookup, saved-view node sizes and a few
// records that travel between them.
//
// Field accessors check the node's type and size: a getter answers 0 (or
// null, or false) and a setter does nothing for a node that lacks the field.
// The address accessors answer a pointer into the locked node, valid until
// the node is resized or disposed; null when the field lies outside it.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"
#include "model/support/PStr.h"

#include <cstdint>
#include <initializer_list>

// ---------------------------------------------------------------------------
// Node predicates and accessors.

// The owner when the node lies in a container's child list (kLinkInContainer)
// or in an attached list (kLinkInAuxList); else null.
ObjectHandle GetLinkIfFlag8(ObjectHandle h);
ObjectHandle GetLinkIfFlag9(ObjectHandle h);
int32_t GetNodeRefNumber(ObjectHandle h);
void SetNodeRefNumber(ObjectHandle h, int32_t refNumber);
// The name registered for the node's reference number; empty when it has
// none.
void GetNodeRefNumberName(ObjectHandle h, PStr<63>& out);
bool IsLightNode(ObjectHandle h);
bool IsDimensionNode(ObjectHandle h);
// The layer kind is GetLayerKind (model/objects/Walkers.h).
bool NodeTypeHasFlag4(int type);
void SetNodeSelected(ObjectHandle h);
void ClearNodeSelected(ObjectHandle h);
// Bit `bit` (2 to 7) of fByClass; false for other bits.
bool GetNodeByClassBit(ObjectHandle h, int bit);
int32_t GetNodeClass(ObjectHandle h);
int32_t GetNodeFill(ObjectHandle h);
void SetNodePenFore(ObjectHandle h, uint16_t colour);
// fBounds of a node that has 2D bounds.
WorldRect* GetNodeBoundsAddress(ObjectHandle h);
// The first and last child of a container (of a document header: its first
// and last layer).
ObjectHandle GetFirstChild(ObjectHandle h);
ObjectHandle GetLastChild(ObjectHandle h);

// 3D polygon nodes: the 16-bit value at byte 88 and the vertex count at 90.
int16_t* GetPolyValueAddress(ObjectHandle h);
int16_t* GetPolyVertexCountAddress(ObjectHandle h);

// Element i of an array of WorldPt3 or WorldPt.
inline WorldPt3* WorldPt3ElementAddress(WorldPt3* array, long i) { return array + i; }
inline WorldPt* WorldPtElementAddress(WorldPt* array, long i) { return array + i; }

// Lights (type 81): the light kind (0 for no light; see LightNode.h), the
// point falloff at byte 200 and the spot record at 202.
uint8_t GetLightKind(ObjectHandle h);
int16_t* GetLightField200Address(ObjectHandle h);
unsigned char* GetLightField202Address(ObjectHandle h);

// Symbols (type 15): the definition's reference number (byte 90) and the
// double at byte 194.
int32_t GetSymbolDefinitionRef(ObjectHandle h);
void SetSymbolDefinitionRef(ObjectHandle h, int32_t ref);
double GetSymbolValue194(ObjectHandle h);
void SetSymbolValue194(ObjectHandle h, double value);

// Classes (type 94): the visibility byte at 106, and a Boolean option read
// from byte 58 and stored in bytes 57 and 58.
void SetClassNodeVisibility(ObjectHandle h, int8_t visibility);
bool GetClassNodeOption(ObjectHandle h);
void SetClassNodeOption(ObjectHandle h, bool on);

// Texts (type 10): the position given at creation, the WorldPt at byte 116.
bool GetTextPosition(ObjectHandle h, WorldPt& out);
void SetTextPosition(ObjectHandle h, const WorldPt& position);

// Layers (type 31): the height value, the double at byte 218.
double GetLayerHeightValue(ObjectHandle h);

// Sweeps (type 34): the axial z offset, the double at byte 244.
void SetSweepAxisOffset(ObjectHandle h, double offset);

// The style count at byte 40 of the drawing's dash-style node; 0 when the
// node lacks it.
int16_t GetDashStyleCount(ObjectHandle dashStyleNode);

// ---------------------------------------------------------------------------
// Flag words: a setter clears the bit, sets it when `on` is true and answers
// `on`; a getter answers the bit.
namespace Flags16 {
inline bool SetMask(uint16_t& word, uint16_t mask, bool on) {
  word = uint16_t(on ? (word | mask) : (word & ~mask));
  return on;
}
inline bool GetMask(uint16_t word, uint16_t mask) { return (word & mask) != 0; }

inline bool SetBit0(uint16_t& w, bool on) { return SetMask(w, 0x0001, on); }
inline bool SetBit2(uint16_t& w, bool on) { return SetMask(w, 0x0004, on); }
inline bool SetBit8(uint16_t& w, bool on) { return SetMask(w, 0x0100, on); }
inline bool SetBit10(uint16_t& w, bool on) { return SetMask(w, 0x0400, on); }
inline bool SetBit11(uint16_t& w, bool on) { return SetMask(w, 0x0800, on); }
inline bool SetBit12(uint16_t& w, bool on) { return SetMask(w, 0x1000, on); }
inline bool SetBit13(uint16_t& w, bool on) { return SetMask(w, 0x2000, on); }

inline bool GetBit2(uint16_t w) { return GetMask(w, 0x0004); }
inline bool GetBit7(uint16_t w) { return GetMask(w, 0x0080); }
inline bool GetBit8(uint16_t w) { return GetMask(w, 0x0100); }
inline bool GetBit9(uint16_t w) { return GetMask(w, 0x0200); }
inline bool GetBit10(uint16_t w) { return GetMask(w, 0x0400); }
inline bool GetBit11(uint16_t w) { return GetMask(w, 0x0800); }
inline bool GetBit12(uint16_t w) { return GetMask(w, 0x1000); }
inline bool GetBit13(uint16_t w) { return GetMask(w, 0x2000); }
inline bool GetBit14(uint16_t w) { return GetMask(w, 0x4000); }
inline bool GetBit15(uint16_t w) { return GetMask(w, 0x8000); }
}  // namespace Flags16

// Writes the value into both default opacity bytes of the current drawing;
// nothing without one.
void SetDefaultOpacityBoth(uint8_t opacity);

// ---------------------------------------------------------------------------
// Comparisons.

inline bool CharIsOneOf(uint8_t c, std::initializer_list<int16_t> values) {
  for (int16_t v : values)
    if (int16_t(c) == v) return true;
  return false;
}
inline bool CharIsEither(uint8_t c, int16_t a, int16_t b) { return CharIsOneOf(c, {a, b}); }
inline bool CharIsOneOfThree(uint8_t c, int16_t a, int16_t b, int16_t d) { return CharIsOneOf(c, {a, b, d}); }
inline bool CharIsOneOfFour(uint8_t c, int16_t a, int16_t b, int16_t d, int16_t e) {
  return CharIsOneOf(c, {a, b, d, e});
}
inline bool CharIsOneOfFive(uint8_t c, int16_t a, int16_t b, int16_t d, int16_t e, int16_t f) {
  return CharIsOneOf(c, {a, b, d, e, f});
}
inline bool ShortIsEither(int16_t s, int16_t a, int16_t b) { return s == a || s == b; }
inline bool ShortIsOneOfFour(int16_t s, int16_t a, int16_t b, int16_t c, int16_t d) {
  return s == a || s == b || s == c || s == d;
}
inline bool ShortInRange(int16_t value, int16_t min, int16_t max) { return min <= value && value <= max; }
// Both answer the second value when the two are equal.
inline double MinReal(double a, double b) { return a < b ? a : b; }
inline double MaxReal(double a, double b) { return a > b ? a : b; }
inline long PinLong(long value, long min, long max) { return value < min ? min : (value > max ? max : value); }

// ---------------------------------------------------------------------------
// Code mappings of the program variables.
int16_t MapProgramCodeA(int16_t code);  // 2..5 as they are, anything else 1
int16_t MapProgramCodeB(int16_t code, int16_t ignored = 1);  // 2->3, 3->4, 4->0, else 2
int16_t MapProgramCodeC(int16_t code, int16_t ignored = 1);  // 0->4, 3->2, 4->3, else 1
int16_t MapProgramCodeD(int16_t code, int16_t ignored = 1);  // 2..4 as they are, else 1

// An angle in degrees mapped into [0, 360).
double NormalizeAngle360(double degrees);

// ---------------------------------------------------------------------------
// Per-window records: one entry per document window, 18 of them.
constexpr long kDocumentWindowCount = 18;
inline bool IsDocumentWindowRecordIndex(long index) { return index >= 0 && index < kDocumentWindowCount; }
// The entry at the index held to 0..17, so that any index addresses an entry.
template <class Record>
Record& GetDocumentWindowRecord(Record (&table)[kDocumentWindowCount], long index) {
  return table[PinLong(index, 0, kDocumentWindowCount - 1)];
}

// ---------------------------------------------------------------------------
// Records.

// Byte size of a saved view node (type 43) holding two lists of 5-byte
// entries, each list padded to an even number of bytes. Negative counts count
// as 0.
long SavedViewNodeSize(long firstCount, long secondCount);
constexpr long kSavedViewSecondCountOffset = 266;

// The unit style of the units record's flag word: a code 1 to 4 kept in bits
// 0x0040 (codes 2 and 4) and 0x0020 (codes 3 and 4).
int16_t GetUnitStyle(uint16_t flags);
void SetUnitStyle(uint16_t& flags, int16_t style);

// A 16-bit fixed-point value with 14 fraction bits, as a double.
inline double Fixed14ToDouble(int16_t value) { return value / 16384.0; }

// The result of a pick: the point, its view pixel (packed) and two 3D points.
struct TPickResult {
  WorldPt point{0, 0};
  int32_t viewPoint = 0;
  WorldPt3 first{0, 0, 0};
  WorldPt3 second{0, 0, 0};
};
// Hands a pending pick result to the caller: true and the result when one is
// pending (it is then no longer pending), else false.
bool TakePendingPickResult(TPickResult& out);
// Makes a result pending (the pick code does, when it finishes).
void SetPendingPickResult(const TPickResult& result);

// A flag that one script routine raises with a 32-bit value.
void RaiseRequestFlag(int32_t value);
bool IsRequestFlagRaised();
int32_t RequestFlagValue();
void ClearRequestFlag();

// ---------------------------------------------------------------------------
// Length-prefixed strings into fixed buffers, each cut at the buffer's bound.
void CopyFieldName20(ConstStr255Param source, unsigned char (&out)[21]);
void CopyPString8(ConstStr255Param source, unsigned char (&out)[9]);
void CopyPString12(ConstStr255Param source, unsigned char (&out)[13]);
void AppendPString63(unsigned char (&target)[64], ConstStr255Param source);
bool EqualPStringsNoCase(ConstStr255Param a, ConstStr255Param b);
