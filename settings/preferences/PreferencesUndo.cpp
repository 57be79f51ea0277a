#include "settings/preferences/PreferencesUndo.h"

#include <utility>

TUndoPNPrefsPrimitive::TUndoPNPrefsPrimitive()
    : fPreferences(GeneralPreferences()), fInteractive(GetInteractiveSettings()) {}

void TUndoPNPrefsPrimitive::Swap() {
  TGeneralPreferences current(GeneralPreferences());
  GeneralPreferences() = fPreferences;
  fPreferences = std::move(current);
  TInteractiveSettings& live = GetInteractiveSettings();
  if (!live.Equals(fInteractive)) {
    TInteractiveSettings held(live);
    live.CopyFrom(fInteractive);
    fInteractive.CopyFrom(held);
  }
}

void RecordPreferencesUndo() {
  if (IsUndoNotRecording()) return;
  AddUndoPrimitive(std::make_unique<TUndoPNPrefsPrimitive>());
}
