#include "model/undo/SwapNotices.h"

#include "model/objects/NodeCreation.h"
#include "model/requests/RequestDispatcher.h"
#include "model/undo/UndoTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace undotest;

std::vector<std::string> gPosted;

void Record(RequestCode code, uint32_t argument) {
  std::string s(4, ' ');
  for (int i = 0; i < 4; ++i) s[size_t(i)] = char((code >> (24 - 8 * i)) & 0xFF);
  if (argument) s += ":" + std::to_string(argument);
  gPosted.push_back(s);
}

const char* const kCodes[] = {"NPVP", "VPLP", "VPCP", "LAYR", "CLAS", "SELC", "RcCh", "SFCh", "RFCh", "htch",
                              "MaCh", "GRCh", "WaCh", "SlCh", "IMCh", "TICh", "TSCh", "RBCh", "wpxx", "CCha",
                              "WSCh", "SbAD", "Edit"};

RequestCode Code(const char* s) {
  return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
         uint32_t(uint8_t(s[3]));
}

class SwapNoticesTest : public UndoFixture {
 protected:
  void SetUp() override {
    UndoFixture::SetUp();
    Posted();
    for (const char* c : kCodes) gRequestDispatcher().AddFunctionHandler(&Record, Code(c));
    gPosted.clear();
  }
  void TearDown() override {
    Posted();
    for (const char* c : kCodes) gRequestDispatcher().RemoveFunctionHandler(&Record, Code(c));
    SwapNoticeHooks() = TSwapNoticeHooks{};
    for (ObjectHandle h : made) DisposeObjectNode(h);
    UndoFixture::TearDown();
  }
  // The requests delivered since the last call (the dispatcher chooses the
  // order of delivery).
  std::multiset<std::string> Posted() {
    while (gRequestDispatcher().PendingCount() > 0) gRequestDispatcher().UpdatePendingRequests();
    std::multiset<std::string> out(gPosted.begin(), gPosted.end());
    gPosted.clear();
    return out;
  }
  ObjectHandle Node(int type, long size = 200) {
    ObjectHandle h = nullptr;
    NewObjectNode(size, int8_t(type), false, &h);
    made.push_back(h);
    return h;
  }
  std::vector<ObjectHandle> made;
};

TEST_F(SwapNoticesTest, RequestsAfterASwapFollowTheNodeTypes) {
  struct Case {
    int in, out;
    std::multiset<std::string> posted;
    bool full;
  } cases[] = {
      {kLayerNode, kLayerNode, {"LAYR", "NPVP", "VPLP", "VPCP"}, false},
      {kClassNode, kClassNode, {"CLAS:1"}, true},
      {kLightNode, kPlaceholderNode, {"VPLP"}, false},
      {kSymbolDefNode, kSymbolDefNode, {"RcCh", "VPLP"}, false},
      {66, kPlaceholderNode, {"htch"}, false},
      {97, 97, {"MaCh"}, false},
      {kTileFillNode, kTileFillNode, {"TICh"}, false},
      {kGroupNode, kPlaceholderNode, {"NPVP", "VPLP", "VPCP"}, false},
      {kViewportNode, kViewportNode, {"NPVP"}, false},
      {kKeyedAssociationNode, kPlaceholderNode, {}, true},
      {kWorksheetDefNode, kPlaceholderNode, {"WSCh"}, false},
      {kLineNode, kLineNode, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.in) + " for " + std::to_string(c.out));
    EXPECT_EQ(SwapAfterSwapNotice(Node(c.in), Node(c.out), true), c.full);
    EXPECT_EQ(Posted(), c.posted);
  }
}

TEST_F(SwapNoticesTest, ResourcesAreRefreshedOnlyWhenTheSwitchIsOnAndTheyAreNumbered) {
  static std::vector<int32_t> refreshed;
  refreshed.clear();
  UndoHooks().refreshResourceUses = [](int32_t ref, int, int, int) { refreshed.push_back(ref); };
  ObjectHandle a = Node(kTileFillNode), b = Node(kTileFillNode);
  NodeOf(a)->fRefNumber = 17;
  SwapAfterSwapNotice(a, b, false);
  SwapAfterSwapNotice(b, a, true);  // b has no number
  SwapAfterSwapNotice(a, b, true);
  EXPECT_EQ(refreshed, std::vector<int32_t>{17});
  NodeOf(a)->fRefNumber = 0;
}

TEST_F(SwapNoticesTest, AClassIsLaidOutAgainOnlyWhenItsIndexChanged) {
  static std::vector<bool> changes;
  changes.clear();
  SwapNoticeHooks().classSwapped = [](ObjectHandle, ObjectHandle, bool changed) { changes.push_back(changed); };
  ObjectHandle a = Node(kClassNode), b = Node(kClassNode);
  WriteNodeField(a, 46, int16_t(3));
  WriteNodeField(b, 46, int16_t(3));
  SwapAfterSwapNotice(a, b, true);
  WriteNodeField(b, 46, int16_t(4));
  SwapAfterSwapNotice(a, b, true);
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  EXPECT_EQ(Posted(), (std::multiset<std::string>{"CLAS:1"}));  // equal requests are queued once
}

TEST_F(SwapNoticesTest, AWallIsResetOnlyWhenItsRecordChanged) {
  static int resets = 0;
  resets = 0;
  SwapNoticeHooks().resetWall = [](ObjectHandle) { ++resets; };
  SwapNoticeHooks().resetRoundWall = [](ObjectHandle) { resets += 10; };
  ObjectHandle a = Node(kWallNode), b = Node(kWallNode);
  WriteNodeField(a, 52, uint32_t(5));
  WriteNodeField(b, 52, uint32_t(5));
  SwapAfterSwapNotice(a, b, true);
  EXPECT_EQ(resets, 0);
  WriteNodeField(b, 52, uint32_t(6));
  SwapAfterSwapNotice(a, b, true);
  EXPECT_EQ(resets, 1);
  ObjectHandle c = Node(kRoundWallNode), d = Node(kRoundWallNode);
  WriteNodeField(d, 52, uint32_t(1));
  SwapAfterSwapNotice(c, d, true);
  EXPECT_EQ(resets, 11);
}

// Undo of the insertion of a plug-in object sends it event 9, redo event 8,
// undo of a change event 12; nothing is sent while a script runs.
TEST_F(SwapNoticesTest, PlugInObjectsHearOfTheirStateChanges) {
  static std::vector<int> events;
  static bool scriptRunning = false;
  events.clear();
  SwapNoticeHooks().sendObjectState = [](ObjectHandle, int event) { events.push_back(event); };
  SwapNoticeHooks().isScriptRunning = [] { return scriptRunning; };
  ObjectHandle obj = Node(kPluginObjectNode), other = Node(kPluginObjectNode), ph = Node(kPlaceholderNode, 40);
  SwapAfterSwapNotice(ph, obj, true);
  SwapAfterSwapNotice(obj, ph, true);
  SwapAfterSwapNotice(obj, other, true);
  SwapBeforeChangeNotice(obj, 4);
  SwapBeforeChangeNotice(obj, 5);
  scriptRunning = true;
  SwapBeforeChangeNotice(obj, 4);
  scriptRunning = false;
  EXPECT_EQ(events, (std::vector<int>{9, 8, 12, 9, 8}));
}

TEST_F(SwapNoticesTest, RequestsBeforeRecordingFollowTheKind) {
  struct Case {
    int type;
    int kind;
    std::multiset<std::string> posted;
  } cases[] = {
      {kViewportNode, 1, {"NPVP"}},
      {kViewportNode, 2, {}},
      {kGroupNode, 4, {"NPVP", "VPLP", "VPCP"}},
      {kGroupNode, 5, {"VPLP", "VPCP"}},
      {kLightNode, 3, {}},
      {kLightNode, 2, {"VPLP"}},
      {kSymbolNode, 5, {"VPLP"}},
      {kPluginObjectNode, 1, {"VPLP"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " kind " + std::to_string(c.kind));
    SwapBeforeChangeNotice(Node(c.type), c.kind);
    EXPECT_EQ(Posted(), c.posted);
  }
}

}  // namespace
