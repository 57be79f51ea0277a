#include "model/objects/Copying.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/records/TaggedData.h"
#include "host/toolbox/MemoryManager.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "model/handlers/ParametricHandlers.h"
#include "model/objects/NodeHolds.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectProperties.h"
#include "model/objects/TypedCreators.h"
#include "model/objects/Walkers.h"
#include "model/support/ObjectNames.h"
#include "model/undo/UndoManager.h"

#include <algorithm>
#include <iterator>
#include <vector>

uint8_t gUnlockCopies = 1;
uint8_t gUniqueNamesForCopies = 1;
uint8_t gImportingObjects = 0;

TCopyServices& CopyServices() {
  static TCopyServices services;
  return services;
}

namespace {

// Node type of wall outlines, which keep their reference number in copies.
constexpr int kWallOutlineNode = 116;
// A type-49 node keeps its lock in copies.
constexpr int kAlwaysLockedNode = 49;
constexpr int kWorksheetCellRecordNode = 60;
constexpr int kNode51 = 51;
constexpr int kNode59 = 59;
constexpr int kNode88 = 88;
constexpr int kPrintSettingsNode = 112;

// Type-specific fields that copies fix up.
constexpr long kTextLengthOffset = 194;
constexpr long kTextBlockOffset = 196;
constexpr long kBitmapCacheOffset = 202;
constexpr long kWorksheetFlagsOffset = 88;
constexpr uint16_t kWorksheetCopyClearedBits = 0x80 | 0x20;
constexpr long kPictBlockOffset = 184;
constexpr long kPictCacheOffset = 204;
constexpr long kNode51FlagsOffset = 58;
constexpr long kNode51ValueOffset = 68;
constexpr long kNode59ValueOffset = 114;
constexpr long kNode88CountOffset = 40;
constexpr long kNode88EntriesOffset = 122;
constexpr long kNode88EntrySize = 112;
constexpr long kNode119CacheOffset = 44;
constexpr long kMeshVertexCountOffset = 148;

constexpr int kDuplicateMeshVertexLimit = 4000;
constexpr int kManyAuxObjects = 100;

// Tag records (type 76): a four-character data kind at 40; tagged data
// records ('DMDT') carry their owner tag at 46.
constexpr long kTagDataKindOffset = 40;
constexpr OSType kListTagKind = FourCharCode("DLST");
constexpr OSType kTextCacheTagKind = FourCharCode("TCDT");
constexpr OSType kRowSizeTag = FourCharCode("rwrs");
constexpr OSType kPreviewTag = FourCharCode("pxpm");
constexpr OSType kViewportCacheTag = FourCharCode("vpcm");

bool EqualsIgnoringCase(const PStr63& a, const char* b) {
  unsigned i = 1;
  for (; *b; ++b, ++i) {
    if (i > a.Length()) return false;
    unsigned char c = a[i], d = static_cast<unsigned char>(*b);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
    if (d >= 'a' && d <= 'z') d = static_cast<unsigned char>(d - 32);
    if (c != d) return false;
  }
  return i == a.Length() + 1;
}

bool IsCustomStair(ObjectHandle object) {
  auto nameOf = CopyServices().getPluginObjectName;
  PStr63 name;
  return GetNodeType(object) == kPluginObjectNode && nameOf && nameOf(object, name) &&
         EqualsIgnoringCase(name, "Custom Stair");
}

bool IsDesignLayerViewportPlugin(ObjectHandle object) {
  auto test = HandlerServices().isDesignLayerViewportPlugin;
  return GetNodeType(object) == kPluginObjectNode && test && test(object);
}

// Replaces the handle whose id sits at `offset` by a copy of its block; a
// copy that cannot be made leaves the field 0, so that the two nodes never
// share a block.
void DuplicateHandleField(ObjectHandle node, long offset) {
  uint32_t id = 0;
  if (!ReadNodeField(node, offset, &id) || id == 0) return;
  Handle h = HandleFromId(id);
  if (h) DuplicateHandleInPlace(&h);
  WriteNodeField(node, offset, h ? HandleToId(h) : uint32_t(0));
}

// Takes an attached record of the type out of the copy's attached list and
// disposes of it; it was copied along but must not follow the copy.
void DropAttachedOfType(ObjectHandle copy, int type) {
  for (ObjectHandle h = GetNodeAuxList(copy); h;) {
    ObjectHandle next = GetNodeNext(h);
    if (GetNodeType(h) == type) {
      NodeOf(h)->fRefNumber = 0;
      UnlinkObject(h);
      DisposeObjectTree(h);
    }
    h = next;
  }
}

void GiveUniqueName(ObjectHandle copy, ObjectHandle source) {
  PStr63 name;
  GetObjectName(name, source);
  if (name.IsEmpty()) return;
  PStr63 unique;
  MakeUniqueObjectName(unique, name);
  if (!unique.IsEmpty()) SetObjectName(unique, copy);
}

void FixUpCopy(ObjectHandle copy, const TCloneOptions& o) {
  ObjectHandle source = o.source;
  const bool mayRename = !o.keepRefNumber && !o.anonymous;
  switch (GetNodeType(copy)) {
    case kTextNode: {
      uint32_t id = 0;
      int16_t length = 0;
      ReadNodeField(source, kTextBlockOffset, &id);
      ReadNodeField(source, kTextLengthOffset, &length);
      Handle block = HandleFromId(id);
      if (block && length != 0) {
        DuplicateHandleInPlace(&block);
        if (!block) length = 0;
      } else {
        block = NewHandleChecked(0);
        length = 0;
      }
      WriteNodeField(copy, kTextBlockOffset, block ? HandleToId(block) : uint32_t(0));
      WriteNodeField(copy, kTextLengthOffset, length);
      break;
    }
    case kBitmapNode:
      WriteNodeField(copy, kBitmapCacheOffset, int32_t(0));
      break;
    case kWorksheetDefNode: {
      if (!o.keepRefNumber) {
        if (auto clear = CopyServices().clearWorksheetHeaderCells) clear(copy);
        DropAttachedOfType(copy, kWorksheetCellRecordNode);
      }
      uint16_t flags = 0;
      if (ReadNodeField(copy, kWorksheetFlagsOffset, &flags))
        WriteNodeField(copy, kWorksheetFlagsOffset, uint16_t(flags & ~kWorksheetCopyClearedBits));
      break;
    }
    case kPictNode:
      DuplicateHandleField(copy, kPictBlockOffset);
      WriteNodeField(copy, kPictCacheOffset, int32_t(0));
      break;
    case kLayerNode:
      DropAttachedOfType(copy, kBlank62Node);
      break;
    case kBlank62Node:
      for (long offset : {40L, 44L, 48L, 52L, 58L}) WriteNodeField(copy, offset, int32_t(0));
      break;
    case kNode51: {
      uint16_t flags = 0;
      if (ReadNodeField(copy, kNode51FlagsOffset, &flags))
        WriteNodeField(copy, kNode51FlagsOffset, uint16_t(flags & ~0x80u));
      WriteNodeField(copy, kNode51ValueOffset, int32_t(0));
      break;
    }
    case kNode59:
      WriteNodeField(copy, kNode59ValueOffset, int32_t(0));
      break;
    case kLightNode:
      if (mayRename) GiveUniqueName(copy, source);
      break;
    case kPluginObjectNode: {
      auto isPDF = ParametricBoxServices().isPDFPageObject;
      if (isPDF && isPDF(source)) {
        int16_t kind = 0;
        const bool hasKind = ReadNodeField(source, kPluginKindOffset, &kind);
        if (auto refresh = CopyServices().refreshPDFPage) refresh(copy);
        if (hasKind) WriteNodeField(copy, kPluginKindOffset, kind);
      } else if (IsDesignLayerViewportPlugin(source) && gUniqueNamesForCopies && mayRename) {
        GiveUniqueName(copy, source);
      }
      break;
    }
    case kNode88: {
      int16_t count = 0;
      ReadNodeField(copy, kNode88CountOffset, &count);
      for (int16_t i = 0; i < count; ++i) {
        const long entry = kNode88EntriesOffset + kNode88EntrySize * i;
        if (!NodeWithSize(copy, entry + kNode88EntrySize)) break;  // a count the node cannot hold
        for (long field : {0L, 4L, 8L, 12L}) DuplicateHandleField(copy, entry + field);
      }
      break;
    }
    case kPrintSettingsNode:
      if (auto copySettings = CopyServices().copyPrintSettings) copySettings(source, copy);
      break;
    case kImageFillNode:
      WriteNodeField(copy, kNode119CacheOffset, int32_t(0));
      break;
    case kViewportNode:
      if (gUniqueNamesForCopies && mayRename) GiveUniqueName(copy, source);
      break;
    case kKeyedAssociationNode:
      ClearCloneKeyedEntries(copy, source);
      break;
    default:
      break;
  }
}

// Whether a node of a list is left out of the list's copy.
bool LeftOutOfCopy(ObjectHandle node, bool copyEveryAttached) {
  const int type = GetNodeType(node);
  if (type == kTagNode) {
    OSType kind = 0, tag = 0;
    ReadNodeField(node, kTagDataKindOffset, &kind);
    const bool tagged = kind == kTaggedDataAuxType && ReadNodeField(node, kTaggedRecordTagOffset, &tag);
    if (kind == kListTagKind || kind == kTextCacheTagKind) return true;
    if (tagged && (tag == kPreviewTag || tag == kViewportCacheTag)) return true;
    if (!copyEveryAttached && tagged && tag == kRowSizeTag) return true;
    return false;
  }
  if (copyEveryAttached) return false;
  if (type == 42 || type == kBRepNode) return true;
  if (type == kGroupNode) {
    auto kindOf = CopyServices().getViewportGroupKind;
    const int kind = kindOf ? kindOf(node) : 0;
    if (kind == 3 || (kind >= 5 && kind <= 9)) return true;
  }
  return false;
}

void EndConstraintCopy(ObjectHandle copy, void* extraData, int16_t flag, ObjectHandle source) {
  if (auto end = CopyServices().endConstraintCopy) end(copy, extraData, flag, source);
}

// Appends a free node or chain to a chain held by its head and tail.
void AppendToChain(ObjectHandle node, ObjectHandle* head, ObjectHandle* tail) {
  if (!*head) {
    *head = node;
  } else {
    SetNodeNext(*tail, node);
    SetNodePrev(node, *tail);
  }
  *tail = node;
}

void DisposeChain(ObjectHandle head) {
  while (head) {
    ObjectHandle next = GetNodeNext(head);
    SetNodeNext(head, nullptr);
    if (next) SetNodePrev(next, nullptr);
    DisposeObjectTree(head);
    head = next;
  }
}

// Removes the children of a copied container after a failed copy.
void DisposeChildren(ObjectHandle container) {
  ObjectHandle first = GetNodeFirstChild(container);
  SetNodeFirstChild(container, nullptr);
  SetNodeLastChild(container, nullptr);
  if (first) {
    ClearChainOwner(first);
    DisposeChain(first);
  }
}

// Nesting of the deep copy; a tree deeper than any a document can
// reasonably hold (a damaged one) fails instead of exhausting the stack.
int gCopyDepth = 0;
constexpr int kMaxCopyDepth = 512;
struct TCopyDepthGuard {
  TCopyDepthGuard() { ++gCopyDepth; }
  ~TCopyDepthGuard() { --gCopyDepth; }
};

// Copies one node of a list (the node, its constraints, its children) and
// appends it; false when the copy failed.
bool CopyListNode(CloneFunction clone, ObjectHandle node, const TCopyContext& context, ObjectHandle* head,
                  ObjectHandle* tail) {
  if (auto begin = CopyServices().beginConstraintCopy) begin(node);
  ObjectHandle copy = clone(node, context);
  if (!copy) return false;
  if (context.anonymous) NodeOf(copy)->fRefNumber = 0;
  EndConstraintCopy(copy, context.extraData, 0, node);
  if (!CopyContainerChildren(clone, copy, node, context.extraData, context.anonymous)) {
    DisposeObjectTree(copy);
    return false;
  }
  AppendToChain(copy, head, tail);
  return true;
}

struct SelectionCopy {
  CloneFunction clone;
  TCopyContext context;
  bool copyEveryAttached;
  ObjectHandle head = nullptr;
  ObjectHandle tail = nullptr;
  bool failed = false;
};

void SelectedWallInserts(ObjectHandle wall, std::vector<ObjectHandle>& out) {
  if (auto collect = CopyServices().collectSelectedWallInserts) {
    collect(wall, out);
    return;
  }
  for (ObjectHandle h = GetNodeFirstChild(wall); h && !IsEndNode(h); h = GetNodeNext(h))
    if (NodeStateHas(h, kNodeSelected)) out.push_back(h);
}

bool CopySelectedNode(ObjectHandle node, void* data) {
  auto* s = static_cast<SelectionCopy*>(data);
  const int type = GetNodeType(node);
  if (type == kEndNode || type == kPlaceholderNode) return false;
  if (LeftOutOfCopy(node, s->copyEveryAttached)) return false;
  if (type == kWallNode || type == kRoundWallNode) {
    std::vector<ObjectHandle> inserts;
    SelectedWallInserts(node, inserts);
    if (!inserts.empty()) {
      for (ObjectHandle insert : inserts)
        if (!CopyListNode(s->clone, insert, s->context, &s->head, &s->tail)) {
          s->failed = true;
          return true;
        }
      return false;
    }
  }
  if (!CopyListNode(s->clone, node, s->context, &s->head, &s->tail)) {
    s->failed = true;
    return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------

ObjectHandle CloneObjectWithOptions(const TCloneOptions& o) {
  ObjectHandle source = o.source;
  if (!NodeOf(source)) return nullptr;
  CloneFunction clone = o.cloneFunction ? o.cloneFunction : &CloneObjectFunction;
  TCopyServices& services = CopyServices();
  TObjectNodeHold holdSource(source);

  // 1. The attached list first. The undo system's copy-nesting counter tells
  // it that the records copied are nested in an object that is not a
  // top-level one.
  ObjectHandle auxCopy = nullptr;
  if (ObjectHandle aux = GetNodeAuxList(source)) {
    int32_t& copyNesting = UndoState().fCopyNesting;
    const bool raiseNesting = copyNesting == 0 && GetTopContainerObject(source) != source;
    if (raiseNesting) copyNesting = 1;
    ObjectHandle tail = nullptr;
    bool copiedAny = false;
    CopyObjectList(clone, aux, &auxCopy, &tail, o.copyEveryAttached != 0, false, true, &copiedAny, o.extraData,
                   o.anonymous != 0);
    if (raiseNesting) copyNesting = 0;
  }

  // 2. The node's block.
  ObjectHandle copy = source;
  DuplicateHandleInPlace(&copy);
  if (!copy) {
    DisposeChain(auxCopy);
    return nullptr;
  }
  LockHandle(copy);
  NodeRecord* n = NodeOf(copy);
  n->fNext = n->fPrev = n->fAuxList = 0;
  // A clone has no children of its own yet (CopyContainerChildren gives
  // them); it never shares the source's.
  if (HasChildList(copy)) {
    n->fFirstChild = 0;
    n->fLastChild = 0;
  }
  if (IsEndNode(copy)) SetEndNodeOwner(copy, nullptr);

  // 3, 4. Plug-in data and the undo state.
  if (services.resetCopiedPluginData && GetNodeType(copy) == kPluginObjectNode) services.resetCopiedPluginData(copy, 0);
  const int32_t undoState = services.getUndoState ? services.getUndoState(copy) : 0;
  n->fLink &= uint16_t(~kLinkUndoMask);
  if (o.undoStateCopy && services.setUndoState) services.setUndoState(copy, undoState);

  // 5. A free node with its own attached list.
  ClearChainOwner(copy);
  if (auxCopy) InsertObjectList(auxCopy, kInsertFirstAttached, copy);

  // 6. Reference number.
  bool keepRef = !o.anonymous && (o.keepRefNumber || n->fType == kWallOutlineNode);
  if (keepRef && !gImportingObjects && IsCustomStair(source)) keepRef = false;
  if (!keepRef) n->fRefNumber = 0;

  // 7, 8. Workgroup reference and lock.
  if (!o.keepWorkgroupRef && services.setWorkgroupReferenceId) services.setWorkgroupReferenceId(copy, 0);
  if (gUnlockCopies && !o.keepLocked && n->fType != kAlwaysLockedNode) n->fState &= uint16_t(~kNodeLocked);

  // 9. Per-type fix-ups.
  FixUpCopy(copy, o);
  return copy;
}

ObjectHandle CloneObjectEx(CloneFunction cloneFunction, ObjectHandle source, bool keepRefNumber,
                           bool keepWorkgroupRef, bool keepLocked, bool copyEveryAttached, void* extraData,
                           bool undoStateCopy, bool anonymous) {
  TCloneOptions o;
  o.cloneFunction = cloneFunction;
  o.source = source;
  o.keepRefNumber = keepRefNumber;
  o.keepWorkgroupRef = keepWorkgroupRef;
  o.keepLocked = keepLocked;
  o.copyEveryAttached = copyEveryAttached;
  o.extraData = extraData;
  o.undoStateCopy = undoStateCopy;
  o.anonymous = anonymous;
  return CloneObjectWithOptions(o);
}

ObjectHandle CloneObjectFunction(ObjectHandle source, const TCopyContext& context) {
  return CloneObjectEx(&CloneObjectFunction, source, false, false, false, false, context.extraData, false,
                       context.anonymous);
}

ObjectHandle CloneObjectKeepRefFunction(ObjectHandle source, const TCopyContext& context) {
  return CloneObjectEx(&CloneObjectKeepRefFunction, source, true, false, false, false, context.extraData, false,
                       context.anonymous);
}

ObjectHandle CloneObject(ObjectHandle source) { return CloneObjectFunction(source, TCopyContext{}); }

ObjectHandle CloneObjectKeepRef(ObjectHandle source) { return CloneObjectKeepRefFunction(source, TCopyContext{}); }

ObjectHandle CopyObjectList(CloneFunction cloneFunction, ObjectHandle first, ObjectHandle* outHead,
                            ObjectHandle* outTail, bool copyEveryAttached, bool selectedOnly, bool copyAll,
                            bool* outCopiedAnything, void* extraData, bool anonymous) {
  if (outHead) *outHead = nullptr;
  if (outTail) *outTail = nullptr;
  if (outCopiedAnything) *outCopiedAnything = false;
  if (gCopyDepth >= kMaxCopyDepth) return nullptr;
  TCopyDepthGuard depth;
  CloneFunction clone = cloneFunction ? cloneFunction : &CloneObjectFunction;
  const TCopyContext context{extraData, anonymous};
  ObjectHandle head = nullptr, tail = nullptr;
  bool failed = false;

  if (first) {
    for (ObjectHandle node = first; node; node = GetNodeNext(node)) {
      TObjectNodeHold hold(node);
      if (!copyAll) {
        const uint16_t state = GetNodeState(node);
        if (!(state & kNodeVisible) || (selectedOnly && !(state & kNodeSelected))) continue;
      }
      if (LeftOutOfCopy(node, copyEveryAttached)) continue;
      if (!CopyListNode(clone, node, context, &head, &tail)) {
        failed = true;
        break;
      }
    }
  } else {
    SelectionCopy s{clone, context, copyEveryAttached};
    const uint16_t mask = copyAll ? 0 : uint16_t(kNodeSelected | kNodeVisible);
    ForEachObjectInLayers(CopySelectedNode, nullptr, mask, true, &s, false, false);
    head = s.head;
    tail = s.tail;
    failed = s.failed;
  }

  if (failed) {
    DisposeChain(head);
    return nullptr;
  }
  if (outHead) *outHead = head;
  if (outTail) *outTail = tail;
  if (outCopiedAnything) *outCopiedAnything = head != nullptr;
  return head;
}

bool CopyContainerChildren(CloneFunction cloneFunction, ObjectHandle copy, ObjectHandle source, void* extraData,
                           bool anonymous) {
  if (!HasChildList(copy) || !HasChildList(source)) return true;
  CloneFunction clone = cloneFunction ? cloneFunction : &CloneObjectFunction;
  SetNodeFirstChild(copy, nullptr);
  SetNodeLastChild(copy, nullptr);
  const int type = GetNodeType(copy);

  if (type == kWallNode || type == kRoundWallNode) {
    if (!EnsureContainerEndNode(copy)) return false;
    for (ObjectHandle insert = GetNodeFirstChild(source); insert && !IsEndNode(insert);
         insert = GetNodeNext(insert)) {
      TObjectNodeHold hold(insert);
      ObjectHandle insertCopy = CopyObjectTree(clone, insert, extraData, 0, anonymous);
      if (!insertCopy) {
        DisposeChildren(copy);
        return false;
      }
      // The wall's own records name its inserts by number; the wall code
      // remaps them through the reference map.
      const int insertType = GetNodeType(insert);
      if (!anonymous && (insertType == kSymbolNode || insertType == kPluginObjectNode))
        NodeOf(insertCopy)->fRefNumber = NodeOf(insert)->fRefNumber;
      InsertObject(insertCopy, kInsertLastChild, copy);
    }
    if (extraData)
      if (auto refit = CopyServices().refitCopiedWall) refit(copy, extraData);
    return true;
  }

  ObjectHandle head = nullptr, tail = nullptr;
  bool copiedAny = false;
  if (ObjectHandle first = GetNodeFirstChild(source)) {
    CopyObjectList(clone, first, &head, &tail, true, false, true, &copiedAny, extraData, anonymous);
    if (!head) return false;
  }
  SetNodeFirstChild(copy, head);
  SetNodeLastChild(copy, tail);
  if (tail && IsEndNode(tail)) SetEndNodeOwner(tail, copy);
  SetChainOwnerContainer(head, copy);
  return true;
}

ObjectHandle CopyObjectTree(CloneFunction cloneFunction, ObjectHandle source, void* extraData, int16_t referenceFlag,
                            bool anonymous) {
  if (!NodeOf(source) || gCopyDepth >= kMaxCopyDepth) return nullptr;
  CloneFunction clone = cloneFunction ? cloneFunction : &CloneObjectFunction;
  TObjectNodeHold hold(source);
  TCopyDepthGuard depth;
  if (auto begin = CopyServices().beginConstraintCopy) begin(source);
  ObjectHandle copy = clone(source, TCopyContext{extraData, anonymous});
  if (!copy) return nullptr;
  if (anonymous) NodeOf(copy)->fRefNumber = 0;
  EndConstraintCopy(copy, extraData, referenceFlag, source);
  if (!CopyContainerChildren(clone, copy, source, extraData, anonymous)) {
    DisposeChildren(copy);
    DisposeObjectTree(copy);
    return nullptr;
  }
  return copy;
}

ObjectHandle CopyObject(ObjectHandle source) { return CopyObjectTree(&CloneObjectFunction, source, nullptr, 0); }

// ---------------------------------------------------------------------------

namespace {

// The duplicate's clone: an anonymous copy with everything attached.
ObjectHandle DuplicateCloneFunction(ObjectHandle source, const TCopyContext& context) {
  return CloneObjectEx(&DuplicateCloneFunction, source, false, true, false, true, context.extraData, false, true);
}

// A group with a locus at each corner of the source's bounds; null when the
// source has no bounds or a part cannot be made.
ObjectHandle MakeCornerLociGroup(ObjectHandle source) {
  WorldRect bounds;
  if (!ReadNodeStoredBounds(source, bounds) || bounds.IsEmpty()) return nullptr;
  ObjectHandle group = nullptr;
  CreateGroupObject(&group, nullptr, bounds, NodeOf(source)->fClass, false);
  if (!group) return nullptr;
  const WorldPt corners[4] = {bounds.TopLeft(), bounds.GetCornerPoint(), bounds.BotRight(), bounds.BotLeft()};
  for (const WorldPt& p : corners) {
    ObjectHandle locus = nullptr;
    CreateLocusObject(&locus, false, p);
    if (!locus) {
      DisposeObjectTree(group);
      return nullptr;
    }
    InsertObject(locus, kInsertLastChild, group);
  }
  NodeRecord* g = NodeWithSize(group, kNodeChildListEnd);
  g->fBounds[0] = bounds.top;
  g->fBounds[1] = bounds.left;
  g->fBounds[2] = bounds.bottom;
  g->fBounds[3] = bounds.right;
  return group;
}

bool IsHeavyForDuplicate(ObjectHandle source) {
  switch (GetNodeType(source)) {
    case kGroupNode:
      return true;
    case kMeshNode: {
      uint16_t count = 0;
      return ReadNodeField(source, kMeshVertexCountOffset, &count) && count >= kDuplicateMeshVertexLimit;
    }
    case kExtrudeNode:
    case kSweepNode:
    case kSolidCSGNode:
      return HasManyAuxObjects(source);
    default:
      return false;
  }
}

// A node taken out of its list for a while, and how to put it back.
struct TakenOut {
  ObjectHandle node;
  ObjectHandle prev;
  ObjectHandle owner;
  bool attached;
};

TakenOut TakeOut(ObjectHandle node) {
  TakenOut t{node, GetNodePrev(node), GetNodeOwner(node), NodeLinkHas(node, kLinkInAuxList)};
  UnlinkObject(node);
  return t;
}

void PutBack(const TakenOut& t) {
  if (t.prev)
    InsertObject(t.node, kInsertAfter, t.prev);
  else
    InsertObject(t.node, t.attached ? kInsertFirstAttached : kInsertFirstChild, t.owner);
}

}  // namespace

ObjectHandle DuplicateObject(ObjectHandle source) {
  if (!NodeOf(source)) return nullptr;
  TObjectNodeHold hold(source);
  const uint8_t savedFilter = gWalkPropertyFilter;
  gWalkPropertyFilter = 0;
  ObjectHandle result = nullptr;
  const int type = GetNodeType(source);

  if (IsHeavyForDuplicate(source)) result = MakeCornerLociGroup(source);

  auto hasRoleGroup = CopyServices().hasPluginRoleGroup;
  if (result) {
  } else if (type == kPluginObjectNode && hasRoleGroup && hasRoleGroup(source)) {
    ObjectHandle children = DetachContainerChildren(source);
    result = CopyObjectTree(&DuplicateCloneFunction, source, nullptr, 1, true);
    if (children) {
      ObjectHandle end = GetNodeLastChild(source);
      if (end && IsEndNode(end))
        InsertObjectList(children, kInsertBefore, end);
      else
        InsertObjectList(children, kInsertLastChild, source);
    }
  } else if (type == kViewportNode) {
    static const int kSectionKinds[] = {3, 6, 5, 7, 8, 9};
    static const int kPlainKinds[] = {3, 9};
    auto isSection = CopyServices().isSectionViewport;
    auto subGroup = CopyServices().getViewportSubGroup;
    std::vector<TakenOut> taken;
    if (subGroup) {
      const bool section = isSection && isSection(source);
      const int* kinds = section ? kSectionKinds : kPlainKinds;
      const size_t count = section ? std::size(kSectionKinds) : std::size(kPlainKinds);
      for (size_t i = 0; i < count; ++i) {
        ObjectHandle g = subGroup(source, kinds[i]);
        if (g && GetNodeOwner(g) == source) taken.push_back(TakeOut(g));
      }
    }
    result = CopyObjectTree(&DuplicateCloneFunction, source, nullptr, 1, true);
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) PutBack(*it);
  }
  if (!result) result = CopyObjectTree(&DuplicateCloneFunction, source, nullptr, 1, true);

  gWalkPropertyFilter = savedFilter;
  return result;
}

// ---------------------------------------------------------------------------

void ClearCloneKeyedEntries(ObjectHandle clone, ObjectHandle source) {
  if (GetNodeType(clone) != kKeyedAssociationNode || GetNodeType(source) != kKeyedAssociationNode) return;
  // The record belongs to the object that owns the source record; the copy
  // goes to that object's copy.
  ObjectHandle owner = GetNodeOwner(source);
  const bool ownerIsViewport = GetNodeType(owner) == kViewportNode;
  if (IsDesignLayerViewportPlugin(owner)) {
    auto keep = CopyServices().keepDLViewportKeyedEntries;
    if (keep && keep(owner)) return;
  }
  const int count = std::min(GetKeyedEntryCount(source), GetKeyedEntryCount(clone));
  for (int i = 0; i < count; ++i) {
    int16_t key = 0;
    int32_t value = 0;
    if (!GetKeyedEntry(source, i, &key, &value)) continue;
    if (key == 2 || key == 5 || key == 6 || (key == 4 && !ownerIsViewport)) SetKeyedEntry(clone, i, key, 0);
  }
}

bool HasManyAuxObjects(ObjectHandle object) {
  if (!NodeOf(object)) return false;
  // Counts the nodes below the object, stopping as soon as there are enough.
  int count = 0;
  std::vector<ObjectHandle> pending;
  pending.push_back(GetNodeAuxList(object));
  if (HasChildList(object)) pending.push_back(GetNodeFirstChild(object));
  while (!pending.empty()) {
    ObjectHandle h = pending.back();
    pending.pop_back();
    for (; h; h = GetNodeNext(h)) {
      if (++count >= kManyAuxObjects) return true;
      if (ObjectHandle aux = GetNodeAuxList(h)) pending.push_back(aux);
      if (HasChildList(h))
        if (ObjectHandle child = GetNodeFirstChild(h)) pending.push_back(child);
    }
  }
  return false;
}

ObjectHandle DetachContainerChildren(ObjectHandle container) {
  ObjectHandle last = GetNodeLastChild(container);
  ObjectHandle first = GetNodeFirstChild(container);
  if (!last || !first) return nullptr;
  if (!IsEndNode(last)) return UnlinkToEndOfList(first, last);
  if (first == last) return nullptr;
  return UnlinkToEndOfList(first, GetNodePrev(last));
}
