// A tool's definition ('TDef'): 348 bytes with 2-byte packing, read from the
// application's resource files for built-in tools (resource id = tool id) or
// supplied by a plug-in. Plug-ins see this layout, so its offsets are fixed.
//
// In memory the record is in the machine's byte order. Resources store their
// integers big-endian; ToolDefinitionFromResource converts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

enum : uint16_t {
  kToolDefPlaneFromWorkingPlane = 1u << 0,  // the working-plane state decides the plane mode
  kToolDefNeeds3DView = 1u << 2,            // needs view kind 1
  kToolDefEveryMove = 1u << 3,              // the tool wants every mouse move
  kToolDefNotInPlanA = 1u << 4,             // bits 4 and 5: cannot work in the plan view
  kToolDefNotInPlanB = 1u << 5,
  kToolDefWorkspaceEnables = 1u << 6,       // enabling decided by the workspace
  kToolDefNoToolVariable = 1u << 7,         // program variable 408 is published as 0
};

#pragma pack(push, 2)
struct ToolDefinition {
  uint16_t flags = 0;
  int16_t reserved2 = 0;
  int16_t cursorId = 0;            // cursor shown when the tool answers 0 to the cursor event
  unsigned char message[256] = {}; // length-prefixed: shown in the data bar when the tool activates
  int16_t dragThreshold = 0;       // pixels a click-drag must travel
  uint16_t snapWord = 0;           // bit 8: cursor snap kind 3, bit 7: kind 2, else 1
  int16_t reserved266 = 0;
  int16_t dataBarLayout = 0;       // layout used when a click starts an interaction
  int16_t limitWord = 0;           // above 900 the definition is refused
  unsigned char name[64] = {};     // length-prefixed tool name, logged at completion
  uint8_t reserved336[12] = {};
};
#pragma pack(pop)

static_assert(sizeof(ToolDefinition) == 348);
static_assert(offsetof(ToolDefinition, flags) == 0);
static_assert(offsetof(ToolDefinition, cursorId) == 4);
static_assert(offsetof(ToolDefinition, message) == 6);
static_assert(offsetof(ToolDefinition, dragThreshold) == 262);
static_assert(offsetof(ToolDefinition, snapWord) == 264);
static_assert(offsetof(ToolDefinition, dataBarLayout) == 268);
static_assert(offsetof(ToolDefinition, limitWord) == 270);
static_assert(offsetof(ToolDefinition, name) == 272);

constexpr size_t kToolDefinitionSize = sizeof(ToolDefinition);
constexpr int16_t kToolDefinitionLimit = 900;

// A definition from resource bytes (big-endian integers). Null when the data
// is shorter than 348 bytes or its length bytes overrun their fields.
std::unique_ptr<ToolDefinition> ToolDefinitionFromResource(const uint8_t* data, size_t size);

// Reads 'TDef' with the id from the open resource files; null when missing
// or damaged.
std::unique_ptr<ToolDefinition> LoadToolDefinition(int16_t id);
