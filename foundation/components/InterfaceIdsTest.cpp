#include "foundation/components/InterfaceIds.h"

#include <gtest/gtest.h>

TEST(InterfaceIds, TextFormsReadIntoBytesAndBadTextsAreRefused) {
  TPNInterfaceID id{};
  ASSERT_TRUE(ParseInterfaceId("3A9E1448-c7ca-4854-a3b1-cc29e0b58d76", id));
  EXPECT_EQ(id, IID_SDKObject);
  EXPECT_EQ(IID_SDKObject.bytes[0], 0x3A);
  EXPECT_EQ(IID_SDKObject.bytes[15], 0x76);
  EXPECT_EQ(IID_ScriptEditors.bytes[4], 0x33);
  const TPNInterfaceID all[] = {IID_SDKObject,    IID_ScriptDispatch, IID_ParametricReshape, IID_DialogControls,
                                IID_ViewportServices, IID_ScriptRoutines, IID_ScriptEditors};
  for (size_t i = 0; i < 7; ++i)
    for (size_t j = i + 1; j < 7; ++j) EXPECT_FALSE(all[i] == all[j]) << i << " " << j;
  const char* const bads[] = {"", "3a9e1448c7ca-4854-a3b1-cc29e0b58d76x", "3a9e1448-c7ca-4854-a3b1-cc29e0b58d7g",
                              "3a9e1448-c7ca-4854-a3b1-cc29e0b58d7", nullptr};
  for (const char* bad : bads)
    EXPECT_FALSE(ParseInterfaceId(bad, id)) << (bad ? bad : "null");
}
