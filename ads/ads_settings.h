// The settings the ads code reads (platform/settings.h), with their
// defaults. Secrets are never logged.
#pragma once

#include <string>

namespace AdsModule {

struct AdsSettings {
    // Scheme and host of the ad rotation server, without a trailing slash
    // ("https://rotation.example.com"). Empty turns the ads off: no rotation
    // request is made and every show answers NoLoadedBlocks.
    static constexpr const char* TessorHost = "tessor_host";
    // Secret: the salt both signatures of a signed server request mix in.
    static constexpr const char* RequestSalt = "request_salt";

    // The current values.
    static std::string Host();
    static std::string Salt();

    // Declares both keys with engine::Settings::Declare. Done when the
    // program starts, before the settings file is read (the ads code reads
    // the values through the accessors above, which links this declaration
    // into every program that uses them); calling it again changes nothing.
    static void Declare();
};

}  // namespace AdsModule
