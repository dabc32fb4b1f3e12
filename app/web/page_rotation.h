// The browser build's ad rotation: the page has no sockets for the desktop's
// in-process rotation server, so an HTTP client answers the rotation address
// itself, from the same sandbox blocks document, and fails every other
// request (the game has no other web service it needs).
//
//   GET <kPageRotationHost>/api/v1/sdk/rotation?...&placement_id=N
//       200 {"ret":1,"error":"","data":[blocks of placement N]}
//       400 {"ret":0,"error":"..."} without a decimal placement_id
#pragma once

#include <memory>
#include <string>

#include "platform/http.h"

namespace app::web {

// The address the ads module is pointed at ("tessor_host").
inline constexpr const char* kPageRotationHost = "http://rotation.page";

// Null, with the reason in `error`, when `blocksJson` is not a blocks document.
std::unique_ptr<engine::IHttpClient> MakePageRotationClient(const std::string& blocksJson, std::string& error);

}  // namespace app::web
