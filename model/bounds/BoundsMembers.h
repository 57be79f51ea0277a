// The walk over a container's members that the bounds calculations share.
#pragma once

#include "model/objects/NodeRecord.h"

// Lists are walked at most this far, so that a damaged cycle ends.
constexpr long kMaxBoundsMemberSteps = 50'000'000;

// Calls f on every member of the container up to its end node. The next link
// is read before f runs, so f may unlink the member it is given.
template <class F>
void ForEachMember(ObjectHandle container, F&& f) {
  long steps = 0;
  for (ObjectHandle h = GetNodeFirstChild(container); h && steps < kMaxBoundsMemberSteps; ++steps) {
    if (GetNodeType(h) == kEndNode) break;
    ObjectHandle next = GetNodeNext(h);
    f(h);
    h = next;
  }
}
