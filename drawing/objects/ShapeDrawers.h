// The shape drawers: short-lived objects, built on the stack for one object,
// that draw it onto the current pad under the current redraw context. All
// derive from TDrawBlankType; filled 2D shapes derive from TDraw2DAreaType.
//
// A drawer reads the object's line attributes once when it is made and
// decides whether its outline (the frame) is drawn by the pad's own pen (a
// bitmap frame) or as explicit vectors with the dashes drawn as segments (a
// vector frame). When the context writes PostScript through picture comments
// (kinds 9, 10 and 12) the drawing of the object is wrapped in a PostScript
// begin/end comment pair carrying the PostScript of its stroke and fill.
//
// Virtual operations in slot order: 0 destructor, 1 Draw, 2 _Draw,
// 3 DrawBitmapFrame, 4 DrawVectorFrame, 5 CanDrawVectorFrame; the area
// classes add 6 to 19 (the fills and HasClosedOrCurvedEnds) and the classes
// drawn through a polygon approximation 20 (CreatePolylineApprox).
#pragma once

#include "drawing/objects/RedrawContext.h"
#include "host/toolbox/MemoryManager.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <memory>

class TDrawPad;

// Whether the pad emits PostScript: a PostScript device, or a pad whose
// PostScript output is on and not suspended.
bool IsPostScriptOutputPad(const TDrawPad* pad);

// The pad drawers draw on: the redraw context's, else the global pad.
TDrawPad* DrawerPad();

class TDrawBlankType {
 public:
  explicit TDrawBlankType(ObjectHandle object);
  virtual ~TDrawBlankType() = default;
  TDrawBlankType(const TDrawBlankType&) = delete;
  TDrawBlankType& operator=(const TDrawBlankType&) = delete;

  // Prepares the geometry and draws; the answer is not used by callers.
  virtual bool Draw() { return false; }
  // Draws fill and frame of the prepared geometry.
  virtual void _Draw() {}
  virtual void DrawBitmapFrame() {}
  virtual void DrawVectorFrame() {}
  virtual bool CanDrawVectorFrame() const { return false; }

  // Sets the frame pen of the current context from the object.
  void SetupFramePen();
  // Chooses and draws the bitmap or the vector frame; nothing without a
  // style and a weight.
  void _DrawFrame();
  // Captures the PostScript of the frame into `out` (the caller frees it);
  // true when it holds at least one byte.
  bool BuildStrokeComment(uint16_t lineAttributes, Handle* out);
  // Sends the stroke comment and draws the frame as the context kind asks.
  void DrawFrameWithComment(Handle strokeComment);

  ObjectHandle Object() const { return fObject; }
  bool UsesVectorFrame() const { return fUseVectorFrame; }
  int8_t LineStyle() const { return fLineStyle; }
  uint8_t LineWeight() const { return fLineWeight; }
  // Style in the low byte, weight in the high byte.
  uint16_t LineAttributes() const { return uint16_t(uint8_t(fLineStyle) | uint16_t(fLineWeight) << 8); }

 protected:
  // Whether the object and its block are there.
  bool HasObject() const;

  ObjectHandle fObject;
  bool fUseVectorFrame = false;
  int8_t fLineStyle = 0;
  uint8_t fLineWeight = 0;
};

// The base of the drawers of 3D objects as wire frames; they never draw a
// vector frame.
class TDraw3DWireframeType : public TDrawBlankType {
 public:
  explicit TDraw3DWireframeType(ObjectHandle object);
  bool Draw() override;
  void _Draw() override;
};

// What a fill keeps while a drawer lives (image caches, portals, pixel
// sources); the drawer deletes it.
class TDrawFillPart {
 public:
  virtual ~TDrawFillPart() = default;
};

class TDraw2DAreaType : public TDrawBlankType {
 public:
  explicit TDraw2DAreaType(ObjectHandle object) : TDrawBlankType(object) {}
  ~TDraw2DAreaType() override;

  bool Draw() override { return false; }
  // Fill, then frame, wrapped in the PostScript comments of kinds 9, 10, 12.
  void _Draw() override;
  void DrawBitmapFrame() override {}
  void DrawVectorFrame() override {}
  bool CanDrawVectorFrame() const override { return false; }

  // Slots 6 to 18: the fills (6 to 17) and the hatch (18). The area class
  // draws none of them; the shapes and the fills override them.
  virtual void DrawTheImageFill() {}
  virtual void DrawTheCropFill() {}
  virtual void DrawBitmapFill() {}
  // The entries of the hatch and resource fills (AreaFills.cpp): each finds
  // the fill's resource and hands it to the shape's own fill below.
  virtual void DrawVectorFill();
  virtual void DrawGradientFill();
  virtual void DrawImageFill();
  virtual void DrawTileFill();
  virtual void DrawCropFill();
  virtual void _DrawGradientFill(ObjectHandle /*fillSpace*/, ObjectHandle /*gradient*/) {}
  virtual void _DrawImageFill(ObjectHandle /*fillSpace*/, ObjectHandle /*image*/) {}
  virtual void _DrawTileFill(ObjectHandle /*fillSpace*/, ObjectHandle /*tile*/) {}
  virtual void _DrawCropFill(ObjectHandle /*source*/) {}
  virtual bool DrawHatch(ObjectHandle /*hatch*/) { return false; }
  virtual bool HasClosedOrCurvedEnds() const { return true; }

  // The fill to draw: 0x80000000 under a crop-fill override, the context's
  // fill pattern override while modes 18 and 25 are on, else the object's
  // effective fill. For the PostScript kinds the answer is true and
  // `wantsComment` says whether the fill is shown and not 0.
  static bool GetEffectiveFill(const TRedrawContext* context, ObjectHandle object, int32_t* fill,
                               bool* wantsComment);
  // Fills the object (the area fills).
  void _DrawFill();
  // The hatch fill: a density fill where the lines are too dense on screen,
  // else the background and the hatch, or the density fill when the hatch
  // cannot be drawn.
  void _DrawVectorFill(ObjectHandle hatch);
  // A plain fill that stands for a hatch: pattern 4 below a density of
  // 0.75, else 3, in the two colours.
  void DrawDensityFill(double density, uint16_t colorA, uint16_t colorB);
  // Captures the PostScript of the fill into `out` (the caller frees it);
  // true when it holds at least one byte.
  bool BuildFillComment(int32_t fill, Handle* out);
  // The fill counterpart of DrawFrameWithComment.
  void DrawFillWithComment(Handle fillComment);

 protected:
  std::unique_ptr<TDrawFillPart> fImageFillCache;
  std::unique_ptr<TDrawFillPart> fViewportal;
  std::unique_ptr<TDrawFillPart> fLayerLinkPortal;
  std::unique_ptr<TDrawFillPart> fDLViewportal;
  std::unique_ptr<TDrawFillPart> fImageFillSource;
};

// Shapes held as a bounding rectangle in device coordinates.
class TDrawRectangularType : public TDraw2DAreaType {
 public:
  using TDraw2DAreaType::TDraw2DAreaType;

 protected:
  Rect16 fScreenRect{0, 0, 0, 0};
};

// Rectangular shapes drawn through a polyline approximation (slot 20): a
// free polyline object that the caller disposes of, or null.
class TDrawUsingPolylineApprox : public TDrawRectangularType {
 public:
  using TDrawRectangularType::TDrawRectangularType;
  virtual ObjectHandle CreatePolylineApprox() { return nullptr; }
  // Draws the shape through its polyline approximation (AreaShapeDrawers.cpp).
  void _Draw() override;
};
