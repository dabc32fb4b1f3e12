// Object paths as scene files write them: names from a root joined by "/",
// the second object of one name under the same parent "Name@1", and so on.
// The builder and the writer both name objects in tree order through this,
// so the same tree gets the same paths.
#pragma once

#include <map>
#include <string>

namespace engine::scene_detail {

class PathNamer {
public:
    // The path of the next object called `name` under `parentPath` ("" for a root).
    std::string Next(const std::string& parentPath, const std::string& name) {
        const int n = counts_[parentPath][name]++;
        std::string segment = n == 0 ? name : name + "@" + std::to_string(n);
        return parentPath.empty() ? segment : parentPath + "/" + segment;
    }

private:
    std::map<std::string, std::map<std::string, int>> counts_;
};

}  // namespace engine::scene_detail
