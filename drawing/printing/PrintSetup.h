// The document's print record and the printer selection behind it.
//
// Every document keeps one print record: orientation, scale, the paper and
// printable rectangles in printer pixels, resolutions, the page range and the
// program's print options, followed by a stored copy of the printer
// selection (the blob). The live selection (TPrintSetup) holds the print
// dialog record, the device mode (paper, orientation, scale, resolutions of
// the printer driver) and the device names (driver, printer, port). The
// printers themselves are reached through PrinterHooks(), which the shell
// fills in from the system's printing service; tests fill it with their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// --- the print dialog record ---------------------------------------------

constexpr uint32_t kPrintDialogRecordSize = 66;
enum : uint32_t {
  kPDNoSelection = 0x4,
  kPDPageNums = 0x2,
  kPDSelection = 0x1,
  kPDCollate = 0x10,
  kPDReturnDC = 0x100,
  kPDUseDevModeCopiesAndCollate = 0x40000,
};

#pragma pack(push, 2)
struct TPrintDialogRecord {
  uint32_t structSize = kPrintDialogRecordSize;  // 0
  uint32_t owner = 0;                             // 4  window handle
  uint32_t devMode = 0;                           // 8  handle
  uint32_t devNames = 0;                          // 12 handle
  uint32_t deviceContext = 0;                     // 16
  uint32_t flags = kPDReturnDC | kPDNoSelection;  // 20
  uint16_t fromPage = 0xFFFF;                     // 24
  uint16_t toPage = 0xFFFF;                       // 26
  uint16_t minPage = 1;                           // 28
  uint16_t maxPage = 9999;                        // 30
  uint16_t copies = 1;                            // 32
  uint32_t instance = 0;                          // 34
  uint32_t customData = 0;                        // 38
  uint32_t printHook = 0;                         // 42
  uint32_t setupHook = 0;                         // 46
  uint32_t printTemplateName = 0;                 // 50
  uint32_t setupTemplateName = 0;                 // 54
  uint32_t printTemplate = 0;                     // 58
  uint32_t setupTemplate = 0;                     // 62
};
#pragma pack(pop)
static_assert(sizeof(TPrintDialogRecord) == 66);
static_assert(offsetof(TPrintDialogRecord, flags) == 20);
static_assert(offsetof(TPrintDialogRecord, copies) == 32);
static_assert(offsetof(TPrintDialogRecord, setupTemplate) == 62);

// --- the device mode (the driver's printer settings) ----------------------

// Byte offsets and field bits of a device-mode block.
enum : long {
  kDevModeDriverVersion = 34,  // 16-bit
  kDevModeSize = 36,           // 16-bit: size of the public part
  kDevModeDriverExtra = 38,    // 16-bit: driver bytes after it
  kDevModeFields = 40,         // 32-bit: which fields are present
  kDevModeOrientation = 44,    // 16-bit: 1 portrait, 2 landscape
  kDevModePaperSize = 46,      // 16-bit paper code
  kDevModePaperLength = 48,    // 16-bit tenths of a millimetre
  kDevModePaperWidth = 50,
  kDevModeScale = 52,          // 16-bit per cent
  kDevModeCopies = 54,
  kDevModePrintQuality = 58,   // 16-bit: horizontal dots per inch
  kDevModeYResolution = 64,    // 16-bit
  kDevModeCollate = 68,
};
enum : uint32_t {
  kDMOrientation = 0x1,
  kDMPaperSize = 0x2,
  kDMPaperLength = 0x4,
  kDMPaperWidth = 0x8,
  kDMScale = 0x10,
  kDMCopies = 0x100,
  kDMPrintQuality = 0x400,
  kDMYResolution = 0x2000,
  kDMCollate = 0x8000,
};
constexpr long kMinimumDevModeSize = 124;
constexpr long kFallbackDevModeSize = 156;

// The device mode used when no printer can be found: portrait US letter
// (279.4 by 215.9 mm), 72 by 72 dots per inch, 100 per cent.
std::vector<uint8_t> MakeFallbackDevMode();

// --- device names ----------------------------------------------------------

// A device-names block: four 16-bit values (driver, device and output
// offsets, default flag 0) followed by the three zero-terminated names.
std::vector<uint8_t> BuildDevNames(const std::string& driver, const std::string& device, const std::string& port);
// The three names of a block; false when it is too short or an offset points
// outside it.
bool GetDevNamesStrings(const std::vector<uint8_t>& devNames, std::string* driver, std::string* device,
                        std::string* port);

// --- printers ----------------------------------------------------------------

// What a printer's device tells about its page: pixels per inch, the
// printable size in pixels, the physical page and its offset.
struct TPrinterDevice {
  int logPixelsX = 0, logPixelsY = 0;
  int horzRes = 0, vertRes = 0;
  int physicalWidth = 0, physicalHeight = 0;
  int physicalOffsetX = 0, physicalOffsetY = 0;
  bool postScript = false;
};

struct TPrinterInfo {
  std::string name;
  std::string driver;
  std::string port;
  int32_t driverVersion = 0;
  std::vector<uint8_t> devMode;  // the printer's default settings
};

// The system's printers; an empty entry gives the answer noted beside it.
struct TPrinterHooks {
  // Installed printers, in the system's order. Empty: none.
  std::vector<TPrinterInfo> (*listPrinters)() = nullptr;
  // The default printer's name. Empty: none.
  std::string (*defaultPrinter)() = nullptr;
  // Opens the named printer with the settings and tells its page; empty when
  // it cannot be opened.
  std::optional<TPrinterDevice> (*openDevice)(const std::string& printer, const std::vector<uint8_t>& devMode) =
      nullptr;
  // The remembered printer: read and write. Empty read: none.
  std::string (*loadRememberedPrinter)() = nullptr;
  void (*saveRememberedPrinter)(const std::string& name) = nullptr;
};
TPrinterHooks& PrinterHooks();

bool PrinterExists(const std::string& name);
// True when the output name is "FILE:" or there are no device names.
bool IsPrintToFilePort(const std::vector<uint8_t>& devNames);
// The driver name holds "Acrobat" and "Distiller", ignoring case.
bool IsPdfDistillerPrinter(const std::string& driver);

// The remembered printer, held in memory once read.
const std::string& RememberedPrinterName();
// A confirmed dialog chose `name`: remember it and save it when it differs.
void RememberPrinter(const std::string& name);
void ClearRememberedPrinterName();

// --- the live setup and the print record -----------------------------------

// The program's print options, shared with the print dialog.
struct TPrintOptions {
  bool transparentRaster = false;
  bool visibleAreaOnly = false;
  bool screenPatterns = false;
  bool rasterMethod = false;
  bool updateViewports = false;
  bool updateSmartObjects = false;
  int16_t rasterEdge = 0;  // 0 top, 1 left, 2 right, 3 bottom
  int16_t greyedOpacity = 100;
  int16_t sizePercent = 100;
  int16_t copies = 1;
  bool collate = false;
};
TPrintOptions& PrintOptions();

struct TPrintSetup {
  TPrintDialogRecord dialog;
  std::vector<uint8_t> devMode;
  std::vector<uint8_t> devNames;
  std::optional<TPrinterDevice> device;  // the open printer device, if any
};

#pragma pack(push, 2)
struct TPrintRecordFields {
  uint8_t version = 2;        // 0
  uint8_t unused1 = 0;
  int16_t landscape = 0;      // 2
  int16_t scale = 100;        // 4
  int32_t paper[4] = {};      // 6: top, left, bottom, right
  int32_t printable[4] = {};  // 22
  int16_t horzRes = 0;        // 38
  int16_t vertRes = 0;        // 40
  uint8_t computed = 0;       // 42
  uint8_t unused43 = 0;
  int16_t sizePercent = 100;  // 44
  int16_t fromPage = 0;       // 46
  int16_t toPage = 0;         // 48
  uint8_t postScript = 0;     // 50
  uint8_t transparentRaster = 0;
  uint8_t visibleAreaOnly = 0;
  uint8_t screenPatterns = 0;
  uint8_t zero54 = 0;         // 54
  uint8_t reserved[19] = {};  // 55, kept as read
  uint32_t liveSetup = 0;     // 74: meaningless on disk, written as 0
  int32_t blobSize = 0;       // 78
};
#pragma pack(pop)
static_assert(sizeof(TPrintRecordFields) == 82);
static_assert(offsetof(TPrintRecordFields, paper) == 6);
static_assert(offsetof(TPrintRecordFields, printable) == 22);
static_assert(offsetof(TPrintRecordFields, horzRes) == 38);
static_assert(offsetof(TPrintRecordFields, computed) == 42);
static_assert(offsetof(TPrintRecordFields, sizePercent) == 44);
static_assert(offsetof(TPrintRecordFields, postScript) == 50);
static_assert(offsetof(TPrintRecordFields, zero54) == 54);
static_assert(offsetof(TPrintRecordFields, liveSetup) == 74);
static_assert(offsetof(TPrintRecordFields, blobSize) == 78);

struct TPrintRecord {
  TPrintRecordFields fields;
  std::vector<uint8_t> blob;  // the stored printer selection
  std::unique_ptr<TPrintSetup> setup;
};

// 72 + device-mode size + device-names size, rounded up to even.
int32_t GetStoredPrintSetupSize(const TPrintSetup& setup);
// Writes the setup into the record's blob (handles and hooks zeroed).
void StorePrintRecordSetup(TPrintRecord& record);
// The record's bytes for saving: the fixed part with the blob after it.
std::vector<uint8_t> PrintRecordBytes(TPrintRecord& record);
// Reads saved bytes; false (record untouched) when they are too short or the
// blob size does not fit.
bool ReadPrintRecordBytes(const uint8_t* bytes, size_t size, TPrintRecord& record);

// Rebuilds a setup from the record's blob; false (setup untouched) when the
// blob is inconsistent.
bool RestorePrintSetup(const TPrintRecord& record, TPrintSetup& setup);
// Option defaults and the printer: the remembered one, the default one, the
// first usable one, else the fallback device mode.
void ResetPrintSetup(TPrintSetup& setup);
// A setup for the record: from its blob, else reset and fitted to the record.
void InitPrintSetup(TPrintRecord& record);
bool IsPrintRecordUsable(const TPrintRecordFields& fields);
void ApplyPrintRecordToDevMode(const TPrintRecordFields& fields, std::vector<uint8_t>& devMode);
// The record's geometry from the setup's device mode and open device.
void ComputePageGeometry(TPrintRecord& record);
// Makes sure the record has a setup and computed geometry; the device is
// closed again afterwards.
void ValidatePrintRecord(TPrintRecord& record);

// The page range of a job of `pageCount` pages from the dialog record.
void PrintPageRange(const TPrintDialogRecord& dialog, int pageCount, int* from, int* to);
