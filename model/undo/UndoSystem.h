// The part of the undo system that the object model records into: undo
// events made of primitives, the recording state, undo options, end-of-event
// callbacks and placeholder nodes. Undoing and redoing the recorded events
// are not here yet.
#pragma once

#include "model/objects/NodeRecord.h"

#include <memory>
#include <vector>

class TUndoPrimitive {
 public:
  virtual ~TUndoPrimitive() = default;
};

// Keeps an object node (and a second node) for undo. Swap kinds: 1 object
// changed, 2 before unlink, 3 after re-insert, 4 deleted object with its
// placeholder, 5 after insertion. The primitive holds its nodes, so they are
// not freed while it exists. A kind-4 primitive owns the deleted object: when
// it is discarded it disposes the object and takes out and disposes the
// placeholder.
class TUndoSwapPrimitive : public TUndoPrimitive {
 public:
  enum : short { kChanged = 1, kBeforeUnlink = 2, kAfterReinsert = 3, kDeleted = 4, kAfterInsert = 5 };

  TUndoSwapPrimitive(short kind, ObjectHandle object, ObjectHandle second);
  ~TUndoSwapPrimitive() override;
  TUndoSwapPrimitive(const TUndoSwapPrimitive&) = delete;
  TUndoSwapPrimitive& operator=(const TUndoSwapPrimitive&) = delete;

  short Kind() const { return fKind; }
  ObjectHandle Object() const { return fObject; }
  ObjectHandle Second() const { return fSecond; }

 private:
  short fKind;
  ObjectHandle fObject;
  ObjectHandle fSecond;
};

// Called by the undo system when the current event ends. Register with
// RegisterUndoEndEventCallback; the event owns it from then on.
class TUndoEndEventCallback {
 public:
  virtual ~TUndoEndEventCallback() = default;
  virtual void EventEnding() = 0;
};

// True when nothing is recorded: no event open or recording suspended.
bool IsUndoNotRecording();
void BeginUndoEvent(short nameIndex, short kind);
void EndUndoEvent();
void SetUndoRecordingSuspended(bool suspended);
bool IsUndoRecordingSuspended();

// Adds a primitive to the current event, opening an unnamed one when none is
// open; a null primitive is ignored.
void AddUndoPrimitive(std::unique_ptr<TUndoPrimitive> primitive);
void RegisterUndoEndEventCallback(std::unique_ptr<TUndoEndEventCallback> callback);

// Discards every recorded event (their primitives release what they keep).
void DiscardUndoHistory();
// Number of primitives recorded in closed and open events.
size_t CountUndoPrimitives();

void SetUndoOption(int option);
void ClearUndoOption(int option);
bool HasUndoOption(int option);

// A new placeholder node (type 90, 40 bytes, not visible, not selected); null
// when memory is short.
ObjectHandle NewPlaceholderNode();
