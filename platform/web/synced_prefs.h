// A preferences store whose every write is followed by a copy of the data
// folder to IndexedDB (SyncDataFolder), so a closed tab loses nothing the
// store had committed.
#pragma once

#include <memory>

#include "platform/prefs.h"

namespace engine::web {

std::unique_ptr<IPreferences> SyncedAfterWrites(std::unique_ptr<IPreferences> store);

}  // namespace engine::web
