#include "tools/framework/ToolDefinition.h"

#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <cstring>

namespace {

uint16_t Big16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

}  // namespace

std::unique_ptr<ToolDefinition> ToolDefinitionFromResource(const uint8_t* data, size_t size) {
  if (data == nullptr || size < kToolDefinitionSize) return nullptr;
  auto def = std::make_unique<ToolDefinition>();
  std::memcpy(def.get(), data, kToolDefinitionSize);
  def->flags = Big16(data + offsetof(ToolDefinition, flags));
  def->reserved2 = int16_t(Big16(data + offsetof(ToolDefinition, reserved2)));
  def->cursorId = int16_t(Big16(data + offsetof(ToolDefinition, cursorId)));
  def->dragThreshold = int16_t(Big16(data + offsetof(ToolDefinition, dragThreshold)));
  def->snapWord = Big16(data + offsetof(ToolDefinition, snapWord));
  def->reserved266 = int16_t(Big16(data + offsetof(ToolDefinition, reserved266)));
  def->dataBarLayout = int16_t(Big16(data + offsetof(ToolDefinition, dataBarLayout)));
  def->limitWord = int16_t(Big16(data + offsetof(ToolDefinition, limitWord)));
  // The message fills its 256 bytes at most; the name must fit its 64.
  if (def->name[0] > sizeof(def->name) - 1) return nullptr;
  return def;
}

std::unique_ptr<ToolDefinition> LoadToolDefinition(int16_t id) {
  Handle h = GetResource(FourCharCode("TDef"), id);
  if (h == nullptr || *h == nullptr) return nullptr;
  return ToolDefinitionFromResource(reinterpret_cast<const uint8_t*>(*h), size_t(GetHandleSize(h)));
}
