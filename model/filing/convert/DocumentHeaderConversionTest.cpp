#include "model/filing/convert/DocumentHeaderConversion.h"

#include "drawing/printing/PrintRecordNode.h"
#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/filing/format/NativeFormat.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldGraphicRecords.h"
#include "model/filing/testing/OldRecordWriter.h"

#include "host/toolbox/ResourceManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include <cfloat>
#include <cstring>
#include <vector>

namespace {

// The values every fixture holds, each at its place in the layout of the
// fixture's format value.
constexpr int16_t kRect[4] = {11, 22, 333, 444};  // saved window rectangle
constexpr uint16_t kDocFlags = 0x0F0F;             // document flags word
constexpr double kUnitsPerInch = 25.4;
constexpr int16_t kUnitsKind = 2;
constexpr int32_t kResolution = 1000;              // layouts up to 88
constexpr int32_t kPrecision[4] = {4, 3, 3, 4};    // exponents of the four precision codes
constexpr int32_t kOldPrecisionP = 16, kOldPrecisionQ = 1000;  // the same as denominators

// The fixture of the document header of a format value.
std::vector<uint8_t> OldHeader(int format, bool bigEndian) {
  TLaidOutRecord r(DocumentHeaderNodeLength(format), bigEndian);
  r.U8(13, 32);
  if (format <= 88) {
    // Layouts 61 and 88: the old header, the old units records.
    r.I16(14, 0x1234);
    r.U8(16, 7);      // class index
    r.U8(17, 0x21);   // state byte
    r.U8(18, 5);      // attribute bytes
    r.U8(19, 6);
    r.I16(24, -3);
    const long rect = format == 61 ? 592 : 584;
    for (int i = 0; i < 4; ++i) r.I16(rect + 2 * i, kRect[i]);
    r.U16(format == 61 ? 582 : 574, kDocFlags, false);
    r.I32(440, kResolution);
    r.I16(444, kUnitsKind);
    r.Ext80(446, 25.4L);
    r.Text(456, "mm");
    r.I32(546, kOldPrecisionP);
    r.I32(552, kOldPrecisionQ);
    r.U8(566, bigEndian ? 0 : 1);  // the byte order of the rest of the file
    return r.Bytes();
  }
  // The common header of layouts from 101 on.
  r.I32(14, 0x01020304);
  r.U16(18, 0x0100);
  r.I32(20, 9);
  r.U16(24, 0x0102);
  long units = 0, rect = 0, flags = 0, upi = 0, kind = 0, mark = 0, precision = 0, unitFlags = 0;
  if (format == 101) {
    r.U8(32, 5);
    r.U8(33, 6);
    r.I32(38, -3);
    r.EmptyRect(42);
    units = 308; rect = 468; flags = 452;
    upi = units + 6; kind = units + 4; mark = units + 14; precision = units + 104; unitFlags = units + 108;
  } else if (format <= 140) {
    r.U8(32, 5);
    r.U8(33, 6);
    r.I32(40, -3);
    r.EmptyRect(44);
    if (format == 140) {
      units = 196; rect = 452; flags = 436;
      upi = units + 4; kind = units + 28; mark = units + 30; precision = units + 120; unitFlags = units + 124;
    } else {
      units = 312; rect = 472; flags = 456;
      upi = units + 4; kind = units + 12; mark = units + 14; precision = units + 104; unitFlags = units + 108;
    }
  } else {
    r.U8(40, 5);
    r.U8(41, 6);
    r.U8(50, 100);
    r.U8(51, 100);
    r.I32(52, -3);
    r.EmptyRect(56);
    units = 212; rect = 468; flags = 452;
    upi = units + 4; kind = units + 28; mark = units + 30; precision = units + 120; unitFlags = units + 124;
  }
  for (int i = 0; i < 4; ++i) r.I16(rect + 2 * i, kRect[i]);
  r.U16(flags, kDocFlags, false);
  r.F64(upi, kUnitsPerInch);
  r.I16(kind, kUnitsKind);
  r.Text(mark, "mm");
  r.I32(precision, kPrecision[0]);
  r.I32(precision + 6, kPrecision[1]);
  r.I32(precision + 10, kPrecision[2]);
  r.I32(precision + 14, kPrecision[3]);
  r.U16(unitFlags, 0x3, false);
  return r.Bytes();
}

// The current-format record each fixture must become: the same values at
// their places in the current layout, and what every step the fixture
// passes through sets.
std::vector<uint8_t> CurrentTwin(int format) {
  TLaidOutRecord r(kDocumentHeaderNodeSize, false);
  r.U8(13, 32);
  if (format <= 88) {
    r.I32(14, 0x1234);
    r.U16(18, 0x0100);
    r.I32(20, 7);
  } else {
    r.I32(14, 0x01020304);
    r.U16(18, 0x0100);
    r.I32(20, 9);
    r.U16(24, 0x0102);
  }
  r.U8(40, 5);
  r.U8(41, 6);
  r.U8(50, 100);
  r.U8(51, 100);
  r.I32(52, -3);
  r.EmptyRect(56);
  for (int i = 0; i < 4; ++i) r.I16(468 + 2 * i, kRect[i]);
  uint16_t flags = kDocFlags;
  if (format <= 88) flags &= ~(0x800 | 0x2000);
  if (format <= 122) flags |= 0x10;
  if (format <= 140) flags &= ~(0x8 | 0x1);
  if (format <= 147) flags &= ~(0x200 | 0x2);
  if (format <= 153) flags |= 0x8;
  r.U16(452, flags);
  r.F64(216, kUnitsPerInch);
  r.I16(240, kUnitsKind);
  r.Text(242, "mm");
  // The re-layout from 61 copies the units record's first precision over
  // its last, so that both pairs are equal there.
  const bool copied = format == 61;
  r.I32(332, kPrecision[0]);
  r.I32(338, copied ? kPrecision[0] : kPrecision[1]);
  r.I32(342, copied ? kPrecision[0] : kPrecision[2]);
  r.I32(346, kPrecision[3]);
  // Metric and always-set bits; 0x800 when a precision pair is equal, 0x400
  // as the first two bytes of the record are equal.
  r.U16(336, format <= 147 ? (copied ? 0xC03 : 0x403) : 0x3);
  if (format <= 153) r.U8(186, 1);
  if (format <= 140) {
    // Default line-end markers from the empty old marker descriptions.
    for (long at : {104L, 114L}) {
      r.I16(at + 2, 2048);
      r.U8(at + 4, 15);
      r.U8(at + 7, 255);
    }
    r.U8(2054, 100);
    r.U8(2055, 100);
    r.U8(2065, 1);
  }
  if (format <= 122) {
    r.F64(224, 1 / 0.0015500031000062);
    r.F64(232, 1 / 6.1023744094732304e-05);
  }
  if (format <= 111) {
    for (long at : {2012L, 2020L, 2028L, 2036L}) r.F64(at, 20.0);  // metric default lengths
    r.U8(2052, 1);
    r.U8(2053, 1);
  }
  if (format <= 101) {
    r.F64(1942, 25.4);
    r.I16(1960, 1);
    r.U8(1963, 1);
    r.F64(1984, 25.4);
    r.F64(1992, 25.4);
    r.U8(2008, 1);
  }
  if (format <= 88) {
    r.U8(1866, 1);
    r.U8(1876, 1);
    r.U8(1877, 2);
    r.F64(1904, 1.0);
    r.U8(1920, 1);
    r.I32(1662, 1);     // the secondary record's first precision: 10
    r.U16(1666, 0x2);   // its flags: not metric
  }
  return r.Bytes();
}

struct DocumentHeaderConversionTest : ::testing::Test {
  void TearDown() override {
    DisposeConvertedPrintNode();
    gOldCoordScale = 1.0;
  }
};

TEST_F(DocumentHeaderConversionTest, EveryFormatValueBecomesItsCurrentTwinInEitherByteOrder) {
  for (int format : {61, 88, 101, 111, 122, 140, 146, 147, 153, 162}) {
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << "format " << format << (bigEndian ? " big-endian" : ""));
      Handle h = HandleOfBytes(OldHeader(format, bigEndian));
      uint8_t swap = bigEndian ? 1 : 0;
      ASSERT_EQ(ConvertDocumentHeader(format, swap, h), 0);
      const std::vector<uint8_t> got(*h, *h + GetHandleSize(h));
      EXPECT_EQ(FirstDifference(got, CurrentTwin(format)), "");
      // Files of layout 88 and below name the byte order of their records;
      // later ones keep the reader's.
      EXPECT_EQ(swap, bigEndian ? 1 : 0);
      if (format <= 88) {
        EXPECT_DOUBLE_EQ(gOldCoordScale, 25.4 / (25.4 * kResolution));
        ASSERT_NE(gConvertedPrintNode, nullptr);
        EXPECT_EQ(GetHandleSize(gConvertedPrintNode), kPrintRecordDataOffset + kOldPrintRecordSize);
        EXPECT_EQ(LoadAt<int16_t>(*gConvertedPrintNode, kPrintScaleOffset), 100);
      } else {
        EXPECT_EQ(gConvertedPrintNode, nullptr);
      }
      DisposeConvertedPrintNode();
      DisposeHandle(h);
    }
  }
}

TEST_F(DocumentHeaderConversionTest, OldUnitsWithoutACoordinateScaleAreRefused) {
  // Zero or non-finite units per inch or resolution would make every old
  // coordinate infinite.
  struct Case {
    int32_t resolution;
    long double unitsPerInch;
  } cases[] = {{0, 25.4L}, {1000, 0.0L}, {1000, __builtin_nanl("")}, {1000, __builtin_infl()},
               {1, 1e-320L}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = OldHeader(88, false);
    StoreAt<int32_t>(bytes.data(), 440, c.resolution);
    std::memcpy(bytes.data() + 446, &c.unitsPerInch, 10);
    Handle h = HandleOfBytes(bytes);
    uint8_t swap = 0;
    gOldCoordScale = 7.0;
    EXPECT_EQ(ConvertDocumentHeader(88, swap, h), -50) << c.resolution;
    EXPECT_EQ(gOldCoordScale, 7.0);
    EXPECT_EQ(gConvertedPrintNode, nullptr);
    EXPECT_EQ(GetHandleSize(h), 2382);
    DisposeHandle(h);
  }
}

TEST_F(DocumentHeaderConversionTest, ShortNullAndUnknownRecords) {
  uint8_t swap = 0;
  EXPECT_EQ(ConvertDocumentHeader(162, swap, nullptr), -108);
  for (int format : {61, 88, 101, 140, 153, 162}) {
    Handle h = NewHandleClear(DocumentHeaderNodeLength(format) - 1);
    EXPECT_EQ(ConvertDocumentHeader(format, swap, h), -50) << format;
    DisposeHandle(h);
  }
  Handle h = NewHandleClear(2164);
  EXPECT_EQ(ConvertDocumentHeader(150, swap, h), -50);
  // Formats before 61 are left to the reader, which refuses them.
  EXPECT_EQ(ConvertDocumentHeader(46, swap, h), 0);
  DisposeHandle(h);
}

TEST_F(DocumentHeaderConversionTest, ObsoleteUnitsAreReplacedAndKeepTheirScale) {
  std::vector<uint8_t> bytes = OldHeader(88, false);
  StoreAt<int16_t>(bytes.data(), 444, 3);
  Handle h = HandleOfBytes(bytes);
  uint8_t swap = 0;
  ASSERT_EQ(ConvertDocumentHeader(88, swap, h), 0);
  // No units resource of kind 2 here: the primary record stays empty.
  EXPECT_EQ(LoadAt<double>(*h, 216), 0.0);
  EXPECT_EQ(LoadAt<int16_t>(*h, 240), 0);
  EXPECT_DOUBLE_EQ(gOldCoordScale, 0.001);
  DisposeHandle(h);
}

TEST_F(DocumentHeaderConversionTest, DefaultLengthsFollowTheUnitsAndLayout61StampsResetAByte) {
  std::vector<uint8_t> bytes = OldHeader(111, false);
  StoreAt<uint16_t>(bytes.data(), 420, 0x2);  // imperial
  Handle h = HandleOfBytes(bytes);
  uint8_t swap = 0;
  ASSERT_EQ(ConvertDocumentHeader(111, swap, h), 0);
  for (long at : {2012L, 2020L, 2028L, 2036L}) EXPECT_EQ(LoadAt<double>(*h, at), 3.175);
  DisposeHandle(h);

  // Layout 61 saved by 7.0.0 resets the byte at 567 (442 today); 7.0.1 keeps
  // it.
  for (uint32_t stamp : {0x00700000u, 0x00700100u}) {
    std::vector<uint8_t> old = OldHeader(61, false);
    StoreAt<uint32_t>(old.data(), 50, stamp);
    old[567] = 9;
    Handle g = HandleOfBytes(old);
    ASSERT_EQ(ConvertDocumentHeader(61, swap, g), 0);
    EXPECT_EQ((*g)[442], stamp == 0x00700000u ? 0 : 9) << stamp;
    DisposeConvertedPrintNode();
    DisposeHandle(g);
  }
}

TEST_F(DocumentHeaderConversionTest, ShortMemoryEndsTheConversion) {
  for (int format : {61, 88, 101, 122, 140, 153}) {
    Handle h = HandleOfBytes(OldHeader(format, false));
    uint8_t swap = 0;
    const long saved = GetMemoryBudget();
    SetMemoryBudget(GetBytesInUse());
    EXPECT_EQ(ConvertDocumentHeader(format, swap, h), -108) << format;
    SetMemoryBudget(saved);
    DisposeConvertedPrintNode();
    DisposeHandle(h);
  }
}

TEST_F(DocumentHeaderConversionTest, RelayoutFrom61CopiesItsTablesAndRangesOnly) {
  std::vector<uint8_t> bytes = OldHeader(61, false);
  bytes[1000] = 7;
  for (int i = 0; i < 256; ++i) bytes[size_t(612 + i)] = uint8_t(i);
  StoreAt<int16_t>(bytes.data(), 588, 77);
  Handle h = HandleOfBytes(bytes);
  ASSERT_EQ(RelayoutDocumentHeader61To88(h), 0);
  ASSERT_EQ(GetHandleSize(h), 2382);
  EXPECT_EQ((*h)[1000], 0);
  EXPECT_EQ(std::memcmp(*h + 604, *h + 2120, 256), 0);
  EXPECT_EQ(uint8_t((*h)[604 + 200]), 200);
  EXPECT_EQ(LoadAt<int16_t>(*h, 580), 77);
  EXPECT_EQ(LoadAt<int16_t>(*h, 2376), 77);
  DisposeHandle(h);
  // The two reals from 32-bit values beyond the limit are 0.
  std::vector<uint8_t> far = OldHeader(61, false);
  StoreAt<int32_t>(far.data(), 440, 1);
  const long double tiny = 1e-10L;
  std::memcpy(far.data() + 446, &tiny, 10);
  StoreAt<int32_t>(far.data(), 568, 2000000000);
  Handle g = HandleOfBytes(far);
  ASSERT_EQ(RelayoutDocumentHeader61To88(g), 0);
  EXPECT_EQ(LoadAt<double>(*g, 2074), 0.0);
  EXPECT_EQ(LoadAt<double>(*g, 2084), 0.0);
  DisposeHandle(g);
}

TEST_F(DocumentHeaderConversionTest, ObsoleteUnitsTakeTheFirstUnitsResourceOfKindTwo) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("planora-units-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  FSSpec spec;
  FSMakeFSSpecFromPath((folder / "units.ziv").c_str(), &spec);
  FSpCreateResFile(&spec, FourCharCode("PLAN"), FourCharCode("rsrc"), smSystemScript);
  const int16_t ref = FSpOpenResFile(&spec, fsRdWrPerm);
  ASSERT_GT(ref, 0);
  // 129 is of kind 3 and declined; 130 of kind 2 is taken.
  for (int16_t kind : {int16_t(3), int16_t(2)}) {
    Handle data = NewHandleClear(138);
    StoreAt<int16_t>(*data, 4, kind);
    (*data)[6] = 2;
    std::memcpy(*data + 7, "12", 2);
    StoreAt<int16_t>(*data, 136, 44);
    const unsigned char name[] = "\x04" "Feet";
    AddResource(data, FourCharCode("UNIT"), ResID(kind == 3 ? 129 : 130), name);
  }
  std::vector<uint8_t> bytes = OldHeader(88, false);
  StoreAt<int16_t>(bytes.data(), 444, 1);
  Handle h = HandleOfBytes(bytes);
  uint8_t swap = 0;
  ASSERT_EQ(ConvertDocumentHeader(88, swap, h), 0);
  EXPECT_EQ(LoadAt<double>(*h, 216), 12.0);   // units per inch of the resource
  EXPECT_EQ(LoadAt<int16_t>(*h, 240), 2);     // its kind
  EXPECT_EQ((*h)[242], 4);                    // its name as the unit mark
  EXPECT_DOUBLE_EQ(gOldCoordScale, 0.001);    // still the old units' scale
  DisposeHandle(h);
  CloseResFile(ref);
  std::filesystem::remove_all(folder);
}

TEST_F(DocumentHeaderConversionTest, OldHeaderImagesAndLayout88Dimensions) {
  std::vector<uint8_t> image(2382, 0xFF);
  InitDocumentHeaderImage88(image.data());
  EXPECT_EQ(LoadAt<int16_t>(image.data(), 584 + 6), 0);
  EXPECT_EQ(image[1996], 0);
  EXPECT_EQ(LoadAt<double>(image.data(), 2074), 0.0);
  EXPECT_EQ(image[1997], 0xFF);
  std::vector<uint8_t> image46(2076, 0xFF);
  InitDocumentHeaderImage46(image46.data());
  EXPECT_EQ(image46[700 + 34 * 31], 0);
  EXPECT_EQ(image46[701], 0xFF);
  // The precisions at 214 and 218 are swapped; the texts from 120 are not.
  std::vector<uint8_t> dimension(222, 0);
  for (size_t i = 0; i < dimension.size(); ++i) dimension[i] = uint8_t(i);
  const auto before = dimension;
  ASSERT_TRUE(SwapDimensionNode88(dimension.data(), long(dimension.size()), 1));
  EXPECT_EQ(dimension[116], before[117]);
  EXPECT_EQ(dimension[152], before[152]);
  EXPECT_EQ(dimension[214], before[217]);
  ASSERT_TRUE(SwapDimensionNode88(dimension.data(), long(dimension.size()), 0));
  EXPECT_EQ(dimension, before);
  EXPECT_FALSE(SwapDimensionNode88(dimension.data(), 100, 0));
}

}  // namespace
