// The steps of the house face solve that work over the whole polygon set:
// refreshing a face's rays, merging coplanar faces, repairing open faces.
#pragma once

#include "architecture/roofkernel/RoofPolygon.h"

namespace roofkernel {

int refresh_face_rays(HOUSE* house, POLYGON* p, RAY* rays, int32_t& count, FACE** complete, int32_t m, int32_t n);
void filter_rays(POLYGON** set, int32_t n, int flag, RAY* rays, int32_t& count, FACE** complete, int32_t m);
int coplanar_across(POLYGON** set, int32_t n, const RAY& ray);
void filter_rays_by_neighbour(POLYGON** set, int32_t n, const FACE* u, const POLYGON* b, int32_t a, RAY* rays,
                              int32_t& count);
int has_open_edge_in_plane(int32_t index, POLYGON** set, int32_t n, FACE** complete, int32_t m);

int merge_coplanar_faces(int32_t index, POLYGON** set, int32_t& n, FACE** complete, int32_t m);
int insert_tjunctions(POLYGON* a, POLYGON* b);

int repair_faces(HOUSE* house, POLYGON** set, int32_t& n, FACE** complete, int32_t& m);
int adjust_by_order_level(HOUSE* house, POLYGON** set, int32_t& n, FACE** complete, int32_t& m);
int rebuild_polygon_at_edge(const POLYGON& p, const RAY* rays, int32_t count, int32_t i, POLYGON& out);
int overlaps_in_plan(int32_t index, POLYGON** set, int32_t n);

}  // namespace roofkernel
