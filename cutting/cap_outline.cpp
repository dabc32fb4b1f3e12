#include "cutting/cap_outline.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace cutting {

using engine::Vector3;

namespace {

// Two points are the same outline point below this squared distance.
constexpr float kSamePointSqr = 1e-10f;
// Search half-width for the "same point" test: a point within sqrt(1e-10)
// of another differs from it by less than this on every axis. Grid cells are
// at least four half-widths wide, so a search box covers at most two cells
// per axis, and usually one: cells are sized to the spacing of the points.
constexpr double kSearchHalfWidth = 1.01e-5;
constexpr double kMinCellSize = 4 * kSearchHalfWidth;

bool SamePoint(Vector3 a, Vector3 b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < kSamePointSqr;
}

// Bits of a component for exact comparison: -0 equals +0 and every NaN
// equals every other, as a component-wise == with NaN-equality would say.
std::uint32_t ExactBits(float f) {
    if (f == 0.0f) return 0;
    if (std::isnan(f)) return 0x7fc00000u;
    return std::bit_cast<std::uint32_t>(f);
}

bool ExactlyEqual(Vector3 a, Vector3 b) {
    return ExactBits(a.x) == ExactBits(b.x) && ExactBits(a.y) == ExactBits(b.y) &&
           ExactBits(a.z) == ExactBits(b.z);
}

std::uint64_t HashExact(Vector3 v) {
    const std::uint64_t h = ExactBits(v.x) * 0x9e3779b97f4a7c15ULL ^ ExactBits(v.y) * 0xc2b2ae3d27d4eb4fULL ^
                            ExactBits(v.z) * 0x165667b19e3779f9ULL;
    return h ^ (h >> 29);
}

std::uint64_t HashCell(std::int64_t x, std::int64_t y, std::int64_t z) {
    const std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9e3779b97f4a7c15ULL ^
                            static_cast<std::uint64_t>(y) * 0xc2b2ae3d27d4eb4fULL ^
                            static_cast<std::uint64_t>(z) * 0x165667b19e3779f9ULL;
    return h ^ (h >> 29);
}

std::int64_t CellOf(double coordinate, double inverseCell) {
    double c = std::floor(coordinate * inverseCell);
    // Coordinates this far out cannot be told apart at 1e-5 anyway.
    if (c > 4e18) c = 4e18;
    if (c < -4e18) c = -4e18;
    return static_cast<std::int64_t>(c);
}

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::size_t TableSizeFor(std::size_t entries) {
    std::size_t size = 16;
    while (size < entries * 2) size *= 2;
    return size;
}

}  // namespace

std::span<const Vector3> CapOutlineTracer::outline(std::size_t i) const {
    std::size_t begin = outlineStarts_[i];
    std::size_t end = i + 1 < outlineStarts_.size() ? outlineStarts_[i + 1] : outlinePoints_.size();
    return {outlinePoints_.data() + begin, end - begin};
}

void CapOutlineTracer::BuildExactClasses() {
    const std::size_t n = points_.size();
    const std::size_t tableSize = TableSizeFor(n);
    const std::uint64_t mask = tableSize - 1;
    exactSlots_.resize(tableSize);
    for (std::uint32_t& s : exactSlots_) s = kNone;
    classOf_.resize(n);
    memberNext_.resize(n);
    classFirst_.resize(n);
    classCount_ = 0;
    for (std::uint32_t j = 0; j < n; ++j) {
        const Vector3 p = points_[j];
        std::uint64_t slot = HashExact(p) & mask;
        while (true) {
            std::uint32_t cls = exactSlots_[slot];
            if (cls == kNone) {
                cls = classCount_++;
                exactSlots_[slot] = cls;
                classFirst_[cls] = j;
                memberNext_[j] = kNone;
                classOf_[j] = cls;
                break;
            }
            if (ExactlyEqual(points_[classFirst_[cls]], p)) {
                classOf_[j] = cls;
                memberNext_[j] = classFirst_[cls];
                classFirst_[cls] = j;
                break;
            }
            slot = (slot + 1) & mask;
        }
    }
    used_.resize(classCount_);
    for (std::uint8_t& u : used_) u = 0;
}

void CapOutlineTracer::BuildGrid() {
    // Cell edge: the points' box diagonal over their count, about the spacing
    // of points along an outline, so that a cell holds a point or two.
    Vector3 lo{}, hi{};
    bool any = false;
    for (std::uint32_t cls = 0; cls < classCount_; ++cls) {
        const Vector3 p = points_[classFirst_[cls]];
        if (!IsFinite(p)) continue;
        lo = any ? Vector3::Min(lo, p) : p;
        hi = any ? Vector3::Max(hi, p) : p;
        any = true;
    }
    const double diagonal = any ? static_cast<double>((hi - lo).Magnitude()) : 0.0;
    const double cell = std::max(kMinCellSize, diagonal / std::max<std::uint32_t>(classCount_, 1));
    inverseCell_ = 1.0 / cell;

    const std::size_t tableSize = TableSizeFor(classCount_);
    cellMask_ = tableSize - 1;
    cellKeys_.resize(tableSize * 3);
    cellHead_.resize(tableSize);
    for (std::uint32_t& h : cellHead_) h = kNone;
    classNextInCell_.resize(classCount_);
    for (std::uint32_t cls = 0; cls < classCount_; ++cls) {
        classNextInCell_[cls] = kNone;
        const Vector3 p = points_[classFirst_[cls]];
        // A point with a NaN or infinite component equals no point.
        if (!IsFinite(p)) continue;
        const std::int64_t cx = CellOf(p.x, inverseCell_), cy = CellOf(p.y, inverseCell_),
                           cz = CellOf(p.z, inverseCell_);
        std::uint64_t slot = HashCell(cx, cy, cz) & cellMask_;
        while (cellHead_[slot] != kNone &&
               !(cellKeys_[slot * 3] == cx && cellKeys_[slot * 3 + 1] == cy && cellKeys_[slot * 3 + 2] == cz)) {
            slot = (slot + 1) & cellMask_;
        }
        if (cellHead_[slot] == kNone) {
            cellKeys_[slot * 3] = cx;
            cellKeys_[slot * 3 + 1] = cy;
            cellKeys_[slot * 3 + 2] = cz;
        }
        classNextInCell_[cls] = cellHead_[slot];
        cellHead_[slot] = cls;
    }

    // Which classes have another value within the equality distance; for
    // the others the search needs no grid.
    hasNear_.resize(classCount_);
    for (std::uint32_t cls = 0; cls < classCount_; ++cls) hasNear_[cls] = 0;
    for (std::uint32_t cls = 0; cls < classCount_; ++cls) {
        const Vector3 p = points_[classFirst_[cls]];
        if (!IsFinite(p)) continue;
        ForEachClassNear(p, [&](std::uint32_t other) {
            if (other != cls) hasNear_[cls] = 1;
        });
    }
}

template <typename F>
void CapOutlineTracer::ForEachClassNear(Vector3 p, F&& f) const {
    const double w = kSearchHalfWidth, k = inverseCell_;
    const std::int64_t x0 = CellOf(p.x - w, k), x1 = CellOf(p.x + w, k);
    const std::int64_t y0 = CellOf(p.y - w, k), y1 = CellOf(p.y + w, k);
    const std::int64_t z0 = CellOf(p.z - w, k), z1 = CellOf(p.z + w, k);
    for (std::int64_t cx = x0; cx <= x1; ++cx) {
        for (std::int64_t cy = y0; cy <= y1; ++cy) {
            for (std::int64_t cz = z0; cz <= z1; ++cz) {
                std::uint64_t slot = HashCell(cx, cy, cz) & cellMask_;
                while (cellHead_[slot] != kNone &&
                       !(cellKeys_[slot * 3] == cx && cellKeys_[slot * 3 + 1] == cy &&
                         cellKeys_[slot * 3 + 2] == cz)) {
                    slot = (slot + 1) & cellMask_;
                }
                for (std::uint32_t cls = cellHead_[slot]; cls != kNone; cls = classNextInCell_[cls]) {
                    if (SamePoint(points_[classFirst_[cls]], p)) f(cls);
                }
            }
        }
    }
}

std::uint32_t CapOutlineTracer::NextPair(std::uint32_t lastPoint, std::uint32_t pos, std::uint32_t* append) const {
    const Vector3 last = points_[lastPoint];
    const std::uint32_t pairEnd = static_cast<std::uint32_t>(points_.size() & ~std::size_t{1});
    std::uint32_t best = kNone;
    // The scan's test of pair k, both ways round.
    auto consider = [&](std::uint32_t j) {
        const std::uint32_t k = j & ~1u;
        if (k < pos || k >= best || k >= pairEnd) return;
        if (SamePoint(points_[k], last) && !Used(k + 1)) {
            best = k;
            *append = k + 1;
        } else if (SamePoint(points_[k + 1], last) && !Used(k)) {
            best = k;
            *append = k;
        }
    };
    const std::uint32_t own = classOf_[lastPoint];
    if (!hasNear_[own]) {
        // No other value lies within the equality distance: the candidates
        // are the pairs holding this exact value.
        for (std::uint32_t j = classFirst_[own]; j != kNone; j = memberNext_[j]) consider(j);
        return best;
    }
    ForEachClassNear(last, [&](std::uint32_t cls) {
        for (std::uint32_t j = classFirst_[cls]; j != kNone; j = memberNext_[j]) consider(j);
    });
    return best;
}

bool CapOutlineTracer::Trace(std::span<const Vector3> points) {
    points_ = points;
    outlinePoints_.clear();
    outlineStarts_.clear();
    error_.clear();
    if (points.empty()) return true;
    BuildExactClasses();
    BuildGrid();

    const std::uint32_t n = static_cast<std::uint32_t>(points.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        if (Used(i)) continue;
        if (i + 1 >= n) {
            error_ = "cap outline starts at crossing point " + std::to_string(i) +
                     ", the last one, which has no partner";
            return false;
        }
        outlineStarts_.push_back(static_cast<std::uint32_t>(outlinePoints_.size()));
        outlinePoints_.push_back(points[i]);
        outlinePoints_.push_back(points[i + 1]);
        Use(i);
        Use(i + 1);
        std::uint32_t last = i + 1;
        std::uint32_t pos = 0;
        bool appendedThisPass = false;
        while (true) {
            std::uint32_t append = kNone;
            const std::uint32_t k = NextPair(last, pos, &append);
            if (k != kNone) {
                outlinePoints_.push_back(points[append]);
                Use(append);
                last = append;
                pos = k + 2;
                appendedThisPass = true;
            } else if (appendedThisPass) {
                pos = 0;  // the next pass starts over at the first pair
                appendedThisPass = false;
            } else {
                break;  // a whole pass appended nothing
            }
        }
    }
    return true;
}

}  // namespace cutting
