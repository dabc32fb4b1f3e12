// TessorService: the rotation client. Asked once when the ads manager starts,
// it requests the blocks of every configured placement from the rotation
// server, one request after another, and hands back the blocks of the
// networks the game can serve (see ads/tessor_rotation.h for how a reply is
// read and reported).
//
// The server's address is the "tessor_host" setting (ads/ads_settings.h);
// when it is empty the ads are off and no request is made. The routines
// below are started by the caller on its own component, so they stop (and
// cancel the request in flight) when that component goes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ads/ad_block.h"
#include "ads/tessor_rotation.h"
#include "platform/routine.h"

namespace AdsModule {

class TessorService {
  public:
    using BlocksCallback = std::function<void(std::vector<AdBlock>)>;
    using RotationCallback = std::function<void(const TessorRotation&)>;
    using ErrorCallback = std::function<void(const std::string& error)>;

    // Logs the application id (the token is not logged).
    TessorService(int tessorAppId, std::string tessorToken);

    // Requests `placements` in order, each after the previous completed, and
    // calls `callback` (may be empty) with the accepted blocks of all of
    // them: placements in request order, blocks in reply order. A placement
    // whose request fails or whose reply is corrupted contributes nothing; a
    // block of a network outside `allowedAdsMediatorTypes` is left out. Each
    // of these is logged and reported under "ads_manager_group".
    engine::Routine GetAdBlocks(std::vector<int> placements, std::vector<int> allowedAdsMediatorTypes,
                                BlocksCallback callback);

    // One placement: `onSuccess` gets the reply when its "ret" is 1, else
    // `onError` the reason (a transport failure or a corrupted reply). Either
    // may be empty.
    engine::Routine GetAdBlock(int placementId, RotationCallback onSuccess, ErrorCallback onError);

    int tessorAppId() const { return _tessorAppId; }

  private:
    // The rotation URL for one placement; empty when "tessor_host" is empty.
    std::string RotationUrlFor(int placementId) const;

    int _tessorAppId = 0;
    std::string _tessorToken;  // the game's access token on the rotation server
};

}  // namespace AdsModule
