// Default attributes of new objects: a new node takes the document's current
// class, line, fill, colours and opacity, follows its class's visibility, and
// takes from its class what the class or the document's by-class defaults
// say. Also the copy of one object's graphic attributes to another, and the
// snapshot of the current attributes that plug-in objects run under.
#pragma once

#include "model/attributes/CurrentAttributes.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// Applies the current attributes of the current drawing to a new node of
// `nodeSize` bytes. Records shorter than 56 bytes (or whose block is shorter)
// get the class only. Nothing without a handle or a current drawing.
void ApplyDefaultAttributes(uint32_t nodeSize, ObjectHandle h, int32_t classRef);

// Applies a by-class defaults word (kDefault... bits) to a node, one flag at
// a time in a fixed order; each flag is set when its bit is set, cleared
// otherwise.
void ApplyByClassDefaults(ObjectHandle h, uint16_t defaults);

// Copies class, line, opacity, colours, fill (with its fill space), by-class
// flags and markers. False when either handle is null.
bool CopyGraphicAttributes(ObjectHandle source, ObjectHandle destination);

// The current attributes of a drawing, saved around code that makes objects
// on behalf of another object.
struct TAttributeSnapshot {
  int8_t lineStyle = 0;
  uint8_t lineWeight = 0;
  uint16_t fillFore = 0;
  uint16_t fillBack = 0;
  uint16_t penFore = 0;
  uint16_t penBack = 0;
  int32_t fill = 0;
  uint8_t opacity = 100;
  int32_t activeClass = 0;
  uint16_t byClassDefaults = 0;
  TGradientFillParams gradient;
  TImageFillParams image;
};

// Fills the snapshot with the current drawing's attributes; then, with an
// object, makes the object's effective attributes the current ones. The
// snapshot keeps its unset values without a current drawing.
void SaveAndAdoptCurrentAttributes(TAttributeSnapshot* snapshot, ObjectHandle object);
// Writes a snapshot back into the current drawing.
void RestoreCurrentAttributes(const TAttributeSnapshot& snapshot);

// Undo option set while a new object takes its class's textures.
constexpr int kUndoOptionClassTextures = 33;
