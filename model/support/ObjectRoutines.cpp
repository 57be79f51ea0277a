#include "model/support/ObjectRoutines.h"

#include "host/toolbox/MemoryManager.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/LightNode.h"
#include "model/objects/ObjectProperties.h"
#include "model/undo/NameTable.h"

#include <cmath>

namespace {

constexpr long kPolyValueOffset = 88;
constexpr long kPolyVertexCountOffset = 90;
constexpr long kLightField200Offset = 200;
constexpr long kLightField202Offset = 202;
constexpr long kSymbolValue194Offset = 194;
constexpr long kClassOptionSetOffset = 57;
constexpr long kClassOptionOffset = 58;
constexpr long kTextPositionOffset = 116;
constexpr long kLayerHeightOffset = 218;
constexpr long kSweepAxisOffsetOffset = 244;
constexpr long kDashStyleCountOffset = 40;

bool IsType(ObjectHandle h, int type) { return GetNodeType(h) == type; }

// Address of a field of `size` bytes at `offset` in a node of the type.
unsigned char* FieldAddress(ObjectHandle h, int type, long offset, long size) {
  if (!IsType(h, type) || !NodeWithSize(h, offset + size)) return nullptr;
  return reinterpret_cast<unsigned char*>(*h) + offset;
}

template <class T>
T ReadTyped(ObjectHandle h, int type, long offset) {
  T value{};
  if (IsType(h, type)) ReadNodeField(h, offset, &value);
  return value;
}

template <class T>
void WriteTyped(ObjectHandle h, int type, long offset, const T& value) {
  if (IsType(h, type)) WriteNodeField(h, offset, value);
}

TPickResult gPendingPick;
bool gPickPending = false;
bool gRequestFlag = false;
int32_t gRequestValue = 0;

}  // namespace

ObjectHandle GetLinkIfFlag8(ObjectHandle h) { return NodeLinkHas(h, kLinkInContainer) ? GetNodeOwner(h) : nullptr; }
ObjectHandle GetLinkIfFlag9(ObjectHandle h) { return NodeLinkHas(h, kLinkInAuxList) ? GetNodeOwner(h) : nullptr; }

int32_t GetNodeRefNumber(ObjectHandle h) {
  const NodeRecord* n = NodeOf(h);
  return n ? n->fRefNumber : 0;
}

void SetNodeRefNumber(ObjectHandle h, int32_t refNumber) {
  if (NodeRecord* n = NodeOf(h)) n->fRefNumber = refNumber;
}

void GetNodeRefNumberName(ObjectHandle h, PStr<63>& out) {
  out.Clear();
  const int32_t ref = GetNodeRefNumber(h);
  if (ref != 0) GetRefNumberName(out, ref);
}

bool IsLightNode(ObjectHandle h) { return h && IsType(h, kLightNode); }
bool IsDimensionNode(ObjectHandle h) { return h && *h && IsType(h, kDimensionNode); }

bool NodeTypeHasFlag4(int type) { return NodeTypeHasFlag(type, kTypeIsContainer); }

void SetNodeSelected(ObjectHandle h) { SetObjectSelected(h, true); }
void ClearNodeSelected(ObjectHandle h) { SetObjectSelected(h, false); }

bool GetNodeByClassBit(ObjectHandle h, int bit) {
  const NodeRecord* n = NodeOf(h);
  if (!n || bit < 2 || bit > 7) return false;
  return (n->fByClass & (1u << bit)) != 0;
}

int32_t GetNodeClass(ObjectHandle h) {
  const NodeRecord* n = NodeOf(h);
  return n ? n->fClass : 0;
}

int32_t GetNodeFill(ObjectHandle h) {
  const NodeRecord* n = NodeWithSize(h, kNodeAttributesEnd);
  return n ? n->fFill : 0;
}

void SetNodePenFore(ObjectHandle h, uint16_t colour) {
  if (NodeRecord* n = NodeWithSize(h, kNodeAttributesEnd)) n->fPenFore = colour;
}

WorldRect* GetNodeBoundsAddress(ObjectHandle h) {
  if (!NodeTypeHasFlag(GetNodeType(h), kTypeHas2DBounds) || !NodeWithSize(h, offsetof(NodeRecord, fBounds) + 32))
    return nullptr;
  return reinterpret_cast<WorldRect*>(*h + offsetof(NodeRecord, fBounds));
}

ObjectHandle GetFirstChild(ObjectHandle h) { return HasChildList(h) ? GetNodeFirstChild(h) : nullptr; }
ObjectHandle GetLastChild(ObjectHandle h) { return HasChildList(h) ? GetNodeLastChild(h) : nullptr; }

int16_t* GetPolyValueAddress(ObjectHandle h) {
  return reinterpret_cast<int16_t*>(FieldAddress(h, kPoly3DNode, kPolyValueOffset, 2));
}
int16_t* GetPolyVertexCountAddress(ObjectHandle h) {
  return reinterpret_cast<int16_t*>(FieldAddress(h, kPoly3DNode, kPolyVertexCountOffset, 2));
}

uint8_t GetLightKind(ObjectHandle h) {
  const int kind = GetLightNodeKind(h);
  return kind < 0 ? 0 : uint8_t(kind);
}
int16_t* GetLightField200Address(ObjectHandle h) {
  return reinterpret_cast<int16_t*>(FieldAddress(h, kLightNode, kLightField200Offset, 2));
}
unsigned char* GetLightField202Address(ObjectHandle h) {
  return FieldAddress(h, kLightNode, kLightField202Offset, 1);
}

int32_t GetSymbolDefinitionRef(ObjectHandle h) { return ReadTyped<int32_t>(h, kSymbolNode, kSymbolDefRefOffset); }
void SetSymbolDefinitionRef(ObjectHandle h, int32_t ref) { WriteTyped(h, kSymbolNode, kSymbolDefRefOffset, ref); }
double GetSymbolValue194(ObjectHandle h) { return ReadTyped<double>(h, kSymbolNode, kSymbolValue194Offset); }
void SetSymbolValue194(ObjectHandle h, double value) { WriteTyped(h, kSymbolNode, kSymbolValue194Offset, value); }

void SetClassNodeVisibility(ObjectHandle h, int8_t visibility) {
  WriteTyped(h, kClassNode, kClassVisibilityOffset, visibility);
}
bool GetClassNodeOption(ObjectHandle h) { return ReadTyped<uint8_t>(h, kClassNode, kClassOptionOffset) != 0; }
void SetClassNodeOption(ObjectHandle h, bool on) {
  if (!IsType(h, kClassNode) || !NodeWithSize(h, kClassOptionOffset + 1)) return;
  WriteNodeField(h, kClassOptionSetOffset, uint8_t(on ? 1 : 0));
  WriteNodeField(h, kClassOptionOffset, uint8_t(on ? 1 : 0));
}

bool GetTextPosition(ObjectHandle h, WorldPt& out) {
  return IsType(h, kTextNode) && ReadNodeField(h, kTextPositionOffset, &out);
}
void SetTextPosition(ObjectHandle h, const WorldPt& position) {
  WriteTyped(h, kTextNode, kTextPositionOffset, position);
}

double GetLayerHeightValue(ObjectHandle h) { return ReadTyped<double>(h, kLayerNode, kLayerHeightOffset); }

void SetSweepAxisOffset(ObjectHandle h, double offset) { WriteTyped(h, kSweepNode, kSweepAxisOffsetOffset, offset); }

int16_t GetDashStyleCount(ObjectHandle dashStyleNode) {
  int16_t count = 0;
  if (!dashStyleNode || !ReadNodeField(dashStyleNode, kDashStyleCountOffset, &count)) return 0;
  return count;
}

void SetDefaultOpacityBoth(uint8_t opacity) {
  if (!gCurrentDrawing) return;
  gCurrentDrawing->fAttributes.opacity = opacity;
  gCurrentDrawing->fAttributes.opacity2 = opacity;
}

// ---------------------------------------------------------------------------

int16_t MapProgramCodeA(int16_t code) { return code >= 2 && code <= 5 ? code : 1; }

int16_t MapProgramCodeB(int16_t code, int16_t) {
  switch (code) {
    case 2: return 3;
    case 3: return 4;
    case 4: return 0;
    default: return 2;
  }
}

int16_t MapProgramCodeC(int16_t code, int16_t) {
  switch (code) {
    case 0: return 4;
    case 3: return 2;
    case 4: return 3;
    default: return 1;
  }
}

int16_t MapProgramCodeD(int16_t code, int16_t) { return code >= 2 && code <= 4 ? code : 1; }

double NormalizeAngle360(double degrees) {
  if (!std::isfinite(degrees)) return 0.0;
  if (degrees >= 0.0 && degrees < 360.0) return degrees;
  if (degrees >= 360.0) return std::fmod(degrees, 360.0);
  const double rest = std::fmod(-degrees, 360.0);
  if (rest == 0.0) return 0.0;
  const double result = 360.0 - rest;
  // A tiny negative angle would round to 360 itself, which is outside the
  // range.
  return result < 360.0 ? result : 0.0;
}

long SavedViewNodeSize(long firstCount, long secondCount) {
  if (firstCount < 0) firstCount = 0;
  if (secondCount < 0) secondCount = 0;
  return 282 + 5 * firstCount + (firstCount & 1) + 5 * secondCount + (secondCount & 1);
}

int16_t GetUnitStyle(uint16_t flags) {
  const bool b40 = flags & 0x0040;
  const bool b20 = flags & 0x0020;
  if (b40 && b20) return 4;
  if (b40) return 2;
  if (b20) return 3;
  return 1;
}

void SetUnitStyle(uint16_t& flags, int16_t style) {
  flags = uint16_t(flags & ~0x0060);
  if (style == 2 || style == 4) flags |= 0x0040;
  if (style == 3 || style == 4) flags |= 0x0020;
}

bool TakePendingPickResult(TPickResult& out) {
  if (!gPickPending) return false;
  out = gPendingPick;
  gPendingPick = TPickResult();
  gPickPending = false;
  return true;
}

void SetPendingPickResult(const TPickResult& result) {
  gPendingPick = result;
  gPickPending = true;
}

void RaiseRequestFlag(int32_t value) {
  gRequestFlag = true;
  gRequestValue = value;
}
bool IsRequestFlagRaised() { return gRequestFlag; }
int32_t RequestFlagValue() { return gRequestValue; }
void ClearRequestFlag() {
  gRequestFlag = false;
  gRequestValue = 0;
}

void CopyFieldName20(ConstStr255Param source, unsigned char (&out)[21]) { CopyStr255(source, out, int(sizeof out)); }
void CopyPString8(ConstStr255Param source, unsigned char (&out)[9]) { CopyStr255(source, out, int(sizeof out)); }
void CopyPString12(ConstStr255Param source, unsigned char (&out)[13]) { CopyStr255(source, out, int(sizeof out)); }
void AppendPString63(unsigned char (&target)[64], ConstStr255Param source) {
  AppendStr255(target, source, unsigned(sizeof target));
}
bool EqualPStringsNoCase(ConstStr255Param a, ConstStr255Param b) { return EqualStr255NoCase(a, b); }
