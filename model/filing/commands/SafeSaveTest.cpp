#include "model/filing/commands/SafeSave.h"

#include "foundation/files/testing/TempFolder.h"
#include "model/filing/commands/DocumentFileAccess.h"
#include "model/filing/commands/FilingTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using filingtest::Names;
using filingtest::ReadAll;

TEST(SafeSave, TemporaryNames) {
  const std::string seventy(70, 'a');
  const struct {
    std::string name;
    int counter;
    std::string ext;
    std::string expected;
  } cases[] = {
      {"Plan", 0, "pnx", "Plan-PNTMP.pnx"},
      {"Plan", 1, "pnx", "Plan-PNTM1.pnx"},
      {"Plan", 12, "pnx", "Plan-PNT12.pnx"},
      {"Plan", 123, "pnx", "Plan-PN123.pnx"},
      {"Plan", 1234567, "pnx", "Plan1234567.pnx"},
      {seventy, 0, "pnx", std::string(57, 'a') + "-PNTMP.pnx"},
      {"Plan", 0, "", "Plan-PNTMP"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(MakeTemporaryFileName(c.name.c_str(), c.counter, c.ext.c_str()).fText, c.expected.c_str());
}

// A document held open as a window holds it, and its save request.
struct OpenDocument {
  explicit OpenDocument(const TempFolder& tmp, const std::string& contents = "old contents") {
    tmp.MakeFile("Plan.pnx", contents);
    request.fFile.SetFullPath((tmp / "Plan.pnx").c_str(), false);
    request.fOpenFile = std::make_unique<TPosixFileStorageAccess>(request.fFile);
    EXPECT_EQ(request.fOpenFile->Open(kStorageReadWrite), kStorageNoError);
    EXPECT_EQ(request.fOpenFile->LockWholeFile(), kStorageNoError);
  }
  void WriteSaved(const std::string& bytes) {
    uint64_t done = 0;
    EXPECT_EQ(request.fOpenFile->Write(bytes.size(), done, bytes.data()), kStorageNoError);
  }
  TFileSaveRequest request;
};

// The open document and the controller of its save.
class SavingOpenDocument : public ::testing::Test {
 protected:
  // Starts the save and writes `saved` into the temporary file; false when
  // the save did not start.
  bool StartSaving(const std::string& saved) {
    if (!swap.StartSaveProcess(doc.request)) return false;
    doc.WriteSaved(saved);
    return true;
  }
  TempFolder tmp;
  OpenDocument doc{tmp};
  TFileSaveSwappingController swap;
};

TEST_F(SavingOpenDocument, AGoodSaveRenamesTheTemporaryFileOverTheDocumentAndKeepsItLocked) {
  tmp.MakeFile("Plan-PNTMP.pnx", "someone else's");
  ASSERT_TRUE(swap.StartSaveProcess(doc.request));
  EXPECT_STREQ(doc.request.fFile.GetFileNameCStr(), "Plan-PNTM1.pnx");
  doc.WriteSaved("new contents");
  EXPECT_EQ(ReadAll(tmp / "Plan.pnx"), "old contents");
  ASSERT_TRUE(swap.CompleteSaveProcess(doc.request, true));
  EXPECT_TRUE(swap.Succeeded());
  EXPECT_STREQ(doc.request.fFile.GetFileNameCStr(), "Plan.pnx");
  EXPECT_EQ(ReadAll(tmp / "Plan.pnx"), "new contents");
  EXPECT_EQ(Names(tmp.Path()), (std::vector<std::string>{"Plan-PNTMP.pnx", "Plan.pnx"}));
  // The window holds the saved file open, with its lock file, and no other
  // opening may write it.
  ASSERT_TRUE(doc.request.fOpenFile && doc.request.fOpenFile->IsOpen());
  EXPECT_TRUE(std::filesystem::exists(LockFilePath(doc.request.fFile)));
  TPosixFileStorageAccess other(doc.request.fFile);
  ASSERT_EQ(other.Open(kStorageReadWrite), kStorageNoError);
  EXPECT_NE(other.LockWholeFile(), kStorageNoError);
}

TEST_F(SavingOpenDocument, AnAbandonedSaveLeavesTheDocumentByteForByte) {
  ASSERT_TRUE(StartSaving("half a docu"));
  swap.AbandonSaveProcess(doc.request);
  EXPECT_STREQ(doc.request.fFile.GetFileNameCStr(), "Plan.pnx");
  EXPECT_TRUE(doc.request.fOpenFile && doc.request.fOpenFile->IsOpen());
  EXPECT_EQ(ReadAll(tmp / "Plan.pnx"), "old contents");
  EXPECT_EQ(Names(tmp.Path()), std::vector<std::string>{"Plan.pnx"});
}

TEST_F(SavingOpenDocument, AnOriginalThatWentAwayIsRecreatedFromTheSave) {
  ASSERT_TRUE(StartSaving("saved"));
  std::filesystem::remove(tmp / "Plan.pnx");
  swap.CompleteSaveProcess(doc.request, true);
  EXPECT_TRUE(swap.Succeeded());
  EXPECT_EQ(ReadAll(tmp / "Plan.pnx"), "saved");
  EXPECT_EQ(Names(tmp.Path()), std::vector<std::string>{"Plan.pnx"});
}

TEST_F(SavingOpenDocument, AFailedRenameKeepsTheSaveInTheTemporaryFile) {
  ASSERT_TRUE(StartSaving("saved"));
  // A folder where the document was cannot be replaced by a file.
  std::filesystem::remove(tmp / "Plan.pnx");
  tmp.MakeFolder("Plan.pnx/inside");
  swap.CompleteSaveProcess(doc.request, true);
  EXPECT_FALSE(swap.Succeeded());
  EXPECT_EQ(ReadAll(tmp / "Plan-PNTMP.pnx"), "saved");
  EXPECT_STREQ(doc.request.fFile.GetFileNameCStr(), "Plan.pnx");
}

TEST(SafeSave, ADocumentReachedThroughALinkIsSavedIntoTheFileItNames) {
  TempFolder tmp;
  tmp.MakeFolder("real");
  tmp.MakeFile("real/Plan.pnx", "old contents");
  tmp.MakeLink("Plan.pnx", "real/Plan.pnx");
  TFileSaveRequest request;
  request.fFile.SetFullPath((tmp / "Plan.pnx").c_str(), false);
  request.fOpenFile = std::make_unique<TPosixFileStorageAccess>(request.fFile);
  ASSERT_EQ(request.fOpenFile->Open(kStorageReadWrite), kStorageNoError);
  TFileSaveSwappingController swap;
  ASSERT_TRUE(swap.StartSaveProcess(request));
  EXPECT_EQ(std::string(swap.TemporaryFile().GetFullPathCStr()), tmp / "real/Plan-PNTMP.pnx");
  uint64_t done = 0;
  request.fOpenFile->Write(5, done, "saved");
  swap.CompleteSaveProcess(request, true);
  EXPECT_TRUE(swap.Succeeded());
  EXPECT_TRUE(std::filesystem::is_symlink(tmp / "Plan.pnx"));
  EXPECT_EQ(ReadAll(tmp / "real/Plan.pnx"), "saved");
  EXPECT_EQ(Names(tmp.Path()), std::vector<std::string>({"Plan.pnx", "real"}));
  EXPECT_STREQ(request.fFile.GetFullPathCStr(), (tmp / "Plan.pnx").c_str());
}

// A document another instance holds for writing is never replaced, whatever
// access this window has to it.
TEST(SafeSave, ADocumentHeldByAnotherOpeningIsNotReplaced) {
  TempFolder tmp;
  tmp.MakeFile("Plan.pnx", "old contents");
  const TFileIdentifier file((tmp / "Plan.pnx").c_str());
  TPosixFileStorageAccess other(file);
  ASSERT_EQ(other.Open(kStorageReadWrite), kStorageNoError);
  ASSERT_EQ(other.LockWholeFile(), kStorageNoError);
  for (int16_t mode : {int16_t(0), int16_t(kStorageRead), int16_t(kStorageReadWrite)}) {
    TFileSaveRequest request;
    request.fFile.Assign(file);
    if (mode) {
      request.fOpenFile = std::make_unique<TPosixFileStorageAccess>(file);
      ASSERT_EQ(request.fOpenFile->Open(mode), kStorageNoError);
    }
    TFileSaveSwappingController swap;
    EXPECT_FALSE(swap.StartSaveProcess(request)) << mode;
    EXPECT_TRUE(swap.DocumentHeldElsewhere()) << mode;
    EXPECT_EQ(request.fOpenFile != nullptr, mode != 0);
  }
  EXPECT_EQ(Names(tmp.Path()), std::vector<std::string>{"Plan.pnx"});
  EXPECT_EQ(ReadAll(tmp / "Plan.pnx"), "old contents");
}

TEST(SafeSave, NoTemporaryFileBesideAMissingDocument) {
  TempFolder tmp;
  TFileSaveRequest request;
  request.fFile.SetFullPath((tmp / "Gone.pnx").c_str(), false);
  TFileSaveSwappingController swap;
  EXPECT_FALSE(swap.StartSaveProcess(request));
  EXPECT_TRUE(Names(tmp.Path()).empty());
}

}  // namespace
