// For tests of the object walk: a current drawing of a header holding one
// shown design layer, on a recording screen (h = x, v = -y), with helpers
// that add filled rectangles and polygons to the layer.
#pragma once

#include "drawing/drawpad/RecordingScreen.h"
#include "drawing/engine/ObjectDrawing.h"
#include "model/bounds/BoundsCalculator.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/TypedCreators.h"

#include <gtest/gtest.h>

#include <initializer_list>

// A current drawing of a header holding one shown design layer.
class ObjectWalkFixture : public ::testing::Test {
 protected:
  using Op = TRecordingDrawPad::Op;

  void SetUp() override {
    fSavedDrawing = gCurrentDrawing;
    NewObjectNode(kGroupNodeSize, kDocumentHeaderNode, false, &fHeader);
    EnsureContainerEndNode(fHeader);
    NewObjectNode(600, kLayerNode, false, &fLayer);
    WriteNodeField(fLayer, kLayerKindOffset, int16_t(1));
    EnsureContainerEndNode(fLayer);
    NodeOf(fHeader)->fState |= kNodeVisible;
    NodeOf(fLayer)->fState |= kNodeVisible;
    InsertObject(fLayer, kInsertLastChild, fHeader);
    fRecord.fDocumentHeader = fHeader;
    fRecord.fActiveLayer = fLayer;
    fRecord.fActiveClass = 77;  // objects of class 0 (none) are not the active class's
    gCurrentDrawing = &fRecord;
    gDrawPad = &screen.pad;
    screen.context.SetMode(11, true);
  }
  void TearDown() override {
    gDrawPad = nullptr;
    gCurrentDrawing = fSavedDrawing;
    DisposeObjectTree(fHeader);
  }

  // A red-filled rectangle over the world rectangle, in the layer.
  ObjectHandle Rect(const WorldRect& r) {
    ObjectHandle h = nullptr;
    CreateRectObjectFromBounds(&h, r, 0, false, false, false);
    NodeOf(h)->fState |= kNodeVisible;
    NodeOf(h)->fLineStyle = 2;
    NodeOf(h)->fLineWeight = 1;
    NodeOf(h)->fFill = 2;
    InsertObject(h, kInsertLastChild, fLayer);
    return h;
  }

  // A framed polygon of the given corners, in the layer.
  ObjectHandle Polygon(std::initializer_list<WorldPt> corners) {
    ObjectHandle poly = nullptr;
    const int n = int(corners.size());
    CreatePolygonObject(&poly, n, false, false, false, 0);
    WriteNodeField(poly, 88, uint16_t(0x0100));  // closed
    WriteNodeField(poly, 90, int16_t(n));
    int i = 0;
    for (const WorldPt& p : corners) WriteNodeField(poly, 92 + 16 * i++, p);
    NodeOf(poly)->fState |= kNodeVisible;
    NodeOf(poly)->fLineStyle = 2;
    RecalcObjectBounds(poly);
    InsertObject(poly, kInsertLastChild, fLayer);
    return poly;
  }

  // Whether a pen was set in a grey (red, green and blue equal, neither
  // black nor white). SetPen records width, pattern, height, then the
  // foreground's red, green and blue.
  bool AnyGreyPen() const {
    for (const auto& call : screen.pad.CallsOf(Op::SetPen))
      if (call.values.size() >= 6 && call.values[3] > 0 && call.values[3] < 255 && call.values[4] == call.values[3] &&
          call.values[5] == call.values[3])
        return true;
    return false;
  }

  size_t Drawn() const {
    return screen.pad.CallsOf(Op::LineTo).size() + screen.pad.CallsOf(Op::PaintPoly).size() +
           screen.pad.CallsOf(Op::FramePoly).size() + screen.pad.CallsOf(Op::FrameRect).size() +
           screen.pad.CallsOf(Op::FillRect).size();
  }

  TRecordingScreen screen;
  TDrawingRecord fRecord;
  TDrawingRecord* fSavedDrawing = nullptr;
  ObjectHandle fHeader = nullptr;
  ObjectHandle fLayer = nullptr;
};
