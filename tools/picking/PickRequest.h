// The pick request and the walk that carries it: which point is picked, with
// what tolerance, and what the pick found. One request lives on the caller's
// stack for one pick; each list walk has its own walk context.
//
// Objects tested in the screen plane (while plan rotation is on, and for 3D
// objects) use the screen-plane point and box instead of the model ones; the
// program-wide screen-plane mode says which pair applies.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// Kinds of a pick's outcome.
enum : int16_t {
  kPickNothing = 0,
  kPickObjectHit = 2,
  kPickMemberHit = 6,  // a member inside a container; the container's test turns it into an object hit
};

// The unset value of a pick point.
constexpr double kPickUnsetCoordinate = 1e100;

struct TPickRequest {
  WorldPt fModelPoint;        // the pick point in the plane being tested
  WorldPt fScreenPlanePoint;  // the same point with plan rotation applied
  WorldRect fModelBox;        // half-size fTolerance around fModelPoint
  WorldRect fScreenBox;       // half-size fTolerance around fScreenPlanePoint
  double fTolerance = 0;      // the pick radius as a world length
  int16_t fResult = 0;
  int16_t fKind = kPickNothing;
  uint8_t fFound = 0;  // the pick is finished; every walk stops
  // The walk writes the object under test here; after a hit it holds the
  // top-level object that was hit. May be null.
  ObjectHandle* fCurrentObject = nullptr;
  ObjectHandle fHitObject = nullptr;  // the innermost object whose test succeeded
};

// Every point unset, every rectangle empty, every flag, count and handle 0.
void ResetPickRequest(TPickRequest& request);
// Both pick boxes from their points and the tolerance.
void UpdatePickBoxes(TPickRequest& request);

// Whether the screen-plane point and box apply instead of the model ones.
bool IsPickScreenPlaneMode();
void SetPickScreenPlaneMode(bool on);

// The screen-plane mode set for a scope and restored at its end.
class TPickScreenPlaneModeSaver {
 public:
  explicit TPickScreenPlaneModeSaver(bool on) : fSaved(IsPickScreenPlaneMode()) { SetPickScreenPlaneMode(on); }
  ~TPickScreenPlaneModeSaver() { SetPickScreenPlaneMode(fSaved); }
  TPickScreenPlaneModeSaver(const TPickScreenPlaneModeSaver&) = delete;
  TPickScreenPlaneModeSaver& operator=(const TPickScreenPlaneModeSaver&) = delete;

 private:
  bool fSaved;
};

// The pick point and box of the current mode.
const WorldPt& CurrentPickPoint(const TPickRequest& request);
const WorldRect& CurrentPickBox(const TPickRequest& request);
// Against the current pick box. Rectangles meet when neither lies wholly
// beside the other; an empty rectangle meets nothing.
bool PickPointInBox(const TPickRequest& request, const WorldPt& point);
bool PickRectInBox(const TPickRequest& request, const WorldRect& rect);

// One list walk of a pick.
struct TPickWalkContext {
  explicit TPickWalkContext(TPickRequest& request, bool stopAndRecord = true)
      : fStopAndRecord(stopAndRecord), fRequest(&request) {}
  uint8_t fStopAndRecord;  // a hit also finishes the pick
  TPickRequest* fRequest;
  uint8_t fMemberWalk = 1;  // the walk goes on from an object to its previous siblings
};

// Result kind := object hit when it is still nothing.
void MarkPickHit(TPickWalkContext& walk);
// Records a hit on `object`: found when the walk stops and records, the
// object hit kind unless a kind is set, and the hit object.
void RecordPickHit(TPickWalkContext& walk, ObjectHandle object);
