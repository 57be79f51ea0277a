#include "ui/palettes/PaletteSystems.h"

#include <map>

namespace {

struct TPaletteSystemEntry {
  TPaletteRequestHandler request = nullptr;
  TPaletteQueryHandler query = nullptr;
};

std::map<int16_t, TPaletteSystemEntry>& Systems() {
  static std::map<int16_t, TPaletteSystemEntry> systems;
  return systems;
}

}  // namespace

void RegisterPaletteSystem(int16_t system, TPaletteRequestHandler request, TPaletteQueryHandler query) {
  if (!request && !query)
    Systems().erase(system);
  else
    Systems()[system] = {request, query};
}

int32_t DispatchPaletteSystemMessage(int16_t system, void* object, int32_t request, TPaletteRequestRecord* record) {
  const auto it = Systems().find(system);
  if (it == Systems().end() || !it->second.request) return system;
  return it->second.request(object, request, record);
}

void QueryPaletteSystem(int16_t system, void* object, int32_t query, TPaletteRequestRecord* record) {
  const auto it = Systems().find(system);
  if (it != Systems().end() && it->second.query) it->second.query(object, query, record);
}
