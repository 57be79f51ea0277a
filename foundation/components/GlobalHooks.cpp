#include "foundation/components/GlobalHooks.h"

#include <vector>

namespace {

struct Entry {
  TPNInterfaceID iid;
  TGlobalInterfaceFactory factory;
};

std::vector<Entry>& Registry() {
  static std::vector<Entry> entries;
  return entries;
}

Entry* Find(const TPNInterfaceID& iid) {
  for (Entry& e : Registry())
    if (e.iid == iid) return &e;
  return nullptr;
}

}  // namespace

int32_t CallOptionalGlobalHook(const TPNInterfaceID& iid, IPNUnknown** out) {
  if (!out) return kGlobalHookNoTable;
  Entry* e = Find(iid);
  if (!e || !e->factory) return kGlobalHookNoEntry;
  IPNUnknown* made = e->factory();
  if (!made) return kGlobalHookNoEntry;
  *out = made;
  return kGlobalHookFound;
}

void RegisterGlobalInterface(const TPNInterfaceID& iid, TGlobalInterfaceFactory factory) {
  if (Entry* e = Find(iid)) {
    e->factory = std::move(factory);
    return;
  }
  Registry().push_back({iid, std::move(factory)});
}

void UnregisterGlobalInterface(const TPNInterfaceID& iid) {
  auto& r = Registry();
  for (auto it = r.begin(); it != r.end(); ++it)
    if (it->iid == iid) {
      r.erase(it);
      return;
    }
}

bool IsGlobalInterfaceRegistered(const TPNInterfaceID& iid) { return Find(iid) != nullptr; }
