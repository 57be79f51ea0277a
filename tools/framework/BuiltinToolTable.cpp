#include "tools/framework/BuiltinToolTable.h"

#include "foundation/progress/ProgressIndicators.h"
#include "host/toolbox/ResourceManager.h"
#include "tools/creation/RectangleTool.h"
#include "tools/framework/ToolBehaviors.h"
#include "tools/framework/ToolHandlers.h"
#include "tools/framework/ToolHooks.h"
#include "tools/framework/ToolSupport.h"

#include <array>

namespace {

constexpr int16_t kFirstId = -355;
constexpr int16_t kLastId = -102;

// Ids that have a procedure; every other id of the range is a hole.
constexpr int16_t kIdsWithProcedures[] = {
    -355, -354, -353, -352, -350, -349, -348, -347, -346, -345, -344, -343, -342, -341, -340, -333, -332,
    -329, -328, -327, -326, -325, -324, -323, -322, -321, -320, -319, -318, -317, -316, -315, -314, -313,
    -312, -311, -310, -309, -308, -306, -303, -302, -301, -300, -248, -247, -245, -244, -243, -242, -241,
    -240, -239, -238, -237, -236, -235, -234, -233, -232, -231, -229, -228, -227, -226, -225, -224, -223,
    -222, -221, -220, -219, -218, -217, -216, -215, -214, -213, -212, -211, -210, -209, -208, -207, -206,
    -205, -204, -203, -202, -201, -200, -107, -106, -105, -104, -103, -102};

ToolEventProc OwnProcedure(int16_t id) {
  switch (id) {
    case -107:
    case -106: return &EmptyToolDef;
    case -105: return &ContextMenuToolDef;
    case -203: return &RectToolProc;
    default: return &PlaceholderToolDef;
  }
}

using Table = std::array<ToolEventProc, size_t(kLastId - kFirstId + 1)>;

Table& ProcTable() {
  static Table table = [] {
    Table t{};
    for (int16_t id : kIdsWithProcedures) t[size_t(id - kFirstId)] = OwnProcedure(id);
    return t;
  }();
  return table;
}

// String list 928: 4 nothing under the cursor, 5 an object under it.
constexpr int16_t kContextMessageList = 928;
constexpr int16_t kCursorObject = 149;
constexpr int16_t kCursorNoObject = 148;

}  // namespace

ToolEventProc BuiltinToolProc(int16_t id) {
  if (id < kFirstId || id > kLastId) return nullptr;
  return ProcTable()[size_t(id - kFirstId)];
}

ToolEventProc SetBuiltinToolProc(int16_t id, ToolEventProc proc) {
  if (id < kFirstId || id > kLastId) return nullptr;
  ToolEventProc& slot = ProcTable()[size_t(id - kFirstId)];
  ToolEventProc previous = slot;
  slot = proc;
  return previous;
}

int32_t EmptyToolDef(int32_t, intptr_t, intptr_t, intptr_t*, void*) { return 0; }

int32_t PlaceholderToolDef(int32_t event, intptr_t, intptr_t, intptr_t*, void*) {
  return event == kToolStatusQuery ? OnePointStatus() : 0;
}

int32_t ContextMenuToolDef(int32_t event, intptr_t, intptr_t, intptr_t* userData, void*) {
  switch (event) {
    case kToolActivate:
      SetCurrentTrackMouse(false);
      return 0;
    case kToolCursor: {
      // The user word remembers whether an object was under the cursor:
      // 0 unknown, 1 none, 2 one.
      const bool objectUnder = HoverPickedObject() != nullptr;
      const intptr_t now = objectUnder ? 2 : 1;
      if (userData && *userData != now) {
        *userData = now;
        Str255 text = {};
        GetIndString(text, kContextMessageList, objectUnder ? 5 : 4);
        ShowDataBarMessage(text, false);
      }
      return objectUnder ? kCursorObject : kCursorNoObject;
    }
    case kToolComplete: {
      int16_t v = 0, h = 0;
      if (GetCurrentToolHandler().GetPointPixel(0, v, h))
        if (auto f = ToolFrameworkHooks().showContextMenu) f(v, h);
      return 0;
    }
    case kToolStatusQuery: return OnePointStatus();
    default: return 0;
  }
}
