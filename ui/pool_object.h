// PoolObject: marks a copy made by ObjectsPool with the pool it belongs to.
#pragma once

#include "platform/component.h"

namespace BaseModule {

class PoolObject : public engine::ComponentOf<PoolObject> {
  public:
    int poolId = 0;       // id of the pool that made this copy
    bool inPool = false;  // true while idle in its pool

    template <class V>
    void Fields(V& v) {
        v("poolId", poolId);
        v("inPool", inPool);
    }
};

}  // namespace BaseModule
