// PNG output of read-back frames through stb_image_write (the implementation
// lives in libstb).
#include <stb/stb_image_write.h>

#include "platform/log.h"
#include "platform/renderer.h"

namespace engine {

bool WritePng(const FrameImage& image, const std::string& path) {
    if (image.empty() || image.width <= 0 || image.height <= 0) {
        LogError("Screenshot " + path + ": no frame to write");
        return false;
    }
    // Rows are kept bottom to top; PNG files start with the top row.
    stbi_flip_vertically_on_write(1);
    const int ok = stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4);
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        LogError("Screenshot " + path + ": could not write the file");
        return false;
    }
    return true;
}

}  // namespace engine
