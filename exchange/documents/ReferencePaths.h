// Reference contexts (node type 30) that came into a document through
// workgroup references record the chain of reference ids through which they
// came: a list of 32-bit ids in their tagged data of owner 'gdpd', the id of
// the current document's reference last. A viewport that shows a referenced
// document names its context by that chain, its path.
//
// Inline only, so that the object model can match paths without linking the
// disk-document code.
#pragma once

#include "foundation/records/TaggedData.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <cstring>
#include <vector>

constexpr OSType kReferenceChainOwnerTag = FourCharCode("gdpd");
constexpr int kReferenceContextNode = 30;

// The chain of reference ids that a context stores: the first list of 32-bit
// ids (tagged type 8) of its 'gdpd' record. False when the node is no
// context or stores no chain.
inline bool GetReferenceContextChain(ObjectHandle context, std::vector<int32_t>& chain) {
  chain.clear();
  if (GetNodeType(context) != kReferenceContextNode) return false;
  Handle record = FindTaggedDataRecord(context, kReferenceChainOwnerTag);
  if (!record) return false;
  struct Found {
    std::vector<int32_t>* chain;
    bool found;
  } found{&chain, false};
  ForEachTaggedValue(
      record,
      [](uint16_t, const void* value, uint32_t size, void* data) {
        auto* f = static_cast<Found*>(data);
        if (f->found || GetTaggedValueType(value) != kTaggedLongs8) return;
        const uint32_t count = GetTaggedValueCount(value);
        const uint64_t needed = uint64_t(kTaggedValueElementsOffset) + uint64_t(count) * 4;
        if (needed > size) return;  // a damaged count: not a chain
        const unsigned char* bytes = static_cast<const unsigned char*>(value) + kTaggedValueElementsOffset;
        f->chain->resize(count);
        for (uint32_t i = 0; i < count; ++i) std::memcpy(&(*f->chain)[i], bytes + 4 * i, 4);
        f->found = true;
      },
      &found);
  return found.found;
}

// True when the node is a context whose stored chain is the path: the same
// ids in the same order.
inline bool MatchesReferencePath(ObjectHandle context, const std::vector<int32_t>& path) {
  std::vector<int32_t> chain;
  return GetReferenceContextChain(context, chain) && chain == path;
}
