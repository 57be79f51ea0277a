// The handler classes built on TGraphicObjectHandler that belong to the
// object model: the intermediate classes that combine the handler interfaces,
// and the handlers of meshes, solids, CSG solids, boundary representations,
// plug-in objects, roof edges and roof elements.
//
// Every class that reaches TGraphicObjectHandler through more than one path
// shares one base part; its constructor names that base, which the most
// derived class builds first and which is destroyed last, exactly once.
//
// Most of these classes draw, pick and send geometry through bodies that
// belong to the subsystems of their object kinds (meshes, solids, plug-in
// objects), reached through HandlerServices(); where that subsystem is not
// present they draw nothing, hit nothing and send nothing.
#pragma once

#include "model/handlers/GraphicObjectHandler.h"

#include <cstdint>

// Object Info pane kinds of the handlers below.
enum : int32_t {
  kCSGShapePaneKind = 40,
  kSolidShapePaneKind = 44,
  kSolidSphereShapePaneKind = 45,
  kSolidConeShapePaneKind = 46,
  kMeshShapePaneKind = 23,
  k3DMaterialPaneKind = 57,
};

// A handler of a node with members.
class TContainerObjectHandler : public virtual TGraphicObjectHandler {
 public:
  explicit TContainerObjectHandler(ObjectHandle object) : TGraphicObjectHandler(object) {}
  void ApplyFunctions(int32_t kind, THandlerFunctions& functions) override;
};

// A container drawn both in plan and in 3D (plug-in objects).
class THybridHandler : public TContainerObjectHandler {
 public:
  explicit THybridHandler(ObjectHandle object) : TGraphicObjectHandler(object), TContainerObjectHandler(object) {}
};

// A hybrid container (round walls).
class THybridContainerObjectHandler : public TContainerObjectHandler {
 public:
  explicit THybridContainerObjectHandler(ObjectHandle object)
      : TGraphicObjectHandler(object), TContainerObjectHandler(object) {}
};

// A hybrid 3D object (roofs): an object with a plan drawing of its own and a
// 3D shape. In the plan projection it draws its plan; in every other
// projection its wire frame and nested objects as any 3D object does.
class THybridObjectHandler : public TGraphic3DObjectHandler {
 public:
  explicit THybridObjectHandler(ObjectHandle object)
      : TGraphicObjectHandler(object), TGraphic3DObjectHandler(object) {}
  void Draw() override;
  // The plan drawing, which each hybrid object type supplies.
  virtual void DrawPlan() = 0;
};

// ---------------------------------------------------------------------------

// Meshes (node type 40).
class TMeshHandler : public TGraphic3DObjectHandler {
 public:
  explicit TMeshHandler(ObjectHandle object) : TGraphicObjectHandler(object), TGraphic3DObjectHandler(object) {}
  bool Reset(int16_t reason) override;
  void GetStoredBounds(WorldRect& bounds) override;
  // The mesh node's stored cube.
  void Get3DBounds(WorldCube& cube) override;
  int32_t GetShapePaneKind(TPaneFactoryFlags& flags) override;
  int32_t GetMaterialPaneKind(TPaneFactoryFlags& flags) override;
  void Get3DSegments(int16_t& status, T3DSegmentHandlerFunctions& consumer) override;
  void Get3DPoints(int16_t& status, T3DPointHandlerFunctions& consumer) override;
  bool Get3DFaces(T3DFaceHandlerFunctions& consumer) override;
};

// Solid primitives (node type 95). The solids code builds the sphere and cone
// classes for the kinds it tells apart.
class TSolidHandler : public TGraphic3DObjectHandler {
 public:
  explicit TSolidHandler(ObjectHandle object) : TGraphicObjectHandler(object), TGraphic3DObjectHandler(object) {}
  bool Reset(int16_t reason) override;
  void GetStoredBounds(WorldRect& bounds) override;
  void AddTextureReferences(TMapList& list, bool flag) override;
  int32_t GetShapePaneKind(TPaneFactoryFlags& flags) override;
  int32_t GetMaterialPaneKind(TPaneFactoryFlags& flags) override;
  void Get3DSegments(int16_t& status, T3DSegmentHandlerFunctions& consumer) override;
  void Get3DPoints(int16_t& status, T3DPointHandlerFunctions& consumer) override;
  // The faces of the solid's boundary representation, each tagged with the
  // solid; false without one.
  bool Get3DFaces(T3DFaceHandlerFunctions& consumer) override;
};

class TSolidSphereHandler : public TSolidHandler {
 public:
  explicit TSolidSphereHandler(ObjectHandle object) : TGraphicObjectHandler(object), TSolidHandler(object) {}
  int32_t GetShapePaneKind(TPaneFactoryFlags& flags) override;
};

class TSolidConeHandler : public TSolidHandler {
 public:
  explicit TSolidConeHandler(ObjectHandle object) : TGraphicObjectHandler(object), TSolidHandler(object) {}
  int32_t GetShapePaneKind(TPaneFactoryFlags& flags) override;
};

// CSG solids (node type 84): a container of operands with 3D geometry.
class CSGTreeHandler : public TContainerObjectHandler, public TGraphic3DObjectHandler {
 public:
  explicit CSGTreeHandler(ObjectHandle object)
      : TGraphicObjectHandler(object), TContainerObjectHandler(object), TGraphic3DObjectHandler(object) {}
  bool Reset(int16_t reason) override;
  void GetStoredBounds(WorldRect& bounds) override;
  void AddTextureReferences(TMapList& list, bool flag) override;
  int32_t GetShapePaneKind(TPaneFactoryFlags& flags) override;
  int32_t GetMaterialPaneKind(TPaneFactoryFlags& flags) override;
  void Get3DSegments(int16_t& status, T3DSegmentHandlerFunctions& consumer) override;
  void Get3DPoints(int16_t& status, T3DPointHandlerFunctions& consumer) override;
  bool Get3DFaces(T3DFaceHandlerFunctions& consumer) override;
  // The default swap. The record is in the current layout whatever file it
  // came from: older layouts are brought there by the CSG converter first,
  // which then calls this with the file's version.
  int16_t ConvertFromVersion(int16_t version, uint8_t swap) override;
};

// Boundary representations (node type 85).
class TBoundaryRepHandler : public TGraphic3DObjectHandler {
 public:
  explicit TBoundaryRepHandler(ObjectHandle object)
      : TGraphicObjectHandler(object), TGraphic3DObjectHandler(object) {}
  bool Reset(int16_t reason) override;
  void GetStoredBounds(WorldRect& bounds) override;
  void Get3DSegments(int16_t& status, T3DSegmentHandlerFunctions& consumer) override;
  void Get3DPoints(int16_t& status, T3DPointHandlerFunctions& consumer) override;
  bool Get3DFaces(T3DFaceHandlerFunctions& consumer) override;
};

// Plug-in objects (node type 86). The plug-in code derives the handlers of
// the plug-in kinds from this class.
class TParametricHandler : public THybridHandler {
 public:
  explicit TParametricHandler(ObjectHandle object)
      : TGraphicObjectHandler(object), THybridHandler(object) {}
  // Regenerates the plug-in object.
  bool Reset(int16_t reason) override;
  void Draw() override;
  bool PickTest(TPickWalkContext& pick, int16_t option, int32_t* result) override;
  void GetStoredBounds(WorldRect& bounds) override;

  // The plug-in parameter record and record format attached to the object.
  bool FindParametricRecord(ObjectHandle* record, ObjectHandle* format) const;

  uint8_t fHidePathProfileGroups = 1;  // draw the members without the path and profile groups
  uint8_t fDrawFlag = 0;               // handed to the member drawer
  int32_t fDrawOption = 0;             // handed to the member drawer
  int32_t fSnapMode = 0;               // 0 automatic, 1 2D snap points, 2 from the cached 3D contents
  uint8_t fContentsCleared = 0;        // generated members deleted; a reset keeps the constraints
};

// Roof edges (82) and roof elements (87): plain handlers with the base part
// only. Reset answers true; they draw nothing themselves.
class TRoofEdgeHandler : public TGraphicObjectHandler {
 public:
  explicit TRoofEdgeHandler(ObjectHandle object) : TGraphicObjectHandler(object) {}
  bool Reset(int16_t reason) override;
  void DrawSimplified() override;
  void Draw() override;
  bool PickTest(TPickWalkContext& pick, int16_t option, int32_t* result) override;
  void GetStoredBounds(WorldRect& bounds) override;
};

class TRoofAdornerHandler : public TGraphicObjectHandler {
 public:
  explicit TRoofAdornerHandler(ObjectHandle object) : TGraphicObjectHandler(object) {}
  bool Reset(int16_t reason) override;
  void DrawSimplified() override;
  void Draw() override;
  bool PickTest(TPickWalkContext& pick, int16_t option, int32_t* result) override;
  void GetStoredBounds(WorldRect& bounds) override;
};

// The boundary-representation node (type 85) of a solid: the first node of
// that type among its attached records, then among its members when it is a
// container; null when it has none. Damaged lists end the search after a
// bounded number of steps.
ObjectHandle FindSolidBRepNode(ObjectHandle solid);

// Hands an object's texture references to the rendering code's collector,
// only while textures are available (the solid, CSG and NURBS surface
// handlers).
void AddObjectTextureReferences(ObjectHandle object, TMapList& list, bool flag);
