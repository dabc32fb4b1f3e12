/*
 * Stores a frame's draws as one run of bytes with items that index into it, and turns two such
 * records into the boxes to draw again. Damage skips the draws both records share at either end,
 * then adds the boxes of the rest, cutting away with Subtract what unchanged later draws cover.
 * Those boxes may overlap, so DisjointBoxes joins them, which keeps a pixel from being drawn
 * through two scissor boxes.
 */
#include "platform/gles/damage.h"

#include <algorithm>

namespace engine::gles {

PixelBox Union(PixelBox a, PixelBox b) {
    // An empty box is left out rather than measured, so a default {0, 0, 0, 0} can start a running
    // union, as in EndParts, without stretching it to the origin.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

PixelBox Intersect(PixelBox a, PixelBox b) {
    PixelBox r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    return r.empty() ? PixelBox{} : r;
}

// For a = {0, 0, 10, 10} and cut = {2, 3, 6, 7} the pieces are {0, 0, 10, 3}, {0, 7, 10, 10}, {0,
// 3, 2, 7} and {6, 3, 10, 7}. They do not overlap, because the side parts keep to the cut's rows.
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

// Widened before multiplying, as the product of two int sides can overflow int.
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
            // The grown box may now reach boxes already passed, so the scan starts over. Order is
            // not kept, as the last box fills the gap.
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
                // Not negative, since the two boxes are disjoint, which lets -1 mean no pair yet.
                // {0, 0, 10, 10} and {10, 0, 20, 10} add 200 - 100 - 100 = 0.
                const long long added = Area(Union(out[i], out[j])) - Area(out[i]) - Area(out[j]);
                if (best < 0 || added < best) best = added, bi = i, bj = j;
            }
        if (out.size() <= std::max<std::size_t>(most, 1) && best >= joinBelow) break;
        const PixelBox joined = Union(out[bi], out[bj]);
        // bj is the larger index, so erasing it first leaves bi valid. Insert then restores
        // disjointness, as the joined box may reach a third one. Each round leaves at least one
        // box fewer, so the loop ends.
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
    // Counts are compared first, because std::equal reads as many parts from the other record as
    // this one has.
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
    std::size_t lead = 0;
    while (lead < n && lead < m && before.Same(after, lead, lead)) ++lead;
    // Bounded by what lead left over, so no draw is in both runs: A A against A gives lead 1 and
    // tail 0, and the second A is damaged.
    std::size_t tail = 0;
    while (tail < n - lead && tail < m - lead && before.Same(after, n - 1 - tail, m - 1 - tail)) ++tail;
    // Damage of the draws before `from` (in `after`'s order), less the
    // covers of the same draws from there on: a pixel under such a cover is
    // painted alike in both frames, then drawn over by the same draws or by
    // draws whose own boxes are damage too.
    std::vector<PixelBox> damage, pieces;
    auto add = [&](const FrameRecord& record, std::size_t index, std::size_t from) {
        const Item& item = record.items_[index];
        if (item.box.empty()) return;
        std::size_t first = damage.size();
        if (item.partCount == 0) damage.push_back(item.box);
        for (std::size_t p = item.parts; p < item.parts + item.partCount; ++p)
            if (!record.parts_[p].empty()) damage.push_back(record.parts_[p]);
        for (std::size_t k = from; k < m && first < damage.size(); ++k) {
            const PixelBox cover = after.items_[k].cover;
            if (cover.empty()) continue;
            const bool same = k >= m - tail || (n == m && before.Same(after, k, k));
            if (!same) continue;
            pieces.clear();
            for (std::size_t i = first; i < damage.size(); ++i) Subtract(damage[i], cover, pieces);
            damage.resize(first);
            damage.insert(damage.end(), pieces.begin(), pieces.end());
        }
    };
    if (n == m) {
        // Equal counts: pair the rest one by one. A pixel outside every
        // differing pair's boxes is touched by the same draws in the same
        // order in both frames.
        for (std::size_t i = lead; i < n - tail; ++i)
            if (!before.Same(after, i, i)) add(before, i, i + 1), add(after, i, i + 1);
        return damage;
    }
    // With unequal counts only the trailing run can cover. A B C against A C gives lead 1 and tail
    // 1, so B's box is added, less C's cover.
    for (std::size_t i = lead; i < n - tail; ++i) add(before, i, m - tail);
    for (std::size_t i = lead; i < m - tail; ++i) add(after, i, m - tail);
    return damage;
}

}  // namespace engine::gles
