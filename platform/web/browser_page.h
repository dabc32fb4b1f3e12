// The page around the game in the browser build: the data folder the page
// keeps in IndexedDB, new tabs, and the browser's back button.
#pragma once

#include <string>

namespace engine::web {

// The data folder. The page mounts it on IndexedDB and loads it before main
// runs (app/web/pre.js), so prefs.db and the logs of the last visit are there.
inline constexpr const char* kDataFolder = "/save";

// Copies the data folder to IndexedDB now, in the background. An ask while a
// copy is running makes one more copy after it, so the last write is always
// copied; errors go to the browser's console.
void SyncDataFolder();

// Opens `url` in a new tab (window.open); false, logged, when the address is
// empty. A tab the browser's pop-up blocker stops is not reported.
bool OpenInNewTab(const std::string& url);

// Whether the browser's back button was pressed since the last call. The page
// keeps one history entry of its own, so back stays on the page and only
// reports the press.
bool TakeBackPress();

// Whether a script on the page holds the game still (Module.jewelryHold):
// the browser tests take a picture and read where the objects are from the
// same frame. While held no frame is stepped or drawn; the canvas keeps the
// last one.
bool GameHeld();

// The value of `name` in the page address's query (?name=value); empty when
// it is not there.
std::string PageQueryValue(const std::string& name);

}  // namespace engine::web
