// Reference numbers and names of objects: giving an object its number,
// naming it with undo, making a name unique, and finding an object (or a
// layer) by name. The tables themselves are kept by model/undo/NameTable.h.
#pragma once

#include "host/toolbox/MacTypes.h"
#include "model/objects/NodeRecord.h"
#include "model/support/PStr.h"

#include <cstdint>

// The object's reference number (node offset 14); when it has none, the
// lowest free number of the current document is given to it first. 0 for
// null, an end node, without a current document, or when the table is full.
int32_t GetObjectRefNumber(ObjectHandle object);
// Gives the object the lowest free number of the current document (a new
// one appended when none is free) and answers it; an object already
// registered under its own number keeps it. 0 as for GetObjectRefNumber.
int32_t AssignObjectRefNumber(ObjectHandle object);

// Sets or removes the object's name, with undo. An empty name or a name of
// one blank removes it. Any other name replaces the old one, made unique
// against the document's names first (a taken Wall becomes Wall-2). Nothing
// happens when the object cannot get a reference number. A name longer than
// 63 characters is cut.
void SetObjectName(ConstStr255Param name, ObjectHandle object);
// The object's name; empty when it has none.
void GetObjectName(PStr63& out, ObjectHandle object);

// Whether `candidate` is taken, for MakeUniqueName.
using NameTakenTest = bool (*)(const void* context, ConstStr255Param candidate, void* userData);

// A name that the test does not answer as taken, made from the base: the
// base itself (an empty base counts as "1") when free, else the base with a
// counter at its end: a trailing number of at most 9 digits is counted on
// (Wall-2 gives Wall-3, Wall-009 gives Wall-010, Wall0 gives Wall1), a name
// without one gets "-" and 2 (Wall gives Wall-2; a stem that ends in '-'
// gets no second one). The counter wraps from 999,999,999 to 1; the stem is
// shortened so that stem and counter fit 63 characters. When a whole round
// of the counter finds nothing free, the result is empty.
void MakeUniqueName(PStr63& out, const void* context, ConstStr255Param base, NameTakenTest isTaken,
                    void* userData);
// MakeUniqueName against the current document's name table; empty without
// a current document.
void MakeUniqueObjectName(PStr63& out, ConstStr255Param base);

// The object of that name (cut to 63 characters): the object registered in
// the name table under it, else the layer of that name; null when neither.
ObjectHandle GetObjectByName(ConstStr255Param name);
