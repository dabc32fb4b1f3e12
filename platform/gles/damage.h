// Damage-region redraw: a frame's draws, each written down as the bytes its
// pixels depend on (corners, colours, texture and its version, ...) and the
// box of screen pixels it can touch. Comparing the record of this frame with
// the last one's gives the one box outside which both frames have the same
// draws over every pixel, in the same order: there the last frame's pixels
// are this frame's too, and only the box needs drawing again.
// Plain data, no GL.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace engine::gles {

// Window pixels [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return empty() ? 0 : x1 - x0; }
    int height() const { return empty() ? 0 : y1 - y0; }
    bool operator==(const PixelBox&) const = default;
};
PixelBox Union(PixelBox a, PixelBox b);
// The parts of `a` outside `cut` (at most four boxes), added to `out`.
void Subtract(PixelBox a, PixelBox cut, std::vector<PixelBox>& out);
PixelBox Intersect(PixelBox a, PixelBox b);
long long Area(PixelBox a);

// At most `most` boxes, none overlapping another, that hold every pixel of
// `boxes`: overlapping boxes are joined, then the pair whose joined box adds
// the fewest pixels, while there are too many or it adds fewer than
// `joinBelow` pixels.
std::vector<PixelBox> DisjointBoxes(const std::vector<PixelBox>& boxes, std::size_t most, long long joinBelow);

class FrameRecord {
public:
    // Starts the next draw of the frame.
    void Begin() { start_ = bytes_.size(); }
    // Something the draw's pixels depend on.
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        AddBytes(&value, sizeof(T));
    }
    void AddBytes(const void* data, std::size_t size);
    // Holds `object` (a texture, a mesh, a material) as long as the record
    // exists, so that no other object can take its address while the record
    // names it by that address.
    void Keep(std::shared_ptr<const void> object) { kept_.push_back(std::move(object)); }
    // Ends the draw begun last; `box` holds every pixel it can touch, and
    // `cover` the pixels it paints whatever was under them (opaque, with
    // nothing drawn later reading the depth under it); empty when none.
    void End(PixelBox box, PixelBox cover = {}) { items_.push_back({start_, bytes_.size() - start_, box, cover}); }
    // The same for a draw of parts far apart (the particles of a system):
    // its pixels lie in `boxes`, and only those are damaged when it changes.
    void EndParts(std::span<const PixelBox> boxes);

    void Clear();
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    // Boxes holding every pixel that can differ between a frame drawn from
    // `before` and one drawn from `after`. Draws are paired by their common
    // leading and trailing runs, then one by one when the rest hold as many
    // on each side; every draw left unpaired, or paired with a different
    // one, adds its box, less the covers of the same draws after it in both
    // frames (what they paint over looks the same either way). All of
    // `screen` when `before` is empty (nothing is known). The boxes may
    // overlap.
    static std::vector<PixelBox> Damage(const FrameRecord& before, const FrameRecord& after, PixelBox screen);

private:
    struct Item {
        std::size_t offset = 0, length = 0;
        PixelBox box, cover;
        std::size_t parts = 0, partCount = 0;  // in parts_, when the draw has parts
    };
    bool Same(const FrameRecord& other, std::size_t mine, std::size_t theirs) const;

    std::vector<unsigned char> bytes_;
    std::vector<Item> items_;
    std::vector<PixelBox> parts_;
    std::vector<std::shared_ptr<const void>> kept_;
    std::size_t start_ = 0;
};

}  // namespace engine::gles
