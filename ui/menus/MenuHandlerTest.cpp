#include "ui/menus/MenuHandler.h"

#include "app/frames/ModalLevel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MenuHandler, KnowsItsCommandsAndRunsThemOnlyOutsideModalActions) {
  TMenuHandler handler;
  std::vector<std::string> ran;
  int levelDuringCommand = -1;
  handler.GetActions().runApplicationCommand = [&](int id) { ran.push_back("app " + std::to_string(id)); };
  handler.GetActions().runBuiltinCommand = [&](int kind, int index) {
    ran.push_back("builtin " + std::to_string(kind) + " " + std::to_string(index));
  };
  handler.GetActions().runProgramCommand = [&](int command) {
    levelDuringCommand = gModalLevel;
    ran.push_back("program " + std::to_string(command));
  };
  EXPECT_FALSE(handler.RegisterCommand(500, 1, "window layer id"));
  EXPECT_TRUE(handler.RegisterCommand(33001, 42, "Join"));

  struct Case {
    int id;
    bool isCommand;
    bool answer;
    const char* ran;
  } cases[] = {
      {32772, true, true, "builtin 0 0"},  {32773, true, true, "app 32773"},   {32820, true, true, "app 32820"},
      {32970, true, false, "builtin 2 0"}, {32999, true, false, "builtin 2 29"}, {33001, true, true, "program 42"},
      {33002, false, false, nullptr},      {500, false, false, nullptr},
  };
  for (const Case& c : cases) {
    ran.clear();
    EXPECT_EQ(handler.IsProgramCommand(c.id), c.isCommand) << c.id;
    EXPECT_EQ(handler.RunMenuCommand(c.id), c.answer) << c.id;
    EXPECT_EQ(ran, c.ran ? std::vector<std::string>{c.ran} : std::vector<std::string>{}) << c.id;
  }
  // A program command runs with the level raised, and it comes down again.
  EXPECT_EQ(levelDuringCommand, 1);
  EXPECT_EQ(gModalLevel, 0);

  gModalLevel = 1;
  ran.clear();
  EXPECT_FALSE(handler.RunMenuCommand(33001));
  EXPECT_FALSE(handler.RunMenuCommand(32773));
  EXPECT_TRUE(ran.empty());
  gModalLevel = 0;

  std::string text;
  EXPECT_TRUE(handler.GetItemText(33001, text));
  EXPECT_EQ(text, "Join");
  handler.UnregisterCommand(33001);
  EXPECT_FALSE(handler.GetItemText(33001, text));
  EXPECT_FALSE(handler.IsProgramCommand(33001));
}

}  // namespace
