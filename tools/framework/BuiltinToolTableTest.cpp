#include "tools/framework/BuiltinToolTable.h"

#include "model/objects/ObjectTestSupport.h"
#include "tools/framework/ToolDefinition.h"
#include "tools/framework/testing/FakeTools.h"

#include <cstring>

namespace {

TEST(BuiltinToolTable, IdsAndHoles) {
  int withProcedure = 0;
  for (int id = -355; id <= -102; ++id) withProcedure += BuiltinToolProc(int16_t(id)) != nullptr;
  EXPECT_EQ(withProcedure, 97);
  for (int16_t hole : {-351, -339, -334, -331, -330, -307, -305, -304, -299, -249, -246, -230, -199, -150, -108})
    EXPECT_EQ(BuiltinToolProc(hole), nullptr) << hole;
  for (int16_t outside : {-356, -101, 0, 5, -32768}) EXPECT_EQ(BuiltinToolProc(outside), nullptr) << outside;
  for (int16_t id : {-355, -300, -248, -240, -203, -200, -102}) EXPECT_NE(BuiltinToolProc(id), nullptr) << id;
}

TEST(BuiltinToolTable, SharedAndEmptyProcedures) {
  EXPECT_EQ(BuiltinToolProc(-106), BuiltinToolProc(-107));
  intptr_t word = 0;
  for (int32_t event : {1, 3, 4, 5, 100, 104, 105, 115}) EXPECT_EQ(BuiltinToolProc(-106)(event, 1, 2, &word, nullptr), 0);
  // Procedures shared by several ids.
  EXPECT_EQ(BuiltinToolProc(-209), BuiltinToolProc(-309));
  EXPECT_EQ(BuiltinToolProc(-239), BuiltinToolProc(-234));
  EXPECT_EQ(BuiltinToolProc(-104), BuiltinToolProc(-103));
}

TEST(ToolDefinition, ReadFromBigEndianResourceData) {
  uint8_t data[348] = {};
  data[0] = 0x00, data[1] = 0x0C;    // flags
  data[4] = 0x01, data[5] = 0x02;    // cursor 258
  data[6] = 3, std::memcpy(data + 7, "abc", 3);
  data[262] = 0xFF, data[263] = 0xFE;  // drag threshold -2
  data[264] = 0x01, data[265] = 0x80;
  data[268] = 0x00, data[269] = 25;
  data[270] = 0x03, data[271] = 0x84;  // 900
  data[272] = 4, std::memcpy(data + 273, "Rect", 4);
  auto def = ToolDefinitionFromResource(data, sizeof data);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->flags, 0x0C);
  EXPECT_EQ(def->cursorId, 258);
  EXPECT_EQ(def->message[0], 3);
  EXPECT_EQ(def->dragThreshold, -2);
  EXPECT_EQ(def->snapWord, 0x180);
  EXPECT_EQ(def->dataBarLayout, 25);
  EXPECT_EQ(def->limitWord, 900);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(def->name + 1), def->name[0]), "Rect");
  // Too short, or a name longer than its field: refused.
  EXPECT_EQ(ToolDefinitionFromResource(data, 347), nullptr);
  EXPECT_EQ(ToolDefinitionFromResource(nullptr, 348), nullptr);
  data[272] = 64;
  EXPECT_EQ(ToolDefinitionFromResource(data, sizeof data), nullptr);
}

using ToolResourcesTest = ToolFrameworkFixture;

TEST_F(ToolResourcesTest, EveryToolOfTheTableHasItsDefinitionAndName) {
  for (const ToolRecord& r : gToolSystem().tools) {
    auto def = LoadToolDefinition(r.id);
    ASSERT_NE(def, nullptr) << r.id;
    EXPECT_LE(def->limitWord, 900) << r.id;
    EXPECT_FALSE(r.name.empty()) << r.id;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(def->name + 1), def->name[0]), r.name.substr(0, 63)) << r.id;
  }
}

TEST_F(ToolResourcesTest, AMissingDefinitionLeavesTheCurrentToolAndSaysSo) {
  TToolSystem& ts = gToolSystem();
  ToolRecord stray;
  stray.id = -229;  // a tool of the table with no definition in the resources
  stray.name = "Stray";
  ts.tools.push_back(stray);
  SelectTool(int16_t(ts.tools.size() - 1));
  EXPECT_EQ(ts.CurrentToolId(), kToolIdSelection);
  EXPECT_EQ(Highlights().back(), std::make_pair(int32_t(ts.selectionToolIndex), true));
}

TEST_F(ToolResourcesTest, SheetLayersTakeOnlyTools2D) {
  objtest::TestDocument document(1);
  WriteNodeField(document.layers[0], kLayerKindOffset, int16_t(2));
  TToolSystem& ts = gToolSystem();
  SelectTool(ts.viewToolIndex[3]);  // the flyover tool works in 3D
  EXPECT_EQ(ts.CurrentToolId(), kToolIdSelection);
  Select(kToolIdRectangle);
  EXPECT_EQ(ts.CurrentToolId(), kToolIdRectangle);
  WriteNodeField(document.layers[0], kLayerKindOffset, int16_t(1));
  SelectTool(ts.viewToolIndex[3]);
  EXPECT_EQ(ts.CurrentToolId(), kToolIdFlyover);
}

}  // namespace
