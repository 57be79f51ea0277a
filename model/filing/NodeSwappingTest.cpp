#include "model/filing/NodeSwapping.h"

#include "foundation/memory/ByteAccess.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

std::vector<unsigned char> BytesOf(ObjectHandle h) { return std::vector<unsigned char>(*h, *h + GetNodeSize(h)); }

ObjectHandle NewNode(int type, long size) {
  ObjectHandle h = nullptr;
  NewObjectNode(size, type, false, &h);
  // Distinct bytes everywhere, so that every swapped field shows.
  for (long i = kNodeHeaderSize; i < size; ++i) (*h)[i] = char(i);
  return h;
}

// The fields a swap must reverse, as (offset, width).
using Fields = std::vector<std::pair<long, int>>;

std::vector<unsigned char> Reversed(std::vector<unsigned char> bytes, const Fields& fields) {
  for (auto [offset, width] : fields)
    if (offset + width <= long(bytes.size())) ReverseBytes(bytes.data() + offset, std::size_t(width));
  return bytes;
}

}  // namespace

TEST(NodeSwapping, RoutinesByType) {
  struct Case {
    int type;
    TNodeSwapRoutine routine;
  };
  const Case cases[] = {{3, TNodeSwapRoutine::kShapes},   {122, TNodeSwapRoutine::kShapes},
                        {83, TNodeSwapRoutine::kRoofAndRoundWall}, {89, TNodeSwapRoutine::kRoofAndRoundWall},
                        {84, TNodeSwapRoutine::kCSG},     {86, TNodeSwapRoutine::kPlugin},
                        {2, TNodeSwapRoutine::kOther},    {11, TNodeSwapRoutine::kOther}};
  for (const Case& c : cases) EXPECT_EQ(NodeSwapRoutineFor(c.type), c.routine) << c.type;
}

TEST(NodeSwapping, SwapsTheCommonFieldsEachTypeHasAndNothingElse) {
  const Fields attributes = {{42, 2}, {44, 2}, {46, 2}, {48, 2}, {52, 4}};
  const Fields childList = {{88, 4}, {92, 4}};
  Fields cube;
  for (int i = 0; i < 6; ++i) cube.push_back({96 + 8 * i, 8});
  struct Case {
    const char* name;
    int type;
    long size;
    Fields fields;
  };
  Fields group = attributes;
  group.insert(group.end(), childList.begin(), childList.end());
  group.insert(group.end(), cube.begin(), cube.end());
  // A polygon's count (bytes 90 and 91: 23386) walks the vertices that fit.
  Fields polygon = attributes;
  polygon.push_back({90, 2});
  for (long at = 92; at + 8 <= 140; at += 8) polygon.push_back({at, 8});
  const Fields classRecord = {{42, 2}, {44, 2}, {46, 2}, {48, 2}, {52, 4}, {60, 2}, {62, 2}, {68, 2},
                              {70, 2}, {72, 2}, {78, 2}, {80, 2}, {82, 4}, {86, 4}, {90, 4}, {94, 4},
                              {98, 4}, {102, 4}};
  const Case cases[] = {
      {"polygon: attributes, count and the vertices inside the node", kPolyNode, 144, polygon},
      {"group: attributes, child list and cube", kGroupNode, 144, group},
      {"group too small for its cube", kGroupNode, 120, Fields(group.begin(), group.end() - 6)},
      {"class record: its own layout", kClassNode, 120, classRecord},
      {"3D locus: its point where others keep the fill", kLocus3DNode, 78,
       {{42, 2}, {44, 2}, {46, 2}, {48, 2}, {54, 8}, {62, 8}, {70, 8}}},
      {"header only", kPolyNode, 40, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectHandle h = NewNode(c.type, c.size);
    const std::vector<unsigned char> before = BytesOf(h);
    SwapNodeTypeData(h, 1);
    EXPECT_EQ(BytesOf(h), Reversed(before, c.fields));
    SwapNodeTypeData(h, 0);
    EXPECT_EQ(BytesOf(h), before);
    if (c.size >= kNodeChildListEnd) std::memset(*h + 88, 0, 8);  // no made-up child links at disposal
    DisposeObjectNode(h);
  }
}

namespace {
std::vector<int32_t> gExtensionDirections;
}

TEST(NodeSwapping, ExtensionsSwapTheirTypesOwnFieldsWithTheDirection) {
  SetNodeTypeSwapExtension(kPolyNode, [](ObjectHandle, int32_t direction) { gExtensionDirections.push_back(direction); });
  SetNodeTypeSwapExtension(200, [](ObjectHandle, int32_t) { ADD_FAILURE() << "type out of range installed"; });
  ObjectHandle poly = NewNode(kPolyNode, 144);
  ObjectHandle line = NewNode(kLineNode, 144);
  SwapNodeTypeData(poly, 1);
  SwapNodeTypeData(line, 1);
  SwapNodeTypeData(poly, 0);
  SwapNodeTypeData(nullptr, 0);
  EXPECT_EQ(gExtensionDirections, (std::vector<int32_t>{1, 0}));
  SetNodeTypeSwapExtension(kPolyNode, nullptr);
  DisposeObjectNode(poly);
  DisposeObjectNode(line);
}
