// Converters of records attached to objects, read from older documents: the
// wall component list (node type 69), which follows the wall, round wall or
// default-wall record it belongs to, and the tag node (76), which carries
// data tagged by its owner (tagged data "DMDT", render data "RDDT", ...).
//
// The record is swapped once, in the layout its file wrote, when the file
// holds the other byte order. A list whose count claims more entries than
// the record holds gives -50 and stays as it was.
#pragma once

#include "model/filing/convert/NodeConversion.h"

int16_t ConvertWallComponentList(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
// Sets `*discard` for the obsolete tag "RODT" of files of format value 146
// and later.
int16_t ConvertTagNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

// What these conversions ask of the subsystems above the filing layer; each
// installs its part at start-up. An entry left null does nothing (and
// answers 0).
struct TAttachedRecordHooks {
  // Makes a converted wall's thickness positive and, for a wall without a
  // wall style, rebuilds the component list's position table from the wall.
  void (*fixConvertedWallThickness)(ObjectHandle wall, ObjectHandle componentList) = nullptr;
  // Brings the tagged data of a "DMDT" record of layout 140 to its current
  // form; 0 or an error that ends the conversion.
  int16_t (*convertTaggedData140)(int16_t formatValue, ObjectHandle record) = nullptr;
  // The owners' upgrades of "RDDT" and "FSTL" records; 0 or an error.
  int16_t (*upgradeRDDTRecord)(ObjectHandle record) = nullptr;
  int16_t (*upgradeFSTLRecord)(ObjectHandle record) = nullptr;
};
TAttachedRecordHooks& AttachedRecordHooks();

constexpr long kWallComponentEntry88 = 14;
constexpr long kWallComponentEntry101 = 24;
constexpr long kWallComponentEntry146 = 110;
constexpr long kWallComponentEntryCurrent = 142;
