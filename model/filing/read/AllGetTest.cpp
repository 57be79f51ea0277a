#include "model/filing/read/AllGet.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/UserLog.h"
#include "host/toolbox/MemoryManager.h"
#include "model/undo/NameTable.h"
#include "model/filing/commands/DocumentWindowSetup.h"
#include "model/filing/commands/FilingTestSupport.h"
#include "model/filing/commands/OpenFileRecord.h"
#include "model/filing/convert/ClassConverters.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/WallConverter.h"
#include "model/filing/read/RecordStream.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/Walkers.h"
#include "model/support/ObjectNames.h"

#include <cmath>
#include <cstring>

namespace {

using filingtest::FilingTest;

class AllGetTest : public FilingTest {
 protected:
  void SetUp() override {
    FilingTest::SetUp();
    ResetAllGetSteps();
    ResetUserLogForTesting();
    gLoggingOn = 1;
    gLoggingLevel = 9;
  }
  void TearDown() override {
    ResetAllGetSteps();
    ResetUserLogForTesting();
    gRepairReportLevel = 0;
    RepairList().clear();
    FilingTest::TearDown();
  }
  std::vector<std::string> AllGetLines() const {
    std::vector<std::string> lines;
    for (const TLogBufferEntry& e : GetBufferedLogLines())
      if (e.line.find("FILING: AllGet - ") != std::string::npos)
        lines.push_back(e.line.substr(e.line.find("FILING: AllGet - ") + 17));
    for (std::string& l : lines)
      while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    return lines;
  }
  TOpenFileRecord record;
};

TEST_F(AllGetTest, AFailedReadEndsTheSequenceAtOnce) {
  ASSERT_TRUE(CreateDocumentWindow(nullptr, false, nullptr));
  int verified = 0;
  AllGetSteps().verifyDrawing = [&verified](ObjectHandle, int) { return ++verified, 0; };
  gFileProgramVersion[0] = 12;
  uint8_t damaged = 7;
  AllGetSteps().readEntireFile = [](TOpenFileRecord&, uint8_t* d) {
    *d = 1;
    return false;
  };
  EXPECT_FALSE(TDFileGet_AllGet(record, &damaged, true));
  EXPECT_EQ(damaged, 1);
  EXPECT_EQ(verified, 0);
  EXPECT_EQ(gDocumentReadInProgress, 0);
  EXPECT_EQ(gFileProgramVersion[0], 0);
  EXPECT_EQ(AllGetLines(), (std::vector<std::string>{"Begin", "After ReadEntireFile", "TDFileGet_AllGet FAILED!"}));
}

TEST_F(AllGetTest, TwoReadsNeverShareTheTablesTheConvertersFill) {
  ASSERT_TRUE(CreateDocumentWindow(nullptr, false, nullptr));
  // Each read finds the tables empty, and the converters of its file fill
  // them; the passes after the read still see them.
  ObjectHandle wall = objtest::Make(kWallNode, 190);
  int reads = 0, emptyAtStart = 0, seenByPasses = 0;
  AllGetSteps().readEntireFile = [&](TOpenFileRecord&, uint8_t*) {
    ++reads;
    if (gWallConversionTable.empty() && !gLastConvertedWall && gClassIndexTable[7] == 0) ++emptyAtStart;
    AddWallConversionEntry(wall, 1, 2, 3, 4);
    gLastConvertedWall = wall;
    gClassIndexTable[7] = 70;
    return reads != 2;  // the second read fails
  };
  AllGetSteps().resetWalls = [&](ObjectHandle) {
    if (gWallConversionTable.count(wall) && gLastConvertedWall == wall && gClassIndexTable[7] == 70) ++seenByPasses;
  };
  for (int i = 0; i < 3; ++i) {
    TDFileGet_AllGet(record, nullptr, false);
    EXPECT_TRUE(gWallConversionTable.empty()) << i;
    EXPECT_EQ(gLastConvertedWall, nullptr) << i;
    EXPECT_EQ(gClassIndexTable[7], 0) << i;
  }
  EXPECT_EQ(emptyAtStart, 3);
  EXPECT_EQ(seenByPasses, 2);
  DisposeObjectNode(wall);
}

TEST_F(AllGetTest, ASuccessfulReadRunsEveryStepInOrderAndLogsEach) {
  ASSERT_TRUE(CreateDocumentWindow(nullptr, false, nullptr));
  uint8_t readInProgress = 0;
  AllGetSteps().readEntireFile = [&readInProgress](TOpenFileRecord&, uint8_t*) {
    readInProgress = gDocumentReadInProgress;
    return true;
  };
  uint8_t damaged = 0;
  record.fFormatValue = 162;
  EXPECT_TRUE(TDFileGet_AllGet(record, &damaged, true));
  EXPECT_EQ(readInProgress, 1);
  EXPECT_EQ(gDocumentReadInProgress, 0);
  const std::vector<std::string> lines = AllGetLines();
  ASSERT_GE(lines.size(), 20u);
  EXPECT_EQ(lines.front(), "Begin");
  EXPECT_EQ(lines[1], "After ReadEntireFile");
  EXPECT_EQ(lines.back(), "TDFileGet_AllGet Succeeded!");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "After CheckAndRepairOrDeleteBadConstraints "), lines.end());
  // The font table is there and the first layer is active.
  ObjectHandle header = gCurrentDrawing->fDocumentHeader;
  ObjectHandle table = nullptr;
  EXPECT_TRUE(FindObjectOfTypeInList(GetNodeAuxList(header), &table, 74));
  EXPECT_EQ(gCurrentDrawing->fActiveLayer, GetNodeFirstChild(header));
}

TEST_F(AllGetTest, WallStepsFollowTheWriterVersion) {
  struct Case {
    int16_t version[3];
    bool specialResets;  // format 162 written by x.0.0
    bool textures;       // written by exactly 12.0.0
  };
  const Case cases[] = {{{12, 0, 1}, false, false}, {{12, 0, 0}, true, true}, {{12, 0, 10}, false, false},
                        {{13, 0, 0}, true, false}};
  ASSERT_TRUE(CreateDocumentWindow(nullptr, false, nullptr));
  for (const Case& c : cases) {
    int resets = 0;
    int textures = 0;
    AllGetSteps().readEntireFile = [&c](TOpenFileRecord&, uint8_t*) {
      std::memcpy(gFileProgramVersion, c.version, sizeof c.version);
      return true;
    };
    AllGetSteps().wallFeatureSpecialResets = [&resets](ObjectHandle) { ++resets; };
    AllGetSteps().resolveWallStyleTextures = [&textures](ObjectHandle) { ++textures; };
    record.fFormatValue = 162;
    uint8_t damaged = 0;
    ASSERT_TRUE(TDFileGet_AllGet(record, &damaged, false));
    EXPECT_EQ(resets, c.specialResets ? 1 : 0) << c.version[2];
    EXPECT_EQ(textures, c.textures ? 1 : 0) << c.version[2];
    EXPECT_EQ(gFileProgramVersion[0], 0) << "reset after the read";
  }
}

TEST_F(AllGetTest, BoundsAreSlowOnlyWhenAskedAndASolidIsThere) {
  ASSERT_TRUE(CreateDocumentWindow(nullptr, false, nullptr));
  struct Case {
    uint8_t asked;
    int type;
    bool slow;
  };
  const Case cases[] = {{1, kSolidNode, true}, {1, kSolidCSGNode, true}, {1, kLineNode, false}, {0, kSolidNode, false}};
  for (const Case& c : cases) {
    ObjectHandle header = gCurrentDrawing->fDocumentHeader;
    ObjectHandle object = objtest::Make(c.type, 120);
    InsertObject(object, kInsertLastChild, GetNodeFirstChild(header));
    WriteNodeField<uint8_t>(header, 443, c.asked);
    AllGetSteps().readEntireFile = [](TOpenFileRecord&, uint8_t*) { return true; };
    int calls = 0;
    bool slow = false;
    AllGetSteps().setUpBounds = [&](ObjectHandle, bool s, bool) { ++calls, slow = s; };
    record.fFormatValue = 162;
    uint8_t damaged = 0;
    ASSERT_TRUE(TDFileGet_AllGet(record, &damaged, false));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(slow, c.slow) << c.type << " asked " << int(c.asked);
    UnlinkObject(object);
    DisposeRecordList(object);
  }
}

TEST_F(AllGetTest, LayersOfOlderDocumentsLoseTheirTableNames) {
  ASSERT_TRUE(CreateDocumentWindow(nullptr, false, nullptr));
  ObjectHandle header = gCurrentDrawing->fDocumentHeader;
  ObjectHandle layer = GetNodeFirstChild(header);
  ASSERT_EQ(GetNodeType(layer), kLayerNode);
  for (int format : {153, 162}) {
    SelectDocumentListContext();
    SetObjectName(reinterpret_cast<ConstStr255Param>("\x04" "Plan"), layer);
    PStr63 name;
    GetObjectName(name, layer);
    ASSERT_EQ(name.Length(), 4);
    PostTranslation(header, format, 0);
    GetObjectName(name, layer);
    EXPECT_EQ(name.Length(), format <= 153 ? 0 : 4) << format;
  }
}

TEST_F(AllGetTest, RepairReportOnlyAboveLevelZero) {
  ASSERT_TRUE(CreateDocumentWindow(nullptr, false, nullptr));
  std::vector<std::string> shown;
  AllGetSteps().readEntireFile = [](TOpenFileRecord&, uint8_t*) { return true; };
  AllGetSteps().verifyDrawing = [](ObjectHandle, int) {
    RepairList() = {{1, 2}, {-69, 1}, {3, 1}, {4, 1}, {5, 1}};
    return 2;
  };
  AllGetSteps().showRepairReport = [&shown](const TXString& text) { shown.push_back(text.fText); };
  uint8_t damaged = 0;
  gRepairReportLevel = 0;
  ASSERT_TRUE(TDFileGet_AllGet(record, &damaged, true));
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(RepairList().empty()) << "the list is emptied either way";
  gRepairReportLevel = 1;
  ASSERT_TRUE(TDFileGet_AllGet(record, &damaged, true));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Objects were repaired:\r    2 item 1\r    1 objects of type 68\r    1 item 3\r    and more");
}

TEST_F(AllGetTest, RepairReportText) {
  auto describe = [](int code, bool plural) { return TXString(plural ? "walls" : "wall") + (code > 0 ? "+" : "-"); };
  const std::vector<TRepairEntry> two = {{5, 1}, {-69, 3}};
  EXPECT_STREQ(BuildRepairReport(two, describe, "H", "more").fText, "H\r    1 wall+\r    3 walls-");
  EXPECT_STREQ(BuildRepairReport({}, describe, "H", "more").fText, "H");
}

TEST_F(AllGetTest, DashStyleRecord) {
  uint8_t record[kDashStyleRecordSize];
  BuildDashStyleRecord(record, {10, 0, 5}, true, "Dash");
  double ends[10];
  double total = 0;
  std::memcpy(ends, record + 10, sizeof ends);
  std::memcpy(&total, record + 2, sizeof total);
  EXPECT_EQ(record[0], 1);
  EXPECT_EQ(record[1], 3);
  EXPECT_DOUBLE_EQ(ends[0], 10.0);
  EXPECT_DOUBLE_EQ(ends[1], 10.005);
  EXPECT_DOUBLE_EQ(ends[2], 15.005);
  for (int i = 3; i < 10; ++i) EXPECT_DOUBLE_EQ(ends[i], 15.005) << i;
  EXPECT_DOUBLE_EQ(total, 15.005);
  EXPECT_EQ(record[260], 4);
  EXPECT_EQ(std::memcmp(record + 261, "Dash", 4), 0);
  // More than ten lengths and a name past 63 characters are cut.
  BuildDashStyleRecord(record, std::vector<double>(12, 1.0), false, std::string(80, 'n').c_str());
  EXPECT_EQ(record[1], 10);
  EXPECT_EQ(record[260], 63);
}

TEST_F(AllGetTest, CriteriaTerms) {
  struct Case {
    const char* text;
    const char* oldName;
    const char* newName;
    const char* expected;
  };
  const Case cases[] = {
      {"(T=Mur) & (t=MUR)", "Mur", "Wall", "(T=Wall) & (T=Wall)"},
      {"(T=Wall)", "wall", "WALL", "(T=Wall)"},  // the same name: unchanged
      {"(SEL=VRAI)", "VRAI", "TRUE", "(SEL=VRAI)"},  // another key: unchanged
  };
  for (const Case& c : cases) {
    TXString text(c.text);
    ReplaceCriteriaTerm(text, "T", c.oldName, c.newName);
    EXPECT_STREQ(text.fText, c.expected) << c.text;
  }
}

TEST_F(AllGetTest, ReferencedResourceNamesOfFormat146ConvertOnce) {
  ASSERT_TRUE(CreateDocumentWindow(nullptr, false, nullptr));
  ObjectHandle header = gCurrentDrawing->fDocumentHeader;
  WriteNodeField<uint8_t>(header, 2065, 0);
  PostTranslation(header, 146, 0);
  uint8_t converted = 0;
  ReadNodeField(header, 2065, &converted);
  EXPECT_EQ(converted, 1);
}

}  // namespace

namespace {

class CommandKeywordsTest : public AllGetTest {
 protected:
  // A command palette with one command of the text, under node 57 of the
  // current document.
  ObjectHandle AddCommand(const std::string& text) {
    ObjectHandle header = gCurrentDrawing->fDocumentHeader;
    ObjectHandle aux57 = nullptr;
    EXPECT_TRUE(FindObjectOfTypeInList(GetNodeAuxList(header), &aux57, kDocAuxNode57));
    ObjectHandle palette = objtest::Make(51, 96);
    EnsureContainerEndNode(palette);
    InsertObject(palette, kInsertLastChild, aux57);
    ObjectHandle command = objtest::Make(49, 46 + long(text.size()));
    WriteNodeField<int16_t>(command, 40, int16_t(text.size()));
    std::memcpy(reinterpret_cast<char*>(NodeOf(command)) + 46, text.data(), text.size());
    InsertObject(command, kInsertLastChild, palette);
    return command;
  }
  static std::string TextOf(ObjectHandle command) {
    int16_t length = 0;
    ReadNodeField(command, 40, &length);
    return std::string(reinterpret_cast<const char*>(NodeOf(command)) + 46, size_t(length));
  }
};

TEST_F(CommandKeywordsTest, OlderCommandsGetTheEnglishObjectTypeNames) {
  ASSERT_TRUE(CreateDocumentWindow(nullptr, false, nullptr));
  AllGetSteps().usesLocalizedCriteriaKeywords = [] { return true; };
  AllGetSteps().commandPrefixes = [] { return std::vector<TXString>{"", "SELECT", "HIDE"}; };
  AllGetSteps().criteriaKeyword = [](int index, TXString& english, TXString& localized, int& kind) {
    kind = 4;
    if (index == 68) english = "WALL", localized = "MUR";
    else if (index == 657) english = "TRUE", localized = "VRAI";
    else return false;
    return true;
  };
  struct Case {
    int format;
    std::string text;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {111, "SELECT (T=mur) & (SEL=VRAI)", "SELECT (T=WALL) & (SEL=TRUE)\r"},
      {112, "SELECT (T=MUR)", "SELECT (T=MUR)"},           // newer documents keep their texts
      {111, "DELETE (T=MUR)", "DELETE (T=MUR)"},           // not one of the listed commands
      {111, "SELECT (T=MUR)\rHIDE", "SELECT (T=MUR)\rHIDE"},  // more than one line
  };
  for (const Case& c : cases) {
    ObjectHandle command = AddCommand(c.text);
    TranslateCommandPaletteKeywords(gCurrentDrawing->fDocumentHeader, c.format);
    EXPECT_EQ(TextOf(command), c.expected) << c.text;
    EXPECT_EQ(GetNodeSize(command), 46 + long(TextOf(command).size()));
  }
  // A length that does not fit the node leaves the command alone.
  ObjectHandle damaged = AddCommand("SELECT (T=MUR)");
  WriteNodeField<int16_t>(damaged, 40, 500);
  TranslateCommandPaletteKeywords(gCurrentDrawing->fDocumentHeader, 111);
  EXPECT_EQ(GetNodeSize(damaged), 46 + 14);
}

}  // namespace

namespace {

TEST_F(AllGetTest, NameTableEntriesOfOlderDocumentsAreChecked) {
  ASSERT_TRUE(CreateDocumentWindow(nullptr, false, nullptr));
  ObjectHandle header = gCurrentDrawing->fDocumentHeader;
  ObjectHandle refs = nullptr, names = nullptr;
  ASSERT_TRUE(FindObjectOfTypeInList(GetNodeAuxList(header), &refs, 33));
  ASSERT_TRUE(FindObjectOfTypeInList(GetNodeAuxList(header), &names, 55));
  // Reference table: four slots, slot 2 holds an object carrying number 2.
  ASSERT_TRUE(ResizeLockedHandle(refs, 44 + 8 * 5));
  std::memset(reinterpret_cast<char*>(NodeOf(refs)) + 40, 0, 4 + 8 * 5);
  WriteNodeField<int32_t>(refs, 40, 4);
  ObjectHandle object = objtest::MakeLine();
  InsertObject(object, kInsertLastChild, gCurrentDrawing->fActiveLayer);
  NodeOf(object)->fRefNumber = 2;
  WriteNodeField<uint32_t>(refs, 44 + 8 * 2, HandleToId(object));
  // Name table: the sentinel and four entries in name order.
  const struct {
    const char* name;
    int32_t refNumber;
  } entries[] = {{"A", 0}, {"B", 9}, {"C", 3}, {"D", 2}};
  ASSERT_TRUE(ResizeLockedHandle(names, 52 + 68 * 5));
  std::memset(reinterpret_cast<char*>(NodeOf(names)) + 48, 0, 4 + 68 * 5);
  WriteNodeField<int32_t>(names, 48, 4);
  for (int i = 0; i < 4; ++i) {
    const long at = 52 + 68 * (i + 1);
    WriteNodeField<int32_t>(names, at, entries[i].refNumber);
    WriteNodeField<uint8_t>(names, at + 4, 1);
    WriteNodeField<char>(names, at + 5, entries[i].name[0]);
  }
  SelectDocumentListContext();
  // "A" (number 0) and then "B" (beyond the table) at the same index are
  // removed, "C" (no object) loses its name, "D" stays.
  CheckNameTableEntries();
  ASSERT_EQ(GetNameTableCount(), 1);
  PStr63 name;
  int32_t refNumber = 0;
  ASSERT_TRUE(GetNameTableEntry(1, name, &refNumber));
  EXPECT_EQ(refNumber, 2);
  EXPECT_EQ(name[1], 'D');
}

}  // namespace

namespace {

TEST_F(AllGetTest, TheDrawingTakesTheZoomStoredInTheDocument) {
  ASSERT_TRUE(CreateDocumentWindow(nullptr, false, nullptr));
  EXPECT_EQ(gCurrentDrawing->fZoom, 1.0);
  const double nan = std::nan("");
  const double cases[][2] = {{2.5, 2.5}, {0.0, 1.0}, {-3.0, 1.0}, {nan, 1.0}, {0.125, 0.125}};
  for (const auto& c : cases) {
    WriteNodeField<double>(gCurrentDrawing->fDocumentHeader, 124, c[0]);
    AllGetSteps().readEntireFile = [](TOpenFileRecord&, uint8_t*) { return true; };
    uint8_t damaged = 0;
    ASSERT_TRUE(TDFileGet_AllGet(record, &damaged, false));
    EXPECT_EQ(gCurrentDrawing->fZoom, c[1]) << c[0];
  }
}

}  // namespace
