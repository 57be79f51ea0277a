#include "model/objects/CurrentDrawing.h"

#include "foundation/memory/HandleMemory.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectProperties.h"
#include "model/objects/Walkers.h"

bool gPrefDrawEditedSymbolContext = false;

namespace {

constexpr long kHeaderNodeSize = 96;

TDrawingRecord* CurrentDoc() { return HasCurrentDrawingWindow() ? gCurrentDrawing : nullptr; }

ObjectHandle FindInList(ObjectHandle first, int type) {
  ObjectHandle found = nullptr;
  FindObjectOfTypeInList(first, &found, type);
  return found;
}

// Passes over placeholders; the end node that closes the list is no object.
ObjectHandle SkipPlaceholders(ObjectHandle h) {
  SkipObjectsOfType(kPlaceholderNode, &h, false);
  return IsEndNode(h) ? nullptr : h;
}

ObjectHandle GetOrCreateHeaderNode(int type) {
  TDrawingRecord* doc = CurrentDoc();
  if (!doc) return nullptr;
  if (ObjectHandle h = FindInList(GetDocumentHeaderList(doc), type)) return h;
  return CreateDocumentHeaderNode(type);
}

}  // namespace

ObjectHandle GetActiveLayer() {
  TDrawingRecord* doc = CurrentDoc();
  return doc ? doc->fActiveLayer : nullptr;
}

ObjectHandle GetActiveContainer() {
  TDrawingRecord* doc = CurrentDoc();
  if (!doc) return nullptr;
  return doc->fContainerEditing ? doc->fEditedContainer : doc->fActiveLayer;
}

ObjectHandle GetDrawingContainer() {
  TDrawingRecord* doc = CurrentDoc();
  if (!doc) return nullptr;
  ObjectHandle edited = doc->fEditedContainer;
  int type = GetNodeType(edited);
  if (doc->fContainerEditing && gPrefDrawEditedSymbolContext &&
      (type == kGroupNode || type == kSymbolDefNode || type == kSolidCSGNode)) {
    const TObjectModelHooks& hooks = ObjectModelHooks();
    bool pathContext = (hooks.isPathPluginObject && hooks.isPathPluginObject(GetParentObject(edited))) ||
                       (hooks.isPathOrProfileGroup && hooks.isPathOrProfileGroup(edited));
    if (!pathContext) {
      if (hooks.editPathBeginsWithLayer && hooks.editPathBeginsWithLayer()) return GetActiveContainer();
      for (ObjectHandle p = edited; p; p = GetParentObject(p))
        if (GetNodeType(p) == kSymbolDefNode) return p;
      return edited;
    }
  }
  return GetActiveContainer();
}

ObjectHandle GetFirstLayer() {
  TDrawingRecord* doc = CurrentDoc();
  if (!doc) return nullptr;
  ObjectHandle h = GetDocumentLayerList(doc);
  SeekObjectOfType(kLayerNode, &h, false);
  return h;
}

ObjectHandle GetFirstObjectInActiveContainer() {
  return SkipPlaceholders(GetNodeFirstChild(GetActiveContainer()));
}

ObjectHandle GetLastObjectInActiveContainer() { return GetNodeLastChild(GetActiveContainer()); }

ObjectHandle FindHeaderNode33(const TDrawingRecord* doc) { return FindInList(GetDocumentHeaderList(doc), 33); }
ObjectHandle FindHeaderNode55(const TDrawingRecord* doc) { return FindInList(GetDocumentHeaderList(doc), 55); }
ObjectHandle GetCurrentHeaderNode33() { return FindHeaderNode33(gCurrentDrawing); }
ObjectHandle GetCurrentHeaderNode55() { return FindHeaderNode55(gCurrentDrawing); }

ObjectHandle GetDocumentAuxNode54() { return GetOrCreateHeaderNode(kDocAuxNode54); }
ObjectHandle GetDocumentAuxNode57() { return GetOrCreateHeaderNode(kDocAuxNode57); }

ObjectHandle GetAuxNode57Child78() {
  ObjectHandle aux57 = GetDocumentAuxNode57();
  if (!aux57) return nullptr;
  if (ObjectHandle h = FindInList(GetNodeFirstChild(aux57), kTransformRecordListNode)) return h;
  ObjectHandle list = nullptr;
  NewObjectNode(kHeaderNodeSize, kTransformRecordListNode, false, &list);
  if (!list) return nullptr;
  if (!InsertObject(list, kInsertFirstChild, aux57)) {
    DisposeObjectNode(list);
    return nullptr;
  }
  EnsureContainerEndNode(list);
  return list;
}

ObjectHandle GetFirstObjectInAuxNode57() { return GetFirstChildSkipping90(GetDocumentAuxNode57()); }

ObjectHandle GetFirstChildSkipping90(ObjectHandle node) { return SkipPlaceholders(GetNodeFirstChild(node)); }

long CountListFrom(ObjectHandle h) {
  long n = 0;
  for (; h && !IsEndNode(h); h = GetNodeNext(h)) ++n;
  return n;
}

ObjectHandle CreateDocumentHeaderNode(int type) {
  TDrawingRecord* doc = CurrentDoc();
  ObjectHandle header = doc ? doc->fDocumentHeader : nullptr;
  if (!NodeOf(header)) return nullptr;
  Handle h = NewHandleVariantChecked(kHeaderNodeSize);
  if (!h) return nullptr;
  LockHandle(h);
  NodeOf(h)->fType = int8_t(type);
  auto textEdit = ObjectModelHooks().isTextEditActive;
  if (!(textEdit && textEdit())) {
    SetObjectSelected(h, false);
    NodeOf(h)->fState |= kNodeVisible;
  }
  InitObjectNodeDefaults(h);
  InsertObject(h, kInsertFirstAttached, header);
  EnsureContainerEndNode(h);
  return h;
}
