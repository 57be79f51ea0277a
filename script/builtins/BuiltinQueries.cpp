// The built-in routines that read facts about the current document without
// changing it. Without a current document they answer the neutral result.
#include "script/builtins/BuiltinQueries.h"

#include "model/objects/CurrentDrawing.h"
#include "model/objects/NodeRecord.h"
#include "script/compiler/PSTypes.h"

void QueryNumLayers(TBuiltinCallContext& c) {
  // The layers of the layer list, up to its end node.
  int64_t count = 0;
  for (ObjectHandle h = GetFirstLayer(); h && GetNodeType(h) != kEndNode; h = GetNodeNext(h))
    if (GetNodeType(h) == kLayerNode) ++count;
  c.result.type = kTypeInteger;
  c.result.whole = count;
  c.hasResult = true;
}
