// What the rest of the program asks the system about itself: the version
// code, processors, memory, the process's resources, network hardware
// addresses, the displays and monitors, and the locale facts fixed at
// start-up. Everything is read on demand; only the version code is kept.
#pragma once

#include "drawing/drawpad/PadTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// Version codes: 1 Win32s; 2, 3, 4 the 95 family; 5 NT 3, 6 NT 4, 7 2000,
// 8 XP and Server 2003, 9 every later system. This system answers 9.
int32_t ClassifyWindowsVersion(int platformId, int major, int minor, bool* isNT, bool* isXP);
int32_t GetWindowsVersionCode();
bool IsWindowsNT();
bool IsWindowsXP();

void GetSystemFacts(int32_t* processors, int16_t* architecture, int32_t* processorType, int16_t* level,
                    int16_t* revision, uint64_t* physicalMemory, int32_t* maxMHz);
// Window-system object counts: the system keeps no such limits, 0.
int32_t GetUserObjectCount();
int32_t GetGDIObjectCount();
uint64_t GetPrivateBytes();

// "%s %d.%d.%d %s (SP %d.%d, %s) " from the kernel's name, release, build
// line and machine.
std::string GetOSDescription();
// "(name||description||id)" for every display attached to the desktop.
std::string GetDisplayDeviceList();

// The hardware addresses of the Ethernet adapters as "00-1A-2B-3C-4D-5E".
struct TAdapterAddress;
void GetEthernetAddresses(bool firstOnly, std::vector<std::string>* out);
void EthernetAddressesOf(const std::vector<TAdapterAddress>& adapters, bool firstOnly, std::vector<std::string>* out);

// The displays, from the window layer. (The screen resolution is the
// raster layer's GetScreenResolution.)
struct TDisplayDevice {
  std::string name;
  std::string description;
  std::string id;
  bool attached = true;
  bool settingsReadable = true;
  int16_t bitsPerPixel = 0;
  int32_t width = 0;
  int32_t height = 0;
  Rect16 rect;
  bool primary = false;
};
struct TDisplayHooks {
  std::vector<TDisplayDevice> (*displays)() = nullptr;
  // The horizontal pixels per inch of the main screen.
  double (*screenPixelsPerInch)() = nullptr;
};
TDisplayHooks& DisplayHooks();

// The main screen's horizontal pixels per inch; 96 without a window layer.
double ScreenPixelsPerInch();
int16_t GetScreenDepth();
int16_t GetMinimumDisplayDepth();
void GetPrimaryMonitorRect(Rect16* out);
int GetMonitorRectForRect(const Rect16& in, Rect16* out, bool* primary);
std::string GetDisplaySummary();
// "Display:[#%d - %s] %dbpp (%d,%d)" per attached display, at level 3.
void LogDisplays();
std::vector<std::string> DisplayLogLines();
// The start-up report of the system: the OS line, the processors and the
// memory, then the displays; logged only when the logging level is above 2.
std::vector<std::string> PlatformReportLines();
void LogPlatformReport();

bool IsJapaneseLocale();
int16_t GetSystemFontNumber();
