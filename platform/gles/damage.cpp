#include "platform/gles/damage.h"

#include <algorithm>

namespace engine::gles {

PixelBox Union(PixelBox a, PixelBox b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

PixelBox Intersect(PixelBox a, PixelBox b) {
    PixelBox r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    return r.empty() ? PixelBox{} : r;
}

void Subtract(PixelBox a, PixelBox cut, std::vector<PixelBox>& out) {
    if (a.empty()) return;
    const PixelBox in = Intersect(a, cut);
    if (in.empty()) return out.push_back(a);
    // Bands above and below the cut, then the parts left and right of it.
    if (a.y0 < in.y0) out.push_back({a.x0, a.y0, a.x1, in.y0});
    if (in.y1 < a.y1) out.push_back({a.x0, in.y1, a.x1, a.y1});
    if (a.x0 < in.x0) out.push_back({a.x0, in.y0, in.x0, in.y1});
    if (in.x1 < a.x1) out.push_back({in.x1, in.y0, a.x1, in.y1});
}

long long Area(PixelBox a) { return static_cast<long long>(a.width()) * a.height(); }

namespace {

bool Overlap(PixelBox a, PixelBox b) { return !Intersect(a, b).empty(); }

// Adds `box` to disjoint `boxes`, joining it with every box it overlaps.
void Insert(std::vector<PixelBox>& boxes, PixelBox box) {
    if (box.empty()) return;
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (!Overlap(boxes[i], box)) continue;
            box = Union(box, boxes[i]);
            boxes[i] = boxes.back();
            boxes.pop_back();
            joined = true;
            break;
        }
    }
    boxes.push_back(box);
}

}  // namespace

std::vector<PixelBox> DisjointBoxes(const std::vector<PixelBox>& boxes, std::size_t most, long long joinBelow) {
    std::vector<PixelBox> out;
    for (const PixelBox& b : boxes) Insert(out, b);
    while (out.size() > 1) {
        std::size_t bi = 0, bj = 1;
        long long best = -1;
        for (std::size_t i = 0; i < out.size(); ++i)
            for (std::size_t j = i + 1; j < out.size(); ++j) {
                const long long added = Area(Union(out[i], out[j])) - Area(out[i]) - Area(out[j]);
                if (best < 0 || added < best) best = added, bi = i, bj = j;
            }
        if (out.size() <= std::max<std::size_t>(most, 1) && best >= joinBelow) break;
        const PixelBox joined = Union(out[bi], out[bj]);
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(bj));
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(bi));
        Insert(out, joined);
    }
    return out;
}

void FrameRecord::AddBytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
}

void FrameRecord::EndParts(std::span<const PixelBox> boxes) {
    PixelBox all;
    for (const PixelBox& b : boxes) all = Union(all, b);
    items_.push_back({start_, bytes_.size() - start_, all, {}, parts_.size(), boxes.size()});
    parts_.insert(parts_.end(), boxes.begin(), boxes.end());
}

void FrameRecord::Clear() {
    bytes_.clear();
    items_.clear();
    parts_.clear();
    kept_.clear();
    start_ = 0;
}

bool FrameRecord::Same(const FrameRecord& other, std::size_t mine, std::size_t theirs) const {
    const Item& a = items_[mine];
    const Item& b = other.items_[theirs];
    if (a.partCount != b.partCount ||
        !std::equal(parts_.begin() + static_cast<std::ptrdiff_t>(a.parts),
                    parts_.begin() + static_cast<std::ptrdiff_t>(a.parts + a.partCount),
                    other.parts_.begin() + static_cast<std::ptrdiff_t>(b.parts)))
        return false;
    return a.box == b.box && a.cover == b.cover && a.length == b.length &&
           (a.length == 0 || std::memcmp(bytes_.data() + a.offset, other.bytes_.data() + b.offset, a.length) == 0);
}

std::vector<PixelBox> FrameRecord::Damage(const FrameRecord& before, const FrameRecord& after, PixelBox screen) {
    if (before.empty()) return {screen};
    const std::size_t n = before.size(), m = after.size();
    // Equal draws of the two frames are matched in order (a common
    // subsequence): the leading and trailing runs, then, draw by draw, the
    // next equal one a few draws on when a draw was added or taken away. A
    // pixel outside every unmatched draw's boxes is touched by the same
    // draws in the same order in both frames.
    std::size_t lead = 0;
    while (lead < n && lead < m && before.Same(after, lead, lead)) ++lead;
    std::size_t tail = 0;
    while (tail < n - lead && tail < m - lead && before.Same(after, n - 1 - tail, m - 1 - tail)) ++tail;
    struct Unmatched {
        const FrameRecord* record;
        std::size_t index;
        std::size_t from;  // draws of `after` from here on come after it in both frames
    };
    std::vector<Unmatched> unmatched;
    std::vector<bool> matched(m, false);
    for (std::size_t k = 0; k < lead; ++k) matched[k] = true;
    for (std::size_t k = m - tail; k < m; ++k) matched[k] = true;
    constexpr std::size_t kLookAhead = 64;
    std::size_t i = lead, j = lead;
    const std::size_t iEnd = n - tail, jEnd = m - tail;
    while (i < iEnd && j < jEnd) {
        if (before.Same(after, i, j)) {
            matched[j] = true;
            ++i, ++j;
            continue;
        }
        // The nearest shift that matches again: draws added in `after`, or
        // taken away from `before`; neither: this pair differs.
        std::size_t added = 0, removed = 0;
        for (std::size_t d = 1; d <= kLookAhead && added == 0 && removed == 0; ++d) {
            if (j + d < jEnd && before.Same(after, i, j + d)) added = d;
            else if (i + d < iEnd && before.Same(after, i + d, j)) removed = d;
        }
        if (added > 0) {
            for (std::size_t d = 0; d < added; ++d) unmatched.push_back({&after, j + d, j + d + 1});
            j += added;
        } else if (removed > 0) {
            for (std::size_t d = 0; d < removed; ++d) unmatched.push_back({&before, i + d, j});
            i += removed;
        } else {
            unmatched.push_back({&before, i, j + 1});
            unmatched.push_back({&after, j, j + 1});
            ++i, ++j;
        }
    }
    for (; i < iEnd; ++i) unmatched.push_back({&before, i, jEnd});
    for (; j < jEnd; ++j) unmatched.push_back({&after, j, j + 1});

    // Each unmatched draw's boxes, less the covers of matched draws after
    // it: a pixel under such a cover is painted alike in both frames, then
    // drawn over by the same draws or by unmatched ones whose own boxes are
    // damage too.
    std::vector<std::size_t> covers;
    for (std::size_t k = lead; k < m; ++k)
        if (matched[k] && !after.items_[k].cover.empty()) covers.push_back(k);
    std::vector<PixelBox> damage, pieces;
    for (const Unmatched& u : unmatched) {
        const Item& item = u.record->items_[u.index];
        if (item.box.empty()) continue;
        const std::size_t first = damage.size();
        if (item.partCount == 0) damage.push_back(item.box);
        for (std::size_t p = item.parts; p < item.parts + item.partCount; ++p)
            if (!u.record->parts_[p].empty()) damage.push_back(u.record->parts_[p]);
        for (auto k = std::lower_bound(covers.begin(), covers.end(), u.from);
             k != covers.end() && first < damage.size(); ++k) {
            const PixelBox cover = after.items_[*k].cover;
            pieces.clear();
            for (std::size_t d = first; d < damage.size(); ++d) Subtract(damage[d], cover, pieces);
            damage.resize(first);
            damage.insert(damage.end(), pieces.begin(), pieces.end());
        }
    }
    return damage;
}

}  // namespace engine::gles
