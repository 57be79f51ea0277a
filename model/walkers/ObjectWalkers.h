// The object walkers: one family of walks that visit object nodes and call a
// caller-supplied function for each. They decide which lists are visited and
// in which order, which containers are entered, which objects are filtered
// out, and they make each layer the current drawing layer while its objects
// are visited.
//
// Walkers that make layers current save the drawing state first (the current
// layer's scale record and view settings, the window's walk state, for the
// layer-level walkers also the drawable and clip world rectangles), hold
// message-bar texts back while they run, and put everything back at the end,
// also when an exception leaves the walk.
//
// Every walker reads a node's next link before it offers the node, so the
// callback may unlink or delete the node it is given. The walk also holds
// the node it offers and the next one it has read: disposing either of them
// during the callback does not free it under the walk (the last hold frees
// it). When the next node was disposed, the walk goes on from the node after
// the one just offered, or ends when that one has left its list as well.
#pragma once

#include "model/objects/NodeRecord.h"
#include "model/objects/Walkers.h"

#include <cstdint>

class ProgressIndicator;
class TXString;
struct TPartitionTree;

using ObjectWalkProc = void (*)(ObjectHandle node, void* userData);
// True stops the walk; the walker then answers true.
using ObjectWalkUntilProc = ObjectWalkCallback;
// A non-zero answer stops FindInObjectList, which answers it.
using ObjectFindProc = int16_t (*)(ObjectHandle node, void* userData);
// A non-null answer stops ForEachSymbolDefinition, which answers it.
using ObjectHandleProc = ObjectHandle (*)(ObjectHandle node, void* userData);

// Options of ForEachObject and ForEachObjectUntil; other bits are ignored.
enum : uint16_t {
  kWalkSkipLocked = 0x0001,         // skip nodes whose state word has 0x8000
  kWalkAttached = 0x0002,           // walk each passing node's attached list first
  kWalkEnterContainers = 0x0004,    // enter groups, layers, headers and every container type
  kWalkEnterGroupsLayers = 0x0008,  // enter groups, layers and document headers only
  kWalkEnterSymbols = 0x0010,       // enter the definition of each symbol instance
  kWalkAllLayers = 0x0020,          // no list: every layer of the document
  kWalkShownLayers = 0x0040,        // no list: the layers tools act on, or the active container
  kWalkEnterViewports = 0x0200,     // enter viewports' annotation, crop and section groups
};

// Deepest symbol nesting that a walk enters.
constexpr int kMaxWalkSymbolDepth = 20;
// Deepest container nesting that a walk enters; deeper members are not
// walked (bounds the recursion over damaged lists).
constexpr int kMaxWalkContainerDepth = 256;

// Bit of the document's layer option word that lets tools and walks act on
// every shown layer ("modify others").
constexpr uint16_t kLayerOptionModifyOthers = 0x0400;

// The record that travels through one walk.
struct ObjectWalkParams {
  ObjectWalkProc proc = nullptr;
  ObjectWalkUntilProc untilProc = nullptr;  // called instead of proc when set
  void* userData = nullptr;
  uint16_t stateMask = 0;  // a node passes when it has every bit (0: all pass)
  uint16_t options = 0;
};

// Walk depths, reset to 0 at the start of every core walk and restored when
// it ends (a walk started from a callback leaves the outer walk's depths as
// they were). The worksheet criteria read the group and symbol depths.
extern int16_t gWalkGroupDepth;
extern int16_t gWalkSymbolDepth;
// While above 0 (inside a viewport's groups) every node passes the state test.
extern int16_t gWalkViewportDepth;

// Members of containers carry their own selection (set by the tool layer):
// the same switch as the object model's all-objects walk mode.
inline uint8_t& gMemberSelectionMode = gWalkAllObjects;
// Operations work on marked objects only (property 21, category 1; containers
// holding marked objects carry property 31, category 1): the object model's
// property filter.
inline uint8_t& gMarkedObjectsMode = gWalkPropertyFilter;
// Raised while the selection tool's container-selection step runs: members of
// a selected group are then not taken as selected.
extern uint8_t gKeepGroupMemberMask;

// True when document walks work on the active container alone (see
// IsActiveContainerOnly).
bool UsesSingleContainer();

// --- walkers that save and restore the drawing state ---

// The core walk from list along the next links. Without a list: with
// kWalkAllLayers every layer first to last; else with kWalkShownLayers every
// visible or grayed layer when the document lets tools modify other layers
// (and no container is edited), otherwise the active container; else the
// working layers. Nothing without a current document.
void ForEachObject(ObjectWalkProc proc, ObjectHandle list, uint16_t stateMask, uint16_t options, void* userData);
bool ForEachObjectUntil(ObjectWalkUntilProc proc, ObjectHandle list, uint16_t stateMask, uint16_t options,
                        void* userData);
// Every node of the list and, before each container, its members,
// recursively; layers are made current before their members are walked.
void ForEachObjectDeep(ObjectWalkProc proc, ObjectHandle list, void* userData);
bool ForEachObjectDeepUntil(ObjectWalkUntilProc proc, ObjectHandle list, void* userData);
// The definition of every symbol instance in the list or inside its
// containers (members before the container); instances without a definition
// are passed over.
void ForEachSymbolDefinitionUsed(ObjectWalkProc proc, ObjectHandle list, void* userData);
// Every layer of the current document, first to last, each made current.
void ForEachLayer(ObjectWalkProc proc, void* userData);
bool ForEachLayerUntil(ObjectWalkUntilProc proc, void* userData);
// The layers tools may act on: every visible or grayed layer, first to last,
// when the document lets tools modify other layers, no container is edited
// and the active layer is no sheet layer; otherwise the active container.
void ForEachShownLayer(ObjectWalkProc proc, void* userData);
bool ForEachShownLayerUntil(ObjectWalkUntilProc proc, void* userData);
// The active container when UsesSingleContainer; otherwise the layers from
// last to first that take part (visible, and in unified view or of the
// current layer's scale and in top/plan; every layer in member selection
// mode).
bool ForEachWorkingLayer(ObjectWalkUntilProc proc, void* userData);
// As ForEachWorkingLayer, but grayed layers take part too, and with the
// layer option kLayerOptionModifyOthers the active container alone is given
// exactly when unified view is off and the current view is not top/plan.
bool ForEachViewLayer(ObjectWalkUntilProc proc, void* userData);
// For a type-83 object: each object named by an entry (kind 1 or 2) of its
// entry array; with kWalkEnterSymbols its members get the core walk.
void ForEachWorksheetSourceObject(ObjectWalkProc proc, ObjectHandle worksheet, uint16_t stateMask,
                                  uint16_t options, void* userData);

// --- walkers without saved state ---

void ForEachInObjectList(ObjectWalkProc proc, ObjectHandle list, void* userData);
bool ForEachInObjectListUntil(ObjectWalkUntilProc proc, ObjectHandle list, void* userData);
// The first non-zero answer of fn along the list, else 0.
int16_t FindInObjectList(ObjectFindProc fn, ObjectHandle list, void* userData);
// From list along the previous links. Without a list: for each working layer
// (or the active container) its members from the last to the first.
void ForEachObjectBackward(ObjectWalkProc proc, ObjectHandle list, void* userData);
// The owner of the object, then the owner's owner, as long as each node is
// owned by a container.
bool ForEachEnclosingContainerUntil(ObjectWalkUntilProc proc, ObjectHandle object, void* userData);
// The symbol definitions of the document's symbol library (or from start),
// entering symbol folders; stops at the first non-null answer and answers
// the last answer.
ObjectHandle ForEachSymbolDefinition(ObjectHandleProc fn, ObjectHandle start, void* userData);

// Partition-tree walk orders.
enum : int16_t {
  kPartitionBackToFront = -1,
  kPartitionPostOrder = 0,
  kPartitionFrontToBack = 1,
  kPartitionSecondSubtree = 2,
  kPartitionFirstSubtree = 3,
};

// The polygon nodes (type 67) of a partition tree in the given order, then
// of its first and second lists when asked. Each polygon advances the
// indicator by one before anything else; with selectedOnly a polygon whose
// source object does not exist or is not selected is passed over. With an
// indicator and a text the indicator is started with the number of nodes to
// walk and ended afterwards.
bool ForEachPartitionTreeNode(const TPartitionTree* tree, ObjectWalkUntilProc proc, int16_t order,
                              bool withFirstList, bool withSecondList, bool selectedOnly,
                              ProgressIndicator* progress, const TXString* progressText, void* userData);
// The same with an indicator of its own: a timed one showing the text, a
// spinning cursor while a container is edited, none while progress display
// is suppressed.
bool ForEachPartitionTreeNodeWithProgress(const TPartitionTree* tree, ObjectWalkUntilProc proc, int16_t order,
                                          bool withFirstList, bool withSecondList, bool selectedOnly,
                                          const TXString& progressText, void* userData);
