// Timed invocation and named messages, both found by handler name.
#include "CoreTestKit.h"

#include "engine/core/Time.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::LogLevel;
using Lines_t = std::vector<std::string>;

class InvokeMessageTest : public CoreTest {
protected:
    // The frames (of 0.1 s, counted from 1) in which `line` was noted.
    std::vector<int> FramesOf(const std::string& line, int frames) {
        // The journal is cleared before each step, so a line found after it belongs to that frame.
        // A line noted twice in one frame puts that frame in the result twice. Counting starts at
        // 1 on each call, whatever the world has already run.
        std::vector<int> out;
        for (int f = 1; f <= frames; ++f) {
            Journal().clear();
            world->Step(0.1);
            for (const auto& l : Journal())
                if (l == line) out.push_back(f);
        }
        return out;
    }
};

TEST_F(InvokeMessageTest, InvokeCallsTheHandlerOnceWhenItsDelayIsOver) {
    // Steps last 0.1 s, so 0.25 s is first passed at 0.3 s, in frame 3. The delay 0.3f is slightly
    // above 0.3 once widened to double (about 0.30000001), so an exact comparison would let it
    // slip to frame 4.
    struct Case {
        float delaySeconds;
        int frame;
    };
    // A delay that ends on a frame's time fires in that frame, not the next.
    const Case cases[] = {{0.0f, 1}, {0.25f, 3}, {0.3f, 3}, {1.0f, 10}};
    for (const Case& k : cases) {
        SCOPED_TRACE("delay " + std::to_string(k.delaySeconds));
        auto* r = Make("R")->AddComponent<LifeRecorder>();
        r->Invoke("Mark", k.delaySeconds);
        // The invoke counts as pending from the call on, even with a delay of 0, until a frame has
        // run it.
        EXPECT_TRUE(r->IsInvoking("Mark"));
        EXPECT_TRUE(r->IsInvoking());
        EXPECT_FALSE(r->IsInvoking("Other"));
        // Twelve frames reach past the longest delay, so a single entry shows that the handler did
        // not fire again.
        EXPECT_EQ(FramesOf("R.Mark", 12), (std::vector<int>{k.frame}));
        EXPECT_FALSE(r->IsInvoking());
        // Removed and stepped once before the next case makes another R, whose lines would look
        // the same.
        engine::Object::Destroy(r->gameObject());
        Frames(1);
    }
}

TEST_F(InvokeMessageTest, InvokeRepeatingFiresAfterTheDelayThenEveryPeriodUntilCancelled) {
    auto* r = Make("R")->AddComponent<LifeRecorder>();
    r->InvokeRepeating("Mark", 0.2f, 0.3f);
    r->InvokeRepeating("Take", 0.1f, 0.5f);
    // First at 0.2 s, then every 0.3 s: 0.2, 0.5 and 0.8 s are frames 2, 5 and 8.
    EXPECT_EQ(FramesOf("R.Mark", 9), (std::vector<int>{2, 5, 8}));
    EXPECT_TRUE(r->IsInvoking("Mark"));

    r->CancelInvoke("Mark");
    EXPECT_FALSE(r->IsInvoking("Mark"));
    EXPECT_TRUE(r->IsInvoking("Take"));
    // These are frames 10 to 14 of the schedule, and Mark would have been due in 11 and 14, so
    // silence here shows that the cancel worked.
    EXPECT_TRUE(FramesOf("R.Mark", 5).empty());
    // Without a name it cancels everything the component still has pending.
    r->CancelInvoke();
    EXPECT_FALSE(r->IsInvoking());
    EXPECT_TRUE(FramesOf("R.Take(0)", 10).empty());

    // A repeat time of 0 is refused with one error line, and nothing is scheduled.
    r->InvokeRepeating("Mark", 0.0f, 0.0f);
    EXPECT_FALSE(r->IsInvoking());
    EXPECT_EQ(log.Count(LogLevel::Error, "repeat time"), 1);
}

TEST_F(InvokeMessageTest, InvokesDieWithTheirComponent) {
    auto* r = Make("R")->AddComponent<LifeRecorder>();
    auto* other = r->gameObject()->AddComponent<Marker>();
    r->Invoke("Mark", 0.2f);
    // Only the component is destroyed, not its object, so the Marker beside it must still have its
    // owner. The invoke was due in frame 2, well within the five watched.
    engine::Object::Destroy(r);
    EXPECT_TRUE(FramesOf("R.Mark", 5).empty());
    EXPECT_NE(other->gameObject(), nullptr);
}

TEST_F(InvokeMessageTest, InvokingAnUnknownHandlerIsAnErrorLineAboutTheComponent) {
    auto* r = Make("R")->AddComponent<LifeRecorder>();
    r->Invoke("Nope", 0.0f);
    Frames(1);
    // An ASSERT, because the next line reads the last log entry, which must exist. The context
    // names object and class here, while a message nobody receives names just the object.
    ASSERT_EQ(log.Count(LogLevel::Error, "Nope"), 1);
    EXPECT_EQ(log.Entries().back().context, "R (LifeRecorder)");
}

TEST_F(InvokeMessageTest, SendMessageCallsTheNamedHandlerOnEveryComponentOfTheObject) {
    GameObject* g = Make("G");
    g->AddComponent<LifeRecorder>()->label = "X";
    g->AddComponent<Marker>();  // has no such handler: skipped quietly
    g->AddComponent<Recorder>()->label = "Y";
    GameObject* child = Make("Child", g);
    child->AddComponent<LifeRecorder>();  // children are not told
    // Drops whatever was noted while the objects were built, so the comparison below covers the
    // messages alone.
    Journal().clear();

    // Components are told in the order they were added, X before Y, and one message reaches both
    // before the next is sent.
    g->SendMessage("Mark");
    g->SendMessage("Take", 7);
    g->SendMessage("Say", std::string("hi"));
    g->SendMessage("Scale", 2.5f);
    g->GetComponent<Marker>()->SendMessage("Toggle", true);  // from a component: its object's components
    EXPECT_EQ(Journal(), (Lines_t{"X.Mark", "Y.Mark", "X.Take(7)", "Y.Take(7)", "X.Say(hi)", "Y.Say(hi)",
                                  "X.Scale(2.500000)", "Y.Scale(2.500000)", "X.Toggle(true)", "Y.Toggle(true)"}));
    // The Marker's lack of these handlers is no error as long as another component of the object
    // has them.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(InvokeMessageTest, AMessageNobodyReceivesIsAnErrorLine) {
    GameObject* g = Make("G");
    g->AddComponent<Marker>();
    g->SendMessage("Nope", 3);
    ASSERT_EQ(log.Count(LogLevel::Error, "Nope"), 1);
    EXPECT_EQ(log.Entries().back().context, "G");
    EXPECT_TRUE(Journal().empty());
}

}  // namespace
}  // namespace coretest
