#include "model/objects/NodeHolds.h"

#include "host/toolbox/MemoryManager.h"
#include "model/objects/ObjectLists.h"

#include "foundation/memory/HandleMemory.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

struct HoldEntry {
  int count = 0;
  bool disposalPending = false;
};

// Indexed by handle id: the record layout has no room for a count, and a held
// node's id cannot be reused while the node is alive. The table only grows,
// so holding and releasing a node allocates nothing once ids have been seen.
std::vector<HoldEntry>& Holds() {
  static std::vector<HoldEntry> holds;
  return holds;
}

HoldEntry* Find(ObjectHandle h) {
  uint32_t id = HandleToId(h);
  return id && id < Holds().size() ? &Holds()[id] : nullptr;
}

}  // namespace

void HoldObjectNode(ObjectHandle h) {
  if (!NodeOf(h)) return;
  uint32_t id = HandleToId(h);
  std::vector<HoldEntry>& holds = Holds();
  if (id >= holds.size()) {
    try {
      holds.resize(std::max<size_t>(size_t(id) + 1, holds.size() * 2));
    } catch (const std::bad_alloc&) {
      SetMemErrorFlag();
      return;
    }
  }
  ++holds[id].count;
}

void ReleaseObjectNode(ObjectHandle h) {
  HoldEntry* e = Find(h);
  if (!e || e->count <= 0) return;
  if (--e->count > 0) return;
  bool dispose = e->disposalPending;
  e->disposalPending = false;
  if (dispose) DisposeObjectNode(h);
}

int GetObjectNodeHoldCount(ObjectHandle h) {
  HoldEntry* e = Find(h);
  return e ? e->count : 0;
}

bool IsObjectNodeDisposalPending(ObjectHandle h) {
  HoldEntry* e = Find(h);
  return e && e->count > 0 && e->disposalPending;
}

bool DeferObjectNodeDisposal(ObjectHandle h) {
  HoldEntry* e = Find(h);
  if (!e || e->count <= 0) return false;
  e->disposalPending = true;
  return true;
}
