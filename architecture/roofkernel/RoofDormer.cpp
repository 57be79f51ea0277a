#include "architecture/roofkernel/RoofDormer.h"

#include "architecture/roofkernel/RoofWall.h"

#include <cmath>

namespace roofkernel {

namespace {

constexpr double kPointTolerance = 0.000001;
constexpr int32_t kSetLoops = 10;
constexpr int32_t kSetPoints = 10;

using Chain = std::vector<POINT>;
using ChainSet = std::vector<Chain>;

// Stand-in for the per-kind outline steps, which the dormer face solvers
// provide: the section set stays empty.
void NoOutline(DORMERPARAMS&, double, const POINT&, const VECTOR&, const VECTOR&, PGON&) {}

bool Point(const ChainSet& set, size_t loop, size_t point, POINT& out)
{
    if (loop >= set.size() || point >= set[loop].size()) return false;
    out = set[loop][point];
    return true;
}

// A section set holds at most 10 loops of 10 points; false when the step
// gave more.
bool FromPgon(const PGON& p, ChainSet& set)
{
    set.clear();
    if (p.count > kSetLoops) return false;
    for (int32_t l = 0; l < p.count; ++l) {
        if (p.loops[l].count > kSetPoints) return false;
        set.emplace_back(p.loops[l].points, p.loops[l].points + p.loops[l].count);
    }
    return true;
}

Chain LoopOf(const ChainSet& set, size_t l) { return l < set.size() ? set[l] : Chain(); }

// Loop l spliced over the given sets, in order, then reduced.
Chain Spliced(const std::vector<ChainSet>& sets, size_t l, const std::vector<ChainSet>* more = nullptr,
              size_t moreLoop = 0)
{
    Chain chain = sets.empty() ? Chain() : LoopOf(sets[0], l);
    for (size_t s = 1; s < sets.size(); ++s) {
        Chain out;
        if (SpliceChain(chain, LoopOf(sets[s], l), out) == 0) chain = out;
    }
    if (more) {
        for (const ChainSet& set : *more) {
            Chain out;
            if (chain.empty()) chain = LoopOf(set, moreLoop);
            else if (SpliceChain(chain, LoopOf(set, moreLoop), out) == 0) chain = out;
        }
    }
    Chain reduced;
    DropCollinearPoints(chain, reduced);
    return reduced;
}

void ToPgon(const ChainSet& set, int32_t room, PGON& out)
{
    if (!out.AllocLoops(kSetLoops)) return;
    int32_t count = 0;
    for (const Chain& c : set) {
        if (count >= kSetLoops) break;
        const int32_t n = static_cast<int32_t>(c.size()) < room ? static_cast<int32_t>(c.size()) : room;
        if (!out.loops[count].AllocPoints(room)) return;
        for (int32_t k = 0; k < n; ++k) out.loops[count].points[k] = c[static_cast<size_t>(k)];
        out.loops[count].count = n;
        ++count;
    }
    out.count = count;
}

}  // namespace

DormerOutlineStep DormerKindOutline(int32_t) { return NoOutline; }
DormerOutlineStep DormerSlopeFrontOutline() { return NoOutline; }

int PointsWithin(const POINT& a, const POINT& b, double tol) { return (a - b).Length() < tol ? 1 : 0; }

int SpliceChain(const Chain& chain, const Chain& other, Chain& out)
{
    std::vector<std::pair<size_t, size_t>> shared;
    for (size_t i = 0; i < chain.size(); ++i)
        for (size_t j = 0; j < other.size(); ++j)
            if (PointsWithin(chain[i], other[j], kPointTolerance)) shared.emplace_back(i, j);
    if (shared.size() != 2) return -1;
    size_t i = shared[0].first, i2 = shared[1].first;
    if (i2 < i) std::swap(i, i2);
    if (i2 != i + 1) return -1;
    Chain result(chain.begin(), chain.begin() + static_cast<std::ptrdiff_t>(i + 1));
    for (size_t j = 0; j < other.size(); ++j)
        if (j != shared[0].second && j != shared[1].second) result.push_back(other[j]);
    result.insert(result.end(), chain.begin() + static_cast<std::ptrdiff_t>(i + 1), chain.end());
    out = result;
    return 0;
}

void DropCollinearPoints(const Chain& chain, Chain& out)
{
    out.clear();
    for (size_t k = 0; k < chain.size() && k < 2; ++k) out.push_back(chain[k]);
    for (size_t k = 2; k < chain.size(); ++k) {
        const POINT& p = chain[k];
        const VECTOR a = (p - chain[0]).Unit();
        const VECTOR b = (chain[k] - chain[k - 1]).Unit();
        if (!(b.Cross(a).Length() > kPointTolerance || b * a > -kPointTolerance)) continue;
        const VECTOR before = chain[k - 1] - chain[k - 2];
        if (before.Cross(b).Length() > kPointTolerance) out.push_back(p);
        else out.back() = p;
    }
}

void DormerOutline(DORMERPARAMS& params, double angle, const POINT& start, const VECTOR& direction,
                   DORMERSECTIONS& sections, PGON& result)
{
    const VECTOR up(0, 0, 1);
    const TRANSFORM turn = MakeRotation(-90, direction.Unit());
    const VECTOR side = RotateVector(&turn, up);
    if (params.kind == 5) {
        DormerKindOutline(5)(params, angle, start, direction, side, result);
        return;
    }
    const double frontHeight = params.frontHeight, width = params.width;
    sections.pairs.push_back({10000, 30});
    sections.count = static_cast<int32_t>(sections.pairs.size());
    sections.capacity = sections.count;

    std::vector<ChainSet> mainSets, frontSets;
    POINT current = start;
    double currentAngle = angle;
    const DormerOutlineStep step = DormerKindOutline(params.kind);
    for (int32_t idx = 0; idx < sections.count; ++idx) {
        const double run = sections.pairs[static_cast<size_t>(idx)].run;
        PGON stepSet;
        step(params, currentAngle, current, direction, side, stepSet);
        ChainSet set;
        if (!FromPgon(stepSet, set)) {
            // An outline that does not fit its room gives the dormer nothing.
            result.AllocLoops(0);
            return;
        }
        const bool frontOnly = (params.kind == 2 || params.kind == 4) && std::fabs(params.frontHeight) < kPointTolerance;
        (frontOnly ? frontSets : mainSets).push_back(set);
        if (params.depth - kPointTolerance < run) break;
        POINT next, p;
        bool ok = true;
        switch (params.kind) {
        case 1:
            ok = Point(set, 2, 3, next) && Point(set, 3, 1, p);
            if (ok) {
                params.baseWidth = (next - p).Length();
                params.frontHeight = params.depth = kUnusedValue;
            }
            break;
        case 3:
            ok = Point(set, 2, 3, next) && Point(set, 2, 2, p);
            if (ok) {
                params.frontHeight = (next - p).Length();
                params.depth = kUnusedValue;
            }
            break;
        default:
            if (frontOnly) {
                ok = Point(set, 2, 3, next) && Point(set, 3, 1, p);
                if (ok) {
                    params.width = (next - p).Length();
                    params.frontHeight = 0;
                }
            } else {
                const double o = params.frontHeight / std::tan(currentAngle * kPi / 180.0);
                if (o - kPointTolerance > run) {
                    ok = Point(set, 2, 3, next) && Point(set, 2, 2, p);
                    if (ok) params.frontHeight = (next - p).Length();
                } else {
                    const size_t pl = run > o + kPointTolerance ? 2 : 1;
                    ok = Point(set, 4, 3, next) && Point(set, 5, pl, p);
                    if (ok) {
                        params.frontHeight = 0;
                        params.width = (next - p).Length();
                    }
                }
            }
            params.depth = kUnusedValue;
            break;
        }
        if (!ok) break;
        current = next;
        if (idx + 1 < sections.count) currentAngle = sections.pairs[static_cast<size_t>(idx + 1)].angle;
    }

    const int32_t room = 2 * (sections.count + 1) + 10;
    ChainSet merged;
    if (params.kind == 1 || params.kind == 3) {
        merged = {Spliced(mainSets, 0), mainSets.empty() ? Chain() : LoopOf(mainSets[0], 1), Spliced(mainSets, 2),
                  Spliced(mainSets, 3), Spliced(mainSets, 4)};
    } else if (!mainSets.empty()) {
        merged = {Spliced(mainSets, 0, &frontSets, 0), LoopOf(mainSets[0], 1), Spliced(mainSets, 2),
                  Spliced(mainSets, 3), Spliced(mainSets, 4, &frontSets, 2), Spliced(mainSets, 5, &frontSets, 3)};
    } else {
        merged = {Spliced(frontSets, 0), frontSets.empty() ? Chain() : LoopOf(frontSets[0], 1), Spliced(frontSets, 2),
                  Spliced(frontSets, 3)};
    }

    if (params.kind == 4) {
        params.frontHeight = std::fabs(frontHeight) < kPointTolerance ? 9.999999999999999e-06 : frontHeight;
        params.width = width;
        PGON frontStep;
        DormerSlopeFrontOutline()(params, angle, start, direction, side, frontStep);
        ChainSet f;
        if (!FromPgon(frontStep, f)) {
            result.AllocLoops(0);
            return;
        }
        POINT q;
        if (merged.size() == 6 && f.size() >= 7) {
            if (merged[1].size() > 4) {
                merged[1][3] = merged[1][4];
                merged[1].resize(4);
            }
            if (merged[4].size() >= 2 && f[4].size() >= 2) {
                merged[4][0] = f[4][0];
                merged[4][1] = f[4][1];
            }
            if (!merged[5].empty() && f[5].size() >= 4) {
                merged[5][0] = f[5][0];
                merged[5].back() = f[5][3];
            }
            merged.push_back(f[6]);
        } else if (merged.size() == 4 && Point(f, 4, 1, q)) {
            if (merged[1].size() > 2) merged[1][2] = q;
            if (merged[2].size() > 1) merged[2][1] = q;
            if (!merged[3].empty()) merged[3].back() = q;
        }
    }
    ToPgon(merged, room, result);
}

// --- the dormer's solve -----------------------------------------------------

void DORMER::Solve()
{
    if (!wall) return;
    DeleteFaces(faces);
    DORMERPARAMS p = parameters;
    const int32_t index = wall->FindSlopeAt(position, placed);
    if (index < 0) return;
    faceIndex = index;
    const SLOPE* s1 = wall->GetSlope(1);
    if (!s1) return;
    const double mainAngle = s1->angle;
    const double toRad = kPi / 180.0;
    if (p.kind != 5 && p.frontHeight == kUnusedValue) {
        const POINT d = position + p.depth * (-wall->Normal());
        POINT dp;
        if (wall->FindSlopeAt(d, dp) < 0) return;
        const double rise = dp.z - placed.z;
        double dormerRise = 0;
        if (p.kind == 1) dormerRise = std::tan(p.trapeziumAngle * toRad) * p.depth;
        else if (p.kind == 2 || p.kind == 4)
            dormerRise = p.width / (1 / std::tan(p.angle2 * toRad) + 1 / std::tan(p.angle1 * toRad));
        else if (p.kind == 3) dormerRise = std::tan(p.roofAngle * toRad) * p.depth;
        p.frontHeight = rise - dormerRise;
        if (DefinitelyLess(p.frontHeight, 0)) return;
        p.depth = kUnusedValue;
    }
    const FACE* roof = wall->GetSlopeFace(index);
    const LOOP* loop = roof ? roof->GetLoop(0) : nullptr;
    const EDGE* e = loop ? loop->GetEdge(0) : nullptr;
    if (!e) return;
    const VECTOR d = e->End() - e->Start();

    // The sections above the dormer's own, and the vertical ones among them.
    DORMERSECTIONS levels;
    std::vector<std::pair<double, double>> vertical;
    const int32_t count = wall->GetSlopeCount();
    for (int32_t k = index + 1; k < count; ++k) {
        const SLOPE* s = wall->GetSlope(k);
        if (!s) return;
        const bool firstLevel = k == index + 1;
        const double prevAngle = firstLevel ? mainAngle : wall->GetSlope(k - 1)->angle;
        const double prevZ = firstLevel ? placed.z : wall->GetSlope(k - 1)->baseHeight;
        const double a = s->angle;
        const double capped = DefinitelyGreater(a, 89) ? 89 : a;
        double x = 0;
        if (!DefinitelyGreater(prevAngle, 89)) x = (s->baseHeight - prevZ) / std::tan(prevAngle * toRad);
        else x = (s->baseHeight - prevZ) / (std::tan(89 * toRad) - std::tan(a * toRad));
        if (DefinitelyGreater(a, 89)) vertical.emplace_back(x, 100000);
        if (DefinitelyGreater(prevAngle, 89) && !vertical.empty()) vertical.back().second = vertical.back().first + x;
        levels.pairs.push_back({x, capped});
    }
    levels.count = static_cast<int32_t>(levels.pairs.size());
    levels.capacity = levels.count + 1;

    PGON result;
    DormerOutline(p, mainAngle, placed, d, levels, result);

    // Points behind a vertical section move with it.
    const VECTOR ud = d.Unit();
    std::vector<std::vector<POINT>> moved(static_cast<size_t>(result.count));
    for (int32_t c = 0; c < result.count; ++c) {
        const PGONLOOP& chain = result.loops[c];
        moved[static_cast<size_t>(c)].assign(chain.points, chain.points + chain.count);
        for (int32_t k = 0; k < chain.count; ++k) {
            const POINT m = chain.points[k];
            const double h = (m - placed).Cross(ud).Length();
            for (const auto& [x1, x2] : vertical) {
                if (std::fabs(h - x2) < kPointTolerance) {
                    const POINT before = chain.points[k > 0 ? k - 1 : chain.count - 1];
                    const POINT after = chain.points[k + 1 < chain.count ? k + 1 : 0];
                    const POINT a = before.z > m.z ? before : after;
                    const VECTOR w = m - a;
                    const VECTOR w0 = VECTOR::Raw(w.x, w.y, 0);
                    const double r = w0.Cross(ud).Length();
                    if (r > kTolerance) moved[static_cast<size_t>(c)][static_cast<size_t>(k)] = m + w * ((x2 - x1) / r);
                } else if (x1 + kPointTolerance < h && h < x2 - kPointTolerance) {
                    const double delta = h - x1;
                    VECTOR shift = kZeroVector;
                    if ((p.kind == 1 || p.kind == 3) && result.count > 4 && result.loops[4].count >= 4) {
                        const VECTOR v = result.loops[4].points[0] - result.loops[4].points[3];
                        const double len = VECTOR::Raw(v.x, v.y, 0).Cross(ud).Length();
                        if (len > kTolerance) shift = v * (delta / len);
                    } else if (p.kind == 2 || p.kind == 4) {
                        shift = delta * ud.Cross(kUnitZ).Unit();
                    }
                    moved[static_cast<size_t>(c)][static_cast<size_t>(k)] = m + shift;
                }
            }
        }
    }
    for (int32_t c = 0; c < result.count; ++c)
        for (int32_t k = 0; k < result.loops[c].count; ++k)
            result.loops[c].points[k] = moved[static_cast<size_t>(c)][static_cast<size_t>(k)];

    // The footprint lies on the ground.
    if (result.count > 0) {
        PGONLOOP& foot = result.loops[0];
        int32_t kept = 0;
        for (int32_t k = 0; k < foot.count; ++k) {
            POINT q = foot.points[k];
            q.z = 0;
            if (kept > 0 && q == foot.points[kept - 1]) continue;
            foot.points[kept++] = q;
        }
        foot.count = kept;
    }
    FacesFromPgon(result, faces, 0);
    if (p.kind != 5) PairEdges(faces, true);
}

}  // namespace roofkernel
