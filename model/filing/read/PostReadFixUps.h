// Fix-ups that bring records up to date after the whole document has been
// read and linked, because they need other records of it: the class map,
// record formats, the name table, the document's print record. The pass
// visits every node of the document and calls the fix-up of its node type
// with the file's format value. Fix-ups never fail the read: a lookup that
// finds nothing skips its step.
//
// Fix-ups whose records belong to subsystems above the filing layer
// (viewports, round walls, dimensions, the page size and the workflow
// options record) go through TPostReadFixUpHooks, which those subsystems
// fill in at start-up; by default they do nothing.
#pragma once

#include "model/filing/convert/DocumentTableConverters.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <functional>

struct TPostReadFixUpHooks {
  // A viewport (node type 122): names, view options, light options, render
  // mode.
  std::function<void(ObjectHandle viewport, int formatValue)> fixUpViewport;
  // A round wall (89): component colours, wall ends, joins.
  std::function<void(ObjectHandle wall, int formatValue)> fixUpRoundWall;
  // A dimension (63): its font and its standard's values.
  std::function<void(ObjectHandle dimension, int formatValue)> fixUpDimension;
  // The page size of an older document fitted to its print record's paper.
  std::function<void(ObjectHandle header)> fitPageToPaper;
  // The workflow options record a document of an older format value gets
  // when it has none.
  std::function<void(ObjectHandle header)> addWorkflowOptions;
};
TPostReadFixUpHooks& PostReadFixUpHooks();
void ResetPostReadFixUpHooks();

// Offsets of the current layouts used by the fix-ups.
enum : long {
  kSavedViewRenderModeOffset = 214,  // 16-bit
  kSavedViewClassOffset = 268,       // 32-bit, an old class index in files up to 88
  kSavedViewList2CountOffset = 274,  // 32-bit
  kSavedViewList2Offset = 278,       // 32-bit offset of list 2 in the record
  kSavedViewEntrySize = 5,
  kNamedViewNameOffset = 40,         // length-prefixed name in 32 bytes
  kNamedViewNameField = 32,
  kNamedViewLengthOffset = 72,       // 16-bit length n of what follows the name
  kRecordFormatRefOffset = 40,       // 32-bit reference of a record's format
  kHeaderPrintScaleFactorOffset = 1904,  // double
};
constexpr int kNamedViewNode = 49;
constexpr int kSavedViewNode = 43;
constexpr int kRecordNode = 48;
// The default name of an unnamed view of the oldest files.
constexpr short kObjectNamesList = 2103;
constexpr short kUnnamedViewItem = 43;

// The fix-up of one node by its type; 0.
int16_t FixUpNodeAfterRead(ObjectHandle node, int formatValue);
// Every node of the document, owners first.
void FixUpDocumentAfterRead(ObjectHandle header, int formatValue);

int16_t FixUpSavedViewAfterRead(ObjectHandle view, int formatValue);
int16_t FixUpNode49AfterRead(ObjectHandle node, int formatValue);
int16_t FixUpRecordAfterRead(ObjectHandle record, int formatValue);
int16_t FixUpDocumentHeaderAfterRead(ObjectHandle header, int formatValue);

// The document's print-record node: its attached record of node type 112,
// or null.
ObjectHandle DocumentPrintNode(ObjectHandle header);
// The node becomes the document's print record, replacing the one it had.
void AdoptDocumentPrintNode(ObjectHandle header, ObjectHandle node);
