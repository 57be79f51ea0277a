// Values the program takes from the system while it loads and keeps for the
// session: copies of a few system colours for the controls that read them,
// the clock of the last user activity, and the following of the system's
// colour changes (the colour cache is read again when the palette changes).
#pragma once

#include <cstdint>

struct TLoadTimeColors {
  uint32_t buttonFace = 0;        // the tool sets' area
  uint32_t listWindow = 0;        // the list browser's background
  uint32_t listHighlight = 0;     // its highlight
  uint32_t listHighlightRGB = 0;  // the highlight with the top byte cleared
};

// Takes the copies from the colour cache, once: later calls keep the first values.
void TakeLoadTimeColors();
const TLoadTimeColors& LoadTimeColors();

// Reads the colour cache again whenever the application's palette changes.
void FollowSystemColorChanges();
// Reads the colour cache again (what a palette change does).
void RefreshSystemColors();

// The tick (sixtieths of a second) of the last user action; the load time
// until the first one.
uint32_t LastUserActivityTicks();
void NoteUserActivity();

void ResetLoadTimeValuesForTesting();
