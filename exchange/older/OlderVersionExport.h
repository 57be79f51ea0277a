// The state of an export to the previous file version, as far as the object
// model reads it: whether one is running, and which symbol definitions it
// leaves out. Walls keep their plan bounds while it runs.
//
// Inline only, so that the object model can read the state without linking
// the export code.
#pragma once

#include "model/objects/NodeRecord.h"

// On while the drawing is exported to the previous file version.
inline bool gExportingToOlderVersion = false;

// Installed by the export for the time it runs: whether it leaves a symbol
// definition out of the exported file. Null: it keeps every definition.
inline bool (*gExportLeavesOutDefinition)(ObjectHandle definition) = nullptr;

inline bool IsExportingToOlderVersion() { return gExportingToOlderVersion; }

// The export is running and leaves this definition out.
inline bool IsExportingToOlderVersion(ObjectHandle definition) {
  return gExportingToOlderVersion && gExportLeavesOutDefinition && gExportLeavesOutDefinition(definition);
}
