#include "host/win/Printers.h"

#include "foundation/memory/ByteAccess.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace hostwin {

namespace {

// Common papers and their codes in the device mode.
struct TPaperCode {
  int16_t code;
  QPageSize::PageSizeId id;
};
constexpr TPaperCode kPaperCodes[] = {
    {1, QPageSize::Letter}, {3, QPageSize::Tabloid}, {5, QPageSize::Legal},
    {8, QPageSize::A3},     {9, QPageSize::A4},      {11, QPageSize::A5},
};

QPageLayout LayoutOf(const std::vector<uint8_t>& devMode) {
  double width = 215.9, length = 279.4;
  bool landscape = false;
  PageFromDevMode(devMode, &width, &length, &landscape);
  return QPageLayout(QPageSize(QSizeF(width, length), QPageSize::Millimeter),
                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

std::optional<TPrinterDevice> OpenDevice(const std::string& name, const std::vector<uint8_t>& devMode) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(name));
  if (info.isNull()) return std::nullopt;
  QPrinter printer(info, QPrinter::HighResolution);
  if (!printer.isValid()) return std::nullopt;
  if (!devMode.empty()) {
    const QPageLayout layout = LayoutOf(devMode);
    printer.setPageSize(layout.pageSize());
    printer.setPageOrientation(layout.orientation());
  }
  TPrinterDevice device;
  device.logPixelsX = device.logPixelsY = printer.resolution();
  const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
  const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
  device.horzRes = printable.width();
  device.vertRes = printable.height();
  device.physicalWidth = paper.width();
  device.physicalHeight = paper.height();
  device.physicalOffsetX = printable.left() - paper.left();
  device.physicalOffsetY = printable.top() - paper.top();
  return device;
}

std::vector<TPrinterInfo> ListPrinters() {
  std::vector<TPrinterInfo> printers;
  for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
    TPrinterInfo p;
    p.name = info.printerName().toStdString();
    p.driver = info.makeAndModel().toStdString();
    p.port = info.location().toStdString();
    p.devMode = MakeFallbackDevMode();
    const QSizeF size = info.defaultPageSize().size(QPageSize::Millimeter);
    QPrinter printer(info, QPrinter::HighResolution);
    if (!size.isEmpty()) DevModeFromPage(p.devMode, size.width(), size.height(), false, printer.resolution());
    printers.push_back(std::move(p));
  }
  return printers;
}

}  // namespace

void DevModeFromPage(std::vector<uint8_t>& devMode, double widthMillimetres, double lengthMillimetres, bool landscape,
                     int resolution) {
  if (devMode.size() < static_cast<size_t>(kMinimumDevModeSize)) devMode = MakeFallbackDevMode();
  uint8_t* dm = devMode.data();
  const auto width = static_cast<int16_t>(std::lround(widthMillimetres * 10.0));
  const auto length = static_cast<int16_t>(std::lround(lengthMillimetres * 10.0));
  StoreAt<int16_t>(dm, kDevModePaperWidth, width);
  StoreAt<int16_t>(dm, kDevModePaperLength, length);
  StoreAt<int16_t>(dm, kDevModeOrientation, landscape ? 2 : 1);
  int16_t code = 256;  // a size of the user's own
  for (const TPaperCode& c : kPaperCodes) {
    const QSizeF s = QPageSize(c.id).size(QPageSize::Millimeter);
    if (std::abs(std::lround(s.width() * 10.0) - width) <= 4 && std::abs(std::lround(s.height() * 10.0) - length) <= 4) {
      code = c.code;
      break;
    }
  }
  StoreAt<int16_t>(dm, kDevModePaperSize, code);
  if (resolution > 0) {
    StoreAt<int16_t>(dm, kDevModePrintQuality, static_cast<int16_t>(resolution));
    StoreAt<int16_t>(dm, kDevModeYResolution, static_cast<int16_t>(resolution));
  }
  StoreAt<uint32_t>(dm, kDevModeFields,
                    LoadAt<uint32_t>(dm, kDevModeFields) | kDMOrientation | kDMPaperSize | kDMPaperLength |
                        kDMPaperWidth | kDMYResolution);
}

bool PageFromDevMode(const std::vector<uint8_t>& devMode, double* widthMillimetres, double* lengthMillimetres,
                     bool* landscape) {
  if (devMode.size() < static_cast<size_t>(kMinimumDevModeSize)) return false;
  const uint8_t* dm = devMode.data();
  double width = LoadAt<int16_t>(dm, kDevModePaperWidth) / 10.0;
  double length = LoadAt<int16_t>(dm, kDevModePaperLength) / 10.0;
  if (width <= 0.0 || length <= 0.0) {
    const int16_t code = LoadAt<int16_t>(dm, kDevModePaperSize);
    width = length = 0.0;
    for (const TPaperCode& c : kPaperCodes) {
      if (c.code == code) {
        const QSizeF s = QPageSize(c.id).size(QPageSize::Millimeter);
        width = s.width();
        length = s.height();
      }
    }
    if (width <= 0.0) return false;
  }
  *widthMillimetres = width;
  *lengthMillimetres = length;
  *landscape = LoadAt<int16_t>(dm, kDevModeOrientation) == 2;
  return true;
}

void InstallSystemPrinters() {
  TPrinterHooks& hooks = PrinterHooks();
  hooks.listPrinters = ListPrinters;
  hooks.defaultPrinter = [] { return QPrinterInfo::defaultPrinterName().toStdString(); };
  hooks.openDevice = OpenDevice;
}

}  // namespace hostwin
