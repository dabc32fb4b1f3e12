// Geometry built on the CPU every frame (sprites, particles, trails, the 2D
// overlay): triangles of position, texture coordinate and colour, streamed
// into one buffer and drawn with the Sprite program.
#pragma once

#include <span>
#include <vector>

#include "platform/gles/damage.h"

#include "platform/gles/gl.h"
#include "platform/math.h"

namespace engine::gles {

struct DynVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

class DynamicBatch {
public:
    DynamicBatch();
    ~DynamicBatch();
    DynamicBatch(const DynamicBatch&) = delete;
    DynamicBatch& operator=(const DynamicBatch&) = delete;

    std::vector<DynVertex>& vertices() { return vertices_; }
    // A quad from four corners (counter-clockwise or not: culling is off).
    void AddQuad(const Vector3 (&corners)[4], const Vector2 (&uv)[4], Color color);
    void AddQuad(const Vector3 (&corners)[4], const Vector2 (&uv)[4], const Color (&colors)[4]);
    // Draws what was added (with the program and state already bound) once
    // inside each of `scissors` (window pixels; the scissor test is on) and
    // empties the batch. Returns the number of triangles in the batch.
    int Flush(std::span<const PixelBox> scissors);
    bool empty() const { return vertices_.empty(); }
    // Empties the batch without drawing it.
    void Clear() { vertices_.clear(); }

private:
    GLuint vao_ = 0, vbo_ = 0;
    static constexpr GLsizeiptr kMinCapacity = 256 * 1024;
    GLsizeiptr capacity_ = 0;  // bytes allocated in vbo_
    GLsizeiptr used_ = 0;      // bytes of it written since it was allocated
    std::vector<DynVertex> vertices_;
};

}  // namespace engine::gles
