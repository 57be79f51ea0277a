// Creating a rectangle from typed values: the creation functions the object
// creation dialog works with (they make the rectangle and remember the values
// of the last one), the rectangle's creation controller, the corners that
// make the last rectangle the default of the next one, and small geometric
// routines the other creation controllers share.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <memory>

// Controller units are world coordinates multiplied by 25.4.
void ToControllerUnits(const WorldPt& in, WorldPt& out);
void FromControllerUnits(const WorldPt& in, WorldPt& out);

// The undo handler of a creation controller: undoing what the dialog did
// removes the objects it added (they are recorded as insertions).
class TAddOnlyPrimitivesUndoHandler {};

// The setting "place the new object at the next click" of a creation
// controller, and the offset that puts the object's reference point there.
class MAtNextClickBehavior {
 public:
  virtual ~MAtNextClickBehavior() = default;
  virtual WorldPt3 GetNextClickOffset(ObjectHandle object);
  bool AtNextClick() const { return fAtNextClick; }
  void SetAtNextClick(bool on) { fAtNextClick = on; }

 private:
  bool fAtNextClick = false;
};

// The edit controller a creation dialog shows: the reference point of the
// object's box (0 to 8, rows from the top, 4 the centre).
class TObjEditController {
 public:
  virtual ~TObjEditController() = default;
  int16_t ReferencePoint() const { return fReferencePoint; }
  // Values outside 0 to 8 are refused.
  void SetReferencePoint(int16_t position);

 private:
  int16_t fReferencePoint = 4;
};

// The offset of the controller's reference point from the centre of the
// bounds: half the width or height per axis, or 0 at the middle.
void GetReferencePointOffset(WorldPt& out, const TObjEditController& controller, const WorldRect& bounds);

// The values the creation dialog shows for a box: its reference point's
// position, its width and height (world units, as the view shows them).
struct TBoxCreationValues {
  WorldPt position{0, 0};
  double width = 0;
  double height = 0;
};

class TCreateBoxController : public MAtNextClickBehavior, public TObjEditController {
 public:
  TCreateBoxController();
  WorldPt3 GetNextClickOffset(ObjectHandle object) override;
  // The rectangle's stored corners as dialog values, and back (the box
  // keeps its direction; a size that is not positive is refused).
  TBoxCreationValues GetValues() const;
  bool SetValues(const TBoxCreationValues& values);
  TAddOnlyPrimitivesUndoHandler* UndoHandler() const { return fUndoHandler.get(); }

 private:
  std::unique_ptr<TAddOnlyPrimitivesUndoHandler> fUndoHandler;
};

// The program-wide "place at the next click" value the dialog reads.
bool& CreationAtNextClickDefault();

// Base of the creation functions: the controller of the dialog, owned.
class TCreationFunctions {
 public:
  virtual ~TCreationFunctions() = default;
  // Makes the object (not inserted into the drawing); null when it fails.
  virtual ObjectHandle Create() = 0;
  TObjEditController* GetController() const { return fController.get(); }
  // Copies the controller's at-next-click setting for the dialog.
  virtual void LoadFromObject(ObjectHandle object);
  virtual void Prepare() {}

 protected:
  std::unique_ptr<TObjEditController> fController;
};

class TCreateBoxFunctions : public TCreationFunctions {
 public:
  TCreateBoxFunctions();
  // A rectangle from the stored corners, with the plan rotation removed.
  ObjectHandle Create() override;
  // Remembers the object's corners as the next rectangle's.
  void LoadFromObject(ObjectHandle object) override;
  TCreateBoxController* BoxController() const;
};

// The corners of the last rectangle in controller units (all (0, 0) at
// start), kept for the whole run.
WorldQuad& RectangleCreationCorners();
// Stores world corners: in controller units, with the plan rotation applied.
void StoreBoxCorners(const WorldQuad& corners, WorldQuad& stored);
// The stored corners in world units; a side of length exactly 0 becomes the
// world length of 72 screen pixels, so no box made from them is empty.
void LoadBoxCorners(const WorldQuad& stored, WorldQuad& out);

// The offset a segment's reference point gives between its ends A and B:
// kind 2 half of B - A, kind 0 half of A - B, every other kind (0, 0).
WorldPt SegmentReferenceOffset(int16_t referenceKind, const WorldPt& a, const WorldPt& b);

// The point with the smallest (which 0) or largest (which 1) x (axis 0) or
// y (axis 1); ties keep the earlier point; other values answer points[0].
void FindExtremePoint(const WorldPt* points, int32_t count, int16_t axis, int16_t which, WorldPt& out);

// The object creation dialog: shows the controller's values; when the user
// confirms, the object is made through the functions' Create, inserted into
// the drawing in one undo event, and remembered (LoadFromObject). Answers
// the new object, null when cancelled or when it could not be made.
ObjectHandle RunObjectCreationDialog(TCreationFunctions& functions, int16_t flag);

// The window that edits the values (the running program shows a modal
// dialog); it answers false when the user cancels. Without one, the dialog
// cancels.
using BoxValuesEditor = bool (*)(TBoxCreationValues& values);
void SetBoxValuesEditor(BoxValuesEditor editor);
