// Scene tags that game code compares with. The scenes use exactly these
// names.
#pragma once

struct CustomTags {
    // The rough stone of the cut step and the eraser target.
    static constexpr const char* DirtyStone = "DirtyStone";
    // Controls on which a press or a cut line does not reach the world.
    static constexpr const char* StopsWorldInteractions = "StopsWorldInteractions";
    // The stone being polished.
    static constexpr const char* Player = "Player";
    // A key lying in a level.
    static constexpr const char* Key = "Key";
};
