// The raster layer's answers to the platform questions of the framework:
// the displays (from the Qt screens) and the system colours (from the
// application palette). Register once a QGuiApplication exists.
#pragma once

#include "foundation/platform/SystemInformation.h"

#include <vector>

std::vector<TDisplayDevice> QtDisplayDevices();
bool ReadQtSystemColors(uint32_t* colors);
// Installs the display, system colour, image and text services.
void RegisterRasterSystemServices();
