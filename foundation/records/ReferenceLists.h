// The per-reference lists of a document: for each workgroup reference and
// each kind of object that came with it (contexts, classes, ...), a list node
// (node type 76) in the document's header list whose 16-bit value at node
// offset 46 is the reference id and whose attached list holds those objects.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

constexpr long kReferenceListIdOffset = 46;

// The current document's list node for a kind (node type) and reference id:
// the first node of type 76 in its header list that carries the id and holds
// an object of that kind. Null without a current document or when none does.
ObjectHandle FindDocumentReferenceList(int kind, int16_t referenceId);
