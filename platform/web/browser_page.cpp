#include "platform/web/browser_page.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/log.h"

namespace engine::web {

namespace {

// The page's copier (app/web/pre.js).
EM_JS(void, jewelry_sync_data_folder, (), { Module.jewelrySyncDataFolder(); });

// With 'noopener' window.open answers null even when the tab opened, so a
// blocked pop-up cannot be told apart from an opened tab.
EM_JS(void, jewelry_open_tab, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener');
});

// Presses counted by the page (app/web/pre.js).
EM_JS(int, jewelry_take_back_press, (), {
    const pressed = Module.jewelryBackPresses | 0;
    Module.jewelryBackPresses = 0;
    return pressed > 0;
});

// Set by a script on the page (app/web/pre.js).
EM_JS(int, jewelry_game_held, (), { return Module.jewelryHold ? 1 : 0; });

EM_JS(char*, jewelry_query_value, (const char* name), {
    const value = new URLSearchParams(window.location.search).get(UTF8ToString(name)) || "";
    return stringToNewUTF8(value);
});

}  // namespace

void SyncDataFolder() { jewelry_sync_data_folder(); }

bool OpenInNewTab(const std::string& url) {
    if (url.empty()) {
        LogError("OpenURL: empty address");
        return false;
    }
    jewelry_open_tab(url.c_str());
    return true;
}

bool TakeBackPress() { return jewelry_take_back_press() != 0; }

bool GameHeld() { return jewelry_game_held() != 0; }

std::string PageQueryValue(const std::string& name) {
    char* value = jewelry_query_value(name.c_str());
    std::string text = value ? value : "";
    std::free(value);
    return text;
}

}  // namespace engine::web
