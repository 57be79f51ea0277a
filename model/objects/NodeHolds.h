// Holds on node records. An undo primitive that keeps a node, or a walk that
// is offering a node to its callback, holds it; disposing a held node only
// marks it, and the last release disposes it. This keeps a node from being
// freed while something still reads it.
#pragma once

#include "model/objects/NodeRecord.h"

void HoldObjectNode(ObjectHandle h);
// Drops one hold; the last drop of a node whose disposal was asked for
// disposes it now.
void ReleaseObjectNode(ObjectHandle h);
int GetObjectNodeHoldCount(ObjectHandle h);
bool IsObjectNodeDisposalPending(ObjectHandle h);

// Marks a held node for disposal at its last release. False when the node is
// not held (the caller disposes it at once).
bool DeferObjectNodeDisposal(ObjectHandle h);

// Holds a node for the lifetime of the object.
class TObjectNodeHold {
 public:
  explicit TObjectNodeHold(ObjectHandle h) : fHandle(h) {
    if (fHandle) HoldObjectNode(fHandle);
  }
  ~TObjectNodeHold() {
    if (fHandle) ReleaseObjectNode(fHandle);
  }
  TObjectNodeHold(const TObjectNodeHold&) = delete;
  TObjectNodeHold& operator=(const TObjectNodeHold&) = delete;

 private:
  ObjectHandle fHandle;
};
