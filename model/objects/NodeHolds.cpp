#include "model/objects/NodeHolds.h"

#include "host/toolbox/MemoryManager.h"
#include "model/objects/ObjectLists.h"

#include <unordered_map>

namespace {

struct HoldEntry {
  int count = 0;
  bool disposalPending = false;
};

// Keyed by handle id: the record layout has no room for a count, and a held
// node's id cannot be reused while the node is alive.
std::unordered_map<uint32_t, HoldEntry>& Holds() {
  static std::unordered_map<uint32_t, HoldEntry> holds;
  return holds;
}

}  // namespace

void HoldObjectNode(ObjectHandle h) {
  if (!NodeOf(h)) return;
  ++Holds()[HandleToId(h)].count;
}

void ReleaseObjectNode(ObjectHandle h) {
  auto it = Holds().find(HandleToId(h));
  if (it == Holds().end()) return;
  if (--it->second.count > 0) return;
  bool dispose = it->second.disposalPending;
  Holds().erase(it);
  if (dispose) DisposeObjectNode(h);
}

int GetObjectNodeHoldCount(ObjectHandle h) {
  auto it = Holds().find(HandleToId(h));
  return it == Holds().end() ? 0 : it->second.count;
}

bool IsObjectNodeDisposalPending(ObjectHandle h) {
  auto it = Holds().find(HandleToId(h));
  return it != Holds().end() && it->second.disposalPending;
}

bool DeferObjectNodeDisposal(ObjectHandle h) {
  auto it = Holds().find(HandleToId(h));
  if (it == Holds().end() || it->second.count <= 0) return false;
  it->second.disposalPending = true;
  return true;
}
