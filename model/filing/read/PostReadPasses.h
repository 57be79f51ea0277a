// Passes over the drawing that run after a document file has been read:
// each looks at one object, changes it in place when it is of the kind the
// pass handles and returns at once for every other object. A pass never
// stops the walk and reports nothing; an object it cannot handle stays as it
// is.
//
// Work that belongs to subsystems above the filing layer goes through
// TPostReadPassHooks, which those subsystems fill in at start-up; by default
// it does nothing.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <functional>

struct TPostReadPassHooks {
  // Converts the hatch fill of an object read from an older file into the
  // fill resource form of today.
  std::function<void(ObjectHandle object)> convertHatchFill;
};
TPostReadPassHooks& PostReadPassHooks();
void ResetPostReadPassHooks();

// The flag a layer's state word gets when a layer link shows it.
constexpr uint16_t kLayerIsLinkTarget = 0x20;
// The linked layer's reference number in a layer link.
constexpr long kLayerLinkLayerRefOffset = 184;

// Entries of the document's reference-number table whose object is no
// longer there are cleared, so that their numbers can be given out again.
void ReleaseFreeRefNumbers(ObjectHandle header);

// Calls `pass` for every object of the header's child list (the layers) and
// for everything their containers hold, owners first.
void ForEachObjectBelow(ObjectHandle header, const std::function<void(ObjectHandle object)>& pass);

// A layer link marks the layer it shows with kLayerIsLinkTarget.
void MarkLayerLinkTarget(ObjectHandle object);
void MarkLayerLinkTargets(ObjectHandle header);

// An object of a type that takes fill resources and whose effective fill is
// a hatch gets the hatch fill conversion.
void ConvertFillKind4(ObjectHandle object);
void ConvertHatchFills(ObjectHandle header);

// True for solids (CSG and boundary solids).
bool IsSolidObject(ObjectHandle object);

// A layer loses its entry in the name table (documents of older formats
// keep layer names in the layer itself).
void EmptyLayerName(ObjectHandle object);
