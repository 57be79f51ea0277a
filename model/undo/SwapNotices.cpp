#include "model/undo/SwapNotices.h"

#include "host/toolbox/MemoryManager.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/ObjectProperties.h"
#include "model/requests/RequestDispatcher.h"
#include "model/undo/UndoHooks.h"
#include "presentation/viewports/LayerCacheNotice.h"

#include <cstring>

ObjectHandle gDocumentType30Node = nullptr;

TSwapNoticeHooks& SwapNoticeHooks() {
  static TSwapNoticeHooks hooks;
  return hooks;
}

namespace {

const TSwapNoticeHooks& H() { return SwapNoticeHooks(); }

constexpr int kWorkgroupListNode = 88;
constexpr int kType30Node = 30;
constexpr int kDocumentColourNode = 79;
constexpr int kType92Node = 92;
constexpr int kType47Node = 47;
constexpr int kHatchNode = 66;
constexpr int kType115Node = 115;
constexpr int kType43SavedView = 43;
constexpr int kType51Node = 51;
constexpr int kType49Node = 49;
constexpr int kType54Node = 54;

void Post(const char (&code)[5], uint32_t argument = 0) {
  gRequestDispatcher().PostRequest(MakeRequestCode(code), argument);
}

bool Named(ObjectHandle h, const char* name) {
  return h && H().hasAttachedRecordNamed && H().hasAttachedRecordNamed(h, name);
}

bool DesignLayerViewport(ObjectHandle h) { return h && H().isDesignLayerViewport && H().isDesignLayerViewport(h); }

bool ScriptRunning() { return H().isScriptRunning && H().isScriptRunning(); }

void ObjectState(ObjectHandle h, int event) {
  if (h && H().sendObjectState && !ScriptRunning()) H().sendObjectState(h, event);
}

int16_t LayerKindOf(ObjectHandle layer) {
  int16_t kind = 0;
  ReadNodeField(layer, kLayerKindOffset, &kind);
  return kind;
}

int32_t RefOf(ObjectHandle h) { return NodeOf(h) ? NodeOf(h)->fRefNumber : 0; }

// Every use of the resource brought up to date, when the switch is on and
// the resource has a reference number.
void RefreshResource(ObjectHandle h, bool refresh) {
  const int32_t ref = RefOf(h);
  if (refresh && ref > 0 && UndoHooks().refreshResourceUses) UndoHooks().refreshResourceUses(ref, 1, 1, 1);
}

void WriteHeaderHandle(long offset, ObjectHandle node) {
  if (!gCurrentDrawing || !gCurrentDrawing->fDocumentHeader) return;
  WriteNodeField(gCurrentDrawing->fDocumentHeader, offset, uint32_t(node ? HandleToId(node) : 0));
}

void ClearPendingResourceChange(ObjectHandle object) {
  if (!H().clearPendingResourceChange) return;
  // Not for an object inside a type 54 node.
  for (ObjectHandle up = GetNodeOwner(object); up; up = GetNodeOwner(up))
    if (GetNodeType(up) == kType54Node) return;
  if (H().clearPendingResourceChange(object)) Post("RcCh");
}

bool IsColourTableTag(ObjectHandle h) {
  uint32_t tag = 0, subTag = 0;
  uint16_t flags = 0;
  if (!ReadNodeField(h, 40, &tag) || !ReadNodeField(h, 44, &flags) || !ReadNodeField(h, 46, &subTag)) return false;
  if (flags & 0x100) subTag = __builtin_bswap32(subTag);
  return tag == FourCharCode("DMDT") && subTag == FourCharCode("DCDN");
}

}  // namespace

void SwapBeforeChangeNotice(ObjectHandle object, int kind) {
  LayerCacheNotice(object);
  const int type = GetNodeType(object);
  const bool k145 = kind == 1 || kind == 4 || kind == 5;
  if ((type == kViewportNode || DesignLayerViewport(object)) && k145) Post("NPVP");
  if (type == kGroupNode) {
    if (kind == 5) {
      ObjectHandle layer = GetNodeOwner(object);
      while (layer && GetNodeType(layer) != kLayerNode) layer = GetNodeOwner(layer);
      if (layer && LayerKindOf(layer) == 2) {
        Post("NPVP");
      } else {
        Post("VPLP");
        Post("VPCP");
      }
    } else if (kind == 4) {
      Post("NPVP");
      Post("VPLP");
      Post("VPCP");
    }
  }
  if (type == kLightNode && (kind == 1 || kind == 2 || kind == 4 || kind == 5)) Post("VPLP");
  if (type == kPluginObjectNode) Post(Named(object, "Lumenforge Camera") ? "VPCP" : "VPLP");
  if (type == kSymbolNode && (kind == 4 || kind == 5)) Post("VPLP");
  if (type == kPluginObjectNode) {
    if (kind == 4) ObjectState(object, 9);
    if (kind == 5) ObjectState(object, 8);
  }
}

bool SwapAfterSwapNotice(ObjectHandle in, ObjectHandle out, bool refreshResourceUse) {
  const int tin = GetNodeType(in), tout = GetNodeType(out);
  const bool both = tin == tout;
  auto either = [&](int t) { return tin == t || tout == t; };
  bool full = false;

  if (tin == kWorkgroupListNode) {
    WriteHeaderHandle(kHeaderWorkgroupListOffset, in);
    Post("SbAD");
  }
  if (tin == kType30Node && GetNodeType(GetNodeOwner(in)) != kTagNode) {
    WriteHeaderHandle(kHeaderType30Offset, in);
    gDocumentType30Node = in;
    full = true;
  }
  if (both && tin == kDocumentColourNode) {
    if (H().reloadDocumentColours) H().reloadDocumentColours(in);
    Post("SELC");
    return true;
  }
  if (either(kLayerNode)) {
    Post("LAYR");
    Post("NPVP");
    Post("VPLP");
    Post("VPCP");
  }
  if (either(kClassNode)) {
    Post("CLAS", 1);
    full = true;
    if (both) {
      int16_t a = 0, b = 0;
      ReadNodeField(in, 46, &a);
      ReadNodeField(out, 46, &b);
      if (H().classSwapped) H().classSwapped(in, out, a != b);
      return full;
    }
  }
  if (either(kLightNode)) {
    Post("VPLP");
    if (H().isRasterRenderMode && H().isRasterRenderMode()) full = true;
  }
  if (tin == kMeshNode && H().meshSelectionChanged && H().meshSelectionChanged(in) &&
      UndoHooks().refreshMeshSelection)
    UndoHooks().refreshMeshSelection(in);
  if (either(kSymbolDefNode)) {
    Post("RcCh");
    Post("VPLP");
    if (tout == kSymbolDefNode && tin != kSymbolDefNode) ClearPendingResourceChange(out);
    if (both) {
      RefreshResource(in, refreshResourceUse);
      return full;
    }
  }
  if (either(kType92Node)) {
    Post("SFCh");
    if (tout == kType92Node && tin != kType92Node) {
      full = true;
      ClearPendingResourceChange(out);
    }
    if (tin == kType92Node) {
      if (H().deselect)
        H().deselect(in);
      else
        SetObjectSelected(in, false);
    }
  }
  if (either(kType47Node)) {
    Post("RFCh");
    if (both) {
      if (H().isShownRecord47 && H().isShownRecord47(in)) {
        full = true;
        if (H().updateRecord47Display) H().updateRecord47Display(RefOf(in));
      } else {
        uint8_t b = 0;
        ReadNodeField(in, 48, &b);
        if (b && H().reselectCurrentTool) H().reselectCurrentTool();
      }
      return full;
    }
  }
  if (either(kKeyedAssociationNode)) full = true;
  if (either(kHatchNode)) {
    Post("htch");
    if (both) {
      RefreshResource(in, refreshResourceUse);
      return full;
    }
  }
  if (both && tin == kWallNode) {
    uint32_t a = 0, b = 0;
    ReadNodeField(in, 52, &a);
    ReadNodeField(out, 52, &b);
    if (a != b && H().resetWall) H().resetWall(in);
    return full;
  }
  if (both && tin == kRoundWallNode) {
    uint32_t a = 0, b = 0;
    ReadNodeField(in, 52, &a);
    ReadNodeField(out, 52, &b);
    if (a != b && H().resetRoundWall) H().resetRoundWall(in);
    return full;
  }
  static const struct {
    int type;
    char code[5];
  } resources[] = {{97, "MaCh"}, {120, "GRCh"}, {127, "WaCh"}, {107, "SlCh"},
                   {119, "IMCh"}, {108, "TICh"}, {109, "TSCh"}};
  for (const auto& r : resources)
    if (either(r.type)) {
      gRequestDispatcher().PostRequest(FourCharCode(r.code), 0);
      if (both) {
        RefreshResource(in, refreshResourceUse);
        return full;
      }
    }
  if (either(kType115Node)) {
    for (ObjectHandle h : {in, out})
      if (GetNodeType(h) == kType115Node) Post("RBCh", uint32_t(RefOf(h)));
    if (both) {
      RefreshResource(in, refreshResourceUse);
      return full;
    }
  }
  if (tin == kTransformRecordNode) {
    Post("wpxx", 2);
    RefreshResource(in, refreshResourceUse);
  } else if (tout == kTransformRecordNode) {
    Post("wpxx", 2);
    RefreshResource(out, refreshResourceUse);
  }
  if (either(kType43SavedView)) Post("CCha");
  if (either(kViewportNode)) {
    Post("NPVP");
    if (both) {
      if (H().updateViewportAfterSwap) H().updateViewportAfterSwap(in);
      return full;
    }
  }
  if (either(kPluginObjectNode)) {
    if (DesignLayerViewport(in) || DesignLayerViewport(out))
      Post("NPVP");
    else if (Named(in, "Lumenforge Camera") || Named(out, "Lumenforge Camera"))
      Post("VPCP");
    else if (Named(in, "Lighting Device") || Named(out, "Lighting Device"))
      Post("VPLP");
  }
  if (tin == kPluginObjectNode) ObjectState(in, both ? 12 : 8);
  if (tout == kPluginObjectNode && tin != kPluginObjectNode) ObjectState(out, 9);
  if (either(kGroupNode)) {
    Post("NPVP");
    Post("VPLP");
    Post("VPCP");
  }
  if (tin == kWorksheetDefNode) {
    uint8_t flags = 0;
    ReadNodeField(in, 88, &flags);
    if (flags & 0x80) {
      if (tout == kWorksheetDefNode && GetNodeSize(in) >= 98 && GetNodeSize(out) >= 98)
        std::memcpy(static_cast<char*>(*in) + 90, static_cast<const char*>(*out) + 90, 8);
      if (H().updateWorksheet) H().updateWorksheet(in);
    }
    Post("WSCh");
  }
  if (tout == kWorksheetDefNode) {
    if (H().worksheetPaletteRemoved && H().worksheetPaletteRemoved(out) && H().worksheetSystemRemoved)
      H().worksheetSystemRemoved(out);
    Post("WSCh");
  }
  if (tout == kType51Node) {
    uint32_t v = 0;
    ReadNodeField(out, 68, &v);
    if (v && H().commandListRemoved) H().commandListRemoved(out);
    Post("CCha");
  }
  if (tin == kType51Node) {
    if (H().updateCommandList) H().updateCommandList(in);
    Post("CCha");
  }
  if (either(kType49Node)) Post("CCha", uint32_t(RefOf(GetNodeOwner(in))));
  if (either(kTagNode))
    for (ObjectHandle h : {in, out})
      if (GetNodeType(h) == kTagNode && IsColourTableTag(h) && H().rebuildColourTables) H().rebuildColourTables();
  return full;
}
