// PolishMachineStruct: one polishing tool of the catalogue. Every field is
// filled in the scene; the catalogue hands out references to its records.
#pragma once

#include <memory>

#include "platform/engine.h"
#include "platform/texture.h"

struct PolishMachineStruct {
    int Id = 0;                                     // position in the catalogue, from 0
    engine::Ref<engine::GameObject> MachinePrefab;  // 3D model placed by the polishing machine
    engine::Vector3 Position;                       // model's local position under the machine
    bool IsHorizontal = false;                      // works sideways: its back axis meets the stone
    std::shared_ptr<engine::Sprite> ShopBtnSprite;
    std::shared_ptr<engine::Sprite> ShopOpenedElemSprite;  // the shop element once owned
    engine::Vector3 ShopScale{1, 1, 1};             // model in the shop preview
    engine::Vector3 ShopPosition;
    engine::Vector3 ShopRotation;                   // Euler angles, degrees

    template <class V>
    void Fields(V& v) {
        v("Id", Id);
        v("MachinePrefab", MachinePrefab);
        v("Position", Position);
        v("IsHorizontal", IsHorizontal);
        v("ShopBtnSprite", ShopBtnSprite);
        v("ShopOpenedElemSprite", ShopOpenedElemSprite);
        v("ShopScale", ShopScale);
        v("ShopPosition", ShopPosition);
        v("ShopRotation", ShopRotation);
    }
};
