#include "model/filing/DocumentUnits.h"

#include "foundation/strings/testing/PascalText.h"
#include "foundation/values/ValueParsing.h"
#include "foundation/values/testing/BuiltUnitTables.h"
#include "model/filing/DrawingRecord.h"
#include "model/filing/format/NativeFormat.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// A current document whose header holds the given primary and second units.
class UnitsDocument {
 public:
  UnitsDocument(const TUnitsRecord& primary, const TUnitsRecord& second, long headerSize = kDocumentHeaderNodeSize) {
    NewObjectNode(headerSize, kDocumentHeaderNode, false, &header);
    WriteNodeField(header, kHeaderPrimaryUnitsOffset, primary);
    WriteNodeField(header, kHeaderSecondaryUnitsOffset, second);
    record.fDocumentHeader = header;
    saved = gCurrentDrawing;
    gCurrentDrawing = &record;
  }
  ~UnitsDocument() {
    gCurrentDrawing = saved;
    DisposeObjectTree(header);
  }
  UnitsDocument(const UnitsDocument&) = delete;
  UnitsDocument& operator=(const UnitsDocument&) = delete;

  ObjectHandle header = nullptr;
  TDrawingRecord record;

 private:
  TDrawingRecord* saved = nullptr;
};

class OpenDocumentUnits : public ::testing::Test {
 protected:
  void SetUp() override { InstallDocumentValueHooks(); }
  void TearDown() override { ValueDocumentHooks() = TValueDocumentHooks(); }

  static bool Parse(const std::string& text, double* value, int16_t axis = 0, int16_t selector = 0) {
    return ParseDimensionText(TestPStr(text).bytes, value, axis, selector);
  }

  BuiltUnitTables tables_;
  const TUnitsRecord feetAndInches_ = LoadedUnits(2, 2, 2);
  const TUnitsRecord metres_ = LoadedUnits(8, 8, 8);
};

TEST_F(OpenDocumentUnits, LengthsAreReadInTheOpenDocumentsUnits) {
  struct Case {
    const char* what;
    bool metric;
    const char* text;
  };
  const Case cases[] = {
      {"feet and inches", false, "3'6\""},
      {"feet and inches, inches only", false, "42"},
      {"metres", true, "1.0668"},
      {"metres, typed in millimetres", true, "1066.8mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TUnitsRecord& primary = c.metric ? metres_ : feetAndInches_;
    UnitsDocument document(primary, c.metric ? feetAndInches_ : metres_);
    double value = 0;
    ASSERT_TRUE(Parse(c.text, &value));
    EXPECT_NEAR(value, 1066.8, 1e-9);
    EXPECT_FALSE(Parse("3'x", &value));
    EXPECT_NEAR(value, 1066.8, 1e-9) << "a refused text leaves the value alone";
  }
}

TEST_F(OpenDocumentUnits, TheSecondRecordComesFromItsOwnPlace) {
  UnitsDocument document(feetAndInches_, metres_);
  const TUnitsRecord* primary = CurrentDocumentUnits(0);
  const TUnitsRecord* second = CurrentDocumentUnits(1);
  ASSERT_TRUE(primary && second);
  EXPECT_EQ(primary->displayKind, kDisplayFeetAndInches);
  EXPECT_DOUBLE_EQ(second->lengthFactor, metres_.lengthFactor);
  EXPECT_DOUBLE_EQ(primary->lengthFactor, feetAndInches_.lengthFactor) << "both records are held at once";
  EXPECT_EQ(CurrentDocumentUnits(2), nullptr);
}

TEST_F(OpenDocumentUnits, NoDocumentOrUnitsNotSetUpRefuseLengths) {
  double value = 7;
  EXPECT_FALSE(Parse("1", &value)) << "no document";
  EXPECT_EQ(CurrentDocumentUnits(0), nullptr);

  TUnitsRecord unset = metres_;
  unset.lengthFactor = 0;
  {
    UnitsDocument zero(unset, metres_);
    EXPECT_FALSE(Parse("1", &value));
    EXPECT_EQ(CurrentDocumentUnits(0), nullptr);
    EXPECT_NE(CurrentDocumentUnits(1), nullptr);
  }
  unset.lengthFactor = std::numeric_limits<double>::quiet_NaN();
  {
    UnitsDocument notANumber(unset, metres_);
    EXPECT_FALSE(Parse("1", &value));
  }
  {
    // A header too short to hold the second record: read nothing past it.
    UnitsDocument shortHeader(metres_, metres_, kHeaderSecondaryUnitsOffset + 100);
    EXPECT_NE(CurrentDocumentUnits(0), nullptr);
    EXPECT_EQ(CurrentDocumentUnits(1), nullptr);
    double x = 0;
    EXPECT_FALSE(CurrentUserOrigin(1, &x));
  }
  EXPECT_EQ(value, 7);
}

TEST_F(OpenDocumentUnits, CoordinatesAreReadFromTheUserOrigin) {
  UnitsDocument document(metres_, metres_);
  WriteNodeField(document.header, kHeaderUserOriginXAt, 100.0);
  WriteNodeField(document.header, kHeaderUserOriginYAt, -50.0);
  double value = 0;
  ASSERT_TRUE(Parse("0", &value, 1));
  EXPECT_NEAR(value, 100, 1e-9);
  ASSERT_TRUE(Parse("1", &value, 2));
  EXPECT_NEAR(value, 950, 1e-9);
  ASSERT_TRUE(Parse("1", &value, 0));
  EXPECT_NEAR(value, 1000, 1e-9);
  EXPECT_FALSE(CurrentUserOrigin(3, &value));
}

}  // namespace
