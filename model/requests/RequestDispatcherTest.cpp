#include "model/requests/RequestDispatcher.h"

#include "ui/menus/MenuBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace RequestCodes;

std::vector<TRequest> gSeen;
void record(RequestCode code, uint32_t arg) { gSeen.push_back({code, arg}); }
void recordWithData(RequestCode code, uint32_t, intptr_t data) { gSeen.push_back({code, uint32_t(data)}); }

class RequestDispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override { gSeen.clear(); }
  TRequestDispatcher d;
};

constexpr RequestCode A = MakeRequestCode("AAAA"), B = MakeRequestCode("BBBB"), C = MakeRequestCode("CCCC");

TEST_F(RequestDispatcherTest, CodesAreBigEndianFourCharacterValues) {
  EXPECT_EQ(kEdit, 0x45646974u);
  EXPECT_NE(MakeRequestCode("DBCl"), MakeRequestCode("DBCL"));
}

TEST_F(RequestDispatcherTest, EqualPostsCollapseAndDifferentArgumentsDoNot) {
  d.AddFunctionHandler(record, kEdit);
  d.PostRequest(kEdit, 0);
  d.PostRequest(kEdit, 0);
  d.PostRequest(kEdit, 5);
  EXPECT_TRUE(d.IsRequestPending(kEdit));
  EXPECT_TRUE(d.UpdatePendingRequests());
  ASSERT_EQ(gSeen.size(), 2u);
  EXPECT_EQ(gSeen[0], (TRequest{kEdit, 5}));
  EXPECT_EQ(gSeen[1], (TRequest{kEdit, 0}));
  EXPECT_FALSE(d.IsRequestPending(kEdit));
}

TEST_F(RequestDispatcherTest, IdlePassDeliversNewestFirstBetweenBeforeAndAfter) {
  for (RequestCode c : {A, B, C, kBeforeIdle, kAfterIdle}) d.AddFunctionHandler(record, c);
  d.PostRequest(A, 0);
  d.PostRequest(B, 0);
  d.PostRequest(C, 0);
  EXPECT_TRUE(d.UpdatePendingRequests());
  std::vector<RequestCode> order;
  for (auto& r : gSeen) order.push_back(r.code);
  EXPECT_EQ(order, (std::vector<RequestCode>{kBeforeIdle, C, B, A, kAfterIdle}));
}

TEST_F(RequestDispatcherTest, EmptyPassStillSendsBeforeAndAfter) {
  d.AddFunctionHandler(record, kBeforeIdle);
  d.AddFunctionHandler(record, kAfterIdle);
  EXPECT_FALSE(d.UpdatePendingRequests());
  EXPECT_EQ(gSeen.size(), 2u);
}

TEST_F(RequestDispatcherTest, ToolInteractionHoldsIdleDelivery) {
  d.AddFunctionHandler(record, kEdit);
  d.PostRequest(kEdit, 0);
  d.SendRequest(kBeginTool, 0);
  EXPECT_FALSE(d.UpdatePendingRequests());
  EXPECT_TRUE(gSeen.empty());
  d.SendRequest(kEndTool, 0);
  EXPECT_TRUE(d.UpdatePendingRequests());
  EXPECT_EQ(gSeen.size(), 1u);

  d.SendRequest(kBeginTool, 1);  // argument 1 does not hold
  EXPECT_FALSE(d.IsHolding());
}

TEST_F(RequestDispatcherTest, SendDeliversNowAndRemovesThePendingCopy) {
  d.AddFunctionHandler(record, kEdit);
  d.PostRequest(kEdit, 3);
  d.SendRequest(kEdit, 3);
  EXPECT_EQ(gSeen.size(), 1u);
  EXPECT_FALSE(d.IsRequestPending(kEdit));
  EXPECT_FALSE(d.UpdatePendingRequests());
  EXPECT_EQ(gSeen.size(), 1u);
}

TEST_F(RequestDispatcherTest, RegistrationIsOncePerKindCodeAndHandler) {
  size_t base = d.HandlerCount();
  EXPECT_TRUE(d.AddFunctionHandler(record, kEdit));
  EXPECT_TRUE(d.AddFunctionHandler(record, kEdit));
  EXPECT_TRUE(d.AddFunctionWithDataHandler(recordWithData, kEdit, 7));
  EXPECT_TRUE(d.AddFunctionWithDataHandler(recordWithData, kEdit, 9));  // keeps the first entry
  EXPECT_EQ(d.HandlerCount(), base + 2);
  d.SendRequest(kEdit, 1);
  ASSERT_EQ(gSeen.size(), 2u);
  EXPECT_EQ(gSeen[1].argument, 7u);
  d.RemoveFunctionHandler(record, kEdit);
  d.RemoveFunctionHandler(record, kEdit);  // nothing left: no effect
  d.RemoveFunctionWithDataHandler(recordWithData, kEdit);
  EXPECT_EQ(d.HandlerCount(), base);
}

struct CountingSystem : TKVSystem {
  std::vector<TRequest> got;
  void HandleRequest(RequestCode code, uint32_t argument) override { got.push_back({code, argument}); }
};

TEST_F(RequestDispatcherTest, SystemHandlersAreRemovedForAllCodesAtOnce) {
  CountingSystem s;
  size_t base = d.HandlerCount();
  d.AddSystemHandler(&s, A);
  d.AddSystemHandler(&s, B);
  d.SendRequest(A, 1);
  d.SendRequest(B, 2);
  EXPECT_EQ(s.got.size(), 2u);
  d.RemoveSystemHandlers(&s);
  EXPECT_EQ(d.HandlerCount(), base);
  d.SendRequest(A, 1);
  EXPECT_EQ(s.got.size(), 2u);
}

TEST_F(RequestDispatcherTest, MenuCommandReceivesTheCodeNotTheArgument) {
  std::vector<long> calls;
  TMenuBar::SetCommandSink([&](short id, long event, long value) { calls.insert(calls.end(), {id, event, value}); });
  d.AddMenuCommandHandler(1234, kLayers);
  d.SendRequest(kLayers, 99);
  TMenuBar::SetCommandSink(nullptr);
  EXPECT_EQ(calls, (std::vector<long>{1234, 6, long(kLayers)}));
}

TRequestDispatcher* gReentrant = nullptr;
void postsAnother(RequestCode code, uint32_t arg) {
  gSeen.push_back({code, arg});
  if (code == A) gReentrant->PostRequest(B, 0);
}

TEST_F(RequestDispatcherTest, RequestsPostedDuringAPassWaitForTheNextOne) {
  gReentrant = &d;
  d.AddFunctionHandler(postsAnother, A);
  d.AddFunctionHandler(postsAnother, B);
  d.PostRequest(A, 0);
  EXPECT_TRUE(d.UpdatePendingRequests());
  EXPECT_EQ(gSeen.size(), 1u);
  EXPECT_TRUE(d.IsRequestPending(B));
  EXPECT_TRUE(d.UpdatePendingRequests());
  EXPECT_EQ(gSeen.back().code, B);
}

TEST(RequestDispatcherGlobal, SubscriptionGoesThroughTheGlobalDispatcher) {
  CountingSystem s;
  EXPECT_TRUE(s.SubscribeRequest(kSelection));
  EXPECT_TRUE(s.IsSubscribed());
  gRequestDispatcher().SendRequest(kSelection, 4);
  ASSERT_EQ(s.got.size(), 1u);
  s.UnsubscribeAll();
  EXPECT_FALSE(s.IsSubscribed());
  gRequestDispatcher().SendRequest(kSelection, 4);
  EXPECT_EQ(s.got.size(), 1u);
}

}  // namespace
