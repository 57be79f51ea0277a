// Roof kernel lists and boundary records: LIST, FACE, LOOP, EDGE and SLOPE.
//
// A FACE carries a surface and loops, a LOOP is a cyclic sequence of EDGEs and
// an EDGE is an oriented use of a CURVE that neighbouring faces may share
// (the curve counts its users and the last one deletes it).
#pragma once

#include "architecture/roofkernel/RoofGeometry.h"

namespace roofkernel {

class rfFace;
class rfLoop;
class rfEdge;
class rfSlope;
class LOOP;
class EDGE;
class WALL;

struct LISTNODE {
    void* item = nullptr;
    LISTNODE* prev = nullptr;
    LISTNODE* next = nullptr;
};

// Untyped doubly linked list; it never owns its items. Adding answers the new
// node, or null (list unchanged) when memory runs out.
class LIST {
public:
    LISTNODE* head = nullptr;
    LISTNODE* tail = nullptr;
    int32_t count = 0;

    LIST() = default;
    LIST(const LIST&) = delete;
    LIST& operator=(const LIST&) = delete;
    ~LIST() { RemoveAll(); }

    void Init() { head = tail = nullptr; count = 0; }
    void RemoveAll();
    int32_t GetCount() const { return count; }
    void* GetHead() const { return head ? head->item : nullptr; }
    void* GetTail() const { return tail ? tail->item : nullptr; }
    LISTNODE* GetHeadPosition() const { return head; }
    LISTNODE* GetTailPosition() const { return tail; }
    static LISTNODE* GetNext(LISTNODE*& pos);
    static LISTNODE* GetPrev(LISTNODE*& pos);
    LISTNODE* AddHead(void* item);
    LISTNODE* AddTail(void* item);
    LISTNODE* InsertBefore(LISTNODE* pos, void* item);
    LISTNODE* InsertAfter(LISTNODE* pos, void* item);
    void RemoveAt(LISTNODE* pos);
    LISTNODE* Find(const void* item, LISTNODE* after = nullptr) const;
    void* GetAt(int32_t index) const;
    bool Remove(const void* item);

    template <class T>
    T* At(int32_t index) const { return static_cast<T*>(GetAt(index)); }
    // Calls f(T*) for every item, head to tail.
    template <class T, class F>
    void ForEach(F f) const
    {
        for (LISTNODE* n = head; n; n = n->next) f(static_cast<T*>(n->item));
    }
};

class FACE {
public:
    WALL* owner = nullptr;
    LIST loops;
    SURFACE* surface = nullptr;
    int32_t copyWithHandles = 0;
    int32_t tag1 = 0;
    int32_t tag2 = 0;
    rfFace* handle = nullptr;

    FACE();
    FACE(LOOP* firstLoop, SURFACE* surf);
    // Deep copy; check Valid() afterwards (a failed allocation leaves the copy
    // incomplete).
    FACE(const FACE& other);
    FACE& operator=(const FACE&) = delete;
    ~FACE();

    // A deep copy or null when memory runs out.
    static FACE* Copy(FACE& source);

    LOOP* GetLoop(int32_t i) const { return loops.At<LOOP>(i); }
    int32_t GetLoopCount() const { return loops.GetCount(); }
    bool AddLoop(LOOP* loop);
    int DeleteLoop(LOOP* loop);
    int DetachLoop(LOOP* loop);
    VECTOR GetNormal() const;
    PLANE* Plane() const;
    int FindMatchingEdge(const EDGE* edge) const;
    int IsDegenerate() const;

    bool complete = true;  // false when a deep copy ran out of memory
};

class LOOP {
public:
    FACE* face = nullptr;
    LIST edges;
    int32_t copyWithHandles = 0;
    rfLoop* handle = nullptr;

    explicit LOOP(EDGE* firstEdge = nullptr);
    explicit LOOP(FACE* owningFace);
    LOOP(const LOOP& other);
    LOOP& operator=(const LOOP&) = delete;
    ~LOOP();

    EDGE* GetEdge(int32_t i) const { return edges.At<EDGE>(i); }
    int32_t GetEdgeCount() const { return edges.GetCount(); }
    LISTNODE* AddEdge(EDGE* edge);
    bool InsertEdge(int32_t index, EDGE* edge);
    bool InsertEdgeAfter(EDGE* existing, EDGE* edge);
    int DeleteEdge(EDGE* edge);
    EDGE* NextEdge(const EDGE* edge) const;
    EDGE* PrevEdge(const EDGE* edge) const;
    int32_t NormaliseEdges();

    bool complete = true;
};

class EDGE {
public:
    CURVE* curve = nullptr;
    int32_t reversed = 0;
    EDGE* partner = nullptr;
    LOOP* loop = nullptr;
    int32_t copyWithHandles = 0;
    rfEdge* handle = nullptr;

    EDGE();
    EDGE(CURVE* c, int32_t rev);
    EDGE(const EDGE& other);
    EDGE& operator=(const EDGE&) = delete;
    ~EDGE();

    POINT Start() const;
    POINT End() const;
    void SetStart(const POINT& p);
    void SetEnd(const POINT& p);
    VECTOR GetVector() const { return End() - Start(); }
    void Normalise();
    void ReverseCurve();
    VECTOR FaceNormal() const;
    VECTOR WallDirection() const;
    void SetCurve(CURVE* c);
    EDGE* NextInLoop() const;
    EDGE* PrevInLoop() const;
    int SameEdge(const EDGE* other) const;
};

// Lowers the curve's use count and deletes it when no edge uses it any more.
void ReleaseCurve(CURVE* curve);

class SLOPE {
public:
    WALL* wall = nullptr;
    rfSlope* handle = nullptr;
    double baseHeight = 0;
    double angle = 0;
    double overhang = 0;
    FACE* face1 = nullptr;
    FACE* face2 = nullptr;
    FACE* face3 = nullptr;

    SLOPE() = default;
    explicit SLOPE(rfSlope* h, WALL* w = nullptr) : wall(w), handle(h) {}
    SLOPE(WALL* w, double base, double ang, double over)
        : wall(w), baseHeight(base), angle(ang), overhang(over) {}
    SLOPE(const SLOPE&) = delete;
    // Copies wall and numbers, never faces.
    SLOPE& operator=(const SLOPE& o);
    ~SLOPE();
};

// Builds a one-loop face from edges on new LINEs through the points, in order,
// closed back to the first point. Null when memory runs out.
LOOP* LoopFromPoints(const POINT* points, int n);

}  // namespace roofkernel
