// Log lines: levels, the object a line is about, the simulated time, sinks.
#include "CoreTestKit.h"

#include "engine/core/Log.h"

namespace coretest {
namespace {

using engine::Log;
using engine::LogLevel;

class LogTest : public CoreTest {};

TEST_F(LogTest, LinesCarryTheirLevelTheObjectTheyAreAboutAndTheSimulatedTime) {
    // Frames of a sixtieth of a second, 30 / 60 = 0.5, which the entries must carry as their time.
    Frames(30);  // 0.5 s
    engine::GameObject* leaf = Make("Leaf", Make("Root"));
    auto* marker = leaf->AddComponent<Marker>();
    Log::Debug("plain");
    Log::Warning("about an object", leaf);
    Log::Error("about a component", marker);
    // The loop below indexes three entries, so a wrong count has to stop the test first.
    ASSERT_EQ(log.Entries().size(), 3u);
    const struct {
        LogLevel level;
        const char* message;
        const char* context;
    } want[] = {{LogLevel::Debug, "plain", ""},
                {LogLevel::Warning, "about an object", "Root/Leaf"},
                {LogLevel::Error, "about a component", "Root/Leaf (Marker)"}};
    for (std::size_t i = 0; i < 3; ++i) {
        const engine::LogEntry& e = log.Entries()[i];
        EXPECT_EQ(e.level, want[i].level);
        EXPECT_EQ(e.message, want[i].message);
        EXPECT_EQ(e.context, want[i].context);
        EXPECT_NEAR(e.time, 0.5, 1e-9);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "object"), 1);
    // The level and the text must both match: "component" does occur, but in the Error line.
    EXPECT_EQ(log.Count(LogLevel::Warning, "component"), 0);
    // Part of a message is enough to match.
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "pla"));
    EXPECT_EQ(engine::EnumName(LogLevel::Warning), "Warning");
}

TEST_F(LogTest, EverySinkSeesEveryLineInTheOrderTheSinksWereAdded) {
    std::vector<std::string> seen;
    int first = Log::AddSink([&](const engine::LogEntry& e) { seen.push_back("first " + e.message); });
    // When "one" arrives, the first sink has already run, so removing it then takes effect from
    // "two" on. "three" reaches neither of them.
    int second = Log::AddSink([&](const engine::LogEntry& e) {
        seen.push_back("second " + e.message);
        if (e.message == "one") Log::RemoveSink(first);  // a sink may change the sinks while a line goes out
    });
    Log::Warning("one");
    Log::Warning("two");
    Log::RemoveSink(second);
    Log::Warning("three");
    EXPECT_EQ(seen, (std::vector<std::string>{"first one", "second one", "second two"}));
    EXPECT_EQ(log.Entries().size(), 3u);  // the fixture's capture was there first and stays
    {
        // A second capture hears lines only during its own lifetime, so it holds just "four". The
        // fixture's capture hears that line as well and ends at 3 + 2 = 5 entries.
        engine::LogCapture inner;
        Log::Error("four");
        EXPECT_EQ(inner.Entries().size(), 1u);
    }
    Log::Error("five");
    EXPECT_EQ(log.Entries().size(), 5u);
}

}  // namespace
}  // namespace coretest
