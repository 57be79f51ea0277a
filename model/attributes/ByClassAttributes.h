// By-class attributes and effective attributes.
//
// Each graphic attribute of an object (line style, line weight, fill and pen
// colours, fill, opacity, markers) is either the object's own value or taken
// from its class, as the node's fByClass word says. This file sets and clears
// those flags with the resets that go with them, assigns classes and fills,
// and works out the attribute really drawn, including the class overrides of
// the viewport being drawn.
//
// Every operation takes the object's handle. Attribute fields are read and
// written only when the node is large enough to hold them.
#pragma once

#include "model/attributes/AttributeServices.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// Bits of fByClass.
enum : uint16_t {
  kMarkerByClass = 0x0004,
  kLWByClass = 0x0008,
  kPenColorByClass = 0x0010,
  kLSByClass = 0x0020,
  kFillColorByClass = 0x0040,
  kFPatByClass = 0x0080,
  kOpacityByClass = 0x0300,  // two bits, set and cleared together; either counts
};

// ---------------------------------------------------------------------------
// Fill references (see drawing/shapes/FillStyle.h for the kinds).

// The kind of a fill reference; a negative reference is resolved to its node.
int GetFillStyleKind(int32_t fill);
// 0..71, or a reference to a hatch, tile, gradient or image resource.
bool IsValidFillReference(int32_t fill);
// Any fill in the fills-off mode; a reference to a viewport, a layer link or a
// design-layer viewport.
bool IsAcceptedFillReference(int32_t fill);
// A crop fill: a reference to a viewport, a layer link or a design-layer
// viewport, and any fill while the redraw context has a crop-fill override.
bool IsCropFill(int32_t fill);

// ---------------------------------------------------------------------------
// Simple node attributes.

void SetNodeVisible(ObjectHandle h, bool visible);
// Stores the opacity (clamped to 100) for types that keep their own opacity.
void SetObjectOpacity(ObjectHandle h, uint8_t percentage, int flag);
// The object's own opacity: 100 for types that keep none.
uint8_t GetObjectOpacity(ObjectHandle h);

// ---------------------------------------------------------------------------
// By-class flags.

uint16_t GetNodeByClass(ObjectHandle h);
bool IsOpacityByClass(ObjectHandle h);

// Setting a flag first resets the object's own copy of the attribute (for
// types that carry it); clearing only clears the bit.
void SetNodeFillColorByClass(ObjectHandle h, bool set);
void SetNodeOpacityByClass(ObjectHandle h, bool set);
void SetNodeLSByClass(ObjectHandle h, bool set);
void SetNodePenColorByClass(ObjectHandle h, bool set);
void SetNodeLWByClass(ObjectHandle h, bool set);
void SetNodeFPatByClass(ObjectHandle h, bool set);
void SetNodeMarkerByClass(ObjectHandle h, bool set);

// Stores the whole word and applies the reset of each set flag.
void SetNodeByClassFlags(ObjectHandle h, uint16_t flags);

// Assigns the object's class. With `check`, only a class record is stored;
// anything else gives the document's default class (nothing without a
// document). Types that take no attributes only ever have their class
// cleared.
void SetObjectClass(ObjectHandle h, int32_t classRef, bool check);

// ---------------------------------------------------------------------------
// Effective attributes: from a viewport's class override, the class, or the
// object, as the by-class flags and the viewports being drawn decide.

struct TLineAttributes {
  int8_t style = 0;
  uint8_t weight = 0;
};
struct TEffectiveColors {
  uint16_t fillFore = 0;
  uint16_t fillBack = 0;
  uint16_t penFore = 0;
  uint16_t penBack = 0;
};

int8_t GetEffectiveLineStyle(ObjectHandle h);
uint8_t GetEffectiveLineWeight(ObjectHandle h);
void GetEffectiveLineAttributes(ObjectHandle h, TLineAttributes* out);
uint16_t GetEffectivePenForeColor(ObjectHandle h);
uint16_t GetEffectivePenBackColor(ObjectHandle h);
uint16_t GetEffectiveFillForeColor(ObjectHandle h);
uint16_t GetEffectiveFillBackColor(ObjectHandle h);
void GetEffectiveColors(ObjectHandle h, TEffectiveColors* out);
uint8_t GetEffectiveOpacity(ObjectHandle h);
int32_t GetEffectiveFillPattern(ObjectHandle h);
int GetEffectiveFillKind(ObjectHandle h);

// A line weight as it is drawn inside the viewport being drawn: scaled by the
// viewport's line-weight scale, 255 at most and at least 1. Unchanged outside
// viewports and for 0.
uint8_t ScaleLineWeightForViewport(uint8_t weight);

// ---------------------------------------------------------------------------
// Fills.

// Stores a fill; true when it was stored and accepted. `keepByClass` non-zero
// keeps FPatByClass (1: the fill is then driven by the class).
bool SetObjectFillPattern(ObjectHandle h, int32_t fill, int keepByClass);
// Sets or clears FPatByClass; setting resets the own fill to none.
void SyncFillFromClass(ObjectHandle h, bool byClass);
// Stores a fill without any test (for drawing code that swaps fills for a
// moment); without keepByClass FPatByClass is cleared first.
void SetNodeFillRaw(ObjectHandle h, int32_t fill, bool keepByClass);

// ---------------------------------------------------------------------------
// Stores the object's 2D bounds. With reshape and a normal rectangle, an
// axis-aligned rectangle, oval or rounded rectangle takes the rectangle as
// its box.
void SetObjectBounds(ObjectHandle h, const WorldRect& bounds, bool reshape);
