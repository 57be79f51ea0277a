// Object lists: the layers of a document, the children of a container and the
// attached records of a node are doubly linked lists of nodes. These are the
// primitives that link nodes into a list, take them out, keep the end node of
// container lists, delete objects and dispose of node records.
//
// Invariants kept by every call: fNext/fPrev agree both ways; the first node
// of a list has a null fPrev and the last a null fNext; the head of a child
// list is the container's fFirstChild and its last node the container's
// fLastChild (the end node once one is ensured); the head of an attached list
// is its owner's fAuxList; every node of a list carries the same owner and
// owner flag; a free node has no owner and neither owner flag.
#pragma once

#include "model/objects/NodeRecord.h"
#include "model/undo/UndoSystem.h"

#include <utility>
#include <vector>

// Insertion positions.
enum : short {
  kInsertBefore = 0,          // before the target, in the target's list
  kInsertAfter = 1,           // after the target; before it when it is an end node
  kInsertFirstChild = 2,      // first child of the target container
  kInsertLastChild = 3,       // last child of the target container (before its end node)
  kInsertFirstAttached = 4,   // first node of the target's attached list
  kInsertLastAttached = 5,    // last node of the target's attached list
  kInsertActiveContainer = 6, // null target: the end of the active container; else as 0
};

// Links a free chain (first node given, last found along fNext) into the
// place the position names. Nothing happens for a null chain or target, a
// chain that is the target, contains it or encloses it, or a chain that is
// still owned. When a container's end node cannot be made, the chain still
// goes to the first or last place of the child list. True when linked.
bool InsertObjectAt(ObjectHandle chain, short position, ObjectHandle target);

// As InsertObjectAt, resolving position 6 with a null target to the end of the
// active container. A chain whose first node is still linked is first taken
// out: from an attached or free list together with the nodes after it; from a
// container's child list alone, so that the container keeps the rest of its
// list and its end node.
bool InsertObjectList(ObjectHandle chain, short position, ObjectHandle target);

// Single-node form: a node still linked anywhere is taken out alone first.
bool InsertObject(ObjectHandle node, short position, ObjectHandle target);

// Builds a free list held in a variable: an empty variable receives the node;
// otherwise the node becomes the new head, or with `append` follows the last.
void LinkIntoObjectList(ObjectHandle node, bool append, ObjectHandle* head);

// Takes first..last (last = first when null) out of its list and clears the
// range's owner. A container whose last node is taken out gets the node before
// the range as its fLastChild. Returns first.
ObjectHandle UnlinkObjectRange(ObjectHandle first, ObjectHandle last);
ObjectHandle UnlinkObject(ObjectHandle node);
// Moves the cursor to the node's successor first when it holds the node.
ObjectHandle UnlinkObjectAdvancing(ObjectHandle node, long unused, ObjectHandle* cursor);
// With a null last, from the node to the end of its list.
ObjectHandle UnlinkToEndOfList(ObjectHandle first, ObjectHandle last);

// A new 44-byte end node closing the container's list; null when memory is short.
ObjectHandle NewEndNode(ObjectHandle container);
// Gives the container's child list an end node when its last node is not one.
// False when the end node cannot be allocated (or the node has no child list).
bool EnsureContainerEndNode(ObjectHandle container);

// Deletion. The variable is null afterwards.
void DeleteObject(ObjectHandle* h);
void DeleteObjectEx(ObjectHandle* h, bool withUndo);
void DeleteObjectAndRefNumber(ObjectHandle* h);
// Takes out the whole list starting at the node in the variable and deletes
// its nodes one by one without undo.
void DeleteObjectList(ObjectHandle* head);

// Disposal of a deleted object: its child list and attached list are handed
// on, its references and reference number are released, and with `disposeNow`
// it is disposed (else an undo primitive keeps it).
void DisposeDeletedObject(ObjectHandle* h, bool disposeNow, uint16_t linkBit);
void DisposeObjectListEx(ObjectHandle first, bool disposeNow, uint16_t extra);

// Keyed references of an object that is being deleted: true when its keyed
// association record names dependants (keys 4 and 6); objects named under
// key 5 are reset (unless undo option 16 is set); a slab-like plug-in object
// lets go of the walls bound to it under key 8 (each wall's entry pointing
// back is removed, an emptied record deleted, the wall's outermost container
// recorded for undo). A selected, unlocked wall is passed over while the
// constraint manager's global option is off.
bool CleanUpKeyedReferencesOnDelete(ObjectHandle object);

// The final release of one node record. A node still in a list is taken out
// first. A node that an undo primitive or a running walk still holds is not
// freed: its own links are cleared and it is freed when the last hold ends.
void DisposeObjectNode(ObjectHandle h);
// A node with its child list and attached list, at every depth.
void DisposeObjectTree(ObjectHandle h);
// Deletes the free object (a temporary copy outside the document's lists)
// that the reference holds, without undo, and clears the reference.
void DeleteObjectRef(ObjectHandle& object);
// The node and every node below it (children and attached records at every
// depth), owners before what they hold. Iterative, so that deep nesting read
// from a document cannot exhaust the stack.
void CollectObjectTree(ObjectHandle root, std::vector<ObjectHandle>& out);
void DisposeHandleIfSet(Handle* h);

// Merges two chains sorted by `first` (true when a goes before b) into one
// free chain; ties take from a.
using ObjectOrder = bool (*)(ObjectHandle a, ObjectHandle b, void* data);
ObjectHandle MergeSortedObjectLists(ObjectHandle a, ObjectHandle b, ObjectOrder first, void* data);

// The outermost object that encloses an object: climbs owners until a layer,
// the document header, a type-54 node or the container being edited. The
// script run time may install its own rule (ObjectModelHooks).
ObjectHandle GetTopContainerObject(ObjectHandle h);

// Work left to the end of the current undo event. When the event ends: for
// each (object reference, value) of the first list whose object still exists
// and is neither an end node nor a placeholder, the object is recorded as
// changed and the keyed entries (5, value) and then (4, value) are removed
// from its keyed association record; then each object of the second list that
// still exists is deleted with undo (the deletion records its own primitive).
class DeferredDelete : public TUndoEndEventCallback {
 public:
  void AddEntryRemoval(int32_t objectRef, int32_t value) { fEntryRemovals.emplace_back(objectRef, value); }
  void AddDeletion(int32_t objectRef) { fDeletions.push_back(objectRef); }
  void EventEnding() override;

 private:
  std::vector<std::pair<int32_t, int32_t>> fEntryRemovals;
  std::vector<int32_t> fDeletions;
};
