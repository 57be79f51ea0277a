// Node records: the record behind every object handle.
//
// An object is a locked, relocatable handle (`ObjectHandle`) to a node record.
// The record's common part has fixed byte offsets and 2-byte packing, because
// the same layout is the record layout of the native document file. Handle
// fields are 4 bytes wide and hold the 32-bit handle id of the toolbox memory
// manager (HandleToId / HandleFromId), never a pointer.
//
// Nodes may come from outside (a document file, the clipboard), so every read
// or write of a field beyond the first 40 bytes goes through an accessor that
// checks the field against the node's block size and, where the field belongs
// to some node types only, against the node type.
#pragma once

#include "host/toolbox/MacTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

using ObjectHandle = Handle;

// ---------------------------------------------------------------------------
// Node type codes that the object model names.
enum : int8_t {
  kEndNode = 0,
  kLineNode = 2,
  kRectNode = 3,
  kOvalNode = 4,
  kPolyNode = 5,
  kArcNode = 6,
  kFreehandNode = 8,
  kLocus3DNode = 9,
  kTextNode = 10,
  kGroupNode = 11,
  kRoundRectNode = 13,
  kBitmapNode = 14,
  kSymbolNode = 15,
  kSymbolDefNode = 16,
  kLocusNode = 17,
  kWorksheetDefNode = 18,
  kPolylineNode = 21,
  kPictNode = 22,
  kExtrudeNode = 24,
  kPoly3DNode = 25,
  kLayerLinkNode = 29,
  kDashStyleListNode = 30,
  kLayerNode = 31,
  kDocumentHeaderNode = 32,
  kSweepNode = 34,
  kMultiExtrudeNode = 38,
  kDimStandardsListNode = 39,
  kMeshNode = 40,
  kBlank62Node = 44,
  kDocAuxNode54 = 54,
  kWorksheetNode = 56,
  kDocAuxNode57 = 57,
  kDimensionNode = 63,
  kRenderPolygonNode = 67,
  kWallNode = 68,
  kSlabNode = 71,
  kTagNode = 76,
  kTransformRecordNode = 77,
  kTransformRecordListNode = 78,
  kColorTableNode = 80,
  kLightNode = 81,
  kRoofEdgeNode = 82,
  kRoofNode = 83,
  kSolidCSGNode = 84,
  kBRepNode = 85,
  kPluginObjectNode = 86,
  kRoofElementNode = 87,
  kRoundWallNode = 89,
  kPlaceholderNode = 90,
  kClassNode = 94,
  kSolidNode = 95,
  kTileFillNode = 108,
  kConstraintRecordNode = 110,
  kNurbsCurveNode = 111,
  kNurbsSurfaceNode = 113,
  kCompositeSurfaceNode = 114,
  // Image fill resources are 119 and gradients 120, as the fill kinds, the
  // resource-change requests and the image and gradient code all number them.
  kImageFillNode = 119,
  kGradientFillNode = 120,
  kFillSpaceNode = 121,
  kViewportNode = 122,
  kKeyedAssociationNode = 124,
  kMarkerRecordNode = 125,
};

// ---------------------------------------------------------------------------
// State flags (`fState`).
enum : uint16_t {
  kNodeSelected = 0x0100,
  kNodeVisible = 0x4000,
  kNodeLocked = 0x8000,
};

// Link and undo flags (`fLink`). The four high bits belong to the undo system,
// which reads them as its own marks (model/undo/UndoPrimitive.h, kUndoMark*):
// 0x1000 inserted, 0x2000 modified, both together deleted, 0x4000 in the open
// event, 0x8000 recorded. The names below are the object model's older names
// for the same bits; code of the undo system uses the kUndoMark names.
enum : uint16_t {
  kLinkDisposeBit = 0x0001,  // passed on to the disposal of a deleted object
  kLinkInContainer = 0x0100,
  kLinkInAuxList = 0x0200,
  kLinkOwnerMask = kLinkInContainer | kLinkInAuxList,
  kLinkUndoDeleted = 0x1000,
  kLinkUndoInserted = 0x2000,
  kLinkUndoRecorded = 0x4000,
  kLinkUndoHeld = 0x8000,
  kLinkUndoMask = 0xF000,
};

// ---------------------------------------------------------------------------
// Record layouts.

// Sizes of the record's layers and of the two smallest node kinds.
constexpr long kNodeHeaderSize = 40;     // common header; a placeholder is exactly this
constexpr long kEndNodeSize = 44;        // header + fEndOwner
constexpr long kNodeAttributesEnd = 56;  // attribute block present from this size on
constexpr long kNodeChildListEnd = 96;   // fFirstChild and fLastChild present from this size on
constexpr long kNodeBounds3DEnd = 144;   // fBounds3D present from this size on

#pragma pack(push, 2)

// The common header (offsets 0 to 39), the attribute block (40 to 55) and the
// geometric extension (56 to 143). Only the header is present in every node:
// reach the other fields through NodeWithSize or the checked accessors below.
struct NodeRecord {
  uint32_t fNext;       // 0   handle id of the next node in the list
  uint32_t fPrev;       // 4   handle id of the previous node
  uint32_t fAuxList;    // 8   head of the attached-record list
  uint8_t fReserved12;  // 12  kept unchanged by the object model
  int8_t fType;         // 13  node type code, 0 to 127
  int32_t fRefNumber;   // 14  reference number, 0 while none is assigned
  uint16_t fState;      // 18  kNodeSelected, kNodeVisible, kNodeLocked, ...
  int32_t fClass;       // 20  reference number of the class
  uint16_t fByClass;    // 24  which attributes come from the class
  uint32_t fOwner;      // 26  owning container or owner of the attached list
  uint16_t fLink;       // 30  owner kind and undo flags
  uint16_t fProperties; // 32  boolean properties with registry index 0 to 15
  int32_t fPlanarRef;   // 34  working-plane reference; 0 and -1: the layer plane
  uint16_t fReserved38; // 38  kept unchanged by the object model

  // Attribute block (nodes of 56 bytes or more).
  int8_t fLineStyle;    // 40
  uint8_t fLineWeight;  // 41
  uint16_t fFillFore;   // 42
  uint16_t fFillBack;   // 44
  uint16_t fPenFore;    // 46
  uint16_t fPenBack;    // 48
  uint8_t fOpacity[2];  // 50
  int32_t fFill;        // 52

  // Geometric extension.
  double fBounds[4];    // 56  top, left, bottom, right (types with kTypeHas2DBounds)
  uint32_t fFirstChild; // 88  (types with kTypeIsContainer)
  uint32_t fLastChild;  // 92  the end node once one has been ensured
  double fBounds3D[6];  // 96  high x, y, z, then low x, y, z
};

// The end node that closes a container's child list (type 0, 44 bytes).
struct EndNodeRecord {
  uint32_t fNext;
  uint32_t fPrev;
  uint32_t fAuxList;
  uint8_t fReserved12;
  int8_t fType;
  int32_t fRefNumber;
  uint16_t fState;
  int32_t fClass;
  uint16_t fByClass;
  uint32_t fOwner;
  uint16_t fLink;
  uint16_t fProperties;
  int32_t fPlanarRef;
  uint16_t fReserved38;
  uint32_t fEndOwner;  // 40  the container whose child list this node closes
};

#pragma pack(pop)

static_assert(offsetof(NodeRecord, fNext) == 0);
static_assert(offsetof(NodeRecord, fPrev) == 4);
static_assert(offsetof(NodeRecord, fAuxList) == 8);
static_assert(offsetof(NodeRecord, fReserved12) == 12);
static_assert(offsetof(NodeRecord, fType) == 13);
static_assert(offsetof(NodeRecord, fRefNumber) == 14);
static_assert(offsetof(NodeRecord, fState) == 18);
static_assert(offsetof(NodeRecord, fClass) == 20);
static_assert(offsetof(NodeRecord, fByClass) == 24);
static_assert(offsetof(NodeRecord, fOwner) == 26);
static_assert(offsetof(NodeRecord, fLink) == 30);
static_assert(offsetof(NodeRecord, fProperties) == 32);
static_assert(offsetof(NodeRecord, fPlanarRef) == 34);
static_assert(offsetof(NodeRecord, fReserved38) == 38);
static_assert(offsetof(NodeRecord, fLineStyle) == 40);
static_assert(offsetof(NodeRecord, fLineWeight) == 41);
static_assert(offsetof(NodeRecord, fFillFore) == 42);
static_assert(offsetof(NodeRecord, fFillBack) == 44);
static_assert(offsetof(NodeRecord, fPenFore) == 46);
static_assert(offsetof(NodeRecord, fPenBack) == 48);
static_assert(offsetof(NodeRecord, fOpacity) == 50);
static_assert(offsetof(NodeRecord, fFill) == 52);
static_assert(offsetof(NodeRecord, fBounds) == 56);
static_assert(offsetof(NodeRecord, fFirstChild) == 88);
static_assert(offsetof(NodeRecord, fLastChild) == 92);
static_assert(offsetof(NodeRecord, fBounds3D) == 96);
static_assert(sizeof(NodeRecord) == kNodeBounds3DEnd);
static_assert(offsetof(EndNodeRecord, fType) == 13);
static_assert(offsetof(EndNodeRecord, fOwner) == 26);
static_assert(offsetof(EndNodeRecord, fLink) == 30);
static_assert(offsetof(EndNodeRecord, fEndOwner) == 40);
static_assert(sizeof(EndNodeRecord) == kEndNodeSize);

// Offsets of type-specific fields that the object model reads.
constexpr long kLocus3DPointOffset = 54;       // WorldPt3 of a 3D locus (78-byte node)
constexpr long kSymbolDefRefOffset = 90;       // symbol instance: its definition's reference number
constexpr long kClassVisibilityOffset = 106;   // class node: visibility byte
constexpr long kClassVisibility2Offset = 107;  // class node: second visibility byte
constexpr long kLayerNodeSize = 692;           // layer node: its size
constexpr long kLayerNameOffset = 148;         // layer node: name
constexpr long kLayerVisibilityOffset = 212;   // layer node: 16-bit own visibility
constexpr long kLayerFlagsOffset = 214;        // layer node: 16-bit state word (0x10: a layer link was met)
constexpr long kLayerKindOffset = 558;         // layer node: 16-bit kind, 1 design, 2 sheet
constexpr long kPluginKindOffset = 282;        // plug-in object: 16-bit kind word

// ---------------------------------------------------------------------------
// Per-type flags (`NodeTypeFlags`).
enum : uint16_t {
  kTypeHasAttributes = 0x0001,
  kTypeHas2DBounds = 0x0002,
  kTypeIsContainer = 0x0004,
  kTypeHasPlanGraphics = 0x0008,
  kTypeIs3D = 0x0010,
  kTypeTakesDashStyle = 0x0020,
  kTypeHasFill = 0x0040,
  kTypeHasPen = 0x0080,
  kTypeHasColors = 0x0100,
  kTypeHasNodeHandler = 0x0200,
  kTypeReadFromOtherDocument = 0x0400,
  kTypeHasWorkgroupRef = 0x0800,
  kTypeTakesFillResource = 0x1000,
  kTypeConstrainable = 0x2000,
  kTypeHasOpacity = 0x4000,
};

// Built once, constant afterwards; every code without an entry is 0.
extern const std::array<uint16_t, 128> NodeTypeFlags;

// True when 0 <= type <= 127 and the type's flag word has any bit of the mask.
bool NodeTypeHasFlag(int type, uint16_t mask);

// Types whose nodes carry fBounds3D.
bool NodeTypeHas3DBounds(int type);

// ---------------------------------------------------------------------------
// Size-checked access.

// Byte size of the node's block; 0 for a null or dead handle.
long GetNodeSize(ObjectHandle h);

// The record when the node holds at least `bytes` bytes (at least the common
// header); null otherwise. The pointer stays valid while the node exists,
// because object nodes are locked for their whole life.
NodeRecord* NodeWithSize(ObjectHandle h, long bytes);
inline NodeRecord* NodeOf(ObjectHandle h) { return NodeWithSize(h, kNodeHeaderSize); }

// Reads or writes a field of type T at a byte offset, after checking that it
// lies inside the node's block. False (and no access) otherwise.
template <class T>
bool ReadNodeField(ObjectHandle h, long offset, T* out) {
  if (offset < 0 || !out) return false;
  NodeRecord* n = NodeWithSize(h, offset + long(sizeof(T)));
  if (!n) return false;
  std::memcpy(out, reinterpret_cast<const char*>(n) + offset, sizeof(T));
  return true;
}
template <class T>
bool WriteNodeField(ObjectHandle h, long offset, const T& value) {
  if (offset < 0) return false;
  NodeRecord* n = NodeWithSize(h, offset + long(sizeof(T)));
  if (!n) return false;
  std::memcpy(reinterpret_cast<char*>(n) + offset, &value, sizeof(T));
  return true;
}

// The node type; -1 for a null handle or a block too small for a header.
int GetNodeType(ObjectHandle h);
bool IsEndNode(ObjectHandle h);
// True when the node's type is a container type and the node is large enough
// to hold the child-list fields.
bool HasChildList(ObjectHandle h);
// True when the node's type carries the attribute block and the node is large
// enough to hold it.
bool HasAttributeBlock(ObjectHandle h);

// Link fields, converted between handle ids and handles. Getters answer null
// for a null node, a field the node does not have, or an id that names no
// live handle; setters do nothing when the node lacks the field.
ObjectHandle GetNodeNext(ObjectHandle h);
ObjectHandle GetNodePrev(ObjectHandle h);
ObjectHandle GetNodeAuxList(ObjectHandle h);
ObjectHandle GetNodeOwner(ObjectHandle h);
ObjectHandle GetNodeFirstChild(ObjectHandle h);
ObjectHandle GetNodeLastChild(ObjectHandle h);
ObjectHandle GetEndNodeOwner(ObjectHandle h);
void SetNodeNext(ObjectHandle h, ObjectHandle next);
void SetNodePrev(ObjectHandle h, ObjectHandle prev);
void SetNodeAuxList(ObjectHandle h, ObjectHandle first);
void SetNodeOwner(ObjectHandle h, ObjectHandle owner);
void SetNodeFirstChild(ObjectHandle h, ObjectHandle first);
void SetNodeLastChild(ObjectHandle h, ObjectHandle last);
void SetEndNodeOwner(ObjectHandle h, ObjectHandle owner);

uint16_t GetNodeState(ObjectHandle h);
uint16_t GetNodeLink(ObjectHandle h);
bool NodeStateHas(ObjectHandle h, uint16_t bits);
bool NodeLinkHas(ObjectHandle h, uint16_t bits);

// ---------------------------------------------------------------------------
// Link maintenance.

// Makes a node free of every list: clears fNext, fPrev and fAuxList, the end
// node's fEndOwner, a container's fFirstChild and fLastChild, fOwner and the
// two owner flags. The undo bits and the other link bits stay.
void ResetNodeLinks(ObjectHandle h);

// Walk from `first` along fNext to the end of the chain and give every node the
// owner with kLinkInContainer, with kLinkInAuxList, or no owner.
void SetChainOwnerContainer(ObjectHandle first, ObjectHandle owner);
void SetChainOwnerAuxList(ObjectHandle first, ObjectHandle owner);
void ClearChainOwner(ObjectHandle first);
// Gives the chain the same kind of owner link as `reference` has.
void CopyChainOwnership(ObjectHandle first, ObjectHandle reference);

// The last node of a chain along fNext (the node itself when it has no next).
ObjectHandle GetChainLast(ObjectHandle first);
