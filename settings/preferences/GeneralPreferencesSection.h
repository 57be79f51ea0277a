// The "General" section of the preferences file: the preferences record,
// written key by key, and read back with a fall-back to the copy of the file
// shipped with the program for every key the user's file lacks.
#pragma once

#include "model/objects/PolylineVertices.h"
#include "model/support/GeneralPreferences.h"

class TXMLSettingsFile;
class IXMLFileNode;

// The name of the preferences file (list 1001, item 31) and its root.
const char* PreferencesFileName();
constexpr const char* kPreferencesRoot = "PlanoraPreferences";

void WriteGeneralPreferences(TGeneralPreferences& prefs, TXMLSettingsFile& writer, IXMLFileNode* section);
// False as soon as a required value is found neither in the user's section
// nor in the shipped file, or the program-variable setter refuses it. The
// key that ended the read is in `failedKey` when given.
bool ReadGeneralPreferences(TGeneralPreferences& prefs, TXMLSettingsFile& reader, IXMLFileNode* section,
                            const char** failedKey = nullptr);
// The informational alert that values came from the shipped file; clears
// gUsedDefaultPreferences.
void AlertDefaultPreferencesUsed();
// "defaultLayerScale" into gDefaultLayerScale, else from the shipped file;
// unchanged when neither has it.
void ReadDefaultLayerScale(TXMLSettingsFile& reader, IXMLFileNode* section);

// The line-end marker record as children of an element.
void WriteMarkerRecord(TXMLSettingsFile& writer, IXMLFileNode* element, const TMarkerRecord& marker);
// False when "markerThickness", "markerVisibility" or "markerWidth" is missing.
bool ReadMarkerRecord(TXMLSettingsFile& reader, IXMLFileNode* element, TMarkerRecord& marker);
