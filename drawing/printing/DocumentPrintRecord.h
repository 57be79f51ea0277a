// Where a document keeps its print record: a print-record node (type 112) in
// the attached list of the document header, written and read with the
// document like every other node.
#pragma once

#include "drawing/printing/PrintSetup.h"
#include "model/objects/NodeRecord.h"

// The header's print-record node; null when it has none.
ObjectHandle FindDocumentPrintNode(ObjectHandle header);
// Reads the record from the header's node; false (record untouched) without a
// node or when the node's bytes do not hold a whole record.
bool LoadDocumentPrintRecord(ObjectHandle header, TPrintRecord& record);
// Writes the record (with its stored selection) into the header's node,
// replacing the one it had. False when memory is short (the old node stays).
bool StoreDocumentPrintRecord(ObjectHandle header, TPrintRecord& record);
