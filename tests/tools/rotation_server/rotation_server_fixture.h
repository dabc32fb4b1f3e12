// A rotation server on an ephemeral loopback port and a cpp-httplib client
// for it.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

#include "tools/rotation_server/rotation_server.h"

namespace rotation_server_test {

// Covers three situations: a placement with blocks from two providers, one listed with no blocks,
// and a default for placements not listed.
inline const char* kBlocks = R"({
  "placements": {
    "7": [
      {"id": 1, "provider_id": 24, "attributes": {"type": "rewarded", "native_template_id": 0, "block_id": "r-7"}},
      {"id": 2, "provider_id": 1, "attributes": {"type": "rewarded", "native_template_id": 0, "block_id": "y-7"}}
    ],
    "8": []
  },
  "default": [
    {"id": 9, "provider_id": 24, "attributes": {"type": "banner", "native_template_id": 0, "block_id": "b-default"}}
  ]
})";

// Carries all five parameters the server requires and asks for placement 7, the one with two
// blocks.
inline const char* kGoodQuery =
    "/api/v1/sdk/rotation?token=tok&user_id=dev&app_id=3&version_app=1.0&placement_id=7";

// A failed start is recorded as a test failure with the server's message, and null is returned.
inline std::unique_ptr<rotation_server::RotationServer> StartServer(rotation_server::Options options = {}) {
    if (options.blocksJson.empty()) options.blocksJson = kBlocks;
    std::string error;
    auto server = rotation_server::RotationServer::Start(std::move(options), error);
    EXPECT_TRUE(server) << error;
    return server;
}

inline std::unique_ptr<httplib::Client> ClientFor(const rotation_server::RotationServer& server,
                                                  double readTimeoutSeconds = 2) {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", server.Port());
    client->set_connection_timeout(1);
    // httplib takes whole seconds and leftover microseconds separately: 0.1 becomes 0 and 100000,
    // and the default 2 becomes 2 and 0.
    const auto usec = static_cast<time_t>(readTimeoutSeconds * 1e6);
    client->set_read_timeout(usec / 1000000, usec % 1000000);
    return client;
}

}  // namespace rotation_server_test
