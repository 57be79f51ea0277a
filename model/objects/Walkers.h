// Walking object lists, the selection queries built on the walks, and small
// searches along fNext, fPrev and fOwner.
#pragma once

#include "model/objects/NodeRecord.h"

// Document-wide walk modes. All-objects: selection queries drop kNodeVisible
// from their masks and descend into children and attached lists, walks are
// never limited to the active container and every layer counts as shown.
// Property filter: only nodes with boolean property 21 (category 1) are
// offered, and containers with property 31 (category 1) are also entered.
extern uint8_t gWalkAllObjects;
extern uint8_t gWalkPropertyFilter;

// Returning true stops the whole walk.
using ObjectWalkCallback = bool (*)(ObjectHandle node, void* userData);

// Walks from `first` along fNext (forward) or fPrev. A node is offered when
// its fState has every bit of `mask`. Forward: the node, then its attached
// list, then its child list (groups and layers; in property filter mode also
// containers with property 31). Backward visits exactly the reverse order.
// The node being offered is held for the callback, so a callback that
// deletes it does not free it under the walk; the walk then goes on from
// wherever the node's links lead (nowhere once it is unlinked).
bool WalkObjectList(ObjectHandle first, uint16_t mask, bool forward, ObjectWalkCallback callback, void* userData,
                    bool descendChildren, bool descendAttached);

// Offers one node under the same mask and filter rules.
bool ApplyIfStateMatches(ObjectWalkCallback callback, ObjectHandle node, void* userData, uint16_t mask);

// With a first node: WalkObjectList from it. Otherwise over the current
// document: the active container only while walks are limited to it, else
// every layer that counts as shown.
bool ForEachObjectInLayers(ObjectWalkCallback callback, ObjectHandle first, uint16_t mask, bool forward,
                           void* userData, bool descendChildren, bool descendAttached);

// True when walks are limited to the active container: a document exists, the
// all-objects mode is off, and container editing is on, or the layer options
// limit work to the active layer, or unified view is off and the current view
// kind is not 6 (top/plan).
bool IsActiveContainerOnly();

ObjectHandle FindFirstSelectedObject(ObjectHandle first);
bool FindLastSelectedObject(ObjectHandle* result, ObjectHandle first);
// The selected object when exactly one is selected, else null.
ObjectHandle GetSoleSelectedObject();
bool SelectionHasType(int type);

ObjectHandle GetParentObject(ObjectHandle node);
ObjectHandle GetLastInList(ObjectHandle node);
ObjectHandle GetObjectLayer(ObjectHandle node);
ObjectHandle GetOwnerLayer(ObjectHandle node);
bool IsInSheetLayer(ObjectHandle node);
// 16-bit layer kind at its fixed offset: 1 design layer, 2 sheet layer; 0
// when the node is not a layer or too short to hold it.
int GetLayerKind(ObjectHandle layer);
ObjectHandle FindAncestorOfTypeAny(int type, ObjectHandle node);
ObjectHandle FindEnclosingObjectOfType(int type, ObjectHandle node);
ObjectHandle FindEnclosingSymbolDefOrPlugin(ObjectHandle node);
ObjectHandle GetTopLevelObjectInLayer(ObjectHandle node);
bool FindObjectOfTypeInList(ObjectHandle first, ObjectHandle* result, int type);
bool SeekObjectOfType(int type, ObjectHandle* cursor, bool backward);
bool SkipObjectsOfType(int type, ObjectHandle* cursor, bool backward);
bool SeekHandleOfType(int type, ObjectHandle first, ObjectHandle* result);
bool IsInAttachedTree(ObjectHandle root, ObjectHandle node);
// Callback form: `kind` points to the 16-bit kind to match.
bool IsPluginObjectOfKind(ObjectHandle node, void* kind);
