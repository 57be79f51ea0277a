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

TEST(NodeSwapping, WholeRecordsComeBackFromEitherDirection) {
  // Every type with a layout of its own, with its counts set in memory
  // order: swapping out and back in, or in and back out, gives the bytes it
  // started with.
  struct Case {
    int type;
    long size;
    std::vector<std::pair<long, int16_t>> counts;  // 16-bit counts in memory order
  };
  const Case cases[] = {
      {kEndNode, 44, {}},         {kLineNode, 92, {}},        {kRectNode, 136, {}},
      {kOvalNode, 136, {}},       {kRoundRectNode, 152, {}},  {kPolyNode, 92 + 16 * 4, {{90, 4}}},
      {kFreehandNode, 92 + 16 * 2, {{90, 2}}}, {kPolylineNode, 92 + 36 * 3, {{90, 3}}},
      {kArcNode, 158, {}},        {kLocus3DNode, 78, {}},     {kLocusNode, 72, {}},
      {kLayerLinkNode, 194, {}},  {kLayerNode, 692, {}},      {kColorTableNode, 1576, {}},
      {kClassNode, 120, {}},      {kTagNode, 64, {}},         {kGroupNode, 144, {}},
      {kTextNode, 252, {{112, 1}, {114, 1}, {194, 0}, {200, 1}, {202, 1}, {204, 1}}},
      {kPolyNode, 100, {{90, 9}}},  // a count beyond the record walks what fits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ObjectHandle h = NewNode(c.type, c.size);
    std::memset(*h + 26, 0, 4);
    for (auto [offset, count] : c.counts) std::memcpy(*h + offset, &count, 2);
    if (c.type == kPolylineNode)
      for (int i = 0; i < 3; ++i) (*h)[92 + 36 * i + 17] = char(2 + i % 2);  // vertex kinds 2 and 3
    if (c.type == kTextNode) std::memset(*h + 196, 0, 4);
    if (c.size >= kNodeChildListEnd && NodeTypeHasFlag(c.type, kTypeIsContainer)) std::memset(*h + 88, 0, 8);
    if (c.type == kEndNode) std::memset(*h + 40, 0, 4);
    const std::vector<unsigned char> before = BytesOf(h);
    SwapCurrentRecord(h, 1);
    EXPECT_NE(BytesOf(h), before);
    SwapCurrentRecord(h, 0);
    EXPECT_EQ(BytesOf(h), before);
    // Counts that read the same in both orders would hide a count swapped
    // at the wrong moment: the other way round as well.
    SwapCurrentRecord(h, 0);
    SwapCurrentRecord(h, 1);
    EXPECT_EQ(BytesOf(h), before);
    DisposeObjectNode(h);
  }
}
