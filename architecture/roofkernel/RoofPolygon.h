// The work records of the house face solve: a POLYGON is the outline of one
// roof face in its plane, whose edges each know the face across them and
// whether that relation is settled. Rays (LINE3D) are the lines along which a
// face meets its neighbours.
#pragma once

#include "architecture/roofkernel/RoofTopology.h"

namespace roofkernel {

class WALL;
class HOUSE;

// Geometric tolerance of the face solver: parallel lines, identical segments,
// edge lengths, height comparisons.
inline constexpr double kSolveTolerance = 1e-5;

using RAY = LINE3D;

struct POLYGON {
    WALL* wall = nullptr;
    FACE* face = nullptr;
    FACE** neighbours = nullptr;
    int32_t count = 0;
    POINT* vertices = nullptr;
    int32_t capacity = 0;
    int32_t upper = 0;
    int32_t* open = nullptr;

    POLYGON() = default;
    POLYGON(const POLYGON&) = delete;
    POLYGON& operator=(const POLYGON&) = delete;
    ~POLYGON() { release(); }

    void clear();
    // false when memory runs out (the polygon then holds no arrays).
    bool allocate(int32_t n);
    bool reserve(int32_t n);
    void release();
    void set_count(int32_t n);
    POINT vertex(int32_t i) const { return vertices[i]; }
    POINT next_vertex(int32_t i) const { return i == count - 1 ? vertices[0] : vertices[i + 1]; }
    void set_vertex(int32_t i, const POINT& p);
    int set_open(int32_t i, int32_t value);
    int32_t is_open(int32_t i) const { return open[i]; }
    FACE* neighbour(int32_t i) const { return neighbours[i]; }

    LINE edge_line(int32_t i) const;
    VECTOR edge_direction(int32_t i) const;
    RAY edge_ray(int32_t i) const;
    int edge_parallel_to_ray(int32_t i, const RAY& ray) const;
    int find_edges_on_segment(const LINE& segment, int32_t* indexes, int32_t& number, int32_t* directions,
                              int32_t room) const;
    VECTOR normal() const;

    bool insert_vertex(const POINT& p, int32_t i);
    bool insert_vertex_after(const POINT& p, int32_t i);
    void split_edges_by_ray(const RAY& cut, const RAY& reference);
    void remove_reversals();
    // Removes vertex i and the neighbour and open flag of edge i; later
    // entries move down.
    void remove_vertex(int32_t i);
};

bool copy_polygon(const POLYGON& source, POLYGON& target);
RAY* new_ray_array(int32_t n);
void free_ray_array(RAY*& rays);

// Segment identity within the solve tolerance: 1 same direction, 2 reversed,
// 0 not the same segment.
int segment_identity(const LINE& a, const LINE& b);
// 1 when the point lies strictly inside the segment, 2 at an end, 0 outside.
int point_on_segment(const POINT& p, const LINE& segment);
int side_sign(double value);
bool ray_passes_through(const RAY& ray, const POINT& p);
POINT project_onto_ray(const POINT& p, const RAY& ray);

// Step to the neighbouring index in a ring of n.
int32_t ring_step(int flag, int32_t i, int32_t n);
int32_t ring_step_back(int flag, int32_t i, int32_t n);
double edge_parameter(int flag, const POLYGON* polygon, int32_t i, const POINT& point);

// Shared-edge bookkeeping over the polygon set.
int match_shared_edges(POLYGON** set, int32_t n);
void list_complete_faces(POLYGON** set, int32_t n, FACE** complete, int32_t& m);
POLYGON* find_polygon_of_face(POLYGON** set, int32_t n, const FACE* face);
int32_t index_of_face(POLYGON** set, int32_t n, const FACE* face);
int face_in_list(const FACE* face, FACE* const* list, int32_t count);
int int_in_list(int32_t value, const int32_t* list, int32_t count);
void replace_neighbour(POLYGON** set, int32_t n, const FACE* oldFace, FACE* newFace);
int32_t ray_of_neighbour(const RAY* rays, int32_t count, const FACE* face);
void keep_rays_to_known_faces(POLYGON** set, int32_t n, RAY* rays, int32_t& count);

// Traces a face's outline from its eave between a start and an end ray.
int face_from_rays(const RAY& eave, const RAY* rays, int32_t n, int32_t startRay, int32_t endRay,
                   const VECTOR& normal, POLYGON& polygon);

// The polygon as a new face: one loop of new LINE edges, a plane through
// vertex 0 with the polygon's normal. Null when memory runs out.
FACE* face_of_polygon(const POLYGON& polygon, bool withPlane);

}  // namespace roofkernel
