// Byte-order conversion of the section block of a composite surface record:
// a keyed block table whose keys are the section tags, each section an array
// of fixed-size elements (vertices, control points, indices, headers of
// surfaces, polygons, curves, trim curves and polylines, knots, the body
// placement) or an opaque byte stream (kit streams, kernel body data, the
// tessellation blob), which stays as it is.
#pragma once

#include <cstdint>

// Reverses the fields of every whole element of one section in place; a
// trailing part shorter than an element, and the sections of unknown or
// opaque tags, are left alone. The fields hold no counts, so the direction
// does not matter.
void SwapCompositeSection(void* data, uint32_t size, uint16_t tag, int direction);

// Swaps the section block at `block` (its table and every section that lies
// inside it) up to `end`. A table whose entries run past `end` is emptied
// (count and total 0) and not walked; false then. The caller makes sure the
// table's 6-byte head lies before `end`.
bool SwapCompositeSectionBlock(void* block, int direction, const void* end);
