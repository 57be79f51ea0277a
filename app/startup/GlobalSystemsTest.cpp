#include "app/startup/GlobalSystems.h"

#include "app/startup/PlanoraApp.h"
#include "model/requests/RequestDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(GlobalSystems, MadeInOrderDestroyedInReverseAndUnwoundWhenOneFails) {
  for (int failing : {-1, 2}) {
    SCOPED_TRACE(failing);
    std::vector<std::string> events;
    TGlobalSystemList list;
    for (int i = 0; i < 4; ++i) {
      const std::string name = "row" + std::to_string(i);
      list.Add({name,
                [&events, name, i, failing] {
                  events.push_back("make " + name);
                  return i != failing;
                },
                [&events, name] { events.push_back("drop " + name); }});
    }
    list.Add({"empty row", nullptr, nullptr});
    if (failing < 0) {
      ASSERT_TRUE(list.ConstructAll());
      EXPECT_EQ(list.ConstructedCount(), 5u);
      list.DestroyAll();
      EXPECT_EQ(events, (std::vector<std::string>{"make row0", "make row1", "make row2", "make row3", "drop row3",
                                                  "drop row2", "drop row1", "drop row0"}));
    } else {
      EXPECT_FALSE(list.ConstructAll());
      EXPECT_EQ(events,
                (std::vector<std::string>{"make row0", "make row1", "make row2", "drop row1", "drop row0"}));
    }
    EXPECT_EQ(list.ConstructedCount(), 0u);
  }
}

TEST(GlobalSystems, ArraysAreBuiltElementByElementAndUnwoundBackwards) {
  std::vector<int> built, dropped;
  EXPECT_FALSE(ConstructArrayInOrder(
      5,
      [&built](int i) {
        built.push_back(i);
        return i < 3;
      },
      [&dropped](int i) { dropped.push_back(i); }));
  EXPECT_EQ(built, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(dropped, (std::vector<int>{2, 1, 0}));
  EXPECT_TRUE(ConstructArrayInOrder(3, [](int) { return true; }, nullptr));
}

TEST(GlobalSystems, TheProgramsRowsAndWhatTheyMake) {
  TGlobalSystemList list = MakeProgramGlobalSystems();
  const auto names = list.Names();
  ASSERT_EQ(names.size(), 38u);
  EXPECT_EQ(names.front(), "application object");
  EXPECT_EQ(names.back(), "file-type table");
  // The palette and tool systems form one block in a fixed order.
  auto first = std::find(names.begin(), names.end(), "Object Info system");
  auto last = std::find(names.begin(), names.end(), "viewport system");
  ASSERT_NE(first, names.end());
  EXPECT_EQ(first - names.begin(), 8);
  EXPECT_EQ(last - first, 21);
  EXPECT_LT(std::find(names.begin(), names.end(), "request dispatcher"), first);
  EXPECT_FALSE(list.Set("no such row", nullptr, nullptr));

  ASSERT_EQ(GetPlanoraApp(), nullptr);
  ASSERT_TRUE(list.ConstructAll());
  EXPECT_NE(GetPlanoraApp(), nullptr);
  // The dispatcher holds its requests while a tool operation runs.
  TRequestDispatcher& dispatcher = gRequestDispatcher();
  dispatcher.SendRequest(RequestCodes::kBeginTool, 1);
  EXPECT_FALSE(dispatcher.IsHolding());
  dispatcher.SendRequest(RequestCodes::kBeginTool, 2);
  EXPECT_TRUE(dispatcher.IsHolding());
  dispatcher.SendRequest(RequestCodes::kEndTool, 0);
  EXPECT_FALSE(dispatcher.IsHolding());
  list.DestroyAll();
  EXPECT_EQ(GetPlanoraApp(), nullptr);
}

}  // namespace
