// Writing one node record: which nodes are written (derived data the program
// rebuilds after opening is not), the record head, the body and the node's
// attached and child lists. Derived data taken out of a node for the write
// is put back afterwards, so that the document in memory is the same before
// and after a save.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

class TDocumentWriteBuffer;

// Node types never written: derived records the program rebuilds.
constexpr int kRenderDataPrepNode = 115;

// True when the node is to be written. `copy` is set for an out-of-sight
// copy; `ignorePdf` skips the rule for cached PDF pages of plug-in objects.
bool ShouldWriteNode(ObjectHandle node, bool copy, bool ignorePdf);

// Writes the node's record head and body, then its attached list and, for a
// container, its child list. True when all was written; a null node writes
// nothing and gives true.
bool WriteNodeRecord(ObjectHandle node, int32_t& recordsWritten, TDocumentWriteBuffer& buffer, uint32_t estimate,
                     bool copy);

// Writes the 40-byte placeholder record that stands for a last node of a
// list that is not written.
bool WritePlaceholderRecord(int32_t& recordsWritten, TDocumentWriteBuffer& buffer);

// Appends the node's record body (everything after the 8-byte head) to the
// buffer: the node's bytes with every handle id of the common layout cleared,
// the attached-list word left non-zero when an attached list follows, and
// the data the record's type stores after the block, so that exactly
// `recordLength - 8` bytes are appended. False when an append failed.
bool WriteNodeBody(ObjectHandle node, uint32_t recordLength, TDocumentWriteBuffer& buffer);

// The save-cache byte of a workgroup reference: true when the document has
// no such reference or its entry says that the referenced objects are stored.
bool GetReferenceSaveCacheFlag(int16_t referenceId);

// Takes the members of a referenced layer (or symbol definition) whose
// reference is not stored out of it for the write, leaving its end node; the
// destructor puts them back in front of the end node.
class ReferencedObjectCacheRemover {
 public:
  explicit ReferencedObjectCacheRemover(ObjectHandle node);
  virtual ~ReferencedObjectCacheRemover();
  ReferencedObjectCacheRemover(const ReferencedObjectCacheRemover&) = delete;
  ReferencedObjectCacheRemover& operator=(const ReferencedObjectCacheRemover&) = delete;

  bool TookOut() const { return fTookOut; }

 private:
  ObjectHandle fNode = nullptr;
  int fNodeType = -1;
  ObjectHandle fFirst = nullptr;
  ObjectHandle fLast = nullptr;
  bool fTookOut = false;
};

// Offsets used by the node writer.
constexpr long kLayerReferenceIdOffset = 354;      // layer: 16-bit workgroup reference id
constexpr long kSymbolDefReferenceIdOffset = 280;  // symbol definition: 16-bit reference id
constexpr long kReferenceEntrySaveCacheOffset = 94;
constexpr long kReferenceEntrySecondOffset = 95;
