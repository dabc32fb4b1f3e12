// PNG output of read-back frames through stb_image_write (the implementation
// lives in libstb).
#include <stb/stb_image_write.h>

#include "platform/renderer.h"

namespace engine {

Status WritePng(const FrameImage& image, const std::string& path) {
    if (image.empty() || image.width <= 0 || image.height <= 0) return Error{"Screenshot " + path + ": no frame to write"};
    // Rows are kept bottom to top; PNG files start with the top row.
    stbi_flip_vertically_on_write(1);
    const int ok = stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4);
    stbi_flip_vertically_on_write(0);
    if (!ok) return Error{"Screenshot " + path + ": could not write the file"};
    return Status::Ok();
}

}  // namespace engine
