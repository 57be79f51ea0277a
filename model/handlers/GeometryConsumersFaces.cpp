#include "model/handlers/GeometryConsumersFaces.h"

#include <cstring>

bool T3DFaceAccumulatorFunctions::SetAttributes(const FaceAttributes& attributes) {
  fAttributes = attributes;
  fHasPartId = fHasFaceId = fHasFlags = fHasOwnerPair = true;
  return true;
}

bool T3DFaceAccumulatorFunctions::SetObjects(ObjectHandle owner, ObjectHandle object) {
  fAttributes.owner = owner;
  fAttributes.object = object;
  fHasOwnerPair = true;
  return true;
}

void T3DFaceAccumulatorFunctions::SetPartId(int16_t partId) {
  fAttributes.partId = partId;
  fHasPartId = true;
}

void T3DFaceAccumulatorFunctions::SetFaceId(int16_t faceId) {
  fAttributes.faceId = faceId;
  fHasFaceId = true;
}

bool TTransformedFaceHandlerFunctions::AddVertex(const WorldPt3& point, bool visible) {
  WorldPt3 moved;
  ApplyMatrixToWorldPt3(point, fTransform, moved);
  return fTarget.AddVertex(moved, visible);
}

void TTransformed3DPolygonHandlerFunctions::Polygon(int16_t& status, const AbstractPolygon& polygon,
                                                    const FaceAttributes& attributes) {
  const TransformedAbstractPolygon transformed(polygon, fTransform);
  fTarget.Polygon(status, transformed, attributes);
}

// ---------------------------------------------------------------------------
// Polygon routines

namespace {

constexpr long kVertexCountOffset = 90;
constexpr long kVertexEntriesOffset = 92;

struct TVertexXY {
  double x;
  double y;
};

TVertexXY VertexAt(const unsigned char* entries, long i) {
  double yx[2];
  std::memcpy(yx, entries + i * kPolygonEntrySize, sizeof yx);
  return {yx[1], yx[0]};
}

// The node's vertex entries when the whole list lies inside the node.
unsigned char* VertexEntries(ObjectHandle node, int16_t* count) {
  int16_t n = 0;
  if (!ReadNodeField(node, kVertexCountOffset, &n) || n < 0) return nullptr;
  if (!NodeWithSize(node, kVertexEntriesOffset + long(n) * kPolygonEntrySize)) return nullptr;
  *count = n;
  return reinterpret_cast<unsigned char*>(*node) + kVertexEntriesOffset;
}

double Cross(const TVertexXY& a, const TVertexXY& b) { return a.x * b.y - a.y * b.x; }

double TriangleArea(const unsigned char* entries, long i, long j, long k) {
  const TVertexXY a = VertexAt(entries, i);
  const TVertexXY b = VertexAt(entries, j);
  const TVertexXY c = VertexAt(entries, k);
  return 0.5 * (Cross(a, b) + Cross(b, c) + Cross(c, a));
}

}  // namespace

double PolygonSignedArea(int16_t count, const unsigned char* entries) {
  if (!entries || count < 3) return 0.0;
  const long n = count;
  double sum = 0.0;
  long i = 0;
  // Four terms at a time while four remain, then one at a time.
  for (; i + 4 <= n; i += 4) {
    const TVertexXY p0 = VertexAt(entries, i);
    const TVertexXY p1 = VertexAt(entries, i + 1);
    const TVertexXY p2 = VertexAt(entries, i + 2);
    const TVertexXY p3 = VertexAt(entries, i + 3);
    const TVertexXY p4 = VertexAt(entries, (i + 4) % n);
    sum += Cross(p0, p1) + Cross(p1, p2) + Cross(p2, p3) + Cross(p3, p4);
  }
  for (; i < n; ++i) sum += Cross(VertexAt(entries, i), VertexAt(entries, (i + 1) % n));
  return sum / 2.0;
}

bool IsPolygonNodeConvex(ObjectHandle node) {
  int16_t count = 0;
  const unsigned char* entries = VertexEntries(node, &count);
  if (!entries || count <= 2) return true;
  const double whole = PolygonSignedArea(count, entries);
  const long n = count;
  // Every corner, the two where the ring wraps round included.
  for (long i = 0; i < n; ++i) {
    const double area = TriangleArea(entries, i, (i + 1) % n, (i + 2) % n);
    if (whole > 0 ? area < -1e-6 : area > 1e-6) return false;
  }
  return true;
}

bool ReversePolygonNodeVertices(ObjectHandle node) {
  int16_t count = 0;
  unsigned char* entries = VertexEntries(node, &count);
  if (!entries) return false;
  const long n = count;
  for (long i = 0; i < n / 2; ++i) {
    unsigned char* a = entries + i * kPolygonEntrySize;
    unsigned char* b = entries + (n - 1 - i) * kPolygonEntrySize;
    unsigned char t[16];
    std::memcpy(t, a, 16);
    std::memcpy(a, b, 16);
    std::memcpy(b, t, 16);
  }
  // The flag at vertex i belongs to the edge i -> i + 1; after the reversal
  // that edge runs from n - 2 - i to n - 1 - i, so the flags of i and
  // n - 2 - i change places and the closing edge keeps its own.
  for (long i = 0; i < (n - 1) / 2; ++i) {
    unsigned char& a = entries[i * kPolygonEntrySize + 16];
    unsigned char& b = entries[(n - 2 - i) * kPolygonEntrySize + 16];
    const unsigned char flagA = a & kPolygonEdgeFlag;
    a = static_cast<unsigned char>((a & ~kPolygonEdgeFlag) | (b & kPolygonEdgeFlag));
    b = static_cast<unsigned char>((b & ~kPolygonEdgeFlag) | flagA);
  }
  return true;
}
