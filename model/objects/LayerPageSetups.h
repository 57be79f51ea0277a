// Page setups kept by layers.
//
// A layer may carry its page setup in an attached record (node type 76) with
// the tag 'lpgm' (32-bit at 40): 102 bytes, a 16-bit flag word at 44 and the
// 56-byte page setup record at 46. Flag 0x0100 marks a page setup still in
// the byte order of the document that wrote it; it is converted once, when it
// is first read, and the flag cleared. A new record has the flag word 0.
#pragma once

#include "drawing/printing/PageSetupRecord.h"
#include "host/toolbox/MacTypes.h"
#include "model/objects/NodeRecord.h"

constexpr OSType kLayerPageSetupTag = FourCharCode("lpgm");
constexpr long kLayerPageSetupRecordSize = 102;
constexpr long kLayerPageSetupFlagsOffset = 44;
constexpr long kLayerPageSetupDataOffset = 46;
constexpr uint16_t kLayerPageSetupUnconverted = 0x0100;

// The layer's first 'lpgm' record; null when it has none.
ObjectHandle FindLayerPageSetupRecord(ObjectHandle layer);

// False when the layer has no 'lpgm' record or the record is too short to
// hold a page setup (out is left as it is); otherwise the page setup, after
// converting an unconverted one in place.
bool GetLayerPageSetup(ObjectHandle layer, PageSetupRecord* out);
// Stores the page setup in the layer's 'lpgm' record, clearing the
// unconverted flag, and makes the record when the layer has none (a record
// too short to hold a page setup is replaced). False for anything that is
// not a layer, or when memory is short.
bool SetLayerPageSetup(ObjectHandle layer, const PageSetupRecord& setup);

// SetLayerPageSetup for every design layer (kind 1), resp. sheet layer
// (kind 2), of the current drawing.
void SetAllDesignLayersPageSetup(const PageSetupRecord& setup);
void SetAllSheetLayersPageSetup(const PageSetupRecord& setup);
// The page setup of the first design layer that has one; false when none has.
bool GetFirstDesignLayerPageSetup(PageSetupRecord* out);

// Stores a page setup for a layer and the layers that share it: with separate
// sheet-layer page setups off, every design and sheet layer; with them on, a
// design layer sets every design layer and a sheet layer only itself.
// Nothing for anything that is not a layer.
void SetPageSetupForLayer(ObjectHandle layer, const PageSetupRecord& setup);

// With separate sheet-layer page setups off, gives every sheet layer the first
// design layer's page setup. When the layer is a sheet layer with a page
// setup, its page size block becomes the document's and its zoom (when it is
// a positive finite value) the drawing's zoom.
void SyncSheetLayerPageSetups(ObjectHandle layer);
