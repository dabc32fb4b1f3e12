// What the polishing machine tells a key lying in the level when a stroke
// hits it (an object tagged "Key"). The key's controller implements it; the
// machine finds it on the hit object (or a parent) by this interface.
#pragma once

class KeyHitListener {
public:
    virtual ~KeyHitListener() = default;
    virtual void OnPlayerHittedKey() = 0;
};
