// Helpers for the handler tests: nodes of a type and size with bounds, a
// fixture that restores the handler services, and small recording consumers.
#pragma once

#include "model/handlers/GraphicObjectHandler.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectModelHooks.h"
#include "modeling/segmentation/FaceConsumers.h"
#include "modeling/segmentation/HandlerFunctions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace handlertest {

// A node that disposes itself (and its list) at scope end.
class TNode {
 public:
  TNode(int type, long size) { NewObjectNode(size, type, false, &fHandle); }
  ~TNode() {
    if (fHandle) DisposeObjectTree(fHandle);
  }
  TNode(const TNode&) = delete;
  TNode& operator=(const TNode&) = delete;
  operator ObjectHandle() const { return fHandle; }
  ObjectHandle get() const { return fHandle; }

  NodeRecord* rec() const { return NodeOf(fHandle); }
  void SetBounds(const WorldRect& r) const { WriteNodeField(fHandle, offsetof(NodeRecord, fBounds), r); }
  WorldRect Bounds() const {
    WorldRect r;
    ReadNodeField(fHandle, offsetof(NodeRecord, fBounds), &r);
    return r;
  }
  std::vector<unsigned char> Bytes() const {
    const long n = GetNodeSize(fHandle);
    return std::vector<unsigned char>(*fHandle, *fHandle + n);
  }

 private:
  ObjectHandle fHandle = nullptr;
};

// Restores the handler services and the object model hooks after each test.
class HandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fSavedServices = HandlerServices();
    fSavedHooks = ObjectModelHooks();
    fSavedView = gCurrentViewSettings;
  }
  void TearDown() override {
    HandlerServices() = fSavedServices;
    ObjectModelHooks() = fSavedHooks;
    gCurrentViewSettings = fSavedView;
  }

 private:
  THandlerServices fSavedServices;
  TObjectModelHooks fSavedHooks;
  ViewSettingsRecord fSavedView;
};

// A plain handler for any node: the base behaviour plus the four operations
// every handler must give.
class TPlainHandler : public virtual TGraphicObjectHandler {
 public:
  explicit TPlainHandler(ObjectHandle h) : TGraphicObjectHandler(h) {}
  bool Reset(int16_t) override { return true; }
  void Draw() override { ++draws; }
  bool PickTest(TPickWalkContext&, int16_t, int32_t*) override { return false; }
  void GetStoredBounds(WorldRect& r) override { ReadNodeStoredBounds(fObject, r); }
  int draws = 0;
};

// A 3D handler that sends fixed geometry.
class TFixed3DHandler : public TGraphic3DObjectHandler {
 public:
  explicit TFixed3DHandler(ObjectHandle h) : TGraphicObjectHandler(h), TGraphic3DObjectHandler(h) {}
  bool Reset(int16_t) override { return true; }
  void GetStoredBounds(WorldRect& r) override { ReadNodeStoredBounds(fObject, r); }
  void Get3DSegments(int16_t& status, T3DSegmentHandlerFunctions& c) override {
    if (!c.IsBoxVisible(box, nullptr)) return;
    for (std::size_t i = 0; i + 1 < points.size() && status == 0; i += 2) c.Segment(status, points[i], points[i + 1]);
    for (ObjectHandle o : wholeObjects)
      if (status == 0) c.Object(status, o);
  }
  void Get3DPoints(int16_t& status, T3DPointHandlerFunctions& c) override {
    for (const WorldPt3& p : points)
      if (status == 0) c.Point(status, p);
  }
  bool Get3DFaces(T3DFaceHandlerFunctions&) override { return facesAnswer; }

  std::vector<WorldPt3> points;
  std::vector<ObjectHandle> wholeObjects;
  WorldCube box;
  bool facesAnswer = true;
};

struct TRecorded2DSegs : T2DBoundedSegmentHandlerFunctions {
  void Segment(int16_t& status, const WorldPt& a, const WorldPt& b) override {
    segments.push_back({a, b});
    status = stopWith;
  }
  void Object(int16_t&, ObjectHandle o) override { objects.push_back(o); }
  bool IsRectVisible(const WorldRect& r) override {
    asked.push_back(r);
    return visible;
  }
  std::vector<std::pair<WorldPt, WorldPt>> segments;
  std::vector<ObjectHandle> objects;
  std::vector<WorldRect> asked;
  bool visible = true;
  int16_t stopWith = 0;
};

struct TPlain2DSegs : T2DSegmentHandlerFunctions {
  void Segment(int16_t&, const WorldPt& a, const WorldPt& b) override { segments.push_back({a, b}); }
  std::vector<std::pair<WorldPt, WorldPt>> segments;
};

struct TRecorded3DPoints : T3DPointHandlerFunctions {
  void Point(int16_t& status, const WorldPt3& p) override {
    points.push_back(p);
    status = stopWith;
  }
  std::vector<WorldPt3> points;
  int16_t stopWith = 0;
};

struct TRecorded3DSegs : T3DSegmentHandlerFunctions {
  void Segment(int16_t&, const WorldPt3& p, const WorldPt3& q) override { segments.push_back({p, q}); }
  std::vector<std::pair<WorldPt3, WorldPt3>> segments;
};

struct TRecordedFaces : T3DFaceHandlerFunctions {
  bool SetObjects(ObjectHandle a, ObjectHandle b) override {
    owners.push_back({a, b});
    return true;
  }
  bool BeginFace(long) override {
    ++faces;
    return true;
  }
  bool AddVertex(const WorldPt3& p, bool) override {
    vertices.push_back(p);
    return true;
  }
  bool EndFace() override { return true; }
  std::vector<std::pair<ObjectHandle, ObjectHandle>> owners;
  std::vector<WorldPt3> vertices;
  int faces = 0;
};

// A reference to an argument record the code under test never reads (pick
// records, pane flags, per-point functions are declared only).
template <class T>
T& Unread() {
  alignas(16) static unsigned char storage[256] = {};
  return *reinterpret_cast<T*>(storage);
}

inline bool SameRect(const WorldRect& a, const WorldRect& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace handlertest
