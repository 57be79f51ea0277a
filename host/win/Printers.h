// The system's printers through Qt Print Support (CUPS on Linux): the list of
// installed printers with their default page, the default printer, and the
// page of a printer opened with given settings.
#pragma once

#include "drawing/printing/PrintSetup.h"

namespace hostwin {

// Fills the printer list, default-printer and device entries of
// PrinterHooks().
void InstallSystemPrinters();

// The device mode's paper as Qt page size, orientation and resolution, and
// back; the paper code follows the size when it is a common one.
void DevModeFromPage(std::vector<uint8_t>& devMode, double widthMillimetres, double lengthMillimetres, bool landscape,
                     int resolution);
bool PageFromDevMode(const std::vector<uint8_t>& devMode, double* widthMillimetres, double* lengthMillimetres,
                     bool* landscape);

}  // namespace hostwin
