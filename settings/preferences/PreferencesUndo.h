// The undo primitive of a preference change: a snapshot of the persisted
// fields of the preferences record (with its autosave folder) and of the
// whole interactive settings record, taken before the change. Undo and redo
// swap the snapshot with the current values.
#pragma once

#include "model/support/GeneralPreferences.h"
#include "model/undo/UndoPrimitive.h"
#include "settings/interactive/InteractiveSettings.h"

class TUndoPNPrefsPrimitive : public TUndoPrimitive {
 public:
  TUndoPNPrefsPrimitive();
  void Swap() override;

 private:
  TGeneralPreferences fPreferences;
  TInteractiveSettings fInteractive;
};

// Records the primitive in the current undo event (nothing when undo is not
// recording). Called before a preference changes.
void RecordPreferencesUndo();
