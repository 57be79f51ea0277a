// Faces from point outlines: the polygon set PGON, planar and vertical faces
// from points, vertical projection of a face onto a roof plane, and the
// pairing of neighbouring roof faces' edges onto shared curves.
#pragma once

#include "architecture/roofkernel/RoofTopology.h"

namespace roofkernel {

struct PGONLOOP {
    POINT* points = nullptr;
    int32_t count = 0;
    int32_t room = 0;

    PGONLOOP() = default;
    PGONLOOP(const PGONLOOP&) = delete;
    PGONLOOP& operator=(const PGONLOOP&) = delete;
    ~PGONLOOP() { delete[] points; }
    // false when memory runs out.
    bool AllocPoints(int32_t n);
    bool CopyFrom(const PGONLOOP& other);
};

struct PGON {
    int32_t capacity = 0;
    PGONLOOP* loops = nullptr;
    int32_t count = 0;

    PGON() = default;
    PGON(const PGON&) = delete;
    PGON& operator=(const PGON&) = delete;
    ~PGON() { delete[] loops; }
    bool AllocLoops(int32_t n);
    bool CopyFrom(const PGON& other);
};

bool FaceToPgon(const FACE* face, PGON& out);
FACE* FaceFromPoints(const POINT* points, int32_t n);
FACE* VerticalFace(const POINT& a, const POINT& b, double h);
// false when memory ran out (the faces made so far stay in the list).
bool FacesFromPgon(const PGON& set, LIST& faces, int pair);
int ProjectFaceOntoPlane(const FACE* face, const PLANE& plane, FACE*& out);
void PlacePoint(POINT& point, const POINT& position, double angle);
POINT FaceEndPoint(const FACE* face, int which);
int ChainFaces(LIST& faces);
void CopyFaces(LIST& dst, const LIST& src);
void DeleteFaces(LIST& faces);
double RoundToHundredths(double x);
POINT RoundPoint(const POINT& p);
void PairEdges(LIST& faces, bool reset);

}  // namespace roofkernel
