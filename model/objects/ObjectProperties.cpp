#include "model/objects/ObjectProperties.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/records/BooleanPropertyRecords.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/Walkers.h"

#include <cstring>

void SetObjectSelected(ObjectHandle h, bool selected) {
  NodeRecord* n = NodeOf(h);
  if (!n) return;
  uint16_t state = selected ? uint16_t(n->fState | kNodeSelected) : uint16_t(n->fState & ~kNodeSelected);
  if (state == n->fState) return;
  n->fState = state;
  if (n->fType != kRenderPolygonNode)
    if (auto mark = ObjectModelHooks().markSelectionChanged) mark();
}

bool IsSelectedAndShown(ObjectHandle h) {
  uint16_t s = GetNodeState(h);
  return (s & kNodeVisible) && (s & kNodeSelected) && !(s & kNodeLocked);
}

ObjectHandle HandleFromNode(const NodeRecord* node) {
  if (!node) return nullptr;
  auto isSelf = [node](ObjectHandle h) { return h && *h == reinterpret_cast<const char*>(node); };
  if (ObjectHandle h = GetNodePrev(HandleFromId(node->fNext)); isSelf(h)) return h;
  if (ObjectHandle h = GetNodeNext(HandleFromId(node->fPrev)); isSelf(h)) return h;
  ObjectHandle owner = HandleFromId(node->fOwner);
  if (owner && (node->fLink & kLinkInAuxList))
    if (ObjectHandle h = GetNodeAuxList(owner); isSelf(h)) return h;
  if (owner && (node->fLink & kLinkInContainer))
    if (ObjectHandle h = GetNodeFirstChild(owner); isSelf(h)) return h;
  if (ObjectHandle h = GetNodeOwner(HandleFromId(node->fAuxList)); isSelf(h)) return h;
  return nullptr;
}

namespace {
int PropertyIndex(int32_t propertyId, int32_t category) {
  auto index = ObjectModelHooks().getObjectPropertyIndex;
  return index ? index(propertyId, category) : -1;
}
}  // namespace

void SetObjectBoolProperty(ObjectHandle h, int32_t propertyId, bool set, int32_t category) {
  SetObjectBoolPropertyByIndex(h, PropertyIndex(propertyId, category), propertyId, set, category);
}

bool GetObjectBoolProperty(ObjectHandle h, int32_t propertyId, int32_t category) {
  return GetObjectBoolPropertyByIndex(h, PropertyIndex(propertyId, category), propertyId, category);
}

void SetObjectBoolPropertyByIndex(ObjectHandle h, int index, int32_t propertyId, bool set, int32_t category) {
  NodeRecord* n = NodeOf(h);
  if (!n || index < 0) return;
  if (index < 16) {
    uint16_t bit = uint16_t(1u << index);
    n->fProperties = set ? uint16_t(n->fProperties | bit) : uint16_t(n->fProperties & ~bit);
    return;
  }
  const TObjectModelHooks& hooks = ObjectModelHooks();
  // Without installed entries the properties are the object's own 'TFDT'
  // records.
  auto find = hooks.findPropertyRecord ? hooks.findPropertyRecord : &HasTFDTFlag;
  if (set) {
    if (find(h, propertyId, category)) return;
    if (hooks.addPropertyRecord)
      hooks.addPropertyRecord(h, propertyId, category);
    else
      SetTFDTFlag(h, propertyId, category);
  } else if (hooks.removePropertyRecord) {
    hooks.removePropertyRecord(h, propertyId, category);
  } else {
    ClearTFDTFlag(h, propertyId, category);
  }
}

bool GetObjectBoolPropertyByIndex(ObjectHandle h, int index, int32_t propertyId, int32_t category) {
  NodeRecord* n = NodeOf(h);
  if (!n || index < 0) return false;
  if (index < 16) return (n->fProperties & (1u << index)) != 0;
  auto find = ObjectModelHooks().findPropertyRecord;
  return find ? find(h, propertyId, category) : HasTFDTFlag(h, propertyId, category);
}

void SetObjectPlanarRef(ObjectHandle h, int32_t planeRef) {
  NodeRecord* n = NodeOf(h);
  if (!n || n->fPlanarRef == planeRef) return;
  const TObjectModelHooks& hooks = ObjectModelHooks();
  ObjectHandle constraint = nullptr;
  bool constrained = n->fRefNumber != 0 && FindObjectOfTypeInList(GetNodeAuxList(h), &constraint,
                                                                    kConstraintRecordNode);
  auto inLayerPlane = [&] { return hooks.isInLayerPlane ? hooks.isInLayerPlane(h) : true; };
  bool before = constrained && inLayerPlane();
  n->fPlanarRef = planeRef;
  if (!constrained) return;
  bool after = inLayerPlane();
  if (!(before && after) && hooks.queueConstraintUpdate) hooks.queueConstraintUpdate(n->fRefNumber);
}

namespace {

bool PluginIsWallInsert(ObjectHandle h, bool skipPropertyTest) {
  if (skipPropertyTest) return true;
  const TObjectModelHooks& hooks = ObjectModelHooks();
  bool overrideOn = hooks.isInsertionOverrideOn && hooks.isInsertionOverrideOn();
  if (overrideOn) return true;
  return !(hooks.getPluginObjectProperty && hooks.getPluginObjectProperty(h, 7));
}

}  // namespace

bool IsWallInsertType(ObjectHandle h, bool skipPropertyTest) {
  switch (GetNodeType(h)) {
    case kSymbolNode:
      return true;
    case kPluginObjectNode:
      return PluginIsWallInsert(h, skipPropertyTest);
    default:
      return false;
  }
}

bool CanInsertIntoWall(ObjectHandle h, bool skipPropertyTest) {
  if (GetNodeType(h) != kSymbolNode) return IsWallInsertType(h, skipPropertyTest);
  const TObjectModelHooks& hooks = ObjectModelHooks();
  if (hooks.isInsertionOverrideOn && hooks.isInsertionOverrideOn()) return true;
  int32_t defRef = 0;
  if (!ReadNodeField(h, kSymbolDefRefOffset, &defRef) || !hooks.refNumberToHandle) return true;
  ObjectHandle def = hooks.refNumberToHandle(defRef);
  uint8_t flags = 0;
  if (GetNodeType(def) == kSymbolDefNode && ReadNodeField(def, 144, &flags) && (flags & 0x40)) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Keyed associations.

int GetKeyedEntryCount(ObjectHandle record) {
  int16_t count = 0;
  if (GetNodeType(record) != kKeyedAssociationNode || !ReadNodeField(record, kKeyedCountOffset, &count)) return 0;
  long room = (GetNodeSize(record) - kKeyedEntriesOffset) / kKeyedEntrySize;
  if (count < 0) return 0;
  return count > room ? int(room) : count;
}

bool GetKeyedEntry(ObjectHandle record, int index, int16_t* key, int32_t* value) {
  if (index < 0 || index >= GetKeyedEntryCount(record)) return false;
  long at = kKeyedEntriesOffset + index * kKeyedEntrySize;
  return ReadNodeField(record, at, key) && ReadNodeField(record, at + 4, value);
}

bool SetKeyedEntry(ObjectHandle record, int index, int16_t key, int32_t value) {
  if (index < 0 || index >= GetKeyedEntryCount(record)) return false;
  long at = kKeyedEntriesOffset + index * kKeyedEntrySize;
  return WriteNodeField(record, at, key) && WriteNodeField(record, at + 4, value);
}

namespace {

// Removes entry `index`, moving the later ones down and shrinking the node.
void RemoveKeyedEntryAt(ObjectHandle record, int index) {
  int count = GetKeyedEntryCount(record);
  char* base = *record + kKeyedEntriesOffset;
  std::memmove(base + index * kKeyedEntrySize, base + (index + 1) * kKeyedEntrySize,
               size_t(count - index - 1) * kKeyedEntrySize);
  WriteNodeField(record, kKeyedCountOffset, int16_t(count - 1));
  ResizeLockedHandle(record, kKeyedEntriesOffset + (count - 1) * kKeyedEntrySize);
}

}  // namespace

ObjectHandle FindKeyedAssociationRecord(ObjectHandle object) {
  if (!NodeOf(object)) return nullptr;
  if (auto find = ObjectModelHooks().findAuxObject) return find(object, kKeyedAssociationNode);
  ObjectHandle found = nullptr;
  FindObjectOfTypeInList(GetNodeAuxList(object), &found, kKeyedAssociationNode);
  return found;
}

int32_t FindKeyedValue(ObjectHandle object, int16_t key) {
  ObjectHandle record = FindKeyedAssociationRecord(object);
  int count = GetKeyedEntryCount(record);
  for (int i = 0; i < count; ++i) {
    int16_t k = 0;
    int32_t v = 0;
    if (GetKeyedEntry(record, i, &k, &v) && k == key) return v;
  }
  return 0;
}

bool AppendKeyedEntry(ObjectHandle record) {
  if (GetNodeType(record) != kKeyedAssociationNode) return false;
  int count = GetKeyedEntryCount(record);
  if (count >= 0x7FFF) return false;
  if (!ResizeLockedHandle(record, kKeyedEntriesOffset + (count + 1) * kKeyedEntrySize)) return false;
  std::memset(*record + kKeyedEntriesOffset + count * kKeyedEntrySize, 0, kKeyedEntrySize);
  WriteNodeField(record, kKeyedCountOffset, int16_t(count + 1));
  return true;
}

bool RemoveKeyedEntry(int16_t key, int32_t value, ObjectHandle record) {
  for (int i = GetKeyedEntryCount(record) - 1; i >= 0; --i) {
    int16_t k = 0;
    int32_t v = 0;
    if (GetKeyedEntry(record, i, &k, &v) && k == key && v == value) {
      RemoveKeyedEntryAt(record, i);
      return true;
    }
  }
  return false;
}

bool RemoveKeyedEntries(int16_t key, ObjectHandle record) {
  bool removed = false;
  for (int i = GetKeyedEntryCount(record) - 1; i >= 0; --i) {
    int16_t k = 0;
    int32_t v = 0;
    if (GetKeyedEntry(record, i, &k, &v) && k == key) {
      RemoveKeyedEntryAt(record, i);
      removed = true;
    }
  }
  return removed;
}

bool RemoveObjectKeyedEntry(ObjectHandle object, int16_t key, int32_t value) {
  return RemoveKeyedEntry(key, value, FindKeyedAssociationRecord(object));
}
