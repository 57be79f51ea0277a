// Writing the current document into the open file of its window as a native
// document: the 148-byte file header, every node record of the document's
// lists depth first, then the header words patched after the records (total
// length, preview place) and the window view switches.
//
// Records are always written least significant byte first, in this machine's
// order. What the program above the object model contributes (progress,
// unified view, preview image, sheet-layer and named-view lists, viewport
// and layer-link caches) comes through TNativeWriterHooks, whose defaults
// do nothing, so that documents save without a window system.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <functional>

class TDocumentWriteBuffer;
class TXFileStorageAccess;

struct TNativeWriterHooks {
  // Unified view of the current window: whether it is on, and switching it.
  // Defaults: off, nothing.
  std::function<bool()> isUnifiedViewOn;
  std::function<void(bool on)> setUnifiedView;
  // The progress display: started with a text and a maximum, moved, ended.
  // Defaults: nothing.
  std::function<void(const char* text, int maximum)> beginProgress;
  std::function<void(int value)> setProgress;
  std::function<void()> endProgress;
  // The wait cursor, spun while records are written. Default: nothing.
  std::function<void()> spinWaitCursor;
  // Rebuilds the preview record of the document header node. Default:
  // nothing.
  std::function<void(ObjectHandle header)> rebuildPreview;
  // Rebuild the 'NCLS' and 'NCVS' records of the document header node.
  // Defaults: nothing.
  std::function<void(ObjectHandle header)> rebuildSheetLayerList;
  std::function<void(ObjectHandle header)> rebuildNamedViewList;
  // A batch conversion of documents is running. Default: false.
  std::function<bool()> batchConversionRunning;
  // The document preference that keeps viewport caches in the file.
  // Default: false.
  std::function<bool()> keepCaches;
  // The 112-byte workgroup reference entry of an id in the current window's
  // reference list (the last entry with that id), or null. Default: null.
  std::function<const uint8_t*(int16_t id)> findReferenceEntry;
  // Group kinds: of a group inside a viewport (1 to 10), in a layer link
  // (2 is the layer-link cache), in the attached list of a design-layer
  // viewport (3 is its cache). 0 when the group is none of these. Defaults:
  // 0.
  std::function<int(ObjectHandle group)> viewportGroupKind;
  std::function<int(ObjectHandle group)> layerLinkGroupKind;
  std::function<int(ObjectHandle group)> designLayerViewportGroupKind;
  // Takes the derived data that is not to be written out of a viewport,
  // plug-in object or layer link (caches the program rebuilds) and answers
  // the step that puts it back, or an empty function. Default: nothing taken.
  std::function<std::function<void()>(ObjectHandle node, bool keepCaches)> takeOutDerivedData;
  // Brings a sheet layer's view to scale 1, plan projection and the identity
  // rotation for the write and answers the step that restores it, or an
  // empty function. Default: nothing.
  std::function<std::function<void()>(ObjectHandle layer)> saveSheetLayerView;
  // Prepares render data (node type 115) for writing. Default: nothing.
  std::function<void(ObjectHandle node)> prepareRenderData;
  // Cached PDF pages of plug-in objects: whether the object carries the
  // attached record named "__PDF", and the 16-bit workgroup reference id of
  // an object. Defaults: false, 0.
  std::function<bool(ObjectHandle object)> carriesPdfRecord;
  std::function<int16_t(ObjectHandle object)> objectReferenceId;
  // The export's object set, when one is active: whether it excludes a node,
  // and whether a symbol definition is in it. Default: no set active.
  std::function<bool()> exportSetActive;
  std::function<bool(ObjectHandle node)> exportSetExcludes;
  std::function<bool(ObjectHandle definition)> exportSetHolds;
};

TNativeWriterHooks& NativeWriterHooks();
void ResetNativeWriterHooks();

// The bytes-written counter of the save in progress (header plus records),
// and the byte that asks the node writer to reverse record heads; the native
// writer sets it to 0.
extern uint32_t gBytesWrittenCounter;
extern uint8_t gSwapOnWrite;
// The open file being saved; the writer writes only into it.
extern TXFileStorageAccess* gFileBeingSaved;

// The length of the node's record in a file of the format value: the block
// size, or the size the record takes with the data its type stores after the
// block (texts, pictures, reference lists, print records), or less for
// records whose referenced data is not stored.
uint32_t GetNodeRecordLength(ObjectHandle node, int formatValue);

// Writes the nodes of a list and their sub-lists. `recordsWritten` starts
// at -1; the writer raises it before each record. A last node that is not
// written is replaced by a 40-byte placeholder record. True when every
// record was written.
bool WriteNodeList(ObjectHandle first, int32_t& recordsWritten, TDocumentWriteBuffer& buffer, uint32_t estimate,
                   int32_t position, bool outOfSightCopy);

// Writes the current document into its window's open file. `estimate` is the
// size of all records (the 100 % mark of the progress); `autoCopy` marks an
// automatic copy, `outOfSightCopy` a copy written for another window or
// purpose. `failed` is set when the file could not be written.
void WriteNativeFile(uint32_t estimate, bool autoCopy, bool outOfSightCopy, bool& failed);
// The same into a given file, which must be gFileBeingSaved.
void WriteNativeFileInto(TXFileStorageAccess* file, uint32_t estimate, bool autoCopy, bool outOfSightCopy,
                         bool& failed);

// Byte 443 of the document header node: set while an out-of-sight copy is
// written; bit 0 of the word at 452: unified view was on when saved.
constexpr long kHeaderOutOfSightCopyOffset = 443;
constexpr long kHeaderFlagWordOffset = 452;
// The window rectangle (four 16-bit values) and its flag byte in the
// document header node.
constexpr long kHeaderWindowRectOffset = 156;
