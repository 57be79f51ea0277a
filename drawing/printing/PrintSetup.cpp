#include "drawing/printing/PrintSetup.h"

#include "foundation/memory/ByteAccess.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

constexpr long kBlobHeader = 6;  // three 16-bit sizes

struct TPaper {
  int16_t code;
  int16_t width;   // tenths of a millimetre
  int16_t length;
};
// Paper codes of the common sizes.
constexpr TPaper kPapers[] = {
    {1, 2159, 2794},  // US letter
    {3, 2794, 4318},  // tabloid
    {5, 2159, 3556},  // US legal
    {8, 2970, 4200},  // A3
    {9, 2100, 2970},  // A4
    {11, 1480, 2100},  // A5
};

const TPaper* FindPaper(int16_t code) {
  for (const TPaper& p : kPapers) {
    if (p.code == code) return &p;
  }
  return nullptr;
}

bool HasField(const std::vector<uint8_t>& devMode, uint32_t field) {
  return devMode.size() >= static_cast<size_t>(kMinimumDevModeSize) &&
         (LoadAt<uint32_t>(devMode.data(), kDevModeFields) & field) != 0;
}

int16_t Field16(const std::vector<uint8_t>& devMode, long at) { return LoadAt<int16_t>(devMode.data(), at); }

}  // namespace

std::vector<uint8_t> MakeFallbackDevMode() {
  std::vector<uint8_t> dm(kFallbackDevModeSize, 0);
  StoreAt<uint16_t>(dm.data(), kDevModeSize, kFallbackDevModeSize);
  StoreAt<uint32_t>(dm.data(), kDevModeFields,
                    kDMOrientation | kDMPaperSize | kDMPaperLength | kDMPaperWidth | kDMScale | kDMYResolution);
  StoreAt<int16_t>(dm.data(), kDevModeOrientation, 1);
  StoreAt<int16_t>(dm.data(), kDevModePaperSize, 1);
  StoreAt<int16_t>(dm.data(), kDevModePaperLength, 2794);
  StoreAt<int16_t>(dm.data(), kDevModePaperWidth, 2159);
  StoreAt<int16_t>(dm.data(), kDevModeScale, 100);
  StoreAt<int16_t>(dm.data(), kDevModePrintQuality, 72);
  StoreAt<int16_t>(dm.data(), kDevModeYResolution, 72);
  return dm;
}

std::vector<uint8_t> BuildDevNames(const std::string& driver, const std::string& device, const std::string& port) {
  std::vector<uint8_t> block(8 + driver.size() + device.size() + port.size() + 3, 0);
  size_t at = 8;
  for (int i = 0; i < 3; ++i) {
    const std::string& name = i == 0 ? driver : (i == 1 ? device : port);
    StoreAt<uint16_t>(block.data(), 2 * i, static_cast<uint16_t>(at));
    std::memcpy(block.data() + at, name.data(), name.size());
    at += name.size() + 1;
  }
  return block;
}

bool GetDevNamesStrings(const std::vector<uint8_t>& devNames, std::string* driver, std::string* device,
                        std::string* port) {
  if (devNames.size() < 8) return false;
  std::string* out[3] = {driver, device, port};
  for (int i = 0; i < 3; ++i) {
    const size_t at = LoadAt<uint16_t>(devNames.data(), 2 * i);
    if (at >= devNames.size()) return false;
    const auto* begin = devNames.data() + at;
    const auto* end = std::find(begin, devNames.data() + devNames.size(), uint8_t{0});
    if (out[i]) out[i]->assign(begin, end);
  }
  return true;
}

TPrinterHooks& PrinterHooks() {
  static TPrinterHooks hooks;
  return hooks;
}

namespace {
std::vector<TPrinterInfo> ListPrinters() {
  return PrinterHooks().listPrinters ? PrinterHooks().listPrinters() : std::vector<TPrinterInfo>{};
}
std::optional<TPrinterDevice> OpenDevice(const std::string& printer, const std::vector<uint8_t>& devMode) {
  if (!PrinterHooks().openDevice) return std::nullopt;
  return PrinterHooks().openDevice(printer, devMode);
}
std::optional<std::string>& RememberedName() {
  static std::optional<std::string> name;
  return name;
}
}  // namespace

bool PrinterExists(const std::string& name) {
  for (const TPrinterInfo& p : ListPrinters()) {
    if (p.name == name) return true;
  }
  return false;
}

bool IsPrintToFilePort(const std::vector<uint8_t>& devNames) {
  std::string port;
  if (!GetDevNamesStrings(devNames, nullptr, nullptr, &port)) return true;
  return port == "FILE:";
}

bool IsPdfDistillerPrinter(const std::string& driver) {
  std::string lower(driver);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("acrobat") != std::string::npos && lower.find("distiller") != std::string::npos;
}

const std::string& RememberedPrinterName() {
  if (!RememberedName()) {
    RememberedName() = PrinterHooks().loadRememberedPrinter ? PrinterHooks().loadRememberedPrinter() : std::string();
  }
  return *RememberedName();
}

void RememberPrinter(const std::string& name) {
  if (name == RememberedPrinterName()) return;
  RememberedName() = name;
  if (PrinterHooks().saveRememberedPrinter) PrinterHooks().saveRememberedPrinter(name);
}

void ClearRememberedPrinterName() { RememberedName().reset(); }

TPrintOptions& PrintOptions() {
  static TPrintOptions options;
  return options;
}

// --- selection ---------------------------------------------------------------

namespace {

bool SelectPrinter(TPrintSetup& setup, const TPrinterInfo& printer) {
  std::optional<TPrinterDevice> device = OpenDevice(printer.name, printer.devMode);
  if (!device) return false;
  setup.devNames = BuildDevNames(printer.driver, printer.name, printer.port);
  setup.devMode = printer.devMode;
  setup.device = device;
  return true;
}

bool SelectNamedPrinter(TPrintSetup& setup, const std::string& name) {
  if (name.empty()) return false;
  for (const TPrinterInfo& p : ListPrinters()) {
    if (p.name == name) return SelectPrinter(setup, p);
  }
  return false;
}

}  // namespace

void ResetPrintSetup(TPrintSetup& setup) {
  PrintOptions() = TPrintOptions();
  setup = TPrintSetup();
  if (SelectNamedPrinter(setup, RememberedPrinterName())) return;
  if (PrinterHooks().defaultPrinter && SelectNamedPrinter(setup, PrinterHooks().defaultPrinter())) return;
  for (const TPrinterInfo& p : ListPrinters()) {
    if (SelectPrinter(setup, p)) return;
  }
  setup.devMode = MakeFallbackDevMode();
}

// --- storing -----------------------------------------------------------------

int32_t GetStoredPrintSetupSize(const TPrintSetup& setup) {
  const auto size = static_cast<int32_t>(72 + setup.devMode.size() + setup.devNames.size());
  return (size + 1) & ~1;
}

void StorePrintRecordSetup(TPrintRecord& record) {
  if (!record.setup) return;
  const TPrintSetup& setup = *record.setup;
  std::vector<uint8_t> blob(static_cast<size_t>(GetStoredPrintSetupSize(setup)), 0);
  StoreAt<int16_t>(blob.data(), 0, kPrintDialogRecordSize);
  StoreAt<int16_t>(blob.data(), 2, static_cast<int16_t>(setup.devMode.size()));
  StoreAt<int16_t>(blob.data(), 4, static_cast<int16_t>(setup.devNames.size()));
  TPrintDialogRecord dialog = setup.dialog;
  dialog.owner = dialog.devMode = dialog.devNames = dialog.deviceContext = 0;
  dialog.instance = dialog.customData = dialog.printHook = dialog.setupHook = 0;
  dialog.printTemplateName = dialog.setupTemplateName = dialog.printTemplate = dialog.setupTemplate = 0;
  std::memcpy(blob.data() + kBlobHeader, &dialog, sizeof dialog);
  uint8_t* at = blob.data() + kBlobHeader + sizeof dialog;
  if (!setup.devMode.empty()) std::memcpy(at, setup.devMode.data(), setup.devMode.size());
  at += setup.devMode.size();
  if (!setup.devNames.empty()) std::memcpy(at, setup.devNames.data(), setup.devNames.size());
  record.blob = std::move(blob);
  record.fields.blobSize = static_cast<int32_t>(record.blob.size());
}

std::vector<uint8_t> PrintRecordBytes(TPrintRecord& record) {
  StorePrintRecordSetup(record);
  TPrintRecordFields fields = record.fields;
  fields.liveSetup = 0;
  fields.blobSize = static_cast<int32_t>(record.blob.size());
  std::vector<uint8_t> bytes(sizeof fields + record.blob.size());
  std::memcpy(bytes.data(), &fields, sizeof fields);
  if (!record.blob.empty()) std::memcpy(bytes.data() + sizeof fields, record.blob.data(), record.blob.size());
  return bytes;
}

bool ReadPrintRecordBytes(const uint8_t* bytes, size_t size, TPrintRecord& record) {
  if (!bytes || size < sizeof(TPrintRecordFields)) return false;
  TPrintRecordFields fields;
  std::memcpy(&fields, bytes, sizeof fields);
  if (fields.blobSize < 0 || static_cast<size_t>(fields.blobSize) > size - sizeof fields) return false;
  record.fields = fields;
  record.fields.liveSetup = 0;
  record.blob.assign(bytes + sizeof fields, bytes + sizeof fields + fields.blobSize);
  record.setup.reset();
  return true;
}

bool RestorePrintSetup(const TPrintRecord& record, TPrintSetup& setup) {
  const std::vector<uint8_t>& blob = record.blob;
  if (record.fields.version != 2 || blob.size() < static_cast<size_t>(kBlobHeader)) return false;
  const int16_t dialogSize = LoadAt<int16_t>(blob.data(), 0);
  const int16_t devModeSize = LoadAt<int16_t>(blob.data(), 2);
  const int16_t devNamesSize = LoadAt<int16_t>(blob.data(), 4);
  if (devModeSize < 0 || devNamesSize < 0) return false;
  const size_t expected = (72 + static_cast<size_t>(devModeSize) + static_cast<size_t>(devNamesSize) + 1) & ~size_t{1};
  if (blob.size() != expected || dialogSize != static_cast<int16_t>(kPrintDialogRecordSize)) return false;
  TPrintDialogRecord dialog;
  std::memcpy(&dialog, blob.data() + kBlobHeader, sizeof dialog);
  if (dialog.structSize != kPrintDialogRecordSize) return false;
  const uint8_t* devMode = blob.data() + kBlobHeader + sizeof dialog;
  if (devModeSize != 0) {
    if (devModeSize < kMinimumDevModeSize) return false;
    if (LoadAt<uint16_t>(devMode, kDevModeSize) + LoadAt<uint16_t>(devMode, kDevModeDriverExtra) != devModeSize) {
      return false;
    }
  }
  if (devNamesSize < 8) return false;
  TPrintSetup restored;
  restored.dialog.flags = dialog.flags & ~kPDUseDevModeCopiesAndCollate;
  restored.dialog.fromPage = dialog.fromPage;
  restored.dialog.toPage = dialog.toPage;
  restored.dialog.copies = dialog.copies;
  restored.devMode.assign(devMode, devMode + devModeSize);
  restored.devNames.assign(devMode + devModeSize, devMode + devModeSize + devNamesSize);
  setup = std::move(restored);
  return true;
}

bool IsPrintRecordUsable(const TPrintRecordFields& f) {
  return (f.landscape == 0 || f.landscape == 1) && f.scale != 0 && f.paper[2] != 0 && f.printable[2] != 0 &&
         f.horzRes != 0 && f.vertRes != 0;
}

void ApplyPrintRecordToDevMode(const TPrintRecordFields& f, std::vector<uint8_t>& dm) {
  if (dm.size() < static_cast<size_t>(kMinimumDevModeSize) || f.horzRes == 0 || f.vertRes == 0) return;
  if (HasField(dm, kDMOrientation)) StoreAt<int16_t>(dm.data(), kDevModeOrientation, f.landscape == 1 ? 2 : 1);
  if (HasField(dm, kDMScale)) StoreAt<int16_t>(dm.data(), kDevModeScale, f.scale);
  int64_t across = int64_t{f.paper[3]} - f.paper[1];
  int64_t down = int64_t{f.paper[2]} - f.paper[0];
  if (f.landscape == 1) std::swap(across, down);
  const auto width = static_cast<int16_t>(across * f.scale / 100 * 254 / f.horzRes);
  const auto length = static_cast<int16_t>(down * f.scale / 100 * 254 / f.vertRes);
  StoreAt<int16_t>(dm.data(), kDevModePaperWidth, width);
  StoreAt<int16_t>(dm.data(), kDevModePaperLength, length);
  if (HasField(dm, kDMPaperSize)) {
    for (const TPaper& p : kPapers) {
      if (std::abs(p.width - width) <= 4 && std::abs(p.length - length) <= 4) {
        StoreAt<int16_t>(dm.data(), kDevModePaperSize, p.code);
        break;
      }
    }
  }
  StoreAt<int16_t>(dm.data(), kDevModePrintQuality, f.horzRes);
  StoreAt<int16_t>(dm.data(), kDevModeYResolution, f.vertRes);
}

void InitPrintSetup(TPrintRecord& record) {
  auto setup = std::make_unique<TPrintSetup>();
  if (!RestorePrintSetup(record, *setup)) {
    ResetPrintSetup(*setup);
    if (!setup->devMode.empty() && IsPrintRecordUsable(record.fields)) {
      ApplyPrintRecordToDevMode(record.fields, setup->devMode);
    }
  }
  record.setup = std::move(setup);
}

void ComputePageGeometry(TPrintRecord& record) {
  if (!record.setup) return;
  const TPrintSetup& setup = *record.setup;
  const std::vector<uint8_t>& dm = setup.devMode;
  int64_t scale = 100, lengthTenths = 0, widthTenths = 0, hRes = 0, vRes = 0;
  int orientation = 0;  // 0 unknown, 1 portrait, 2 landscape
  if (dm.size() >= static_cast<size_t>(kMinimumDevModeSize)) {
    if (HasField(dm, kDMScale)) scale = Field16(dm, kDevModeScale);
    if (scale < 1 || scale > 1000) scale = 100;
    lengthTenths = Field16(dm, kDevModePaperLength);
    widthTenths = Field16(dm, kDevModePaperWidth);
    if (lengthTenths == 0 && widthTenths == 0 && HasField(dm, kDMPaperSize)) {
      if (const TPaper* p = FindPaper(Field16(dm, kDevModePaperSize))) {
        lengthTenths = p->length;
        widthTenths = p->width;
      }
    }
    if (HasField(dm, kDMOrientation)) orientation = Field16(dm, kDevModeOrientation) == 2 ? 2 : 1;
    hRes = Field16(dm, kDevModePrintQuality);
    vRes = HasField(dm, kDMYResolution) ? Field16(dm, kDevModeYResolution) : hRes;
    if (hRes < 0) hRes = 0;  // negative values name draft qualities, not resolutions
    if (vRes < 0) vRes = 0;
  }
  TPrintRecordFields& f = record.fields;
  const bool hasDevice = setup.device.has_value();
  if (hasDevice) {
    const TPrinterDevice& d = *setup.device;
    if (orientation == 0) orientation = d.vertRes < d.horzRes ? 2 : 1;
    const bool landscape = orientation == 2;
    if (widthTenths == 0 && d.logPixelsX > 0) {
      widthTenths = int64_t{landscape ? d.physicalHeight : d.physicalWidth} * 254 / (landscape ? d.logPixelsY : d.logPixelsX);
    }
    if (lengthTenths == 0 && d.logPixelsY > 0) {
      lengthTenths = int64_t{landscape ? d.physicalWidth : d.physicalHeight} * 254 / (landscape ? d.logPixelsX : d.logPixelsY);
    }
    if (std::abs(hRes * scale / 100 - d.logPixelsX) > 2 || std::abs(vRes * scale / 100 - d.logPixelsY) > 2) {
      hRes = int64_t{d.logPixelsX} * 100 / scale;
      vRes = int64_t{d.logPixelsY} * 100 / scale;
    }
    f.paper[0] = static_cast<int32_t>(-int64_t{d.physicalOffsetY} * 100 / scale);
    f.paper[1] = static_cast<int32_t>(-int64_t{d.physicalOffsetX} * 100 / scale);
    f.paper[2] = static_cast<int32_t>(int64_t{d.physicalHeight} * 100 / scale + f.paper[0]);
    f.paper[3] = static_cast<int32_t>(int64_t{d.physicalWidth} * 100 / scale + f.paper[1]);
    f.printable[0] = 0;
    f.printable[1] = 0;
    f.printable[2] = static_cast<int32_t>(int64_t{d.vertRes} * 100 / scale);
    f.printable[3] = static_cast<int32_t>(int64_t{d.horzRes} * 100 / scale);
  }
  if (hRes == 0) hRes = 72;
  if (vRes == 0) vRes = 72;
  const bool landscape = orientation == 2;
  f.landscape = landscape ? 1 : 0;
  f.scale = static_cast<int16_t>(scale);
  f.horzRes = static_cast<int16_t>(std::clamp<int64_t>(hRes, 1, 32767));
  f.vertRes = static_cast<int16_t>(std::clamp<int64_t>(vRes, 1, 32767));
  const double widthInches = widthTenths > 0 ? widthTenths / 254.0 : 8.5;
  const double lengthInches = lengthTenths > 0 ? lengthTenths / 254.0 : 11.0;
  if (!hasDevice) {
    const double across = landscape ? lengthInches : widthInches;
    const double down = landscape ? widthInches : lengthInches;
    f.printable[0] = 0;
    f.printable[1] = 0;
    f.printable[2] = static_cast<int32_t>((down - (landscape ? 0.5 : 1.0)) * f.vertRes);
    f.printable[3] = static_cast<int32_t>((across - (landscape ? 1.0 : 0.5)) * f.horzRes);
    f.paper[0] = static_cast<int32_t>(-(landscape ? 0.25 : 0.5) * f.vertRes);
    f.paper[1] = static_cast<int32_t>(-(landscape ? 0.5 : 0.25) * f.horzRes);
    f.paper[2] = static_cast<int32_t>(f.paper[0] + down * f.vertRes);
    f.paper[3] = static_cast<int32_t>(f.paper[1] + across * f.horzRes);
  }
  f.fromPage = static_cast<int16_t>(setup.dialog.fromPage);
  f.toPage = static_cast<int16_t>(setup.dialog.toPage);
  f.postScript = hasDevice && setup.device->postScript ? 1 : 0;
  f.transparentRaster = PrintOptions().transparentRaster ? 1 : 0;
  f.visibleAreaOnly = PrintOptions().visibleAreaOnly ? 1 : 0;
  f.screenPatterns = PrintOptions().screenPatterns ? 1 : 0;
  f.zero54 = 0;
  f.computed = 1;
  f.sizePercent = PrintOptions().sizePercent > 0 ? PrintOptions().sizePercent : 100;
}

void ValidatePrintRecord(TPrintRecord& record) {
  if (!record.setup) {
    InitPrintSetup(record);
    ComputePageGeometry(record);
  } else if (!record.setup->device) {
    std::string device;
    GetDevNamesStrings(record.setup->devNames, nullptr, &device, nullptr);
    record.setup->device = OpenDevice(device, record.setup->devMode);
    if (!record.setup->device) {
      // The printer is gone or cannot be opened: choose again, keeping the page.
      const int16_t size = record.fields.sizePercent;
      ResetPrintSetup(*record.setup);
      if (record.setup->devMode.empty()) record.setup->devMode = MakeFallbackDevMode();
      if (IsPrintRecordUsable(record.fields)) ApplyPrintRecordToDevMode(record.fields, record.setup->devMode);
      PrintOptions().sizePercent = size;
      ComputePageGeometry(record);
    }
  }
  record.setup->device.reset();
  record.fields.version = 2;
}

void PrintPageRange(const TPrintDialogRecord& dialog, int pageCount, int* from, int* to) {
  if (dialog.flags & (kPDSelection | kPDPageNums)) {
    int f = dialog.fromPage == 0 ? 1 : dialog.fromPage;
    if (f > pageCount) f = pageCount;
    int t = std::min<int>(dialog.toPage, pageCount);
    if (t == 0) t = 1;
    *from = f;
    *to = t;
  } else {
    *from = 1;
    *to = pageCount;
  }
}
