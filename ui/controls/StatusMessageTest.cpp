#include "ui/controls/StatusMessage.h"

#include <gtest/gtest.h>

namespace {

TEST(StatusMessage, SplitsAtTheFirstLineBreak) {
  struct Case {
    std::string text, first, rest;
  } cases[] = {
      {"Wall\r\nDraws walls", "Wall", "Draws walls"},
      {"Wall\nDraws walls", "Wall", "Draws walls"},
      {"Wall\rDraws\nwalls", "Wall", "Draws\nwalls"},
      {"Only a message", "Only a message", ""},
      {"Ends\r", "Ends", ""},
      {"", "", ""},
      {std::string(300, 'a') + "\nrest", std::string(254, 'a'), "rest"},
  };
  for (const Case& c : cases) {
    std::string first, rest;
    SplitStatusMessage(c.text, first, rest);
    EXPECT_EQ(first, c.first) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
  }
}

}  // namespace
