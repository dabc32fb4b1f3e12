// RatingPopupController: the popup of the game screen that asks the player
// to rate the game with one to five stars. Four or five stars open the
// game's store page; one to three open a short review form whose text is
// mailed to the review mailbox. Any of its buttons hides the popup, and
// hiding it loads the game screen afresh (the next order).
//
// The game shows it after the final screen of an order once `showFromOrder`
// orders are finished, whenever NeedToView() allows: never again after a
// rating or a review, and a full day (86400 s on the device's local clock)
// after it was closed without one.
//
// Settings: "store_page_url" (the store page; empty: nothing opens, logged)
// and "review_recipient" (empty: the mailbox of the mail account, which
// also sends the mail). The mail goes through engine::Mail(); the popup
// never waits for it, and its failure is only logged.
//
// Lifetimes: saved   "rt_pop_last_close_time", "rt_pop_was_rate"
//            screen  the chosen rating
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/texture.h"
#include "platform/ui.h"

class RatingPopupController : public engine::ComponentOf<RatingPopupController> {
public:
    static constexpr const char* LastCloseTimeName = "rt_pop_last_close_time";  // seconds, local clock
    static constexpr const char* WasRateName = "rt_pop_was_rate";               // 1 once rated or reviewed
    static constexpr const char* StorePageUrlSetting = "store_page_url";
    static constexpr const char* ReviewRecipientSetting = "review_recipient";
    static constexpr const char* GameScreen = "Release_Game";
    static constexpr long long SecondsBeforeShowingAgain = 86400;
    static constexpr int HighRating = 4;  // from this many stars the store page opens

    // ---- scene references ----
    engine::Ref<engine::GameObject> window;       // what shows and hides (this object stays active)
    engine::Ref<engine::GameObject> StarsLogic;   // the stars panel
    engine::Ref<engine::GameObject> ReviewLogic;  // the review panel
    engine::Ref<ui::Button> RateButton;
    engine::Ref<ui::CanvasGroup> RateButtonGroup;  // faded until a star is chosen
    engine::Ref<ui::Button> ReviewButton;
    engine::Ref<ui::Button> CloseButton;
    std::vector<engine::Ref<ui::Button>> ListStarsRateProgress;  // left to right, each with an Image
    std::vector<std::shared_ptr<engine::Sprite>> StarsProgressSpritesList;  // 0 empty star, 1 filled
    engine::Ref<ui::InputField> ReviewText;
    int showFromOrder = 5;  // finished orders before the popup may first show

    template <class V>
    void Fields(V& v) {
        v("window", window);
        v("StarsLogic", StarsLogic);
        v("ReviewLogic", ReviewLogic);
        v("RateButton", RateButton);
        v("RateButtonGroup", RateButtonGroup);
        v("ReviewButton", ReviewButton);
        v("CloseButton", CloseButton);
        v("ListStarsRateProgress", ListStarsRateProgress);
        v("StarsProgressSpritesList", StarsProgressSpritesList);
        v("ReviewText", ReviewText);
        v("showFromOrder", showFromOrder);
    }

    // Declares the settings above (before the settings file is read).
    static void DeclareSettings();

    // Whether the popup should show now; reports RateSeen when it should.
    static bool NeedToView();
    // Shows the popup when `ordersFinished` reached showFromOrder and
    // NeedToView() allows; whether it did (the caller then leaves loading
    // the next order to the popup).
    bool ShowIfDue(int ordersFinished);
    void Show();
    bool isShown() const;

    // The star buttons' actions: stars 0..index filled, the rating index + 1.
    void ChooseStars(int index);
    void Rate();
    void Review();
    void Close();

    int starsToSend() const { return _starsToSend; }

    void Awake() override;

private:
    void Hide();
    void SendReviewMail(const std::string& text) const;

    int _starsToSend = 0;  // 1..5 once chosen
};
