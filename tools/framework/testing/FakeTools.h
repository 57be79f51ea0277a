// For tests: a document window, the tool resources, and scripted tool
// procedures that log every event they get and answer from a script. The
// fixture builds the tool table with the fake procedures standing in for
// the selection tool, the rectangle tool and the hidden points tool.
#pragma once

#include "app/windows/DocumentWindowRecord.h"
#include "drawing/drawpad/RecordingDrawPad.h"
#include "host/toolbox/ResourceManager.h"
#include "tools/framework/BuiltinToolTable.h"
#include "tools/framework/ModeBar.h"
#include "tools/framework/ToolBehaviors.h"
#include "tools/framework/ToolDispatch.h"
#include "tools/framework/ToolHandlers.h"
#include "tools/framework/ToolHooks.h"
#include "tools/framework/ToolPointState.h"
#include "tools/framework/ToolSystem.h"
#include "tools/snapping/CursorState.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

struct FakeToolCall {
  int32_t event;
  intptr_t message1;
  intptr_t message2;
  bool operator==(const FakeToolCall&) const = default;
};

struct FakeTool {
  std::vector<FakeToolCall> calls;
  // Answers by event; the status query answers `status` (by default the
  // two-point rule) unless scripted.
  std::map<int32_t, int32_t> answers;
  std::function<int32_t()> status = [] { return TwoPointStatus(); };

  int32_t Handle(int32_t event, intptr_t m1, intptr_t m2) {
    calls.push_back({event, m1, m2});
    if (auto it = answers.find(event); it != answers.end()) return it->second;
    if (event == kToolStatusQuery) return status();
    return 0;
  }
  std::vector<int32_t> Events() const {
    std::vector<int32_t> out;
    for (const auto& c : calls) out.push_back(c.event);
    return out;
  }
  int Count(int32_t event) const {
    int n = 0;
    for (const auto& c : calls) n += c.event == event;
    return n;
  }
};

inline FakeTool gFakeSelection, gFakeRectangle, gFakePoints, gFakePan;

template <FakeTool* T>
int32_t FakeToolProc(int32_t event, intptr_t m1, intptr_t m2, intptr_t*, void*) {
  return T->Handle(event, m1, m2);
}

class ToolFrameworkFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"/app/PlanoraTools.ziv", "/app/PlanoraStrings.ziv"}) {
      FSSpec file;
      FSMakeFSSpecFromPath((std::string(PLANORA_BINARY_DIR) + name).c_str(), &file);
      const int16_t ref = FSpOpenResFile(&file, fsRdPerm);
      ASSERT_GT(ref, 0) << name;
      fFiles.push_back(ref);
    }
    fSavedWindow = gCurrentDocWindowIndex;
    gCurrentDocWindowIndex = 1;
    GetDocumentWindowRecord(0).fInUse = 1;
    for (FakeTool* t : {&gFakeSelection, &gFakeRectangle, &gFakePoints, &gFakePan}) *t = FakeTool{};
    gFakeSelection.status = [] { return OnePointStatus(); };
    fSaved[0] = SetBuiltinToolProc(kToolIdSelection, &FakeToolProc<&gFakeSelection>);
    fSaved[1] = SetBuiltinToolProc(kToolIdRectangle, &FakeToolProc<&gFakeRectangle>);
    fSaved[2] = SetBuiltinToolProc(kToolIdPointsB, &FakeToolProc<&gFakePoints>);
    fSaved[3] = SetBuiltinToolProc(kToolIdPan, &FakeToolProc<&gFakePan>);
    fSavedHooks = ToolFrameworkHooks();
    ToolFrameworkHooks() = TToolFrameworkHooks{};
    ToolFrameworkHooks().setPaletteHighlight = [](int32_t index, bool selected, int32_t) {
      Highlights().push_back({index, selected});
    };
    BuildToolTable();
    for (FakeTool* t : {&gFakeSelection, &gFakeRectangle, &gFakePoints, &gFakePan}) t->calls.clear();
    Highlights().clear();
  }

  void TearDown() override {
    ClearToolTable();
    SetBuiltinToolProc(kToolIdSelection, fSaved[0]);
    SetBuiltinToolProc(kToolIdRectangle, fSaved[1]);
    SetBuiltinToolProc(kToolIdPointsB, fSaved[2]);
    SetBuiltinToolProc(kToolIdPan, fSaved[3]);
    ToolFrameworkHooks() = fSavedHooks;
    GetDocumentWindowRecord(0).fInUse = 0;
    gCurrentDocWindowIndex = fSavedWindow;
    for (int16_t ref : fFiles) CloseResFile(ref);
  }

  static std::vector<std::pair<int32_t, bool>>& Highlights() {
    static std::vector<std::pair<int32_t, bool>> h;
    return h;
  }

  static int16_t Index(int16_t id) { return gToolSystem().FindToolIndex(id); }
  static void Select(int16_t id) { SelectTool(Index(id)); }

  // A click as the mouse entry sends it: the cursor state, then event 100.
  static void MoveCursor(double x, double y) {
    TWindowCursorState& c = CurrentCursorState();
    c.position2D = WorldPt(x, y);
    c.position3D = WorldPt3(x, y, 0);
    c.pixelV = int16_t(-y);
    c.pixelH = int16_t(x);
    UpdateToolPointState(GetCurrentToolHandler(), true);
  }
  static int32_t Click(double x, double y) {
    MoveCursor(x, y);
    return gToolSystem().CallTool(kToolPointAdded, 0, 0);
  }

 private:
  std::vector<int16_t> fFiles;
  int16_t fSavedWindow = 0;
  ToolEventProc fSaved[4] = {};
  TToolFrameworkHooks fSavedHooks;
};

// The tool framework with no mode bars and the drawing pad recording what
// the mode bar draws.
class ModeBarFixture : public ToolFrameworkFixture {
 protected:
  void SetUp() override {
    ToolFrameworkFixture::SetUp();
    ClearAllModeBars();
    gDrawPad = &fPad;
  }
  void TearDown() override {
    gDrawPad = nullptr;
    ClearAllModeBars();
    ToolFrameworkFixture::TearDown();
  }
  TRecordingDrawPad fPad;
};
