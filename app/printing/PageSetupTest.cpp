#include "app/printing/PageSetup.h"

#include "app/windows/DocumentWindowRecord.h"
#include "drawing/printing/DocumentPrintRecord.h"
#include "foundation/files/StorageAccess.h"
#include "foundation/memory/ByteAccess.h"
#include "host/win/Printers.h"
#include "host/win/testing/TestApplication.h"
#include "model/filing/format/FileHeader.h"
#include "model/filing/read/ReadTestSupport.h"
#include "model/filing/read/RecordStream.h"
#include "model/filing/testing/DocumentFiles.h"
#include "model/objects/ObjectLists.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QPageSize>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

class PageSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    PrinterHooks() = TPrinterHooks();  // no printers installed
    ClearRememberedPrinterName();
    PrintOptions() = TPrintOptions();
  }
  void TearDown() override { PrinterHooks() = TPrinterHooks(); }
};

// Chooses A4 lying on its side at 80 per cent and confirms.
int ChooseLandscapeA4(CPageSetupDialog& dialog) {
  dialog.PaperBox()->setCurrentIndex(dialog.PaperBox()->findData(static_cast<int>(QPageSize::A4)));
  dialog.Orientation()->button(1)->setChecked(true);
  dialog.SizeField()->setValue(80);
  return QDialog::Accepted;
}
int Cancel(CPageSetupDialog& dialog) {
  dialog.SizeField()->setValue(5);
  return QDialog::Rejected;
}

std::vector<uint8_t> SaveDocument(ObjectHandle header) {
  bool ok = false;
  std::vector<uint8_t> bytes = filingtesting::SaveDocumentBytes(header, &ok);
  EXPECT_TRUE(ok);
  return bytes;
}

ObjectHandle ReadDocument(const std::vector<uint8_t>& bytes) {
  int16_t result = -1;
  ObjectHandle header = filingtesting::ReadSavedDocument(bytes, result);
  EXPECT_EQ(result, 0);
  return header;
}

TEST_F(PageSetupTest, APageSetUpSurvivesSavingAndReopeningTheDocument) {
  const int16_t savedIndex = gCurrentDocWindowIndex;
  gCurrentDocWindowIndex = 1;
  ObjectHandle header = readtest::Container(kDocumentHeaderNode, 2164, 1);
  ASSERT_EQ(FindDocumentPrintNode(header), nullptr);
  ASSERT_EQ(RunPageSetupDialog(header, nullptr, Cancel), 0);
  EXPECT_EQ(FindDocumentPrintNode(header), nullptr);
  ASSERT_EQ(RunPageSetupDialog(header, nullptr, ChooseLandscapeA4), 1);
  // Setting it up again replaces the record.
  ASSERT_EQ(RunPageSetupDialog(header, nullptr, ChooseLandscapeA4), 1);
  int nodes = 0;
  for (ObjectHandle h = GetNodeAuxList(header); h; h = GetNodeNext(h)) nodes += GetNodeType(h) == 112;
  EXPECT_EQ(nodes, 1);

  ObjectHandle reopened = ReadDocument(SaveDocument(header));
  ASSERT_NE(reopened, nullptr);
  TPrintRecord record;
  ASSERT_TRUE(LoadDocumentPrintRecord(reopened, record));
  EXPECT_EQ(+record.fields.landscape, 1);
  EXPECT_EQ(+record.fields.sizePercent, 80);
  EXPECT_EQ(+record.fields.computed, 1);
  // A4 on its side at 72 dpi without a printer: 11.69 by 8.27 inches.
  EXPECT_EQ(+record.fields.paper[3] - record.fields.paper[1], 841);
  EXPECT_EQ(+record.fields.paper[2] - record.fields.paper[0], 595);
  // Without a printer the stored selection names none, so the page is
  // rebuilt from the record itself.
  InitPrintSetup(record);
  double width = 0, length = 0;
  bool landscape = false;
  ASSERT_TRUE(hostwin::PageFromDevMode(record.setup->devMode, &width, &length, &landscape));
  EXPECT_NEAR(width, 210.0, 0.5);
  EXPECT_NEAR(length, 297.0, 0.5);
  EXPECT_TRUE(landscape);
  EXPECT_EQ(LoadAt<int16_t>(record.setup->devMode.data(), kDevModePaperSize), 9);

  // The dialog shows what was kept.
  CPageSetupDialog dialog;
  dialog.LoadFrom(record);
  EXPECT_EQ(dialog.PaperBox()->currentData().toInt(), static_cast<int>(QPageSize::A4));
  EXPECT_EQ(dialog.Orientation()->checkedId(), 1);
  EXPECT_EQ(dialog.SizeField()->value(), 80);

  DisposeObjectTree(header);
  DisposeRecordList(reopened);
  gCurrentDocWindowIndex = savedIndex;
}

TEST_F(PageSetupTest, ADamagedRecordIsNotBelieved) {
  ObjectHandle header = readtest::Container(kDocumentHeaderNode, 2164, 1);
  TPrintRecord record;
  ValidatePrintRecord(record);
  ASSERT_TRUE(StoreDocumentPrintRecord(header, record));
  ObjectHandle node = FindDocumentPrintNode(header);
  ASSERT_NE(node, nullptr);
  // A stored selection longer than the node holds.
  StoreAt<int32_t>(*node, 118, 100000);
  TPrintRecord read;
  read.fields.scale = 42;
  EXPECT_FALSE(LoadDocumentPrintRecord(header, read));
  EXPECT_EQ(+read.fields.scale, 42);
  DisposeObjectTree(header);
}

TEST_F(PageSetupTest, TheChosenPrinterIsRememberedAndOpened) {
  PrinterHooks().listPrinters = [] {
    std::vector<TPrinterInfo> list;
    list.push_back({"Office", "Laser 9", "", 1, MakeFallbackDevMode()});
    list.push_back({"Plotter", "Big", "", 1, MakeFallbackDevMode()});
    return list;
  };
  static std::string saved;
  saved.clear();
  PrinterHooks().saveRememberedPrinter = [](const std::string& name) { saved = name; };
  PrinterHooks().openDevice = [](const std::string& name, const std::vector<uint8_t>&) -> std::optional<TPrinterDevice> {
    if (name != "Plotter") return std::nullopt;
    return TPrinterDevice{300, 300, 2400, 3000, 2550, 3300, 75, 150, false};
  };
  TPrintRecord record;
  CPageSetupDialog dialog;
  ASSERT_EQ(dialog.PrinterBox()->count(), 2);
  dialog.PrinterBox()->setCurrentIndex(1);
  dialog.ApplyTo(record);
  EXPECT_EQ(saved, "Plotter");
  std::string device;
  ASSERT_TRUE(GetDevNamesStrings(record.setup->devNames, nullptr, &device, nullptr));
  EXPECT_EQ(device, "Plotter");
  EXPECT_EQ(+record.fields.horzRes, 300);
  EXPECT_EQ(+record.fields.printable[3], 2400);
  EXPECT_EQ(+record.fields.paper[1], -75);
  EXPECT_FALSE(record.setup->device.has_value());
}

}  // namespace
