/*
 * Runs the rating popup from the check whether it is due to the answer kept in Storage. ShowIfDue
 * opens the stars panel, ChooseStars keeps the rating in _starsToSend, and Rate uses it to pick
 * the store page or the review panel. A high rating, a review and a close all go through Hide,
 * which loads the game screen; the saved flag or closing time then decides what the next
 * NeedToView answers.
 */
#include "player/rating_popup_controller.h"

#include <chrono>

#include "analytics/statistic.h"
#include "analytics/statistic_jewelry.h"
#include "platform/browser.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/mail.h"
#include "platform/settings.h"
#include "player/storage.h"

namespace {

// Declared before main() reads the settings file, like the other features' keys.
const bool declared = (RatingPopupController::DeclareSettings(), true);

// Follows the device's local clock, so changing the clock or the time zone shifts the wait that
// NeedToView measures.
long long LocalSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(engine::Clock::NowLocal().time_since_epoch()).count();
}

void Report(const char* event) { Statistics::Statistic::SendEvent(StatisticJewelry::GroupRate, event); }

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void RatingPopupController::DeclareSettings() {
    (void)declared;
    engine::Settings::Declare({StorePageUrlSetting, "", false,
                               "Store page the rating popup opens for four or five stars; empty opens nothing"});
    engine::Settings::Declare({ReviewRecipientSetting, "", false,
                               "Mailbox that receives the players' reviews; empty: the mail account's own mailbox"});
}

void RatingPopupController::Awake() {
    engine::Ref<RatingPopupController> self(this);
    auto bind = [&](const engine::Ref<ui::Button>& button, void (RatingPopupController::*action)()) {
        if (!button) {
            engine::LogWarning("RatingPopupController: a button of the popup is missing");
            return;
        }
        // The handler tests its reference to the popup before it calls the action through it.
        button->onClick.Subscribe([self, action] {
            if (self) (self.get()->*action)();
        });
    };
    bind(RateButton, &RatingPopupController::Rate);
    bind(ReviewButton, &RatingPopupController::Review);
    bind(CloseButton, &RatingPopupController::Close);
    for (int i = 0; i < static_cast<int>(ListStarsRateProgress.size()); ++i) {
        // An empty slot is skipped but keeps its index, so the stars after it still give the right
        // rating.
        if (!ListStarsRateProgress[i]) continue;
        ListStarsRateProgress[i]->onClick.Subscribe([self, i] {
            if (self) self->ChooseStars(i);
        });
    }
    // Until a star is chosen the rating is 0, which Rate would treat as a low one.
    if (RateButton) RateButton->SetInteractable(false);
}

bool RatingPopupController::NeedToView() {
    if (Storage::GetInt(WasRateName) > 0) return false;
    // With no closing time stored GetInt gives 0, so the wait counts as long over. Closed at
    // second 1000000, the popup is refused at 1086399 (86399 passed) and allowed from 1086400.
    if (LocalSeconds() - Storage::GetInt(LastCloseTimeName) < SecondsBeforeShowingAgain) return false;
    Report(StatisticJewelry::RateSeen);
    return true;
}

bool RatingPopupController::ShowIfDue(int ordersFinished) {
    // The order count is tested first because NeedToView also reports the popup as seen when it
    // returns true.
    if (ordersFinished < showFromOrder || !NeedToView()) return false;
    Show();
    return true;
}

void RatingPopupController::Show() {
    _starsToSend = 0;
    SetActive(StarsLogic, true);
    SetActive(ReviewLogic, false);
    SetActive(window, true);
    engine::Log("Rating popup shown");
}

bool RatingPopupController::isShown() const { return window && window->activeInHierarchy(); }

void RatingPopupController::ChooseStars(int index) {
    for (int j = 0; j < static_cast<int>(ListStarsRateProgress.size()); ++j) {
        ui::Image* image = ListStarsRateProgress[j] ? ListStarsRateProgress[j]->GetComponent<ui::Image>() : nullptr;
        // Index 2 fills stars 0 to 2, empties the rest and gives a rating of 3, which Rate sends
        // to the review panel.
        const std::size_t sprite = j <= index ? 1 : 0;
        if (image && sprite < StarsProgressSpritesList.size()) image->sprite = StarsProgressSpritesList[sprite];
    }
    _starsToSend = index + 1;
    if (RateButton) RateButton->SetInteractable(true);
    if (RateButtonGroup) RateButtonGroup->alpha = 1;
}

void RatingPopupController::Rate() {
    // This branch saves nothing, so a player who then closes the review panel can be asked again
    // after the wait.
    if (_starsToSend < HighRating) {
        Report(StatisticJewelry::RateLow);
        SetActive(StarsLogic, false);
        SetActive(ReviewLogic, true);
        if (ReviewText) ReviewText->ActivateInputField();
        return;
    }
    Report(StatisticJewelry::RateHigh);
    engine::OpenInBrowser(engine::Settings::GetString(StorePageUrlSetting));
    Hide();
    Storage::SetInt(WasRateName, 1);
}

void RatingPopupController::Review() {
    // The text is copied out before Hide asks for a new screen.
    const std::string text = ReviewText ? ReviewText->text() : std::string();
    Hide();
    Storage::SetInt(WasRateName, 1);
    SendReviewMail(text);
}

void RatingPopupController::Close() {
    Hide();
    Storage::SetInt(LastCloseTimeName, static_cast<int>(LocalSeconds()));
}

void RatingPopupController::Hide() {
    SetActive(window, false);
    engine().LoadScreen(GameScreen);
}

void RatingPopupController::SendReviewMail(const std::string& text) const {
    engine::MailMessage message;
    message.from = engine::Settings::GetString(engine::kSmtpMailboxSetting);
    message.to = engine::Settings::GetString(ReviewRecipientSetting);
    if (message.to.empty()) message.to = message.from;
    message.subject = "Review " + std::to_string(_starsToSend) + " stars";
    message.body = text;
    // The callback outlives this screen: it captures nothing of it.
    const engine::Status started = engine::Mail().Send(std::move(message), [](engine::Status delivered) {
        if (delivered) engine::Log("Review mail sent");
        else engine::LogError("Error " + delivered.error().message);
    });
    // Sending can fail at two points: here when it does not start, and in the callback when the
    // delivery fails.
    if (!started) engine::LogError("Error " + started.error().message);
}
