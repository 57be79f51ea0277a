#include "model/support/ObjectRoutines.h"

#include "architecture/walls/WallBreakRecord.h"
#include "exchange/hatches/HatchLevelRecord.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/support/Savers.h"
#include "model/support/VariantValue.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {

struct TOwnedNode {
  TOwnedNode(int type, long size) { NewObjectNode(size, type, false, &h); }
  ~TOwnedNode() { DisposeObjectTree(h); }
  ObjectHandle h = nullptr;
};

TEST(VariantValue, GettersAnswerOnlyForTheStoredKind) {
  TVariantValue value;
  int32_t i32 = 5;
  EXPECT_TRUE(value.GetInt32(i32));
  EXPECT_EQ(i32, 0);  // the default is the 32-bit integer 0

  value.SetInt16(-7);
  i32 = 99;
  EXPECT_FALSE(value.GetInt32(i32));
  EXPECT_EQ(i32, 99);
  int16_t i16 = 0;
  EXPECT_TRUE(value.GetInt16(i16));
  EXPECT_EQ(i16, -7);

  const TVariantValue point(WorldPt3(1, 2, 3));
  WorldPt3 p3;
  WorldPt p2(8, 9);
  EXPECT_TRUE(point.GetWorldPt3(p3));
  EXPECT_EQ(p3.z, 3);
  EXPECT_FALSE(point.GetWorldPt(p2));
  EXPECT_EQ(p2.x, 8);

  struct Case {
    TVariantValue v;
    TVariantValue::Kind kind;
  } cases[] = {{TVariantValue(true), TVariantValue::kBoolean}, {TVariantValue(int16_t(1)), TVariantValue::kInt16},
               {TVariantValue(WorldPt(1, 2)), TVariantValue::kWorldPt}, {TVariantValue(2.5), TVariantValue::kDouble},
               {TVariantValue(int32_t(3)), TVariantValue::kInt32}, {TVariantValue('x'), TVariantValue::kChar}};
  for (const Case& c : cases) EXPECT_EQ(c.v.GetKind(), c.kind);
  bool b = false;
  EXPECT_TRUE(cases[0].v.GetBoolean(b));
  EXPECT_TRUE(b);
  double d = 0;
  EXPECT_TRUE(cases[3].v.GetDouble(d));
  EXPECT_EQ(d, 2.5);
}

TEST(ObjectRoutines, NormalizeAngle360) {
  const struct {
    double in, out;
  } cases[] = {{-720, 0}, {-360, 0}, {-30, 330}, {720, 0}, {359.5, 359.5}, {0, 0}, {725, 5}, {-1e-30, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(NormalizeAngle360(c.in), c.out) << c.in;
  EXPECT_EQ(NormalizeAngle360(std::numeric_limits<double>::infinity()), 0);
}

TEST(ObjectRoutines, ComparisonsAndMappings) {
  EXPECT_EQ(PinLong(5, 10, 20), 10);
  EXPECT_EQ(PinLong(25, 10, 20), 20);
  EXPECT_EQ(PinLong(15, 10, 20), 15);
  EXPECT_EQ(MinReal(1, 2), 1);
  EXPECT_EQ(MaxReal(1, 2), 2);
  EXPECT_TRUE(CharIsOneOfThree('b', 'a', 'b', 'c'));
  EXPECT_FALSE(CharIsEither(200, -56, 56));  // an 8-bit value is never negative
  EXPECT_TRUE(CharIsOneOf('j', {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'}));
  EXPECT_TRUE(ShortInRange(3, 3, 3));
  EXPECT_FALSE(ShortInRange(4, 3, 3));

  const struct {
    int16_t code, a, b, c, d;
  } cases[] = {{0, 1, 2, 4, 1}, {1, 1, 2, 1, 1}, {2, 2, 3, 1, 2}, {3, 3, 4, 2, 3},
               {4, 4, 0, 3, 4}, {5, 5, 2, 1, 1}, {6, 1, 2, 1, 1}, {-1, 1, 2, 1, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(MapProgramCodeA(c.code), c.a) << c.code;
    EXPECT_EQ(MapProgramCodeB(c.code), c.b) << c.code;
    EXPECT_EQ(MapProgramCodeC(c.code), c.c) << c.code;
    EXPECT_EQ(MapProgramCodeD(c.code), c.d) << c.code;
  }
}

TEST(ObjectRoutines, FlagWordsAndUnitStyles) {
  uint16_t word = 0x0005;
  EXPECT_FALSE(Flags16::SetBit2(word, false));
  EXPECT_EQ(word, 0x0001);
  EXPECT_TRUE(Flags16::SetBit13(word, true));
  EXPECT_EQ(word, 0x2001);
  EXPECT_TRUE(Flags16::GetBit13(word));
  EXPECT_FALSE(Flags16::GetBit15(word));

  for (int16_t style : {1, 2, 3, 4}) {
    uint16_t flags = 0x8001;
    SetUnitStyle(flags, style);
    EXPECT_EQ(GetUnitStyle(flags), style);
    EXPECT_EQ(flags & 0x8001, 0x8001);
  }
  EXPECT_EQ(GetUnitStyle(0x0040), 2);
  EXPECT_EQ(GetUnitStyle(0x0020), 3);
}

TEST(ObjectRoutines, WindowRecordsAndSavedViewSizes) {
  int table[kDocumentWindowCount];
  for (int i = 0; i < 18; ++i) table[i] = i;
  EXPECT_EQ(GetDocumentWindowRecord(table, 25), 17);
  EXPECT_EQ(GetDocumentWindowRecord(table, -3), 0);
  EXPECT_EQ(GetDocumentWindowRecord(table, 4), 4);
  EXPECT_FALSE(IsDocumentWindowRecordIndex(18));

  EXPECT_EQ(SavedViewNodeSize(0, 0), 282);
  EXPECT_EQ(SavedViewNodeSize(3, 2), 308);
  EXPECT_EQ(SavedViewNodeSize(2, 2), 302);
  EXPECT_EQ(SavedViewNodeSize(-4, 1), 288);
}

TEST(ObjectRoutines, NodeAccessorsCheckTypeAndSize) {
  TOwnedNode symbol(kSymbolNode, 202);
  SetSymbolDefinitionRef(symbol.h, 77);
  SetSymbolValue194(symbol.h, 0.25);
  EXPECT_EQ(GetSymbolDefinitionRef(symbol.h), 77);
  EXPECT_EQ(GetSymbolValue194(symbol.h), 0.25);

  TOwnedNode text(kTextNode, 120);  // too small for the position
  SetTextPosition(text.h, WorldPt(1, 2));
  WorldPt position(9, 9);
  EXPECT_FALSE(GetTextPosition(text.h, position));
  EXPECT_EQ(position.x, 9);
  // The symbol's fields are not read from a node of another type.
  EXPECT_EQ(GetSymbolDefinitionRef(text.h), 0);

  TOwnedNode classNode(kClassNode, 120);
  SetClassNodeOption(classNode.h, true);
  unsigned char both[2] = {};
  ReadNodeField(classNode.h, 57, &both);
  EXPECT_EQ(both[0], 1);
  EXPECT_EQ(both[1], 1);
  EXPECT_TRUE(GetClassNodeOption(classNode.h));
  SetClassNodeVisibility(classNode.h, -1);
  int8_t visibility = 0;
  ReadNodeField(classNode.h, kClassVisibilityOffset, &visibility);
  EXPECT_EQ(visibility, -1);

  TOwnedNode light(kLightNode, 200);  // ends before the field at 200
  EXPECT_EQ(GetLightField200Address(light.h), nullptr);
  EXPECT_EQ(GetLightField202Address(light.h), nullptr);
  EXPECT_TRUE(IsLightNode(light.h));
  EXPECT_FALSE(IsLightNode(nullptr));
  EXPECT_FALSE(IsDimensionNode(light.h));

  TOwnedNode poly(kPoly3DNode, 148);
  ASSERT_NE(GetPolyVertexCountAddress(poly.h), nullptr);
  *GetPolyVertexCountAddress(poly.h) = 6;
  int16_t count = 0;
  ReadNodeField(poly.h, 90, &count);
  EXPECT_EQ(count, 6);

  objtest::TestDocument doc(2);
  EXPECT_EQ(GetFirstChild(doc.header), doc.layers[0]);
  EXPECT_EQ(GetLinkIfFlag8(doc.layers[0]), doc.header);
  EXPECT_EQ(GetLinkIfFlag9(doc.layers[0]), nullptr);
  EXPECT_EQ(GetFirstChild(symbol.h), nullptr);
  SetDefaultOpacityBoth(40);
  EXPECT_EQ(doc.record.fAttributes.opacity, 40);
  EXPECT_EQ(doc.record.fAttributes.opacity2, 40);
}

TEST(ObjectRoutines, PendingPickResultIsHandedOverOnce) {
  TPickResult result;
  EXPECT_FALSE(TakePendingPickResult(result));
  TPickResult pending;
  pending.viewPoint = 12;
  pending.second.z = 4;
  SetPendingPickResult(pending);
  EXPECT_TRUE(TakePendingPickResult(result));
  EXPECT_EQ(result.viewPoint, 12);
  EXPECT_EQ(result.second.z, 4);
  EXPECT_FALSE(TakePendingPickResult(result));
}

TEST(ObjectRoutines, StringCopiesAreCutAtTheirBuffers) {
  const PStr<255> longName("abcdefghijklmnopqrstuvwxyz");
  unsigned char field[21];
  CopyFieldName20(longName, field);
  EXPECT_EQ(field[0], 20);
  EXPECT_EQ(field[20], 't');
  unsigned char eight[9];
  CopyPString8(longName, eight);
  EXPECT_EQ(eight[0], 8);
  unsigned char name[64];
  CopyStr255(longName, name, 64);
  AppendPString63(name, longName);
  AppendPString63(name, longName);
  EXPECT_EQ(name[0], 63);
  EXPECT_TRUE(EqualPStringsNoCase(PStr<63>("Wall"), PStr<63>("wALL")));
}

TEST(Savers, RestoreAtScopeEndAlsoOnExceptions) {
  uint8_t flag = 3;
  try {
    TByteSaver saver(&flag, 9);
    EXPECT_EQ(flag, 9);
    throw std::runtime_error("leaving");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(flag, 3);
  {
    TOwnedPtr owned;
    const int32_t value = 5;
    EXPECT_TRUE(owned.Array().Append(&value));
    EXPECT_EQ(*static_cast<int32_t*>(owned.Array().GetElementPtr(0)), 5);
  }
}

TEST(SmallRecords, WallBreaksAndHatchLevels) {
  WallBreakRecord wallBreak;
  wallBreak.fKind = 3;
  wallBreak.fValue = 1.5;
  EXPECT_EQ(wallBreak.GetKind(), 3);
  EXPECT_EQ(wallBreak.GetValue(), 1.5);

  HatchLevelRecord level;
  EXPECT_EQ(level.fValue, 0.5);
  level.SetPoint(2, WorldPt(1, 2));
  level.SetPoint(3, WorldPt(5, 5));  // ignored
  EXPECT_EQ(level.fPoints[2].y, 2);
  EXPECT_EQ(Fixed14ToDouble(16384), 1.0);
  EXPECT_EQ(Fixed14ToDouble(-8192), -0.5);
}

}  // namespace

#include "sdk/plugins/RecordFieldDescriptor.h"

namespace {

TEST(SmallRecords, FieldDescriptorCopiesAreBoundedByTheNameBuffer) {
  TRecordFieldDescriptor field;
  EXPECT_EQ(field.fName[0], 0);
  field.fValues[1] = 7;
  field.fName[0] = 200;  // a damaged length byte
  for (int i = 1; i < 21; ++i) field.fName[i] = 'a';
  const TRecordFieldDescriptor copy(field);
  EXPECT_EQ(copy.fValues[1], 7);
  EXPECT_EQ(copy.fName[0], 20);
  EXPECT_EQ(copy.fName[20], 'a');
}

}  // namespace
