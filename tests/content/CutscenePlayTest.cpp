/*
 * Plays a test cut-scene from a scripted tap to its end and checks the dialog bubble's text and
 * colours along the way. The bubble's resting colours are noted first, then the world is stepped
 * and a sample is stored for each frame in which the director is playing. The checks run
 * afterwards on those samples, sorted by the director's own time, so they do not depend on when
 * the tap arrives.
 */
#include "support/GameFixture.h"
#include "support/TestScenes.h"

#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/sequencer/TimelineDirector.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/story/DialogDisplay.h"

#include <string>
#include <vector>

using engine::Color;

// The test cut-scene scene, started by its input script: the bubble bound by
// identifier shows each line in turn and is itself again at the end.
class CutscenePlayTest : public testing_support::GameTest {};

TEST_F(CutscenePlayTest, TheScriptPlaysTheCutsceneAndTheBubbleShowsEachLineInItsColours) {
    WriteContent({});
    testing_support::CopyContentWithTestScenes(contentDir);
    OpenContent();
    world->Scenes().LoadNow("Cutscene", engine::LoadSceneMode::Single);
    engine::ScriptedInputSource::Play(*world, (contentDir / "input" / "CutsceneDialog.json").string());
    auto* director = world->FindFirstObjectOfType<engine::TimelineDirector>();
    auto* bubble = world->FindFirstObjectOfType<DialogDisplay>();
    ASSERT_TRUE(director && bubble);
    // Read before the first step, while the bubble is untouched; these are the colours it must
    // return to between lines and at the end.
    const Color textRest = bubble->Text()->GetColor();
    const Color cloudRest = bubble->Cloud()->GetColor();

    struct Sample {
        double time;
        std::string text;
        Color textColor, cloudColor;
    };
    std::vector<Sample> samples;
    bool played = false;
    for (int frame = 0; frame < 12 * 60; ++frame) {
        world->Step(1.0 / 60.0);
        // Skips the frames before the tap and after the end, so neither adds a sample.
        if (!director->IsPlaying()) continue;
        played = true;
        samples.push_back(
            {director->Time(), bubble->Text()->GetText(), bubble->Text()->GetColor(), bubble->Cloud()->GetColor()});
    }
    ASSERT_TRUE(played) << "the tap plays the cut-scene";
    EXPECT_FALSE(director->IsPlaying()) << "it ends by itself";

    // Repeated text collapses into one entry, but a text that returns later is listed again, which
    // is why the empty string appears at the start, between lines and at the end.
    std::vector<std::string> lines;
    for (const Sample& s : samples)
        if (lines.empty() || lines.back() != s.text) lines.push_back(s.text);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"", "THE LIGHT WENT OUT LAST NIGHT.", "THEN WE CLIMB THE TOWER BEFORE DUSK.",
                                        "", "STAY CLOSE, AND MIND THE STAIRS!", ""}));

    const Color keeperText{0.1f, 0.1f, 0.2f, 1}, keeperCloud{1, 1, 1, 0.9f};
    const Color heroText{0.05f, 0.3f, 0.1f, 1};
    int whole = 0, blended = 0, between = 0;
    for (const Sample& s : samples) {
        if (s.time >= 0.75 && s.time < 2.5) {  // the first line alone, eased in
            ++whole;
            EXPECT_EQ(s.textColor, keeperText) << s.time;
            EXPECT_EQ(s.cloudColor, keeperCloud) << s.time;
        } else if (s.time > 2.5 && s.time < 3.0) {  // the cross-fade into the second
            ++blended;
            // Green rises from 0.1 in the first line to 0.3 in the second, so a true mix lies
            // strictly between. Both colours have alpha 1, so blend weights that add up to 1 keep
            // it there.
            EXPECT_GT(s.textColor.g, keeperText.g) << s.time;
            EXPECT_LT(s.textColor.g, heroText.g) << s.time;
            EXPECT_NEAR(s.textColor.a, 1.0f, 1e-5f) << s.time;
        } else if (s.time >= 5.5 && s.time < 6.0) {  // between lines: the bubble's own colours
            ++between;
            EXPECT_EQ(s.textColor, textRest) << s.time;
            EXPECT_EQ(s.cloudColor, cloudRest) << s.time;
        }
    }
    // At 60 frames a second the three windows hold about 105, 29 and 30 samples. These minimums
    // make sure the colour checks above really ran.
    EXPECT_GT(whole, 60);
    EXPECT_GT(blended, 20);
    EXPECT_GT(between, 20);

    // Over: the bubble is exactly as it was.
    EXPECT_EQ(bubble->Text()->GetText(), "");
    EXPECT_EQ(bubble->Text()->GetColor(), textRest);
    EXPECT_EQ(bubble->Cloud()->GetColor(), cloudRest);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}
