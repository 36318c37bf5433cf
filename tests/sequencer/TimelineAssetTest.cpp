/*
 * Checks how timeline JSON becomes tracks, outputs and clips, and how faulty JSON is refused. The
 * good timeline goes through a content file and the asset store, and its derived values are then
 * compared: total length, binding types, clip order and blend ramps. The faulty ones are spliced
 * one at a time into the same file, and opening it must throw an error that says where the fault
 * lies. A timeline with a stated length is parsed directly, without a file.
 */
#include "SequencerFixture.h"

#include "engine/scene/ContentError.h"

using namespace engine;
using namespace sequencer_test;

class TimelineAssetTest : public SequencerTest {};

// B is written before A on purpose: finding A at index 0 below shows that clips are ordered by
// start and not by their place in the JSON.
TEST_F(TimelineAssetTest, ReadsTracksOutputsAndClipsInOrderOfTheirStart) {
    WriteContent({{"assets/cuts.json", R"({"timelines": {"Intro": {"tracks": [
                      {"name": "Dialog", "kind": "ProbeTrack", "fields": {"id": 7}, "clips": [
                          {"name": "B", "start": 1.5, "duration": 2, "easeOut": 0.5, "fields": {"label": "b"}},
                          {"name": "A", "start": 0, "duration": 2, "easeIn": 0.25, "fields": {"label": "a"}}]},
                      {"name": "Door", "kind": "ObjectTrack", "clips": [{"start": 4, "duration": 1.5}]},
                      {"name": "Dialog", "kind": "ProbeTrack"}]}}})"}});
    // Opening reads the directory, so the file has to be written first.
    world->Assets().Open(contentDir);
    auto t = world->Assets().Find<Timeline>("Intro");
    ASSERT_TRUE(t);
    // Dialog's last clip ends at 1.5 + 2 = 3.5 and Door's at 4 + 1.5 = 5.5; the third track has no
    // clips and adds nothing.
    EXPECT_DOUBLE_EQ(t->Duration(), 5.5) << "the end of the last clip";
    ASSERT_EQ(t->Outputs().size(), 3u);
    EXPECT_EQ(t->Outputs()[0].streamName, "Dialog");
    // Outputs follow track order and point at the very track objects the timeline holds, so
    // identity is compared here, not content.
    EXPECT_EQ(t->Outputs()[0].track, t->Tracks()[0].get());
    EXPECT_EQ(t->Outputs()[0].bindingType, &ProbeTarget::StaticClass());
    EXPECT_EQ(t->Outputs()[1].bindingType, nullptr) << "binds a game object";
    EXPECT_EQ(t->Outputs()[2].streamName, "Dialog") << "names need not be unique";
    // Two tracks are called "Dialog", so getting 2 and not 0 shows that the lookup goes by pointer
    // and not by name.
    EXPECT_EQ(t->IndexOf(t->Tracks()[2].get()), 2);
    EXPECT_EQ(t->IndexOf(nullptr), -1);

    // A cast to a reference throws if the track has another type, which fails the test without a
    // separate null check.
    EXPECT_EQ(dynamic_cast<const ProbeTrack&>(*t->Tracks()[0]).id, 7);
    EXPECT_EQ(t->Tracks()[0]->Kind(), "ProbeTrack");
    const auto& clips = t->Tracks()[0]->Clips();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].name, "A");
    EXPECT_EQ(dynamic_cast<const ProbeClip&>(*clips[0].asset).label, "a");
    // The overlap [1.5, 2] is the cross-fade, standing in for A's missing ease-out and B's ease-in.
    EXPECT_DOUBLE_EQ(clips[0].InRamp(), 0.25);
    // A runs over [0, 2] and B over [1.5, 3.5], so both sides of the cross-fade are 2 - 1.5 = 0.5
    // long, though neither clip states that ease.
    EXPECT_DOUBLE_EQ(clips[0].OutRamp(), 0.5);
    EXPECT_DOUBLE_EQ(clips[1].InRamp(), 0.5);
    EXPECT_DOUBLE_EQ(clips[1].OutRamp(), 0.5) << "its own ease-out";

    std::string error;
    // There are no clips here, so the 3 can only come from the "duration" member.
    auto explicitLength = Timeline::FromJson(Json::parse(R"({"duration": 3, "tracks": []})"), error);
    ASSERT_TRUE(explicitLength) << error;
    EXPECT_DOUBLE_EQ(explicitLength->Duration(), 3.0);
}

// Some cases fail by arithmetic. Eases of 0.6 and 0.6 add up to 1.2 on a clip of length 1. A start
// and a duration of 1e308 are each finite, but their sum overflows a double. Clips over [0, 2],
// [1, 3] and [1.5, 3.5] are all live between 1.5 and 2, while a blend takes two at most. Two clips
// with the same start count as one lying within the other.
TEST_F(TimelineAssetTest, BadTimelinesAreContentErrorsNamingTheFileTheTimelineAndTheFault) {
    struct Case {
        const char* timeline;
        // A fragment of the message and not the whole text, so wording around it may change
        // without breaking the case.
        const char* fault;
    } cases[] = {
        {R"([])", "a timeline is an object"},
        {R"({"length": 3})", "unknown member \"length\""},
        {R"({"duration": -1})", "\"duration\" must be a number of at least 0"},
        {R"({"tracks": {}})", "\"tracks\" must be an array"},
        {R"({"tracks": [{"kind": "ProbeTrack"}]})", "track 0: \"name\" is missing"},
        {R"({"tracks": [{"name": "A", "kind": "Nope"}]})", "track 0 (\"A\"): no track kind named \"Nope\""},
        {R"({"tracks": [{"name": "A", "kind": "ProbeTrack", "fields": {"idd": 1}}]})",
         "track 0 (\"A\"): fields: unknown member \"idd\""},
        {R"({"tracks": [{"name": "A", "kind": "ObjectTrack", "fields": {"x": 1}}]})", "this kind takes no fields"},
        {R"({"tracks": [{"name": "A", "kind": "ProbeTrack", "clips": [{"duration": 1}]}]})",
         "clip 0: \"start\" is missing"},
        {R"({"tracks": [{"name": "A", "kind": "ProbeTrack", "clips": [{"start": -0.5, "duration": 1}]}]})",
         "\"start\" must be a number of at least 0"},
        {R"({"tracks": [{"name": "A", "kind": "ProbeTrack", "clips": [{"name": "X", "start": 0, "duration": 0}]}]})",
         "clip 0 (\"X\"): \"duration\" must be above 0"},
        {R"({"tracks": [{"name": "A", "kind": "ProbeTrack", "clips": [{"start": 1e308, "duration": 1e308}]}]})",
         "\"start\" plus \"duration\" must be a finite time"},
        {R"({"tracks": [{"name": "A", "kind": "ProbeTrack", "clips": [{"start": 0, "duration": 1, "easeIn": 0.6, "easeOut": 0.6}]}]})",
         "must not exceed the duration"},
        {R"({"tracks": [{"name": "A", "kind": "ProbeTrack", "clips": [{"start": 0, "duration": 1, "fields": {"label": 3}}]}]})",
         "member \"label\": expected a string"},
        {R"({"tracks": [{"name": "A", "kind": "ProbeTrack", "clips": [{"start": 0, "duration": 4}, {"start": 1, "duration": 1}]}]})",
         "clip 1 lies within clip 0"},
        {R"({"tracks": [{"name": "A", "kind": "ProbeTrack", "clips": [{"start": 2, "duration": 1}, {"start": 2, "duration": 3}]}]})",
         "clip 1 lies within clip 0"},
        {R"({"tracks": [{"name": "A", "kind": "ProbeTrack", "clips": [
            {"start": 0, "duration": 2}, {"start": 1, "duration": 2}, {"start": 1.5, "duration": 2}]}]})",
         "clip 2 overlaps two clips at once"},
        {R"({"tracks": [{"name": "A", "kind": "ObjectTrack", "clips": [{"start": 0, "duration": 2}, {"start": 1, "duration": 2}]}]})",
         "do not blend"},
        {R"({"tracks": [{"name": "A", "kind": "ObjectTrack", "clips": [{"start": 0, "duration": 2, "easeIn": 1}]}]})",
         "do not blend, so they take no ease"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeline);
        WriteContent({{"assets/cuts.json", std::string(R"({"timelines": {"Bad": )") + c.timeline + "}}"}});
        // A plain try block is used because the message has to be inspected, not just the
        // exception's type.
        try {
            world->Assets().Open(contentDir);
            // Reached only if the faulty timeline was accepted. An exception of another type is
            // not caught here and ends the whole loop.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            // The location prefix is the same for every case; the next check looks for the fault
            // itself.
            EXPECT_NE(what.find("cuts.json: timelines \"Bad\": "), std::string::npos) << what;
            EXPECT_NE(what.find(c.fault), std::string::npos) << what;
        }
    }
}
