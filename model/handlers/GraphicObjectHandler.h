// Per-type object handlers: a small object built for one node that answers a
// fixed set of operations for it (drawing, moving, bounds, byte order,
// conversion, textures, Object Info panes) and is thrown away.
//
// TGraphicObjectHandler is the root; it holds only the node's handle and one
// flag byte, and never caches anything from the node: every operation
// dereferences the handle afresh. 3D kinds add TGraphic3DObjectHandler, which
// hands out segments, points and faces. TGraphicObjectHandler is always a
// virtual base, so that a handler reached through several interfaces has one
// base part and one fObject; C++ builds that part once, in the most derived
// constructor, and destroys it last.
//
// A handler lives for one operation: on the stack for a node whose type the
// caller has checked, or made by CreateGraphicObjectHandler and deleted
// through the virtual destructor (whichever part the pointer addresses).
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "model/geometry/WorldGeometry.h"
#include "model/handlers/GeometryConsumers.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <new>

class THandlerFunctions;
class TOffsetHandlerFunctions;
class TPerPointFunctions;    // per-point functions of the edit tools
struct TPickWalkContext;     // the pick walk (its request and stop rule), tools/picking
class TMapList;              // texture map list of the rendering code
struct TPaneFactoryFlags;    // flag record of the Object Info pane factory
class TBufferedWriter;
class T3DFaceHandlerFunctions;

// Reasons handed to Reset.
enum : int16_t {
  kResetAfterPlanTransform = 2,
};

// Object Info pane kinds answered by the base.
enum : int32_t {
  kDefaultShapePaneKind = 2,
  kDefaultMaterialPaneKind = 55,
};

// The file format value callers pass to the factory.
constexpr int16_t kCurrentNativeFormat = 162;

// Returned by ConvertFromVersion for a node that cannot be converted.
constexpr int16_t kConvertNotSupported = -50;

class TGraphicObjectHandler {
 public:
  explicit TGraphicObjectHandler(ObjectHandle object) : fObject(object), fUsesTexture(false) {}
  virtual ~TGraphicObjectHandler() = default;
  TGraphicObjectHandler(const TGraphicObjectHandler&) = delete;
  TGraphicObjectHandler& operator=(const TGraphicObjectHandler&) = delete;

  // The operations, in their fixed order.
  virtual bool Reset(int16_t reason) = 0;
  virtual void DrawSimplified();  // calls Draw
  // Draws the node on the current draw pad.
  virtual void Draw() = 0;
  // Hands the node's data of one kind (kFunctionsLengths...) to the functions.
  virtual void ApplyFunctions(int32_t kind, THandlerFunctions& functions);
  // Moves the stored 2D bounds through the function object.
  virtual void Offset(TOffsetHandlerFunctions& functions);
  // The base calls nothing and answers true.
  virtual bool ApplyPointFunctions(TPerPointFunctions& functions);
  // The eight handles around the stored bounds.
  virtual void DrawSelectionHandles();
  // Tests a view point against the eight handles; `part` and `cursor`
  // describe the hit. The first argument is not used by the base.
  virtual bool FindSelectionHandle(int32_t unused, Point16 where, int16_t* part, int16_t* cursor);
  virtual void EditPart(int16_t part);
  virtual bool PickTest(TPickWalkContext& pick, int16_t option, int32_t* result) = 0;
  virtual void GetStoredBounds(WorldRect& bounds) = 0;
  virtual void GetDisplayBounds(WorldRect& bounds);  // calls GetStoredBounds
  virtual void Get3DBounds(WorldCube& cube);         // leaves the cube as it is
  virtual void RecalculateBounds();
  virtual void CheckTextureUse(int32_t texture, bool redraw);
  virtual void ReplaceTexture(int32_t oldTexture, int32_t newTexture);
  virtual void AddTextureReferences(TMapList& list, bool flag);
  virtual void RemapTextures(TMapList& list, bool flag);
  // Appends the node's bytes after the two list links, with every handle id
  // cleared, to the writer; answers the writer's result.
  virtual bool WriteNodeData(TBufferedWriter& writer, int32_t unused);
  // Converts a node read from an older file; swaps it first when asked. 0 on
  // success, an error code otherwise.
  virtual int16_t ConvertFromVersion(int16_t version, uint8_t swap);
  // Swaps the byte order of node `object` (direction kSwapFileToMemory,
  // kSwapMemoryToFile or another value for a plain swap).
  virtual void SwapByteOrder(int32_t direction, ObjectHandle object);
  virtual int32_t GetShapePaneKind(TPaneFactoryFlags& flags);
  virtual int32_t GetMaterialPaneKind(TPaneFactoryFlags& flags);

  ObjectHandle GetObject() const { return fObject; }
  bool UsesTexture() const { return fUsesTexture; }

 protected:
  ObjectHandle fObject;
  bool fUsesTexture;  // answer of the last CheckTextureUse
};

// The 3D interface. Its pointer addresses the 3D part of a handler; deleting
// through it frees the whole object.
class TGraphic3DObjectHandler : public virtual TGraphicObjectHandler {
 public:
  explicit TGraphic3DObjectHandler(ObjectHandle object) : TGraphicObjectHandler(object) {}

  // Draws the wireframe, then the objects that the segments hand out whole.
  void Draw() override;
  // Sends the 2D segments to the picking code; true when it stopped on a hit.
  bool PickTest(TPickWalkContext& pick, int16_t option, int32_t* result) override;

  // The 3D operations, in their fixed order.
  // Projects the 3D segments into the current view and sends them on.
  virtual void Get2DSegments(int16_t& status, T2DSegmentHandlerFunctions& consumer);
  virtual void Get3DSegments(int16_t& status, T3DSegmentHandlerFunctions& consumer) = 0;
  // Sends the 3D points, transformed by the current view matrix, as 2D
  // points; true when the consumer stopped.
  virtual bool Get2DPoints(T2DPointHandlerFunctions& consumer);
  virtual void Get3DPoints(int16_t& status, T3DPointHandlerFunctions& consumer) = 0;
  // True on success.
  virtual bool Get3DFaces(T3DFaceHandlerFunctions& consumer) = 0;
  // Status kConsumerProducerFailed when Get3DFaces answered true, else 0.
  virtual void Get3DFacesStatus(int16_t& status, T3DFaceHandlerFunctions& consumer);
};

// ---------------------------------------------------------------------------
// Making handlers.

// Memory for one handler from the program's no-throw allocation; null, with
// the memory-error flag raised, when memory is short.
void* AllocateHandlerMemory(std::size_t size);

// Allocates a handler of class T with the program's no-throw allocation (the
// memory-error flag is raised when that fails) and builds it on the node;
// null when memory is short. Handlers of other subsystems' classes are made
// with this too, so that every handler is freed the same way.
template <class T>
TGraphicObjectHandler* NewGraphicObjectHandler(ObjectHandle object);

// The handler of a node, owned by the caller, or null: for a null handle, a
// node of a type without a handler, a type whose handler class is not
// present, or when memory is short. The format value does not change the
// choice (callers pass kCurrentNativeFormat).
TGraphicObjectHandler* CreateGraphicObjectHandler(ObjectHandle object, int16_t format = kCurrentNativeFormat);
// The 3D part of a new handler, or null; a handler made for a node without
// the 3D interface is deleted again.
TGraphic3DObjectHandler* CreateGraphic3DObjectHandler(ObjectHandle object, int16_t format = kCurrentNativeFormat);

// The stored 2D bounds of a node whose type has them; false (and `bounds`
// untouched) otherwise.
bool ReadNodeStoredBounds(ObjectHandle object, WorldRect& bounds);

// Clears, in a copy of node bytes that starts at node offset `copyOffset`,
// every handle id of the common record layout that the copy holds: the list
// links, the owner, the end node's container and a container's child links.
// Handle ids name blocks of this session only and never go into a file.
void ClearNodeHandleIdsInCopy(int type, unsigned char* copy, long copyOffset, long nodeSize);

// The drawing engine's own handle placement and wire frame
// (model/handlers/HandlerDrawing.h), the defaults of the entries below.
bool PlaceHandlerSelectionHandles(const WorldRect& bounds, bool hitTest, Point16 where, int16_t* part,
                                  int16_t* cursor);
void DrawHandlerWireFrame(TGraphic3DObjectHandler& handler);

// ---------------------------------------------------------------------------
// Services of other subsystems that the handlers call. Those subsystems sit
// above the object model and install their entries at start-up; an entry
// left null means the subsystem is not present, and the handlers go on with
// the answer noted beside it.
struct THandlerServices {
  // Drawing engine: places the eight selection handles (corners and edge
  // midpoints) around a rectangle in view pixels and draws them, or with
  // `hitTest` tests `where` against them. Null: nothing drawn, no hit.
  bool (*placeSelectionHandles)(const WorldRect& bounds, bool hitTest, Point16 where, int16_t* part,
                                int16_t* cursor) = &PlaceHandlerSelectionHandles;
  // Drawing engine: the 3D wireframe drawer. Null: no wireframe.
  void (*drawWireFrame)(TGraphic3DObjectHandler& handler) = &DrawHandlerWireFrame;
  // Drawing engine: low-level draw of an object handed out whole by a 3D
  // handler's segments. Null: not drawn.
  void (*drawObject)(ObjectHandle object) = nullptr;
  // Picking: feeds the handler's 2D segments to the pick walk's segment
  // consumer and answers whether it stopped on a hit
  // (InstallPickHandlerServices in tools/picking installs it). Null: no hit.
  bool (*pickTest2DSegments)(TGraphic3DObjectHandler& handler, TPickWalkContext& pick, int16_t option,
                             int32_t* result) = nullptr;
  // Plug-in objects: the handler of a plug-in object (node type 86) by its
  // plug-in kind, made with NewGraphicObjectHandler. Starts as
  // NewParametricHandler (model/handlers/ParametricHandlers.h). Null: no
  // handler.
  TGraphicObjectHandler* (*newParametricHandler)(ObjectHandle object) = nullptr;
  // Plug-in objects: whether a plug-in object is a design-layer viewport
  // (its handler is then TDLViewportObjectHandler). Null: none is.
  bool (*isDesignLayerViewportPlugin)(ObjectHandle object) = nullptr;
  // Plug-in objects: regenerate a plug-in object (TParametricHandler::Reset).
  // Null: false.
  bool (*resetParametricObject)(ObjectHandle object, int16_t reason) = nullptr;
  // Plug-in objects: the parameter record and record format attached to a
  // plug-in object. Null: false.
  bool (*findParametricRecord)(ObjectHandle object, ObjectHandle* record, ObjectHandle* format) = nullptr;
  // Handlers whose classes live in other subsystems, by node type: rectangle,
  // oval, rounded rectangle (3, 4, 13), roof (83), round wall (89), NURBS
  // curve and surface (111, 113), composite surface (114) and viewport (122).
  // Each makes its handler with NewGraphicObjectHandler. Null: no handler.
  // The three box shapes start installed (drawing/shapes/BoxNodeHandler.h).
  TGraphicObjectHandler* (*makers[128])(ObjectHandle object) = {};
  // Solids: the boundary-representation node (type 85) of a solid, and the
  // faces of such a node. The lookup starts as FindSolidBRepNode
  // (HandlerClassTree.h). Null: none, and no faces (false).
  ObjectHandle (*findSolidBRep)(ObjectHandle solid) = nullptr;
  bool (*brepFaces)(ObjectHandle brep, T3DFaceHandlerFunctions& consumer) = nullptr;
  // Textures: whether textures are available, and the collector of the
  // texture references of an object. Null: unavailable.
  bool (*texturesAvailable)() = nullptr;
  void (*collectTextureReferences)(ObjectHandle object, TMapList& list, bool flag) = nullptr;
  // Redraw context: whether grayed objects count for point walks. Starts as
  // the current redraw context's answer (false outside drawing). Null: false.
  bool (*isGrayedObjectsIncluded)() = nullptr;
};

THandlerServices& HandlerServices();

// ---------------------------------------------------------------------------

template <class T>
TGraphicObjectHandler* NewGraphicObjectHandler(ObjectHandle object) {
  void* memory = AllocateHandlerMemory(sizeof(T));
  if (!memory) return nullptr;
  try {
    return new (memory) T(object);
  } catch (...) {
    ::operator delete(memory);
    throw;
  }
}
