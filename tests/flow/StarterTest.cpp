/*
 * Runs a countdown frame by frame and compares the label's text with an expected list, one entry
 * per frame. Make wires a fresh starter to a hidden label and a listener that records when
 * completion was raised and whether the label was visible then. Watch steps the world and samples
 * the label after each step. The recorded values are shared by the cases, so the loops reset the
 * completion count before making the next starter.
 */
#include "support/GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/flow/Starter.h"

#include <climits>
#include <string>
#include <vector>

namespace {

// A starter and its label (hidden at first) on objects of their own; frames
// of a quarter second, so the count's seconds fall on frames exactly.
class StarterTest : public testing_support::GameTest {
protected:
    // The fields are set after the component is added but before a frame runs, since the count
    // begins in the first frame. The label and starter members refer to the latest pair.
    Starter* Make(int startFrom) {
        engine::GameObject* labelObject = world->CreateGameObject("Count");
        label = labelObject->AddComponent<engine::Text>();
        labelObject->SetActive(false);
        starter = world->CreateGameObject("Starter")->AddComponent<Starter>();
        starter->startFrom = startFrom;
        starter->counterText = label;
        starter->onCountComplete.AddListener([this] {
            ++completions;
            // Sampled inside the callback, because looking after the frame could not tell whether
            // the label was hidden before or after the event.
            labelShownAtCompletion = label->gameObject()->ActiveSelf();
            completedAt = engine::Time::GetTime();
        });
        return starter;
    }
    // What the label shows after each frame: its text, or "-" while hidden.
    std::vector<std::string> Watch(int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            world->Step(kFrame);
            seen.push_back(label->gameObject()->ActiveSelf() ? label->GetText() : "-");
        }
        return seen;
    }

    // A quarter is exact in binary, so four steps add up to one second without rounding.
    static constexpr double kFrame = 0.25;
    engine::Text* label = nullptr;
    Starter* starter = nullptr;
    int completions = 0;
    // Starts as true so that a completion that never comes fails the check for a hidden label.
    bool labelShownAtCompletion = true;
    double completedAt = -1;
};

TEST_F(StarterTest, CountsDownOneNumberASecondAndRaisesOnceAsTheLabelHides) {
    // From 3, each number fills four frames, and the thirteenth frame hides the label. That is
    // twelve steps of 0.25 after the starting frame, or 3 seconds. The extra hidden frame would
    // expose a second raise.
    struct Case {
        int startFrom;
        std::vector<std::string> seen;
    } cases[] = {
        {3, {"3", "3", "3", "3", "2", "2", "2", "2", "1", "1", "1", "1", "-", "-"}},
        {1, {"1", "1", "1", "1", "-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startFrom);
        completions = 0;
        Make(c.startFrom);
        const double startedAt = engine::Time::GetTime() + kFrame;  // the first frame starts it
        EXPECT_EQ(Watch(static_cast<int>(c.seen.size())), c.seen);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(labelShownAtCompletion) << "hidden in the step that raises";
        EXPECT_NEAR(completedAt - startedAt, c.startFrom, 1e-4);
        engine::Object::Destroy(starter->gameObject());
        engine::Object::Destroy(label->gameObject());
        Frames(1);
    }
}

TEST_F(StarterTest, NothingToCountRaisesAtOnceWithoutShowingTheLabel) {
    // INT_MIN covers the far end of the range, where negating or subtracting would overflow.
    for (int startFrom : {0, -4, INT_MIN}) {
        SCOPED_TRACE(startFrom);
        completions = 0;
        Make(startFrom);
        EXPECT_EQ(Watch(6), std::vector<std::string>(6, "-"));
        EXPECT_EQ(completions, 1);
        // Six frames were run, so completion in the first lies five frames before the current
        // time.
        EXPECT_NEAR(completedAt, engine::Time::GetTime() - 5 * kFrame, 1e-4) << "in the first frame";
        engine::Object::Destroy(starter->gameObject());
        Frames(1);
    }
}

TEST_F(StarterTest, PausedPlayHoldsTheNumberAndAStoppedStarterNeverRaises) {
    Make(3);
    EXPECT_EQ(Watch(2), (std::vector<std::string>{"3", "3"}));
    engine::Time::SetTimeScale(0.0f);
    // Forty frames would be ten seconds of normal play, enough to finish the count if it ignored
    // the time scale.
    EXPECT_EQ(Watch(40), std::vector<std::string>(40, "3"));
    engine::Time::SetTimeScale(1.0f);
    // Two frames of the 3 passed before the pause, so two more remain before the 2 appears.
    EXPECT_EQ(Watch(3), (std::vector<std::string>{"3", "3", "2"}));

    // No frame runs between the two calls, so the brief deactivation alone must end the count.
    // Twenty frames are five seconds, well beyond the two that were left. The label keeps its 2
    // because it lives on another object.
    starter->gameObject()->SetActive(false);
    starter->gameObject()->SetActive(true);
    Watch(20);
    EXPECT_EQ(completions, 0) << "deactivating the object ended the count for good";
    EXPECT_EQ(label->GetText(), "2");
}

}  // namespace
