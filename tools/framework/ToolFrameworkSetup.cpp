#include "tools/framework/ToolFrameworkSetup.h"

#include "model/bounds/Invalidation.h"
#include "model/filing/commands/FilingHooks.h"
#include "model/objects/ObjectModelHooks.h"
#include "script/runtime/PSInterpreter.h"
#include "sdk/callbacks/ProgramVariables.h"
#include "tools/entry/MouseEntry.h"
#include "tools/entry/ViewMouseEntry.h"
#include "tools/framework/ToolDispatch.h"
#include "tools/framework/ToolHooks.h"
#include "tools/framework/ToolHandlers.h"
#include "tools/framework/ToolSupport.h"
#include "tools/framework/ToolSystem.h"

#include <algorithm>
#include <cstring>

namespace {

bool CurrentTool(int16_t* id, unsigned char name[256]) {
  const TToolSystem& ts = gToolSystem();
  const ToolRecord* r = ts.currentDefinition ? ts.CurrentRecord() : nullptr;
  if (r == nullptr) return false;
  if (id) *id = r->id;
  if (name) {
    const size_t n = std::min<size_t>(r->name.size(), 255);
    name[0] = uint8_t(n);
    std::memcpy(name + 1, r->name.data(), n);
  }
  return true;
}

bool ViewEvent(const MouseEventRecord& event) { return HandleViewMouseEvent(event); }

}  // namespace

void InstallToolFramework() {
  SetViewMouseEventHandler(&ViewEvent);
  InvalidationHooks().getCurrentTool = &CurrentTool;
  ObjectModelHooks().forgetObjectInTools = [](ObjectHandle object) {
    ForgetHoverObject(object);
    ForgetObjectInToolHandlers(object);
  };
  FilingCommandHooks().callTool = [](int event) { gToolSystem().CallTool(event, 0, 0); };
  // Click-click or click-drag drawing, as the preferences say.
  ToolFrameworkHooks().clickClickDrawing = [] {
    uint8_t clickDrag = 0;
    return !CB_GetProgramVariable(kProgramVariableClickDragMode, &clickDrag) || clickDrag == 0;
  };
  // An interactive script tool that ended lets its script run on.
  ToolFrameworkHooks().resumeScript = [] { ResumeSuspendedScript(); };
  RegisterToolRequests();
  BuildToolTable();
}

void RemoveToolFramework() {
  ClearToolTable();
  UnregisterToolRequests();
  SetViewMouseEventHandler(nullptr);
  InvalidationHooks().getCurrentTool = nullptr;
  ObjectModelHooks().forgetObjectInTools = nullptr;
  FilingCommandHooks().callTool = [](int) {};
  ToolFrameworkHooks().resumeScript = nullptr;
  ToolFrameworkHooks().clickClickDrawing = nullptr;
}
