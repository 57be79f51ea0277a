// The drawing ports as the view framework's seam sees them: opaque ports
// and regions, without the toolbox records. The window layer's binding
// answers the seam's port and region calls with these.
#pragma once

#include "drawing/drawpad/PadTypes.h"

#include <cstdint>

struct TPortTag;
struct TRegionTag;
struct TNativeWindowTag;
class TDrawPad;

// A colour port for a native window of the size, drawing into an offscreen
// pad of its own; null when none can be made.
TPortTag* NewWindowPort(int16_t width, int16_t height);
void DisposeWindowPort(TPortTag* port);
// Gives the port a new size (its pixels are cleared unless the size is the
// same); false when no pad fits.
bool ResizeWindowPort(TPortTag* port, int16_t width, int16_t height);
TDrawPad* WindowPortPad(TPortTag* port);
// How a native window gets its drawing port (the window layer installs it
// for InitQuickDrawForWindow); null takes it away.
void BridgeSetPortAssociation(TPortTag* (*associate)(TNativeWindowTag* window));

TPortTag* BridgeGetPort();
void BridgeSetPort(TPortTag* port);
void BridgeSetPortOrigin(TPortTag* port, int16_t h, int16_t v);
void BridgeSetPortGlobalPosition(TPortTag* port, Point16 topLeft);
Point16 BridgeGlobalToLocal(Point16 point);
TRegionTag* BridgeSaveClipAndClipTo(const Rect16& rect);
void BridgeRestoreClip(TRegionTag* saved);
TRegionTag* BridgeNewRectRegion(const Rect16& rect);
void BridgeDisposeRegion(TRegionTag* region);
bool BridgeUpdateRegionIntersects(TPortTag* port, const Rect16& rect);
void BridgeFrameFocusRect(const Rect16& rect, bool on, uint16_t red, uint16_t green, uint16_t blue);
// Marks a rectangle of a window's port for redrawing, the current port kept.
void BridgeInvalidateWindowRect(TPortTag* port, const Rect16& rect);
// Paints the rectangle with the current port's pen.
void BridgePaintRect(const Rect16& rect);
// The cached system colour of button faces, 8 bits a component.
void BridgeButtonFaceColor(uint8_t* red, uint8_t* green, uint8_t* blue);
