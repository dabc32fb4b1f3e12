// Animators playing controllers: triggers, clip curves, events, speed,
// behaviours, transitions and disable.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::AnimationEvent;
using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::AnimatorStateInfo;
using engine::GameObject;

// Records the events its object's animator raises, with the engine time.
struct EventProbe : engine::ComponentOf<EventProbe>, engine::IAnimationEventReceiver {
    // The two lists grow together, so times[i] is the engine time at which names[i] was raised.
    std::vector<std::string> names;
    std::vector<float> times;
    void OnAnimationEvent(const AnimationEvent& e) override {
        names.push_back(e.functionName);
        times.push_back(engine().time());
    }
};

// Records what a state's behaviour is told.
struct Watch : engine::StateMachineBehaviourOf<Watch> {
    // Both lists belong to the test and must be set before the state is entered, as the callbacks
    // use them unchecked. Pointers are used because the animator runs a copy of this behaviour,
    // and the copy still writes to the same lists.
    std::vector<std::string>* log = nullptr;
    std::vector<float>* normalized = nullptr;
    void OnStateEnter(Animator&, const AnimatorStateInfo& s) override { log->push_back("enter " + s.name); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s) override { normalized->push_back(s.normalizedTime); }
    void OnStateExit(Animator&, const AnimatorStateInfo& s) override { log->push_back("exit " + s.name); }
};

class AnimatorTest : public ::testing::Test {
protected:
    // Ten frames play the 1 s clip once, so at normal speed the box moves one unit a frame.
    static constexpr float kFrame = 0.1f;

    // Idle (empty) -> "Show" on the trigger: a 1 s clip moving child "Box" along x
    // from 0 to 10, with events "Half" at 0.5 s and "Done" at 1 s.
    void SetUp() override {
        auto show = std::make_shared<AnimationClip>();
        show->name = "Show";
        show->length = 1;
        show->Add("Box", AnimatedProperty::LocalPositionX, AnimationCurve::Linear(0, 0, 1, 10));
        show->AddEvent(0.5f, "Half").AddEvent(1.0f, "Done");
        showClip = show;
        auto c = std::make_shared<AnimatorController>();
        // Idle is added first and is where the animator starts. Show is therefore states[1], the
        // index that several tests use to change it.
        c->AddState("Idle");
        c->AddState("Show", show);
        c->AddTriggerTransition("Play", "Show");
        controller = c;

        root = &engine.CreateObject("Root");
        // The clip finds its target by the path "Box" below the animator's object, so both the
        // name and the parent matter.
        box = &engine.CreateObject("Box", &root->transform());
        // The probe sits on the same object as the animator, which is where events are delivered.
        probe = &root->AddComponent<EventProbe>();
        animator = &root->AddComponent<Animator>();
        animator->controller = controller;
    }
    void Step(int frames = 1, float seconds = kFrame) {
        for (int i = 0; i < frames; ++i) engine.Step(seconds);
    }
    float boxX() const { return box->transform().localPosition.x; }

    engine::Engine engine;
    std::shared_ptr<AnimationClip> showClip;
    std::shared_ptr<AnimatorController> controller;
    GameObject* root = nullptr;
    GameObject* box = nullptr;
    EventProbe* probe = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerStartsTheClipAndIsConsumed) {
    Step(3);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle");
    EXPECT_FLOAT_EQ(boxX(), 0);
    animator->SetTrigger("Play");
    // A trigger reads as true while it waits, and the next step uses it up when the transition is
    // taken.
    EXPECT_TRUE(animator->GetBool("Play"));
    Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Show");
    EXPECT_FALSE(animator->GetBool("Play"));
    // The frame that takes the transition also plays the clip: 0.1 s of 10 units a second gives 1.
    EXPECT_NEAR(boxX(), 1.0f, 1e-4f);
    Step(4);
    EXPECT_NEAR(boxX(), 5.0f, 1e-4f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-4f);
    // A non-looping clip holds its last value.
    Step(10);
    EXPECT_NEAR(boxX(), 10.0f, 1e-4f);
    // Fifteen frames have played by now, so the normalized time is about 1.5. It goes on counting
    // although the box stays at 10.
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
}

TEST_F(AnimatorTest, EventsFireOnceAtTheirTimes) {
    animator->Play("Show");
    // Three seconds is three times the clip's length, so an event that repeated after the end
    // would show up in the list.
    Step(30);
    EXPECT_EQ(probe->names, (std::vector<std::string>{"Half", "Done"}));
    ASSERT_EQ(probe->times.size(), 2u);
    // Engine time and clip time agree here because the clip starts before the first step.
    EXPECT_NEAR(probe->times[0], 0.5f, 1e-4f);
    EXPECT_NEAR(probe->times[1], 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, LoopingClipFiresEveryLoopEvenInOneBigStep) {
    // Works on a copy, so the clip built in SetUp keeps its own events and does not loop.
    auto loop = std::make_shared<AnimationClip>(*showClip);
    loop->loop = true;
    loop->events.clear();
    loop->AddEvent(0.0f, "Start").AddEvent(0.5f, "Half");
    controller->states[1].clip = loop;
    animator->Play("Show");
    Step(25);  // 2.5 s: starts at 0, 1, 2; halves at 0.5, 1.5, 2.5
    EXPECT_EQ(probe->names, (std::vector<std::string>{"Start", "Half", "Start", "Half", "Start", "Half"}));
    // At 2.5 s the third loop is half done, which puts the box at 5.
    EXPECT_NEAR(boxX(), 5.0f, 1e-3f);
    probe->names.clear();
    Step(1, 3.0f);  // one frame of 3 s passes three more of each, in order
    EXPECT_EQ(probe->names, (std::vector<std::string>{"Start", "Half", "Start", "Half", "Start", "Half"}));
    // Normalized time counts whole loops as well: 2.5 plus 3 gives 5.5. The events passed on the
    // way are those at 3, 3.5, 4, 4.5, 5 and 5.5, the last one exactly at the end of the frame.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 5.5f, 1e-3f);
}

// The clip's rate is the animator's own speed times the state's speed parameter, so a zero in
// either one holds the box still.
TEST_F(AnimatorTest, SpeedZeroPausesAndSpeedParameterScales) {
    controller->AddParameter("PlaySpeed", AnimatorParameterType::Float);
    controller->parameters.back().defaultFloat = 1;
    controller->states[1].speedParameter = "PlaySpeed";
    animator->Play("Show");
    Step(3);
    EXPECT_NEAR(boxX(), 3.0f, 1e-4f);
    animator->speed = 0;
    Step(10);
    EXPECT_NEAR(boxX(), 3.0f, 1e-4f);
    EXPECT_TRUE(probe->names.empty());
    animator->speed = 1;
    animator->SetFloat("PlaySpeed", 0);
    Step(10);
    EXPECT_NEAR(boxX(), 3.0f, 1e-4f);
    animator->SetFloat("PlaySpeed", 2);
    // One frame at double speed covers 0.2 s, from 0.3 to 0.5. The box goes from 3 to 5 and the
    // "Half" event is just reached.
    Step(1);
    EXPECT_NEAR(boxX(), 5.0f, 1e-4f);
    EXPECT_EQ(probe->names, std::vector<std::string>{"Half"});
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().speed, 2.0f);
}

TEST_F(AnimatorTest, BehaviourSeesEnterRisingTimeAndExit) {
    std::vector<std::string> log;
    std::vector<float> normalized;
    auto watch = std::make_shared<Watch>();
    watch->log = &log;
    watch->normalized = &normalized;
    controller->states[1].behaviours.push_back(watch);
    auto& back = controller->AddTransition("Show", "Idle");
    back.hasExitTime = true;
    // Exit time is in clip lengths, so the way back to Idle opens after one full play, without a
    // condition.
    back.exitTime = 1;
    animator->SetTrigger("Play");
    // Ten frames reach the exit time and two more leave room for the transition itself.
    Step(12);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Show", "exit Show"}));
    ASSERT_GE(normalized.size(), 10u);
    for (std::size_t i = 1; i < normalized.size(); ++i) EXPECT_GT(normalized[i], normalized[i - 1]);
    // The first update comes in the same frame as the enter, after time has moved, so it reports
    // 0.1 and not 0.
    EXPECT_NEAR(normalized.front(), 0.1f, 1e-4f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle");
    // Each animator works on its own copy of the behaviour.
    EXPECT_NE(animator->GetBehaviour<Watch>(), watch.get());
}

TEST_F(AnimatorTest, ConditionsOnBoolsIntsAndFloats) {
    controller->AddParameter("Open", AnimatorParameterType::Bool);
    controller->AddParameter("Level", AnimatorParameterType::Int);
    controller->AddParameter("Heat", AnimatorParameterType::Float);
    controller->AddState("Hot");
    auto& t = controller->AddTransition("Idle", "Hot");
    // All three conditions must hold at once. The steps below meet them one after another, so each
    // wait in Idle has a single cause.
    t.conditions = {{engine::ConditionMode::If, "Open", 0},
                    {engine::ConditionMode::Greater, "Level", 2},
                    {engine::ConditionMode::Less, "Heat", 0.5f}};
    animator->SetBool("Open", true);
    // Greater is strict: a level of 2 does not pass a threshold of 2.
    animator->SetInteger("Level", 2);
    Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle");
    animator->SetInteger("Level", 3);
    // The level now passes, but 0.7 is not below 0.5, so the transition still waits.
    animator->SetFloat("Heat", 0.7f);
    Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle");
    animator->SetFloat("Heat", 0.2f);
    Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Hot");
    // Unknown parameters and wrong types are warned about once and ignored.
    engine::Logger::ClearRecords();
    animator->SetTrigger("Nope");
    animator->SetTrigger("Nope");
    animator->SetFloat("Open", 1);
    EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Warning, "'Nope'"), 1);
    EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Warning, "'Open' is not a Float"), 1);
    // The write of the wrong type has left the bool as it was.
    EXPECT_TRUE(animator->GetBool("Open"));
}

TEST_F(AnimatorTest, DisablingForgetsStateAndParameters) {
    animator->Play("Show");
    Step(3);
    // Leaves a trigger waiting, so that the switch off has a parameter to forget as well as a
    // state.
    animator->SetTrigger("Play");
    root->SetActive(false);
    // No frame runs between off and on, so the reset has to come from the disabling itself.
    root->SetActive(true);
    EXPECT_FALSE(animator->GetBool("Play"));
    Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle");
    EXPECT_NEAR(boxX(), 3.0f, 1e-4f);  // values written by the clip stay
    // keepStateOnDisable keeps both.
    animator->Play("Show");
    Step(2);
    animator->keepStateOnDisable = true;
    animator->SetEnabled(false);
    // Time must not pass for a disabled animator. Two frames before and one after make 0.3 s of
    // clip, which is why the box ends at 3 and not at 8.
    Step(5);
    animator->SetEnabled(true);
    Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Show");
    EXPECT_NEAR(boxX(), 3.0f, 1e-4f);
}

TEST_F(AnimatorTest, ClipsDriveActiveStateColourFillAndGroupAlpha) {
    GameObject& icon = engine.CreateObject("Icon", &box->transform());
    icon.AddComponent<ui::RectTransform>();
    auto& image = icon.AddComponent<ui::Image>();
    auto& group = icon.AddComponent<ui::CanvasGroup>();
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 1;
    AnimationCurve blink;
    // A stepped curve holds each key's value until the next key, so the icon is on until 0.5 s,
    // off until 0.8 s and then on again.
    blink.stepped = true;
    blink.keys = {{0, 1}, {0.5f, 0}, {0.8f, 1}};
    clip->Add("Box/Icon", AnimatedProperty::Active, blink)
        .Add("Box/Icon", AnimatedProperty::ColorA, AnimationCurve::Linear(0, 1, 1, 0))
        .Add("Box/Icon", AnimatedProperty::FillAmount, AnimationCurve::Linear(0, 0, 1, 1))
        .Add("Box/Icon", AnimatedProperty::CanvasGroupAlpha, AnimationCurve::Linear(0, 0, 1, 1))
        .Add("Box", AnimatedProperty::LocalEulerZ, AnimationCurve::Linear(0, 0, 1, 90));
    controller->AddState("Blink", clip);
    animator->Play("Blink");
    // At 0.2 s the falling alpha is 0.8, the two rising curves are at 0.2 and the angle is 0.2 of
    // 90, or 18 degrees.
    Step(2);
    EXPECT_TRUE(icon.activeSelf());
    EXPECT_NEAR(image.color.a, 0.8f, 1e-4f);
    EXPECT_NEAR(image.fillAmount, 0.2f, 1e-4f);
    EXPECT_NEAR(group.alpha, 0.2f, 1e-4f);
    EXPECT_NEAR(box->transform().localEulerAngles().z, 18.0f, 1e-3f);
    Step(4);
    EXPECT_FALSE(icon.activeSelf());
    // From 0.6 to 0.9 s. The animator has to go on writing to the icon while it is inactive, or it
    // could never turn it back on.
    Step(3);
    EXPECT_TRUE(icon.activeSelf());
}

TEST_F(AnimatorTest, EventHandlersByNameAndMissingReceivers) {
    // With the probe disabled, "Half" can reach only the named handler and "Done" has no receiver,
    // which gives one warning.
    root->GetComponent<EventProbe>()->SetEnabled(false);
    int halves = 0;
    animator->SetEventHandler("Half", [&](const AnimationEvent&) { ++halves; });
    engine::Logger::ClearRecords();
    animator->Play("Show");
    Step(12);
    EXPECT_EQ(halves, 1);
    EXPECT_TRUE(probe->names.empty());
    EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Warning, "'Done'"), 1);
}

TEST_F(AnimatorTest, EventHandlerMayDestroyTheAnimatedObject) {
    // The object and its animator go away in the middle of the animator's own step. After that the
    // fixture's pointers to root, box, probe and animator are dangling, so the test asks the
    // engine by name instead.
    animator->SetEventHandler("Half", [&](const AnimationEvent&) { engine.DestroyImmediate(*root); });
    animator->Play("Show");
    Step(12);
    EXPECT_EQ(engine.Find("Root"), nullptr);
}

TEST_F(AnimatorTest, CopiesPlayOnTheirOwn) {
    Step();
    // The copy brings its own child and animator. Both animators play the same controller, yet a
    // trigger set on one must not move the other.
    GameObject& copy = engine.Instantiate(*root);
    Animator* other = copy.GetComponent<Animator>();
    ASSERT_NE(other, nullptr);
    other->SetTrigger("Play");
    Step(5);
    EXPECT_EQ(other->GetCurrentAnimatorStateInfo().name, "Show");
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle");
    // The box is looked up below the copy, since boxX() reads the original's.
    EXPECT_NEAR(copy.transform().Find("Box")->localPosition.x, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(boxX(), 0.0f);
}

}  // namespace
