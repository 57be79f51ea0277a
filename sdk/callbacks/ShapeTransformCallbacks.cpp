#include "sdk/callbacks/ShapeTransformCallbacks.h"

#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"

ObjectHandle NewAuxRecord(ObjectHandle object, OSType auxType, uint32_t size) {
  if (size < kEndNodeSize) return nullptr;
  ObjectHandle h = nullptr;
  NewObjectNode(static_cast<long>(size), kTagNode, false, &h);
  if (!h) return nullptr;
  WriteNodeField(h, 40, auxType);
  if (object && !InsertObject(h, kInsertLastAttached, object)) {
    DisposeObjectNode(h);
    return nullptr;
  }
  return h;
}
