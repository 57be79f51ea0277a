// The preferences file: "Planora Preferences.xml" (list 1001, item 31) with
// the root "PlanoraPreferences" and the sections "General", "Walls",
// "LineWeightConversions", "FontMappings" and "Interactive", in that order.
// The user's copy lives under $XDG_CONFIG_HOME/Planora; the program ships a
// copy beside its resource files, which stands in when the user's copy is
// missing or cannot be used. A user's copy that is damaged, of another root
// or of another version is moved aside (never lost) before the shipped copy
// is saved in its place.
#pragma once

#include "foundation/memory/HandleMemory.h"

#include <cstdint>

class TFileIdentifier;
class TXString;

enum : int16_t {
  kPreferencesLoaded = 1,
  kPreferencesFailed = 0,
  kPreferencesVersionRefused = -1,
};

// Start-up (reset false) and the reset of all preferences (true). True when
// a file was loaded and the preferences were saved back.
bool ReadPreferences(bool reset);
// 1 loaded, 0 failed, -1 version refused. `reason` (when given) says why in
// words: the parser's description, the root found, the section or key.
// `fileAtFault` (when given) tells whether the failure lies in the file, or
// in the program's own resources (the default wall data).
int16_t LoadPreferencesFile(const TFileIdentifier& file, bool reset, TXString* reason = nullptr,
                            bool* fileAtFault = nullptr);
// Writes the current preferences to the user's copy, asking whether to try
// again (up to three more times) when writing fails.
bool SavePreferencesFile();
// The question after a failed save; true to try again.
bool AskRetrySavePreferences(const TXString& fullPath);

// The default wall data ('Wall' 128 of the resource files), detached and
// kept for the run; null before the first load.
Handle DefaultWallData();
// Frees the default wall data at shut-down.
void ReleaseDefaultWallData();
