#include "model/filing/commands/FileCommands.h"

#include "model/filing/commands/DocumentFileAccess.h"
#include "model/filing/commands/FilingTestSupport.h"
#include "model/filing/testing/FileStart.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using filingtest::FilingTest;

class FileCommandsTest : public FilingTest {
 protected:
  bool Run(int16_t kind, const TFileIdentifier& file = TFileIdentifier(), bool interactive = false) {
    uint8_t out = 0;
    return DoFileCommand(kind, file, &out, interactive, false);
  }
};

TEST_F(FileCommandsTest, ToolEventsAroundEveryCommand) {
  // No window before: no deactivate; the new window gets the activate.
  ASSERT_TRUE(Run(kFileNewUntitled));
  EXPECT_EQ(toolEvents, (std::vector<int>{3}));
  // Kinds without an operation do nothing but the two events.
  for (int16_t kind : {3, 10, 31}) {
    toolEvents.clear();
    EXPECT_FALSE(Run(kind)) << kind;
    EXPECT_EQ(toolEvents, (std::vector<int>{4, 3})) << kind;
    EXPECT_EQ(CountOpenDocumentWindows(), 1);
  }
  // Closing the last window: deactivate before, no activate after.
  toolEvents.clear();
  ASSERT_TRUE(Run(kFileClose));
  EXPECT_EQ(toolEvents, (std::vector<int>{4}));
  EXPECT_EQ(CountOpenDocumentWindows(), 0);
  EXPECT_EQ(gCurrentDrawing, nullptr);
}

TEST_F(FileCommandsTest, NewUntitledDocument) {
  uint8_t incomplete = 0;
  ASSERT_TRUE(DoFileCommand(kFileNewUntitled, TFileIdentifier(), &incomplete, true, false));
  TDocumentWindowRecord* w = CurrentDocumentWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(incomplete, 1);
  EXPECT_EQ(w->fSecondaryText.Find(0, "Created: "), 0) << w->fSecondaryText.fText;
  EXPECT_FALSE(w->fCreatorText.IsEmpty());
  EXPECT_STREQ(w->fFile.GetFileNameCStr(), "Untitled1");
  EXPECT_FALSE(w->fFile.IsValid()) << "an untitled document has no file";
  // The record appended after a new document, last in the attached list.
  ObjectHandle last = GetNodeAuxList(w->fDrawing.fDocumentHeader);
  while (GetNodeNext(last)) last = GetNodeNext(last);
  EXPECT_EQ(GetNodeType(last), 80);
  ASSERT_TRUE(Run(kFileNewFromTemplate)) << "without a template: a new untitled document";
  EXPECT_STREQ(CurrentDocumentWindow()->fFile.GetFileNameCStr(), "Untitled2");
  EXPECT_EQ(CountOpenDocumentWindows(), 2);
}

TEST_F(FileCommandsTest, FilesThatAreNotDocumentsAreRefused) {
  std::ofstream(PathOf("notes.txt")) << "plain text, not a document\n";
  struct Case {
    const char* name;
    bool interactive;
    std::vector<Alert> alerts;
    int errors;
  };
  const Case cases[] = {{"notes.txt", true, {{72, true}}, 0},
                        {"notes.txt", false, {{72, false}}, 0},
                        {"missing.pnx", true, {}, 1}};
  for (const Case& c : cases) {
    alerts.clear();
    int errors = 0;
    FilingCommandHooks().cautionError = [&errors](int, int, bool) { ++errors; };
    const TFileIdentifier file(PathOf(c.name).c_str());
    EXPECT_FALSE(Run(kFileOpen, file, c.interactive)) << c.name;
    EXPECT_EQ(alerts, c.alerts) << c.name;
    EXPECT_EQ(errors, c.errors) << c.name;
    EXPECT_EQ(CountOpenDocumentWindows(), 0) << c.name;
  }
}

TEST_F(FileCommandsTest, RevertWithoutAFileShowsItsAlert) {
  EXPECT_FALSE(Run(kFileRevert));
  ASSERT_TRUE(Run(kFileNewUntitled));
  EXPECT_FALSE(Run(kFileRevert));
  EXPECT_EQ(alerts, (std::vector<Alert>{{215, false}, {215, false}}));
  EXPECT_EQ(CountOpenDocumentWindows(), 1) << "the untitled document stays";
}

TEST_F(FileCommandsTest, BatchTargetNames) {
  struct Case {
    const char* file;
    bool keepExtension;
    const char* target;
  };
  const Case cases[] = {{"/d/plan.dlt", false, "plan.pnx"}, {"/d/plan", false, "plan.pnx"},
                        {"/d/plan.old", false, "plan.old"}, {"/d/plan.DLT", false, "plan.pnx"},
                        {"/d/plan.dlt", true, "plan.dlt"}};
  for (const Case& c : cases)
    EXPECT_STREQ(BatchTargetName(TFileIdentifier(c.file), c.keepExtension).fText, c.target) << c.file;
}

TEST_F(FileCommandsTest, FileTypesOfTheCreationStep) {
  EXPECT_EQ(DocumentFileTypeInfo(1).fPromptItem, 11);
  EXPECT_EQ(DocumentFileTypeInfo(2).fType, 0x44543136u);  // 'DT16'
  EXPECT_EQ(DocumentFileTypeInfo(42).fCreator, 0x504E3135u);  // 'PN15'
  EXPECT_EQ(DocumentFileTypeInfo(7).fType, DocumentFileTypeInfo(1).fType) << "any other type is a document";
}

TEST_F(FileCommandsTest, CreatingAFileNeverReplacesWithoutTheFlagNorAFileOfAnotherWindow) {
  const std::string path = PathOf("plan.pnx");
  std::ofstream(path) << "old";
  TFileIdentifier file(path.c_str());
  std::unique_ptr<TXFileStorageAccess> open;
  int errors = 0;
  FilingCommandHooks().reportFileError = [&errors](int, bool) { ++errors; };
  EXPECT_FALSE(ChooseAndCreateDocumentFile(1, false, nullptr, file, open, false, false));
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(std::filesystem::file_size(path), 3u) << "the existing file is kept";
  EXPECT_TRUE(ChooseAndCreateDocumentFile(1, false, nullptr, file, open, true, false));
  ASSERT_TRUE(open && open->IsOpen());
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  CloseDocumentFile(open);
  // Another window shows the file: alert 94, no file made.
  ASSERT_TRUE(Run(kFileNewUntitled));
  gDocumentWindowRecords[0].fInUse = 1;
  gDocumentWindowRecords[0].fFile = file;
  alerts.clear();
  EXPECT_FALSE(ChooseAndCreateDocumentFile(1, false, nullptr, file, open, true, false));
  EXPECT_EQ(alerts, (std::vector<Alert>{{94, false}}));
  gDocumentWindowRecords[0] = TDocumentWindowRecord{};
  // A cancelled dialog sets the out byte and reports nothing.
  uint8_t cancelled = 0;
  alerts.clear();
  EXPECT_FALSE(ChooseAndCreateDocumentFile(2, true, &cancelled, file, open, true, true));
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(alerts.empty());
}

}  // namespace

namespace {

// The first bytes of a file as the recognition reads them, followed by
// enough bytes for the file to be longer than the header node.
std::vector<uint8_t> FileStart(uint32_t nodeLength, int16_t format, uint8_t encoding) {
  return filingtesting::NativeFileStart(nodeLength, format, encoding, 4096);
}

TEST_F(FileCommandsTest, DocumentsThisProgramCannotReadAreRefusedWithTheirAlert) {
  struct Case {
    const char* name;
    uint32_t nodeLength;
    int16_t format;
    uint8_t encoding;
    int alert;
  };
  const Case cases[] = {
      {"format46.pnx", 2076, 46, 0, 71},     // too old to be read
      {"format170.pnx", 2164, 170, 0, 72},   // newer than this program
      {"format150.pnx", 2164, 150, 0, 98},   // a format value no version wrote
      {"unicode.pnx", 2164, 162, 1, 286},    // texts stored as Unicode
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = FileStart(c.nodeLength, c.format, c.encoding);
    const std::string path = PathOf(c.name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    for (bool interactive : {true, false}) {
      alerts.clear();
      EXPECT_FALSE(Run(kFileOpen, TFileIdentifier(path.c_str()), interactive)) << c.name;
      // The alert is shown only for an interactive open (the hook decides by the flag).
      EXPECT_EQ(alerts, (std::vector<Alert>{{c.alert, interactive}})) << c.name;
      EXPECT_EQ(CountOpenDocumentWindows(), 0) << c.name;
    }
  }
}

TEST_F(FileCommandsTest, AnOlderDocumentThatCannotBeReadLeavesNoWindowAndTheFileAsItWas) {
  // A format-140 file: recognised, asked about, then refused by the reader.
  std::vector<uint8_t> bytes = FileStart(2034, 140, 0);
  const std::string path = PathOf("older.pnx");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
  int asked = 0;
  FilingCommandHooks().askOlderFileQuestion = [&asked](const TFileIdentifier&, bool, int format, int& choice,
                                                       uint8_t conversions[3]) {
    EXPECT_EQ(format, 140);
    choice = 0;
    conversions[0] = conversions[1] = conversions[2] = 0;
    return ++asked > 0;
  };
  ASSERT_TRUE(Run(kFileNewUntitled));
  const int before = gCurrentDocWindowIndex;
  EXPECT_FALSE(Run(kFileOpen, TFileIdentifier(path.c_str()), true));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(CountOpenDocumentWindows(), 1);
  EXPECT_EQ(gCurrentDocWindowIndex, before) << "the window current before becomes current again";
  ASSERT_NE(CurrentDocumentWindow(), nullptr);
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after, bytes);
}

TEST_F(FileCommandsTest, ADocumentOpenElsewhereOpensReadOnlyUnderAnUntitledName) {
  ASSERT_TRUE(Run(kFileNewUntitled));
  const std::string path = PathOf("shared.pnx");
  const TFileIdentifier file(path.c_str());
  ASSERT_TRUE(Run(kFileQuietSaveAs, file));
  TDocumentWindowRecord* first = CurrentDocumentWindow();
  ASSERT_TRUE(first->fHasFile && first->fOpenFile) << "the saved document holds its file";
  // Out of sight no window is looked for, so the file opens a second time;
  // the first window's lock makes the second open read-only.
  gHiddenDocumentMode = 1;
  ASSERT_TRUE(Run(kFileOpen, file));
  gHiddenDocumentMode = 0;
  TDocumentWindowRecord* second = CurrentDocumentWindow();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->fHasFile, 0);
  EXPECT_EQ(second->fOpenFile, nullptr);
  EXPECT_EQ(CountOpenDocumentWindows(), 2);
  // Once the first window has closed, the file opens for writing again.
  CloseDocumentWindow(int(second - gDocumentWindowRecords) + 1);
  CloseDocumentWindow(int(first - gDocumentWindowRecords) + 1);
  ASSERT_TRUE(Run(kFileOpen, file));
  EXPECT_EQ(CurrentDocumentWindow()->fHasFile, 1);
  EXPECT_TRUE(FileIdentifiersEqual(CurrentDocumentWindow()->fFile, file));
}

}  // namespace

namespace {

TEST_F(FileCommandsTest, TheLockFileNamesWhoHoldsADocumentAndIsOnlyShown) {
  const std::string path = PathOf("plan.pnx");
  const TFileIdentifier file(path.c_str());
  const std::string lockPath = PathOf(".plan.lck");
  EXPECT_EQ(LockFilePath(file), lockPath);
  // A lock file left by someone else, with a document nobody holds: it is
  // not believed, and the document is saved and held as usual.
  std::ofstream(lockPath) << "<FileLock><FileLockInformation><User>ghost</User><Computer>far&amp;away</Computer>"
                             "</FileLockInformation></FileLock>";
  ASSERT_TRUE(Run(kFileNewUntitled));
  ASSERT_TRUE(Run(kFileQuietSaveAs, file));
  TDocumentWindowRecord* holder = CurrentDocumentWindow();
  ASSERT_TRUE(holder->fHasFile && holder->fOpenFile);
  std::string user, computer;
  ASSERT_TRUE(ReadLockFileOwner(file, user, computer));
  EXPECT_NE(user, "ghost") << "our own lock file replaced the old one";
  EXPECT_FALSE(computer.empty());

  // A second open while the document is held asks, naming the holder; "no"
  // opens nothing, "yes" opens it read-only.
  struct Asked {
    bool named;
    std::string user;
  };
  std::vector<Asked> asked;
  bool answer = false;
  FilingCommandHooks().askOpenReadOnly = [&](const TFileIdentifier&, bool named, const std::string& u,
                                             const std::string&) {
    asked.push_back({named, u});
    return answer;
  };
  gHiddenDocumentMode = 1;
  EXPECT_FALSE(Run(kFileOpen, file, true));
  EXPECT_EQ(CountOpenDocumentWindows(), 1);
  answer = true;
  EXPECT_TRUE(Run(kFileOpen, file, true));
  gHiddenDocumentMode = 0;
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_TRUE(asked[0].named);
  EXPECT_EQ(asked[0].user, user);
  EXPECT_EQ(CurrentDocumentWindow()->fHasFile, 0);
  EXPECT_TRUE(std::filesystem::exists(lockPath)) << "the read-only open leaves the holder's lock file";

  // Closing the holder removes its lock file.
  CloseDocumentWindow(int(holder - gDocumentWindowRecords) + 1);
  EXPECT_FALSE(std::filesystem::exists(lockPath));
}

TEST_F(FileCommandsTest, LockFileTextsAreCutAndCleaned) {
  const TFileIdentifier file(PathOf("doc.pnx").c_str());
  std::ofstream(PathOf(".doc.lck")) << "<User>" << std::string(200, 'u') << "</User><Computer>a\x01" "b&lt;c</Computer>";
  std::string user, computer;
  ASSERT_TRUE(ReadLockFileOwner(file, user, computer));
  EXPECT_EQ(user, std::string(63, 'u'));
  EXPECT_EQ(computer, "ab<c");
  EXPECT_FALSE(ReadLockFileOwner(TFileIdentifier(PathOf("none.pnx").c_str()), user, computer));
}

}  // namespace
