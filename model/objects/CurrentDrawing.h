// The current drawing: the active layer, the container that new objects go
// into, the first layer and the document's header nodes.
//
// Every accessor answers null when there is no current drawing or no valid
// current document window, unless noted.
#pragma once

#include "model/filing/DrawingRecord.h"
#include "model/objects/NodeRecord.h"

ObjectHandle GetActiveLayer();
// The edited container while container editing is on, else the active layer.
ObjectHandle GetActiveContainer();
// The container that layer drawing treats as the current one.
ObjectHandle GetDrawingContainer();
// First node of type 31 in the layer list.
ObjectHandle GetFirstLayer();
// First child of the active container, passing over leading placeholders.
ObjectHandle GetFirstObjectInActiveContainer();
// fLastChild of the active container.
ObjectHandle GetLastObjectInActiveContainer();

// First node of type 33 (55) in the header list of the given document; these
// do not look at the current window.
ObjectHandle FindHeaderNode33(const TDrawingRecord* doc);
ObjectHandle FindHeaderNode55(const TDrawingRecord* doc);
// The same for the current drawing; no window test.
ObjectHandle GetCurrentHeaderNode33();
ObjectHandle GetCurrentHeaderNode55();

// First node of type 54 (57) in the header list, created when there is none.
ObjectHandle GetDocumentAuxNode54();
ObjectHandle GetDocumentAuxNode57();
// First child of type 78 of the type-57 node, created when there is none.
ObjectHandle GetAuxNode57Child78();
// First child of the type-57 node, passing over leading placeholders.
ObjectHandle GetFirstObjectInAuxNode57();
// fFirstChild of a node, passing over placeholders.
ObjectHandle GetFirstChildSkipping90(ObjectHandle node);
// Nodes from the handle to the end of its list, stopping at an end node.
long CountListFrom(ObjectHandle h);
// A new 96-byte header node of the type, in the current document's header
// list and with an end node; null when memory is short or no document is open.
ObjectHandle CreateDocumentHeaderNode(int type);

// Application preference: bit 0 of the fifth byte, which makes layer drawing
// treat the enclosing symbol definition of an edited group as current.
extern bool gPrefDrawEditedSymbolContext;
