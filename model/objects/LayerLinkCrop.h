// The crop and cache of layer links.
//
// A layer link (node type 29) may own, in its attached list, a crop group and
// a cache group: groups (type 11) marked by a 44-byte attached record (type
// 76) of their own whose tag (32-bit at 40) is 'llcr' (kind 1, crop) or
// 'llch' (kind 2, cache). The crop group's first shape clips what the link
// shows; the cache group holds geometry made for the link.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "drawing/engine/PassDrawing.h"
#include "host/toolbox/MacTypes.h"
#include "model/objects/NodeRecord.h"

constexpr OSType kLayerLinkCropTag = FourCharCode("llcr");
constexpr OSType kLayerLinkCacheTag = FourCharCode("llch");
enum : int {
  kLayerLinkCropGroup = 1,
  kLayerLinkCacheGroup = 2,
};
constexpr long kLayerLinkGroupTagSize = 44;

// Node types each kind of group accepts; placeholders (type 90) are passed
// over everywhere.
bool IsLayerLinkCropType(int type);   // 3, 4, 5, 6, 8, 13, 21
bool IsLayerLinkCacheType(int type);  // 2, 5, 14, 21

// The link's group of the kind; null for anything that is not a layer link,
// another kind, or when there is none.
ObjectHandle FindLayerLinkGroup(ObjectHandle link, int kind);
// The group, made and tagged when missing (with undo recording suspended).
// Null for anything that is not a layer link, another kind, or when memory is
// short (nothing is left behind then).
ObjectHandle GetOrCreateLayerLinkGroup(ObjectHandle link, int kind);

// Children of the link's group of the kind other than placeholders; 0
// without a group; -1 for anything that is not a layer link or a bad kind.
int CountLayerLinkGroupObjects(ObjectHandle link, int kind);
// Deletes the link's group of the kind; true when there was one.
bool DeleteLayerLinkGroup(ObjectHandle link, int kind);
// 1 or 2 by the tag of the group's tag record; 0 for anything else.
int GetLayerLinkGroupKind(ObjectHandle group);
// Every child (placeholders aside) is of a type the kind accepts; false for a
// non-link, a bad kind or a missing group.
bool LayerLinkGroupHoldsOnlyAcceptedTypes(ObjectHandle link, int kind);
// The layer link that owns a layer-link group in its attached list; null for
// anything else.
ObjectHandle GetGroupLayerLink(ObjectHandle group);
// The layer link whose group is being edited in place; null otherwise.
ObjectHandle GetEditedLayerLink();
// A shape of the kind's accepted types whose parent group belongs to a layer
// link.
bool IsLayerLinkCropShape(ObjectHandle object);
bool IsLayerLinkCacheShape(ObjectHandle object);
// Moves the object into the link's group of the kind (at its end). Nothing
// when the group is missing. The object leaves its former list first and is
// put back at its place when the group cannot take it. True when moved.
bool MoveToLayerLinkGroup(ObjectHandle object, ObjectHandle link, int kind);
// A group made by the program: a viewport group of kind 3, 5, 6, 7, 8 or 9, a
// design-layer viewport group of kind 3, or a layer-link crop group.
bool IsGeneratedGroup(ObjectHandle group);

// The crop object: the first child of the crop group that is neither an end
// node nor a placeholder, its working-plane reference set to 0 on the way.
// Null for anything that is not a layer link, or without one.
ObjectHandle GetLayerLinkCropObject(ObjectHandle link);

// Kind 1 draws the crop object without fill (its fill, colours and their
// by-class bits are put back afterwards); kind 2 draws the cache group's
// visible children. Nothing for other kinds or anything not a layer link.
void DrawLayerLinkCropOrCache(ObjectHandle link, int kind, TRedrawContext* context);

// Draws the crop object as the area the link shows in: for the call it is
// visible, filled with the link (the negative of the link's reference
// number), drawn with line style 0 not by class, and drawing mode 15 says
// whether plan rotation is active. Everything is put back afterwards, also
// when drawing ends with an exception.
void DrawLayerLinkCropFilled(ObjectHandle link, TRedrawContext* context);

// With undo recording suspended: kind 1 makes the object the link's crop
// (the old crop object deleted, the new one's working-plane reference 0);
// kind 2 moves every node of the chain (up to the end of its list) into the
// cache group and recomputes the group's bounds from its children. False for
// another kind, a null chain, anything that is not a layer link, or when no
// group can be made. Nodes that enclose the link are left where they are.
bool SetLayerLinkGroupContents(ObjectHandle chain, ObjectHandle link, int kind);

// In every design layer, at every depth of groups: a layer link with a crop
// object loses its cache group (deleted with undo); a design-layer viewport
// loses its cache (without undo).
void ResetLayerLinkCaches();

// Keeps the three world rectangles of the drawing state, sets them from the
// screen rectangle, lets the portal draw and puts the rectangles back, also
// when the portal's drawing ends with an exception. Nothing for a null portal.
void DrawPortalWithSavedRects(TDrawPortal* portal, TRedrawContext* context, const Rect16& screenRect);

// The fix-up through which the fill code paints what a layer link shows into
// a device rectangle, once a shape has narrowed the pad's clip. The drawing
// goes through DrawPortalWithSavedRects on a redraw context over the pad,
// made the current context for the call (the previous one is put back, also
// when the portal's drawing ends with an exception). Nothing without a
// portal or a pad.
class LayerLinkDrawFixerUpper {
 public:
  explicit LayerLinkDrawFixerUpper(TDrawPortal* portal) : fPortal(portal) {}
  virtual ~LayerLinkDrawFixerUpper() = default;

  // Paints into an offscreen pad whose top-left pixel lies at `offset` on the
  // device: the current view's screen origin is moved by minus the offset
  // and `deviceRect` taken into the offscreen's pixels for the call, so the
  // same world area lands in the offscreen. The origin is put back after.
  virtual void PaintAtOffset(TDrawPad* offscreen, Point16 offset, const Rect16& deviceRect);
  // Paints on the pad over the device rectangle.
  virtual void Paint(TDrawPad* pad, const Rect16& deviceRect);

  TDrawPortal* Portal() const { return fPortal; }

 private:
  TDrawPortal* fPortal;
};

// What the portal needs of the drawing engine and the viewports. An entry
// left null means that subsystem is not present: nothing is drawn, and no
// group is a viewport group.
struct TLayerLinkPortalHooks {
  // Draws what the layer link shows (its linked layer's contents).
  void (*drawLinkedContents)(ObjectHandle link, TRedrawContext* context) = nullptr;
  // The viewport group kind and the design-layer viewport group kind of a
  // group (0 when none).
  int (*getViewportGroupKind)(ObjectHandle group) = nullptr;
  int (*getDLViewportGroupKind)(ObjectHandle group) = nullptr;
};
TLayerLinkPortalHooks& LayerLinkPortalHooks();

// On while a layer-link portal draws.
extern bool gDrawingLayerLinkPortal;

// The portal through which a layer link is drawn: the link's cache when it
// has one, otherwise its linked contents, with the crop group taken out of
// the link for the time of drawing and put back after, also when drawing
// ends with an exception. In render modes 0 and 18 a cache is dropped first.
class TDrawLLPortal : public TDrawPortal {
 public:
  explicit TDrawLLPortal(ObjectHandle link) : fLink(link) { gDrawingLayerLinkPortal = false; }
  ~TDrawLLPortal() override { gDrawingLayerLinkPortal = false; }
  int Draw(TRedrawContext* context) override;

  ObjectHandle Link() const { return fLink; }

 private:
  ObjectHandle fLink;
};
