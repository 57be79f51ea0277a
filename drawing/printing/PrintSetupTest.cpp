#include "drawing/printing/PrintSetup.h"

#include "foundation/memory/ByteAccess.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Printers a test installs: a name, whether it opens, and its device.
struct FakePrinters {
  static std::vector<TPrinterInfo>& List() {
    static std::vector<TPrinterInfo> list;
    return list;
  }
  static std::string& Default() {
    static std::string name;
    return name;
  }
  static std::string& Stored() {
    static std::string name;
    return name;
  }
  static TPrinterDevice& Device() {
    static TPrinterDevice device;
    return device;
  }
};

class PrintSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakePrinters::List().clear();
    FakePrinters::Default().clear();
    FakePrinters::Stored().clear();
    FakePrinters::Device() = TPrinterDevice{600, 600, 4800, 6600, 5100, 6600, 150, 0, false};
    PrinterHooks().listPrinters = [] { return FakePrinters::List(); };
    PrinterHooks().defaultPrinter = [] { return FakePrinters::Default(); };
    PrinterHooks().openDevice = [](const std::string& name, const std::vector<uint8_t>&) -> std::optional<TPrinterDevice> {
      for (const TPrinterInfo& p : FakePrinters::List()) {
        if (p.name == name) return FakePrinters::Device();
      }
      return std::nullopt;
    };
    PrinterHooks().loadRememberedPrinter = [] { return FakePrinters::Stored(); };
    PrinterHooks().saveRememberedPrinter = [](const std::string& name) { FakePrinters::Stored() = name; };
    ClearRememberedPrinterName();
    PrintOptions() = TPrintOptions();
  }
  void TearDown() override {
    PrinterHooks() = TPrinterHooks();
    ClearRememberedPrinterName();
  }
  static TPrinterInfo Printer(const std::string& name, int16_t resolution = 600) {
    TPrinterInfo p{name, "driver-" + name, "lp0", 1, MakeFallbackDevMode()};
    StoreAt<int16_t>(p.devMode.data(), kDevModePrintQuality, resolution);
    StoreAt<int16_t>(p.devMode.data(), kDevModeYResolution, resolution);
    return p;
  }
};

TEST_F(PrintSetupTest, DevNamesHoldTheThreeNamesAfterTheirOffsets) {
  const std::vector<uint8_t> names = BuildDevNames("winspool", "Office", "FILE:");
  EXPECT_EQ(names.size(), 8u + 8 + 6 + 5 + 3);
  EXPECT_EQ(LoadAt<uint16_t>(names.data(), 0), 8);
  EXPECT_EQ(LoadAt<uint16_t>(names.data(), 6), 0);
  std::string driver, device, port;
  ASSERT_TRUE(GetDevNamesStrings(names, &driver, &device, &port));
  EXPECT_EQ(driver, "winspool");
  EXPECT_EQ(device, "Office");
  EXPECT_EQ(port, "FILE:");
  EXPECT_TRUE(IsPrintToFilePort(names));
  EXPECT_FALSE(IsPrintToFilePort(BuildDevNames("d", "p", "lp0")));
  EXPECT_TRUE(IsPrintToFilePort({}));
  // An offset outside the block is refused.
  std::vector<uint8_t> bad = names;
  StoreAt<uint16_t>(bad.data(), 2, 500);
  EXPECT_FALSE(GetDevNamesStrings(bad, &driver, &device, &port));
  EXPECT_TRUE(IsPdfDistillerPrinter("Adobe ACROBAT PDF distiller"));
  EXPECT_FALSE(IsPdfDistillerPrinter("Acrobat Reader"));
}

TEST_F(PrintSetupTest, WithoutPrintersTheRecordGetsTheFallbackLetterPage) {
  TPrintRecord record;
  ValidatePrintRecord(record);
  ASSERT_NE(record.setup, nullptr);
  EXPECT_EQ(record.setup->devMode.size(), static_cast<size_t>(kFallbackDevModeSize));
  EXPECT_EQ(+record.fields.horzRes, 72);
  EXPECT_EQ(+record.fields.vertRes, 72);
  EXPECT_EQ(+record.fields.printable[2], 720);
  EXPECT_EQ(+record.fields.printable[3], 576);
  EXPECT_EQ(+record.fields.paper[0], -36);
  EXPECT_EQ(+record.fields.paper[1], -18);
  EXPECT_EQ(+record.fields.paper[2], -36 + 792);
  EXPECT_EQ(+record.fields.paper[3], -18 + 612);
  EXPECT_EQ(+record.fields.landscape, 0);
  EXPECT_EQ(+record.fields.computed, 1);
  EXPECT_EQ(+record.fields.version, 2);
  EXPECT_TRUE(IsPrintRecordUsable(record.fields));
}

TEST_F(PrintSetupTest, ThePrinterIsTheRememberedOneElseTheDefaultElseTheFirst) {
  FakePrinters::List() = {Printer("First"), Printer("Default"), Printer("Kept")};
  struct Case {
    const char* stored;
    const char* defaultName;
    const char* chosen;
  };
  for (const Case& c : {Case{"Kept", "Default", "Kept"}, Case{"Uninstalled", "Default", "Default"},
                        Case{"", "Missing", "First"}}) {
    FakePrinters::Stored() = c.stored;
    FakePrinters::Default() = c.defaultName;
    ClearRememberedPrinterName();
    TPrintSetup setup;
    ResetPrintSetup(setup);
    std::string device;
    ASSERT_TRUE(GetDevNamesStrings(setup.devNames, nullptr, &device, nullptr)) << c.chosen;
    EXPECT_EQ(device, c.chosen);
  }
  // A confirmed choice is remembered and saved once it differs.
  RememberPrinter("First");
  EXPECT_EQ(FakePrinters::Stored(), "First");
  EXPECT_EQ(RememberedPrinterName(), "First");
}

TEST_F(PrintSetupTest, APrinterDeviceGivesTheGeometryAtTheScale) {
  FakePrinters::List() = {Printer("Laser")};
  TPrintRecord record;
  InitPrintSetup(record);
  StoreAt<int16_t>(record.setup->devMode.data(), kDevModeScale, 50);
  record.setup->device = FakePrinters::Device();
  ComputePageGeometry(record);
  // 600 dpi at 50 per cent: twice the pixels per inch.
  EXPECT_EQ(+record.fields.horzRes, 1200);
  EXPECT_EQ(+record.fields.vertRes, 1200);
  EXPECT_EQ(+record.fields.scale, 50);
  EXPECT_EQ(+record.fields.paper[1], -300);
  EXPECT_EQ(+record.fields.paper[3], 10200 - 300);
  EXPECT_EQ(+record.fields.printable[2], 13200);
  EXPECT_EQ(+record.fields.printable[3], 9600);
}

TEST_F(PrintSetupTest, TheSelectionSurvivesTheStoredBlob) {
  FakePrinters::List() = {Printer("Laser")};
  TPrintRecord record;
  ValidatePrintRecord(record);
  record.setup->dialog.copies = 3;
  record.setup->dialog.owner = 1234;
  record.setup->dialog.printHook = 99;
  StoreAt<int16_t>(record.setup->devMode.data(), kDevModeOrientation, 2);
  const std::vector<uint8_t> bytes = PrintRecordBytes(record);
  // 72 + 156 + (8 + 12 + 5 + 3 + 3) = 259, stored as 260.
  EXPECT_EQ(+record.fields.blobSize, 260);
  EXPECT_EQ(bytes.size(), 82u + 260);
  EXPECT_EQ(LoadAt<uint32_t>(bytes.data(), 74), 0u);
  // Handles and hooks are not written.
  EXPECT_EQ(LoadAt<uint32_t>(bytes.data(), 82 + 6 + 4), 0u);
  EXPECT_EQ(LoadAt<uint32_t>(bytes.data(), 82 + 6 + 42), 0u);

  TPrintRecord reopened;
  ASSERT_TRUE(ReadPrintRecordBytes(bytes.data(), bytes.size(), reopened));
  TPrintSetup setup;
  ASSERT_TRUE(RestorePrintSetup(reopened, setup));
  EXPECT_EQ(setup.dialog.copies, 3);
  EXPECT_EQ(setup.devMode, record.setup->devMode);
  EXPECT_EQ(setup.devNames, record.setup->devNames);
  EXPECT_FALSE(ReadPrintRecordBytes(bytes.data(), bytes.size() - 1, reopened));
}

TEST_F(PrintSetupTest, InconsistentBlobsAreRefused) {
  TPrintRecord record;
  record.setup = std::make_unique<TPrintSetup>();
  record.setup->devMode = MakeFallbackDevMode();
  record.setup->devNames = std::vector<uint8_t>(31, 0);
  StorePrintRecordSetup(record);
  EXPECT_EQ(record.blob.size(), 260u);  // 72 + 156 + 31 rounded up to even
  TPrintSetup setup;
  EXPECT_TRUE(RestorePrintSetup(record, setup));

  auto refused = [&](auto change) {
    TPrintRecord copy;
    copy.fields = record.fields;
    copy.blob = record.blob;
    change(copy);
    TPrintSetup untouched;
    untouched.dialog.copies = 7;
    EXPECT_FALSE(RestorePrintSetup(copy, untouched));
    EXPECT_EQ(untouched.dialog.copies, 7);
  };
  refused([](TPrintRecord& r) { r.fields.version = 1; });
  refused([](TPrintRecord& r) { r.blob.resize(4); });
  refused([](TPrintRecord& r) { r.blob.push_back(0); });
  refused([](TPrintRecord& r) { StoreAt<int16_t>(r.blob.data(), 0, 60); });
  refused([](TPrintRecord& r) { StoreAt<uint32_t>(r.blob.data(), 6, 64); });
  // A device mode of 100 bytes is too short.
  refused([](TPrintRecord& r) {
    StoreAt<int16_t>(r.blob.data(), 2, 100);
    StoreAt<int16_t>(r.blob.data(), 4, 87);
  });
  // The device mode's own sizes must add up to its stored size.
  refused([](TPrintRecord& r) { StoreAt<uint16_t>(r.blob.data(), 72 + kDevModeDriverExtra, 4); });
}

TEST_F(PrintSetupTest, ARecordFitsTheDeviceModeToItsPage) {
  TPrintRecordFields f;
  f.landscape = 1;
  f.scale = 100;
  f.horzRes = 72;
  f.vertRes = 72;
  // An A4 sheet lying on its side: 842 by 595 points.
  f.paper[0] = -18;
  f.paper[1] = -36;
  f.paper[2] = -18 + 595;
  f.paper[3] = -36 + 842;
  f.printable[2] = 559;
  std::vector<uint8_t> dm = MakeFallbackDevMode();
  ApplyPrintRecordToDevMode(f, dm);
  EXPECT_EQ(LoadAt<int16_t>(dm.data(), kDevModeOrientation), 2);
  EXPECT_EQ(LoadAt<int16_t>(dm.data(), kDevModePaperWidth), 2099);
  EXPECT_EQ(LoadAt<int16_t>(dm.data(), kDevModePaperLength), 2970);
  EXPECT_EQ(LoadAt<int16_t>(dm.data(), kDevModePaperSize), 9);
}

TEST_F(PrintSetupTest, PageRangesStayWithinTheJob) {
  struct Case {
    uint32_t flags;
    uint16_t from, to;
    int expectFrom, expectTo;
  };
  for (const Case& c : {Case{kPDPageNums, 3, 9, 3, 5}, Case{kPDPageNums, 0, 0, 1, 1}, Case{kPDPageNums, 8, 9, 5, 5},
                        Case{0, 3, 4, 1, 5}}) {
    TPrintDialogRecord dialog;
    dialog.flags = c.flags;
    dialog.fromPage = c.from;
    dialog.toPage = c.to;
    int from = 0, to = 0;
    PrintPageRange(dialog, 5, &from, &to);
    EXPECT_EQ(from, c.expectFrom) << c.from << "-" << c.to;
    EXPECT_EQ(to, c.expectTo) << c.from << "-" << c.to;
  }
}

}  // namespace
