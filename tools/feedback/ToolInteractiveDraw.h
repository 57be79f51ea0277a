// The interactive drawing of a tool handler: the live preview objects a tool
// shows while the user draws (nodes of the object model, made with the
// document's attributes and addressed by node type and index) and its
// markers (101/102 a point, 103/104 a line, 105/106 a polygon). Everything is
// drawn on the regeneration manager's overlay, above the drawing.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

struct TFeedbackMarker {
  int16_t kind = 0;
  std::vector<WorldPt> points;
};

class CToolInteractiveDraw {
 public:
  CToolInteractiveDraw() = default;
  CToolInteractiveDraw(const CToolInteractiveDraw&) = delete;
  CToolInteractiveDraw& operator=(const CToolInteractiveDraw&) = delete;
  ~CToolInteractiveDraw();

  // Gets, or makes on first use, the preview object of a node type and
  // index; null when no object of that type can be made.
  ObjectHandle GetFeedbackObject(int16_t type, int16_t index);
  void RemoveFeedbackObject(int16_t type, int16_t index);
  void RemoveAllObjects();
  TFeedbackMarker* GetMarker(int16_t kind, int16_t index);
  void RemoveMarker(int16_t kind, int16_t index);
  void RemoveAllMarkers();
  // Changes to a preview object's geometry are the tool's: it says so.
  void MarkChanged() { fChanged = true; }
  bool TakeChanged();
  void SetSuspended(bool suspended) { fSuspended = suspended; fChanged = true; }
  bool IsSuspended() const { return fSuspended; }
  bool IsEmpty() const { return fObjects.empty() && fMarkers.empty(); }
  // Drops a preview object that is being disposed elsewhere.
  void Forget(ObjectHandle object);

  // Draws the objects and markers on gDrawPad.
  void Draw() const;

 private:
  using Key = std::pair<int16_t, int16_t>;
  std::map<Key, ObjectHandle> fObjects;
  std::map<Key, TFeedbackMarker> fMarkers;
  bool fChanged = false;
  bool fSuspended = false;
};

// Makes the preview object of a node type. Null: rectangles and arcs only.
using FeedbackObjectMaker = ObjectHandle (*)(int16_t type);
void SetFeedbackObjectMaker(FeedbackObjectMaker maker);

// Shows the current handler's interactive drawing on the overlay when it
// changed (or always with force); nothing without a regeneration manager.
void RedrawToolOverlay(bool force);

// Moves the crosshair and the interactive drawing to the current cursor
// point: when the cursor pixel changed since the last move, or always with
// force, the overlay is redrawn. Answers whether it was.
bool MoveCrosshair(bool force);
// Forgets where the crosshair stands (a new view, tests).
void ResetCrosshair();
