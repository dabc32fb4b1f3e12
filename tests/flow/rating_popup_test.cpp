// The rating popup on the game screen: the stars, rating high and low, the
// review mail, closing, when it may show again, and that every way out
// loads the game screen afresh.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/fakes/fake_mail.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "player/rating_popup_controller.h"
#include "player/storage.h"
#include "tests/flow/flow_screen_fixture.h"

namespace flow_screens_test {
namespace {

using engine::GameObject;

// SetUp has already loaded the screen once, so a test starts with loads at 1, and each hiding of
// the popup adds one.
class RatingPopup : public FlowScreenTest {
protected:
    // The fakes, settings and sprites are put in place before the load, because Build hands the
    // sprites to the stars and the popup works with the rest.
    void SetUp() override {
        FlowScreenTest::SetUp();
        // The plain pointer is taken before ownership moves to the platform, so tests can still
        // steer the fake and read what it sent.
        auto mail = std::make_unique<engine::FakeMailSender>();
        this->mail = mail.get();
        engine::Platform::Current().mail = std::move(mail);
        engine::Platform::Current().openUrl = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        engine::Settings::Set(engine::kSmtpMailboxSetting, "reviews@studio.test");
        engine::Settings::Set(RatingPopupController::StorePageUrlSetting, "https://store.test/jewelry");
        // Two separate sprite objects, so comparing pointers shows which one a star holds.
        empty = std::make_shared<engine::Sprite>();
        full = std::make_shared<engine::Sprite>();
        RegisterGameScreen([this](engine::Engine& e) { Build(e); });
        harness->Load(kGameScreen);
    }
    void TearDown() override {
        // Settings are shared by the whole program; without the reset this mailbox and store
        // address would reach later tests.
        engine::Settings::ResetToDefaults();
        FlowScreenTest::TearDown();
    }

    void Build(engine::Engine& e) {
        AnalyticsHub(e);
        engine::Transform& canvas = Canvas(e, "Canvas");
        GameObject& root = UI(e, "RatingPopup", canvas);
        // The controller sits on the root, which stays active, while the window below it starts
        // hidden. That lets Popup() find the controller before the popup is shown.
        GameObject& window = UI(e, "Window", root.transform(), false);
        GameObject& stars = UI(e, "StarsLogic", window.transform());
        GameObject& review = UI(e, "ReviewLogic", window.transform(), false);
        auto& popup = root.AddComponent<RatingPopupController>();
        popup.window = &window;
        popup.StarsLogic = &stars;
        popup.ReviewLogic = &review;
        // Stars are 100 wide and 110 apart, so the five start at x 20, 130, 240, 350 and 460
        // without overlapping.
        for (int i = 0; i < 5; ++i) {
            ui::Button& star = ButtonObject(e, "Star" + std::to_string(i), stars.transform(),
                                            {20.0f + 110 * static_cast<float>(i), 600}, {100, 100});
            star.GetComponent<ui::Image>()->sprite = empty;
            popup.ListStarsRateProgress.push_back(&star);
        }
        // The order matters: index 0 is the empty star and index 1 the full one.
        popup.StarsProgressSpritesList = {empty, full};
        popup.RateButton = &ButtonObject(e, "RateButton", stars.transform(), {200, 300}, {300, 100});
        popup.RateButtonGroup = &popup.RateButton->gameObject().AddComponent<ui::CanvasGroup>();
        // Starts dimmed, so the rise to 1 after choosing a star can be seen.
        popup.RateButtonGroup->alpha = 0.45f;
        // A child of the window rather than of either group, so it does not vanish when the stars
        // give way to the review form.
        popup.CloseButton = &ButtonObject(e, "CloseButton", window.transform(), {600, 900}, {80, 80});
        popup.ReviewButton = &ButtonObject(e, "ReviewButton", review.transform(), {200, 300}, {300, 100});
        popup.ReviewText = &UI(e, "ReviewText", review.transform()).AddComponent<ui::InputField>();
    }

    // Searches at each call, because hiding the popup reloads the screen and replaces the
    // controller. Do not keep the reference across a press that hides it.
    RatingPopupController& Popup() { return *E().FindObjectOfType<RatingPopupController>(); }
    // The search includes inactive objects, so finding a button does not prove that it is visible.
    // An unknown name throws instead of returning a null button.
    ui::Button& Named(const std::string& name) {
        for (auto* b : E().FindObjectsOfType<ui::Button>(true))
            if (b->gameObject().name == name) return *b;
        throw std::runtime_error("no button " + name);
    }
    // Shows the popup and chooses `stars` stars with the star buttons.
    void ShowAndChoose(int stars) {
        // Stars count from 1 but the buttons from 0, so 3 stars press "Star2". With 0 the popup is
        // shown and no star is chosen. A failed ASSERT leaves this helper, not the calling test.
        Popup().Show();
        harness->Step();
        if (stars > 0) {
            ASSERT_TRUE(Named("Star" + std::to_string(stars - 1)).Press());
        }
        harness->Step();
    }
    // Local time in whole seconds, the same measure in which the popup saves its closing time.
    static long long LocalSeconds() {
        return std::chrono::duration_cast<std::chrono::seconds>(engine::Clock::NowLocal().time_since_epoch()).count();
    }

    engine::FakeMailSender* mail = nullptr;  // owned by the platform
    std::vector<std::string> opened;        // addresses handed to the browser
    std::shared_ptr<engine::Sprite> empty, full;
};

TEST_F(RatingPopup, ChoosingAStarFillsItAndTheOnesBeforeAndWakesTheRateButton) {
    ShowAndChoose(0);
    EXPECT_FALSE(Popup().RateButton->interactable()) << "no rating before a star is chosen";
    EXPECT_FALSE(Popup().RateButton->Press());
    // The choice goes down as well as up: 1 after 3 must empty the second and third stars again,
    // and 5 must fill them all.
    for (int chosen : {3, 1, 5}) {
        ASSERT_TRUE(Named("Star" + std::to_string(chosen - 1)).Press());
        EXPECT_EQ(Popup().starsToSend(), chosen);
        EXPECT_TRUE(Popup().RateButton->interactable());
        EXPECT_FLOAT_EQ(Popup().RateButtonGroup->alpha, 1.0f);
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(Popup().ListStarsRateProgress[j]->GetComponent<ui::Image>()->sprite, j < chosen ? full : empty)
                << "star " << j << " after choosing " << chosen;
    }
}

TEST_F(RatingPopup, ThreeStarsOpenTheReviewFormAndReportALowRating) {
    ShowAndChoose(3);
    ASSERT_TRUE(Named("RateButton").Press());
    harness->Step();
    EXPECT_EQ(ReportCount("ap_rateLow"), 1) << Reports();
    EXPECT_EQ(ReportCount("ap_rateHigh"), 0);
    EXPECT_FALSE(Popup().StarsLogic->activeSelf());
    EXPECT_TRUE(Popup().ReviewLogic->activeInHierarchy());
    EXPECT_TRUE(Popup().isShown());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Storage::GetInt(RatingPopupController::WasRateName), 0) << "not rated until the review is sent";
    // The one load is that of SetUp: moving on to the review form does not hide the popup, so
    // nothing is reloaded.
    EXPECT_EQ(loads, 1);
}

TEST_F(RatingPopup, FourOrFiveStarsOpenTheStorePageAndNeverShowAgain) {
    for (int stars : {4, 5}) {
        opened.clear();
        // Clears the mark left by the round before, so the 1 checked below comes from this rating.
        // The list of opened addresses is emptied for the same reason.
        Storage::SetInt(RatingPopupController::WasRateName, 0);
        const int loadsBefore = loads;
        ShowAndChoose(stars);
        ASSERT_TRUE(Named("RateButton").Press());
        harness->Step();
        EXPECT_EQ(opened, std::vector<std::string>{"https://store.test/jewelry"}) << stars << " stars";
        EXPECT_EQ(loads, loadsBefore + 1) << "hiding loads the game screen afresh";
        EXPECT_EQ(Storage::GetInt(RatingPopupController::WasRateName), 1);
        EXPECT_FALSE(RatingPopupController::NeedToView());
    }
    // Reports add up across the reloads, one for each of the two rounds.
    EXPECT_EQ(ReportCount("ap_rateHigh"), 2) << Reports();
    EXPECT_TRUE(mail->sent().empty());
}

TEST_F(RatingPopup, TheReviewIsMailedAsItsBodyWithTheRatingInTheSubject) {
    ShowAndChoose(2);
    ASSERT_TRUE(Named("RateButton").Press());
    harness->Step();
    // The text holds a line break followed by what looks like a mail header. It must arrive
    // unchanged in the body and leave the subject and the recipient alone.
    Popup().ReviewText->SetText("Слишком мало колец\r\nBcc: x@y");
    ASSERT_TRUE(Named("ReviewButton").Press());
    harness->Step();
    ASSERT_EQ(mail->sent().size(), 1u);
    const engine::MailMessage& sent = mail->sent()[0];
    EXPECT_EQ(sent.from, "reviews@studio.test");
    EXPECT_EQ(sent.to, "reviews@studio.test") << "without a recipient setting the mailbox gets its own mail";
    EXPECT_EQ(sent.subject, "Review 2 stars");
    EXPECT_EQ(sent.body, "Слишком мало колец\r\nBcc: x@y");
    // One load from SetUp and one from hiding the popup after sending.
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(Storage::GetInt(RatingPopupController::WasRateName), 1);
    EXPECT_FALSE(RatingPopupController::NeedToView()) << "after a review the popup never shows again";
    harness->Step();
    EXPECT_EQ(Logged(engine::LogLevel::Info, "Review mail sent"), 1);
}

TEST_F(RatingPopup, MailFailuresAreOnlyLogged) {
    struct Row {
        const char* name;
        std::string refuse, fail, recipient;
        const char* logged;
    };
    // The three rows fail at different moments: when the mail is handed over, after it was
    // accepted, and on the check of the recipient.
    const Row rows[] = {
        {"refused at once", "Mail is off on this platform", "", "", "Error Mail is off on this platform"},
        {"failed later", "", "Login denied", "", "Error Login denied"},
        {"bad recipient", "", "", "a@b, c@d", "Error The recipient is not a plain mail address"},
    };
    for (const Row& row : rows) {
        // Both fields are set in every row, so a failure from the row before does not carry over.
        mail->refuseWith = row.refuse;
        mail->failWith = row.fail;
        engine::Settings::Set(RatingPopupController::ReviewRecipientSetting, row.recipient);
        // Clearing the log makes the expected count of one hold for each row alone.
        engine::Logger::ClearRecords();
        ShowAndChoose(1);
        ASSERT_TRUE(Named("RateButton").Press());
        harness->Step();
        ASSERT_TRUE(Named("ReviewButton").Press());
        // The second step leaves time for the failure that comes after the mail was accepted.
        harness->Step(2);
        EXPECT_EQ(Logged(engine::LogLevel::Error, row.logged), 1) << row.name;
        EXPECT_FALSE(Popup().isShown()) << row.name;
    }
}

TEST_F(RatingPopup, ClosedADayMinusASecondAgoItStaysHiddenAFullDayAgoItShows) {
    ShowAndChoose(0);
    const int loadsBefore = loads;
    ASSERT_TRUE(Named("CloseButton").Press());
    harness->Step();
    EXPECT_EQ(loads, loadsBefore + 1);
    EXPECT_EQ(Storage::GetInt(RatingPopupController::LastCloseTimeName), static_cast<int>(LocalSeconds()));
    // Closing saves the time but does not count as a rating, so the popup may come back later.
    EXPECT_EQ(Storage::GetInt(RatingPopupController::WasRateName), 0);

    struct Row {
        long long agoSeconds;
        bool shown;
    };
    // A day is 86400 s and the limit is inclusive: 86399 stays hidden, 86400 shows. At -5 the
    // saved time lies in the future, as after a clock set back, and the popup stays hidden.
    for (const Row row : {Row{0, false}, Row{86399, false}, Row{86400, true}, Row{-5, false}, Row{400000, true}}) {
        Storage::SetInt(RatingPopupController::LastCloseTimeName, static_cast<int>(LocalSeconds() - row.agoSeconds));
        const int seenBefore = ReportCount("ap_rateSeen");
        // NeedToView also reports ap_rateSeen when it answers yes, so it is called just once per
        // row, between the two counts.
        EXPECT_EQ(RatingPopupController::NeedToView(), row.shown) << "closed " << row.agoSeconds << " s ago";
        EXPECT_EQ(ReportCount("ap_rateSeen"), seenBefore + (row.shown ? 1 : 0)) << Reports();
    }
}

TEST_F(RatingPopup, ShowsOnlyFromTheConfiguredOrderWhenDue) {
    // Order 4 is refused before the popup's other conditions are asked, which is why no
    // ap_rateSeen is reported; order 5 is the first to pass.
    EXPECT_FALSE(Popup().ShowIfDue(4));
    EXPECT_FALSE(Popup().isShown());
    EXPECT_EQ(ReportCount("ap_rateSeen"), 0) << "not seen when it is too early to ask";
    EXPECT_TRUE(Popup().ShowIfDue(5));
    EXPECT_TRUE(Popup().isShown());
    EXPECT_TRUE(Popup().StarsLogic->activeSelf());
    EXPECT_FALSE(Popup().ReviewLogic->activeSelf());
    EXPECT_EQ(ReportCount("ap_rateSeen"), 1);
}

}  // namespace
}  // namespace flow_screens_test
