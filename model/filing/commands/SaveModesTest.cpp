#include "model/filing/commands/SaveModes.h"

#include "app/windows/DocumentWindowRecord.h"
#include "foundation/files/testing/TempFolder.h"
#include "foundation/platform/UserLog.h"
#include "foundation/platform/testing/LogLines.h"
#include "model/filing/commands/DocumentFileAccess.h"
#include "model/filing/commands/DocumentNames.h"
#include "model/filing/commands/FilingHooks.h"
#include "model/filing/commands/FilingTestSupport.h"
#include "model/filing/commands/FilingModes.h"
#include "model/filing/format/FileHeader.h"
#include "model/filing/format/NativeFormat.h"
#include "model/filing/testing/DocumentFiles.h"
#include "model/filing/write/NativeWriter.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

namespace {

using filingtest::Names;
using filingtest::ReadAll;

using filingtesting::Node;

// Window 1 showing a small dirty document that has its file Plan.pnx.
class SavedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    savedIndex = gCurrentDocWindowIndex;
    savedCount = gOpenDocWindowCount;
    gCurrentDocWindowIndex = 1;
    gOpenDocWindowCount = 1;
    ObjectHandle layer = nullptr;
    header = filingtesting::NewDocumentWithLayer(&layer);
    InsertObject(Node(kRectNode, 144), kInsertLastChild, layer);
    tmp.MakeFile("Plan.pnx", "the saved document before");
    TDocumentWindowRecord& w = Window();
    w.fInUse = 1;
    w.fDrawing.fDocumentHeader = header;
    w.fFile.SetFullPath((tmp / "Plan.pnx").c_str(), false);
    ASSERT_TRUE(OpenDocumentFile(w.fFile, false, w.fOpenFile, nullptr, nullptr, false, false, false));
    w.fHasFile = 1;
    w.fChangeCount[0] = 3;
    SaveHooks().alertCritical = [this](const TXString&, const TXString&) { ++criticalAlerts; };
  }
  void TearDown() override {
    TDocumentWindowRecord& w = Window();
    CloseDocumentFile(w.fOpenFile);
    // A closed window has disposed of its document already.
    if (w.fDrawing.fDocumentHeader) DisposeObjectTree(header);
    w.fDrawing.fDocumentHeader = nullptr;
    w.Reset();
    ResetUserLogForTesting();
    gCurrentDocWindowIndex = savedIndex;
    gOpenDocWindowCount = savedCount;
    ResetSaveHooks();
  }
  TDocumentWindowRecord& Window() { return GetCurrentDocumentWindowRecord(); }
  bool IsNativeDocument(const std::string& bytes) {
    if (bytes.size() < size_t(kFileHeaderSize)) return false;
    TFileHeader h;
    h.CopyFromBytes(bytes.data(), bytes.size());
    return h.fFormatValue == kCurrentFormatValue && h.fTotalLength == bytes.size();
  }

  TempFolder tmp;
  ObjectHandle header = nullptr;
  int16_t savedIndex = 0, savedCount = 0;
  int criticalAlerts = 0;
};

TEST_F(SavedWindow, ResavingReplacesTheFileAndLeavesTheWindowCleanWithItsFileOpen) {
  bool cancelled = false;
  ASSERT_TRUE(CloseOrSaveDocument(kFileCommandResave, cancelled, false, nullptr, false));
  EXPECT_FALSE(cancelled);
  EXPECT_TRUE(IsNativeDocument(ReadAll(tmp / "Plan.pnx")));
  EXPECT_EQ(Names(tmp.Path()), std::vector<std::string>{"Plan.pnx"});
  TDocumentWindowRecord& w = Window();
  EXPECT_FALSE(w.IsDirty());
  EXPECT_STREQ(w.fFile.GetFileNameCStr(), "Plan.pnx");
  ASSERT_TRUE(w.fOpenFile && w.fOpenFile->IsOpen());
  EXPECT_EQ(gFileBeingSaved, nullptr);
  // The saved document keeps its lock file, and another instance cannot take
  // it for writing.
  EXPECT_TRUE(std::filesystem::exists(LockFilePath(w.fFile)));
  std::unique_ptr<TXFileStorageAccess> other;
  bool readOnly = false;
  ASSERT_TRUE(OpenDocumentFile(w.fFile, false, other, &readOnly, nullptr, false, false, false));
  EXPECT_TRUE(readOnly);
}

// The check of the written file decides: passing on the third try saves
// without an alert; failing three times leaves the document's file byte for
// byte and the window as it was.
TEST_F(SavedWindow, WrittenFileChecksAreRetriedThreeTimes) {
  const struct {
    int failures;
    bool saved;
  } cases[] = {{2, true}, {3, false}};
  for (const auto& c : cases) {
    tmp.MakeFile("Plan.pnx", "the saved document before");
    Window().fChangeCount[0] = 3;
    criticalAlerts = 0;
    int checks = 0;
    SaveHooks().checkWrittenFile = [&] { return ++checks > c.failures; };
    EXPECT_EQ(SaveDocument(false, kFileCommandResave, false, false, false, nullptr) == kSaveDone, c.saved);
    EXPECT_EQ(checks, std::min(c.failures + 1, 3));
    EXPECT_EQ(criticalAlerts, c.saved ? 0 : 1);
    EXPECT_EQ(Window().IsDirty(), !c.saved);
    EXPECT_STREQ(Window().fFile.GetFileNameCStr(), "Plan.pnx");
    EXPECT_TRUE(Window().fOpenFile && Window().fOpenFile->IsOpen());
    EXPECT_EQ(Names(tmp.Path()), std::vector<std::string>{"Plan.pnx"});
    if (!c.saved) {
      EXPECT_EQ(ReadAll(tmp / "Plan.pnx"), "the saved document before");
    }
  }
}

TEST_F(SavedWindow, ACopyLeavesTheWindowWithItsOwnFileAndChanges) {
  TFileIdentifier copy((tmp / "Copy.pnx").c_str());
  bool cancelled = false;
  ASSERT_TRUE(CloseOrSaveDocument(kFileCommandSaveCopyAs, cancelled, false, &copy, false));
  EXPECT_TRUE(IsNativeDocument(ReadAll(tmp / "Copy.pnx")));
  EXPECT_EQ(ReadAll(tmp / "Plan.pnx"), "the saved document before");
  EXPECT_STREQ(Window().fFile.GetFileNameCStr(), "Plan.pnx");
  EXPECT_TRUE(Window().IsDirty());
  EXPECT_TRUE(Window().fOpenFile && Window().fOpenFile->IsOpen());
}

TEST_F(SavedWindow, SavingAsAdoptsTheNewFileAndLetsTheOldOneGo) {
  TFileIdentifier target((tmp / "Other.pnx").c_str());
  bool cancelled = false;
  ASSERT_TRUE(CloseOrSaveDocument(kFileCommandQuietSaveAs, cancelled, false, &target, false));
  EXPECT_TRUE(IsNativeDocument(ReadAll(tmp / "Other.pnx")));
  EXPECT_STREQ(Window().fFile.GetFileNameCStr(), "Other.pnx");
  EXPECT_FALSE(Window().IsDirty());
  // The old file is free for writing again.
  TPosixFileStorageAccess old(TFileIdentifier((tmp / "Plan.pnx").c_str()));
  ASSERT_EQ(old.Open(kStorageReadWrite), kStorageNoError);
  EXPECT_EQ(old.LockWholeFile(), kStorageNoError);
}

// An existing file chosen to save into is replaced only once the saved
// document is complete: a failed save leaves it byte for byte and the window
// on its own file.
TEST_F(SavedWindow, SavingOverAnExistingFileReplacesItOnlyWhenTheSaveIsComplete) {
  tmp.MakeFile("Other.pnx", "another document");
  TFileIdentifier target((tmp / "Other.pnx").c_str());
  bool cancelled = false;
  SaveHooks().checkWrittenFile = [] { return false; };
  EXPECT_FALSE(CloseOrSaveDocument(kFileCommandQuietSaveAs, cancelled, false, &target, false));
  EXPECT_EQ(ReadAll(tmp / "Other.pnx"), "another document");
  EXPECT_EQ(Names(tmp.Path()), (std::vector<std::string>{"Other.pnx", "Plan.pnx"}));
  EXPECT_STREQ(Window().fFile.GetFileNameCStr(), "Plan.pnx");
  EXPECT_TRUE(Window().fOpenFile && Window().fOpenFile->IsOpen());
  EXPECT_TRUE(Window().IsDirty());

  SaveHooks().checkWrittenFile = [] { return true; };
  ASSERT_TRUE(CloseOrSaveDocument(kFileCommandQuietSaveAs, cancelled, false, &target, false));
  EXPECT_TRUE(IsNativeDocument(ReadAll(tmp / "Other.pnx")));
  EXPECT_EQ(Names(tmp.Path()), (std::vector<std::string>{"Other.pnx", "Plan.pnx"}));
  EXPECT_STREQ(Window().fFile.GetFileNameCStr(), "Other.pnx");
  EXPECT_FALSE(Window().IsDirty());
}

// A document another instance holds is not saved over; the user is told who
// its lock file names.
TEST_F(SavedWindow, ADocumentAnotherInstanceHoldsIsNotSavedOver) {
  TDocumentWindowRecord& w = Window();
  CloseDocumentFile(w.fOpenFile);
  std::unique_ptr<TXFileStorageAccess> other;
  ASSERT_TRUE(OpenDocumentFile(w.fFile, false, other, nullptr, nullptr, false, false, false));
  std::string user, computer;
  ASSERT_TRUE(ReadLockFileOwner(w.fFile, user, computer));
  bool readOnly = false;
  ASSERT_TRUE(OpenDocumentFile(w.fFile, false, w.fOpenFile, &readOnly, nullptr, false, false, false));
  EXPECT_TRUE(readOnly);
  TXString told;
  SaveHooks().alertInform = [&](const TXString& text) { told = text; };
  EXPECT_EQ(SaveDocument(false, kFileCommandResave, false, false, true, nullptr), kSaveNotSaved);
  EXPECT_NE(std::string(told.fText).find(user), std::string::npos) << told.fText;
  EXPECT_EQ(ReadAll(tmp / "Plan.pnx"), "the saved document before");
  EXPECT_EQ(Names(tmp.Path()), std::vector<std::string>{"Plan.pnx"});
  EXPECT_TRUE(w.IsDirty());
  CloseDocumentFile(other);
}

TEST_F(SavedWindow, ATemplateLeavesTheWindowUntitled) {
  FilingCommandHooks().runSaveDialog = [&](const TXString&, const TXString&, int32_t type, TFileIdentifier& chosen) {
    EXPECT_EQ(type, 2);
    chosen.SetFullPath((tmp / "Plan.sta").c_str(), false);
    return true;
  };
  bool cancelled = false;
  ASSERT_TRUE(CloseOrSaveDocument(kFileCommandSaveTemplate, cancelled, false, nullptr, false));
  ResetFilingCommandHooks();
  EXPECT_TRUE(IsNativeDocument(ReadAll(tmp / "Plan.sta")));
  EXPECT_EQ(Window().fHasFile, 0);
  EXPECT_EQ(Window().fOpenFile, nullptr);
  EXPECT_NE(std::string(Window().fFile.GetFileNameCStr()).find(UntitledWord().fText), std::string::npos);
  EXPECT_EQ(ReadAll(tmp / "Plan.pnx"), "the saved document before");
}

// An automatic copy into the document's own file writes it, and the window
// holds its file again and keeps its changes.
TEST_F(SavedWindow, AnAutomaticCopyIntoTheOwnFileKeepsTheDocumentChanged) {
  const TFileIdentifier own(Window().fFile);
  bool cancelled = false;
  ASSERT_TRUE(CloseOrSaveDocument(kFileCommandAutoSaveCopy, cancelled, false, &own, false));
  EXPECT_TRUE(IsNativeDocument(ReadAll(tmp / "Plan.pnx")));
  EXPECT_TRUE(Window().IsDirty());
  EXPECT_EQ(Window().fHasFile, 1);
  EXPECT_STREQ(Window().fFile.GetFileNameCStr(), "Plan.pnx");
  ASSERT_TRUE(Window().fOpenFile && Window().fOpenFile->IsOpen());
  EXPECT_EQ(Names(tmp.Path()), std::vector<std::string>{"Plan.pnx"});
}

// The disk refusing the bytes halfway (the file-size limit stands in for a
// full disk): the document's file stays byte for byte, no temporary file is
// left, the user is told, and the window still holds its file.
TEST_F(SavedWindow, AWriteThatFailsHalfwayLeavesTheDocumentAsItWas) {
  std::vector<int> cautions;
  FilingCommandHooks().cautionError = [&](int, int context, bool) { cautions.push_back(context); };
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto previous = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = {1000, old.rlim_max};
  // In place, and into a new file (which is not left behind).
  const TFileIdentifier other((tmp / "New.pnx").c_str());
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const int16_t inPlace = SaveDocument(false, kFileCommandResave, false, false, true, nullptr);
  const int16_t newFile = SaveDocument(true, kFileCommandQuietSaveAs, false, true, true, &other);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, previous);
  ResetFilingCommandHooks();
  EXPECT_EQ(inPlace, kSaveNotSaved);
  EXPECT_EQ(newFile, kSaveNotSaved);
  EXPECT_EQ(cautions.size(), 2u);
  EXPECT_EQ(criticalAlerts, 2);
  EXPECT_EQ(ReadAll(tmp / "Plan.pnx"), "the saved document before");
  EXPECT_EQ(Names(tmp.Path()), std::vector<std::string>{"Plan.pnx"});
  EXPECT_TRUE(Window().IsDirty());
  EXPECT_TRUE(Window().fOpenFile && Window().fOpenFile->IsOpen());
  EXPECT_STREQ(Window().fFile.GetFileNameCStr(), "Plan.pnx");
}

TEST_F(SavedWindow, WithoutATemporaryFileNothingIsWrittenOverTheDocument) {
  // The folder refuses new files; the document itself stays writable.
  ScopedUnprivilegedUser user(tmp);
  CloseDocumentFile(Window().fOpenFile);
  ASSERT_TRUE(OpenDocumentFile(Window().fFile, false, Window().fOpenFile, nullptr, nullptr, false, false, false));
  ASSERT_EQ(::chmod(tmp.Path().c_str(), 0555), 0);
  EXPECT_EQ(SaveDocument(false, kFileCommandResave, false, false, false, nullptr), kSaveNotSaved);
  ::chmod(tmp.Path().c_str(), 0755);
  EXPECT_EQ(criticalAlerts, 1);
  EXPECT_EQ(ReadAll(tmp / "Plan.pnx"), "the saved document before");
  EXPECT_TRUE(Window().IsDirty());
  EXPECT_TRUE(Window().fOpenFile && Window().fOpenFile->IsOpen());
}

using logtesting::Logged;

// Closing: a clean document, or any document out of sight, closes without a
// question; otherwise the answer decides: 1 saves first, 3 cancels and keeps
// the window, anything else closes without saving.
TEST_F(SavedWindow, ClosingAsksOnlyForChangesThatCanBeSaved) {
  const struct {
    const char* what;
    bool dirty;
    bool hidden;
    int answer;
    bool asked;
    bool closed;
    bool saved;
  } cases[] = {
      {"clean", false, false, 1, false, true, false},
      {"dirty, out of sight", true, true, 1, false, true, false},
      {"dirty, saved first", true, false, 1, true, true, true},
      {"dirty, cancelled", true, false, 3, true, false, false},
      {"dirty, not saved", true, false, 2, true, true, false},
  };
  // Each case starts from a fresh window: the fixture's, then one set up anew
  // after the previous case was torn down.
  for (const auto& c : cases) {
    ResetUserLogForTesting();
    gLoggingOn = 1;
    gBufferLogMessages = 1;
    gLoggingLevel = 10;
    Window().fChangeCount[0] = c.dirty ? 1 : 0;
    gHiddenDocumentMode = c.hidden;
    bool asked = false;
    SaveHooks().askSaveChanges = [&](const TXString& name) {
      asked = true;
      EXPECT_STREQ(name.fText, "Plan.pnx");
      return c.answer;
    };
    bool cancelled = false;
    EXPECT_EQ(CloseOrSaveDocument(kFileCommandClose, cancelled, true, nullptr, false), c.closed) << c.what;
    gHiddenDocumentMode = 0;
    EXPECT_EQ(asked, c.asked) << c.what;
    EXPECT_EQ(cancelled, !c.closed) << c.what;
    EXPECT_EQ(Window().fInUse != 0, !c.closed) << c.what;
    EXPECT_EQ(IsNativeDocument(ReadAll(tmp / "Plan.pnx")), c.saved) << c.what;
    EXPECT_TRUE(Logged("FILING: closing (4) file: 'Plan.pnx'")) << c.what;
    TearDown();
    SetUp();
  }
}

TEST_F(SavedWindow, AnUntitledDocumentAsksForANameAndCancellingSavesNothing) {
  CloseDocumentFile(Window().fOpenFile);
  Window().fHasFile = 0;
  Window().fFile.SetFullPath((tmp / "Untitled 1").c_str(), false);
  TXString proposed;
  FilingCommandHooks().runSaveDialog = [&](const TXString&, const TXString& name, int32_t, TFileIdentifier&) {
    proposed = name;
    return false;
  };
  bool cancelled = false;
  EXPECT_FALSE(CloseOrSaveDocument(kFileCommandResave, cancelled, true, nullptr, false));
  ResetFilingCommandHooks();
  EXPECT_TRUE(cancelled);
  EXPECT_STREQ(proposed.fText, "Untitled 1");
  EXPECT_EQ(Window().fHasFile, 0);
  EXPECT_TRUE(Window().IsDirty());
  EXPECT_EQ(Names(tmp.Path()), std::vector<std::string>{"Plan.pnx"});
}

// Room is judged against the estimate less what the existing file gives
// back; a file that is ignored gives nothing back.
TEST(SaveModes, RoomForAFile) {
  TempFolder tmp;
  tmp.MakeFile("Plan.pnx", std::string(100, 'x'));
  const TFileIdentifier existing((tmp / "Plan.pnx").c_str()), fresh((tmp / "New.pnx").c_str());
  uint64_t free = 0;
  SaveHooks().availableBytes = [&free](const char*, uint64_t& bytes) {
    bytes = free;
    return true;
  };
  const struct {
    uint64_t free;
    uint32_t estimate;
    bool ignoreExisting;
    const TFileIdentifier* file;
    bool room;
  } cases[] = {
      {900, 1000, false, &existing, false},  // free space equals estimate less the file's length
      {901, 1000, false, &existing, true},
      {1000, 1000, true, &existing, false},
      {1001, 1000, true, &existing, true},
      {1000, 1000, false, &fresh, false},
      {1001, 1000, false, &fresh, true},
  };
  for (const auto& c : cases) {
    free = c.free;
    EXPECT_EQ(HasRoomForFile(c.estimate, c.ignoreExisting, *c.file), c.room) << c.free << " " << c.estimate;
  }
  SaveHooks().availableBytes = [](const char*, uint64_t&) { return false; };
  EXPECT_FALSE(HasRoomForFile(1, true, fresh));
  ResetSaveHooks();
}

// A re-save without room tells the user and goes on as saving-as, which
// logs its own line and asks for a name.
TEST_F(SavedWindow, AReSaveWithoutRoomGoesOnAsSavingAs) {
  ResetUserLogForTesting();
  gLoggingOn = 1;
  gBufferLogMessages = 1;
  gLoggingLevel = 10;
  std::vector<int> alerts;
  FilingCommandHooks().alert = [&](int number, bool) { alerts.push_back(number); };
  int dialogs = 0;
  FilingCommandHooks().runSaveDialog = [&](const TXString&, const TXString&, int32_t, TFileIdentifier&) {
    ++dialogs;
    return false;
  };
  SaveHooks().availableBytes = [](const char*, uint64_t& bytes) {
    bytes = 10;
    return true;
  };
  bool cancelled = false;
  EXPECT_FALSE(CloseOrSaveDocument(kFileCommandResave, cancelled, true, nullptr, false));
  ResetFilingCommandHooks();
  EXPECT_EQ(alerts, std::vector<int>{kAlertNoRoom});
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(Logged("FILING: re-saving (5) file: 'Plan.pnx'"));
  EXPECT_TRUE(Logged("FILING: saving-as (6) file: 'Plan.pnx'"));
  EXPECT_EQ(ReadAll(tmp / "Plan.pnx"), "the saved document before");
  EXPECT_EQ(Names(tmp.Path()), std::vector<std::string>{"Plan.pnx"});
  EXPECT_TRUE(Window().fOpenFile && Window().fOpenFile->IsOpen());
}

TEST(SaveModes, EstimateSumsEveryListAndLogWordsNameTheKinds) {
  ObjectHandle group = Node(kGroupNode, 144);
  EnsureContainerEndNode(group);
  ObjectHandle tag = Node(kTagNode, 60);
  InsertObject(tag, kInsertFirstAttached, group);
  InsertObject(Node(kLineNode, 92), kInsertLastChild, group);
  EXPECT_EQ(EstimateListFileSize(group), uint32_t(144 + 60 + 92 + kEndNodeSize));
  DisposeObjectTree(group);
  EXPECT_STREQ(FileCommandLogWord(kFileCommandSaveTemplate), "saving-template(stationery)");
  EXPECT_STREQ(FileCommandLogWord(99), "performing unknown action");
}

}  // namespace
