// Unique names beyond the document's name table: names made unique against
// a set of names, unique layer names, and the repair of a name table read
// from a document (sorted, without duplicate names, with the name positions
// of the reference table rebuilt).
#pragma once

#include "host/toolbox/MacTypes.h"
#include "model/objects/NodeRecord.h"
#include "model/support/PStr.h"

#include <set>

// Orders names as the name table does (ASCII letters folded, then length).
struct TNameLess {
  bool operator()(const PStr63& a, const PStr63& b) const;
};
using TNameSet = std::set<PStr63, TNameLess>;

// MakeUniqueName with membership in the set as the test.
void MakeUniqueNameInSet(PStr63& out, const TNameSet& names, ConstStr255Param base);

// Makes a layer name unique among the layers of the current document. An
// empty name starts from the default layer name (text 10 of string list 1001
// followed by text 100 of list 2103). A name no layer has stays as it is;
// otherwise it is counted on as MakeUniqueName does. When memory runs out
// while the layer names are collected, the name is cut to 53 characters and
// "-" and a number are appended until no layer has it.
void MakeUniqueLayerName(PStr63& name);

// A name that no item of a dash-style list has (node type 30 in the
// current layout: the count at 40, items of 324 bytes from 42 with their
// names at 260), names compared without regard to the case of ASCII
// letters. An empty name starts from the default dash-style name (text 102
// of string list 2103 followed by " 1"); a taken name is counted on as
// MakeUniqueName does.
void MakeUniqueDashStyleName(PStr63& out, ConstStr255Param name, ObjectHandle list);

// Repairs a name table (node type 55) read from a document, with its
// reference table (node type 33), both in their stored layout: sorts it when it is out of
// order, gives every name that an earlier entry already has a unique name,
// sorts again (by name, then by reference number), drops entries that have a
// name but no reference number, and rebuilds the name positions kept in the
// reference table (which may be null). Counts that the blocks cannot hold are
// cut to what they hold. False when the name table is null or too small to be
// one; the tables are then left as they are.
bool RepairNameTable(ObjectHandle nameTable, ObjectHandle refTable);
