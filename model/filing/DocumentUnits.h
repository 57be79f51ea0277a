// The open document's units as the value layer sees them: typed lengths,
// areas and volumes and the lengths that fields show are read and written in
// the units the current document's header keeps (its primary and second
// units records) and relative to its user origin.
#pragma once

#include "foundation/values/UnitsRecord.h"
#include "model/filing/convert/DocumentHeaderConversion.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// Where the document header node keeps its user origin (millimetres).
constexpr long kHeaderUserOriginXAt = 1834;
constexpr long kHeaderUserOriginYAt = 1842;

// Reads the primary (selector 0) or second (1) units record of a document
// header node into `units`. False for another node, a header too short to
// hold it, or a record whose length factor is not a positive finite number
// (units not set up: a length in them would mean nothing).
bool ReadHeaderUnits(ObjectHandle header, int16_t selector, TUnitsRecord* units);

// The current document's units record, or null when no document is open or
// its units are not set up. The record stays valid until the next call with
// the same selector.
const TUnitsRecord* CurrentDocumentUnits(int16_t selector);
// The current document's user origin, x (axis 1) or y (axis 2), in
// millimetres; false without a document or for another axis.
bool CurrentUserOrigin(int16_t axis, double* millimetres);

// Chooses the units new documents start in and keeps them as the primary
// and second units blocks of NewDocumentDefaults(): the length, area and
// volume units named by the 'CCUS' 128 resource, and as second units the
// first length unit of the other measuring system (with the dual-units
// switch off, the second one in a row of it). Imperial defaults under a
// metric locale are swapped: the metric unit becomes primary, the named unit
// second, with square and cubic metres. False, with the blocks unchanged,
// when the named length unit is missing from the tables.
bool SetUpDefaultUnits();
// The dual-units switch as the last SetUpDefaultUnits() left it.
bool DefaultDualUnitsSwitch();

// Lets the value layer reach the current document's units and user origin.
void InstallDocumentValueHooks();
