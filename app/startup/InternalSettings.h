// Switches for logging and testing that are not the user's preferences:
// read from XML files named "InternalSettings..." that a tester or an
// administrator places in the settings folder. Start-up reads them once.
//
// Of these values only the logging level has an effect in this program: no
// value turns on crash upload, usage reports or an update check, and the
// maintenance-servers switch selects nothing (the program sends nothing
// anywhere). The others are kept so that a file that sets them reads
// cleanly and the log can show them.
#pragma once

#include "foundation/strings/TXString.h"

#include <cstdint>

class TFileIdentifier;

struct TInternalSettings {
  uint8_t userActionLogging = 0;       // "UserActionLogging" in "Logging"
  uint8_t criticalEventLogging = 0;    // "CriticalEventLogging" in "Logging"
  uint8_t testHarnessLogging = 0;      // "TestHarnessLogging" in "Logging"
  uint8_t pcpTesting = 0;              // "PCPTesting" in "Logging"
  uint8_t useMaintenanceServers = 0;   // "UseMaintenanceURLs" in "Testing"
  int32_t remoteLoggingLevel = -2;     // "RemoteLoggingLevel" in "Logging"; below 0: none given
  uint8_t disableInternetFeatures = 0; // "DisableInternetFeatures" in "Configuration"
  double userActionLogSize = 512.0;    // "UserActionLogSize" in "Logging"

  // Reads every file of the settings folder whose name starts with
  // "InternalSettings" (without regard to case), in name order (without
  // regard to case); later files
  // overwrite what earlier ones set.
  void Load();
  // Reads one file; a file that cannot be read as such changes nothing.
  // False in that case.
  bool ReadFile(const TFileIdentifier& file);
};

// The one instance, with the defaults until Load.
TInternalSettings& GetInternalSettings();
