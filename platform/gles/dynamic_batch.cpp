#include "platform/gles/dynamic_batch.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>

#include "platform/gles/shader_program.h"

namespace engine::gles {

DynamicBatch::DynamicBatch() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(DynVertex);
    auto attrib = [&](GLuint slot, int size, std::size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
    };
    attrib(kPosition, 3, offsetof(DynVertex, x));
    attrib(kTexCoord, 2, offsetof(DynVertex, u));
    attrib(kColor, 4, offsetof(DynVertex, r));
    glBindVertexArray(0);
}

DynamicBatch::~DynamicBatch() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void DynamicBatch::AddQuad(const Vector3 (&c)[4], const Vector2 (&uv)[4], Color color) {
    const Color colors[4] = {color, color, color, color};
    AddQuad(c, uv, colors);
}

void DynamicBatch::AddQuad(const Vector3 (&c)[4], const Vector2 (&uv)[4], const Color (&col)[4]) {
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder)
        vertices_.push_back({c[i].x, c[i].y, c[i].z, uv[i].x, uv[i].y, col[i].r, col[i].g, col[i].b, col[i].a});
}

int DynamicBatch::Flush(std::span<const PixelBox> scissors) {
    if (vertices_.empty()) return 0;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(DynVertex));
    // Batches go one after another into the store, written without waiting
    // (no earlier draw reads the part written); a fresh store only when it
    // is full. A fresh store per batch would leave the GPU a store per draw
    // of the frame to hold and free.
    if (used_ + bytes > capacity_) {
        if (bytes > capacity_) capacity_ = std::max<GLsizeiptr>(std::max(bytes, kMinCapacity), capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, capacity_, nullptr, GL_STREAM_DRAW);
        used_ = 0;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2 has no buffer mapping; the browser copies the data itself.
    glBufferSubData(GL_ARRAY_BUFFER, used_, bytes, vertices_.data());
#else
    if (void* target = glMapBufferRange(GL_ARRAY_BUFFER, used_, bytes,
                                        GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT)) {
        std::memcpy(target, vertices_.data(), static_cast<std::size_t>(bytes));
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, used_, bytes, vertices_.data());
    }
#endif
    for (const PixelBox& box : scissors) {
        glScissor(box.x0, box.y0, box.width(), box.height());
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(used_ / static_cast<GLsizeiptr>(sizeof(DynVertex))),
                     static_cast<GLsizei>(vertices_.size()));
    }
    used_ += bytes;
    glBindVertexArray(0);
    const int triangles = static_cast<int>(vertices_.size() / 3);
    vertices_.clear();
    return triangles;
}

}  // namespace engine::gles
