/*
 * Steps the state machine directly with hand-picked time steps, without a world or game objects,
 * and checks the exact callbacks each step produces. A controller is parsed from JSON text, handed
 * to a playback object, and a listener turns its callbacks into lines of text that the tests
 * compare or count. The last test covers the parser alone, matching its error messages for broken
 * controllers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimatorPlayback.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A parse failure is recorded with its message, but the null pointer is still returned, since
// ASSERT cannot be used in a function with a result.
std::shared_ptr<AnimatorController> Load(const std::string& text) {
    std::string error;
    auto c = AnimatorController::Parse(text, error);
    EXPECT_TRUE(c) << error;
    return c;
}

// Writes every callback as one line: "enter Idle 0.00", "event Step", ...
class Recorder : public AnimatorListener {
public:
    std::vector<std::string> lines;
    void OnStateEnter(int, int, const AnimatorStateInfo& i) override { lines.push_back("enter " + i.Name()); }
    void OnStateUpdate(int, int, const AnimatorStateInfo& i) override { lines.push_back("update " + i.Name()); }
    void OnStateExit(int, int, const AnimatorStateInfo& i) override { lines.push_back("exit " + i.Name()); }
    void OnAnimationEvent(const AnimationEventDesc& e, const AnimatorStateInfo& i) override {
        lines.push_back("event " + e.functionName + " in " + i.Name());
    }
    // Hands over the lines and leaves the list empty, so each comparison sees just the callbacks
    // since the previous Take.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// Event times are in seconds and exit times are fractions of the clip: Attack's event at 0.25 s of
// 0.5 s sits at normalized time 0.5. The transitions without a "duration" switch within one
// update, while Idle to Walk overlaps both states for 0.25 s.
const char* kAttackController = R"({
  "parameters": [{"name": "Attack", "type": "Trigger"}, {"name": "Walking", "type": "Bool"},
                 {"name": "Pace", "type": "Float", "default": 1}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 1, "loop": true, "tag": "Calm",
     "transitions": [{"to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}]},
                     {"to": "Walk", "conditions": [{"parameter": "Walking", "mode": "If"}], "duration": 0.25}]},
    {"name": "Attack", "length": 0.5,
     "events": [{"time": 0.25, "function": "A_M_TriggerThrow"}],
     "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]},
    {"name": "Walk", "length": 1, "loop": true, "speedParameter": "Pace",
     "events": [{"time": 0, "function": "Step"}, {"time": 0.5, "function": "Step"}],
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Walking", "mode": "IfNot"}]}]}
  ]})";

TEST(AnimatorPlaybackTest, TriggerMovesThroughStatesWithEnterUpdateExitAndEvents) {
    AnimatorPlayback anim(Load(kAttackController));
    Recorder rec;
    anim.SetListener(&rec);

    anim.Update(0.1f);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"enter Idle"}));
    anim.Update(0.1f);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"update Idle"}));
    EXPECT_TRUE(anim.CurrentStateInfo(0).IsTag("Calm"));

    anim.SetTrigger("Attack");
    anim.Update(0.1f);
    // An instant switch reports exit and enter but no update for either state. Attack also starts
    // at 0 without using up this step's 0.1 s; otherwise the next check would read 0.6 rather than
    // 0.4.
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"exit Idle", "enter Attack"}));
    EXPECT_FALSE(anim.GetBool("Attack")) << "the transition uses the trigger up";
    anim.Update(0.2f);  // 0.4 of the clip: short of the event at 0.5
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"update Attack"}));
    EXPECT_NEAR(anim.CurrentStateInfo(0).normalizedTime, 0.4f, 1e-5f);
    anim.Update(0.2f);
    // Now at 0.8 of the clip, past 0.5. Events come before the update of the same step.
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"event A_M_TriggerThrow in Attack", "update Attack"}));
    anim.Update(0.2f);  // reaches its exit time
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"exit Attack", "enter Idle"}));
    EXPECT_TRUE(anim.CurrentStateInfo(0).IsName("Idle"));
}

TEST(AnimatorPlaybackTest, TransitionWithDurationPlaysBothStatesUntilItEnds) {
    AnimatorPlayback anim(Load(kAttackController));
    Recorder rec;
    anim.SetListener(&rec);
    anim.Update(0.1f);
    anim.SetBool("Walking", true);
    anim.SetFloat("Pace", 2.0f);
    // Drops the "enter Idle" line of the first step.
    rec.Take();
    anim.Update(0.1f);
    // Starting a blend enters the target at once, but the source stays current and gets its exit
    // only when the blend ends. Walk gets no update yet.
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"enter Walk", "update Idle"}));
    EXPECT_TRUE(anim.IsInTransition(0));
    EXPECT_TRUE(anim.NextStateInfo(0).IsName("Walk"));
    anim.Update(0.1f);  // Walk's first advance fires its event at 0
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"event Step in Walk", "update Idle", "update Walk"}));
    // 0.1 s at pace 2 over a clip of 1 s.
    EXPECT_NEAR(anim.NextStateInfo(0).normalizedTime, 0.2f, 1e-5f) << "the speed parameter doubles the pace";
    anim.Update(0.1f);
    anim.Update(0.1f);  // 0.3 s into a 0.25 s transition: Walk is at 0.6 and passes its second event
    // The first two lines belong to the third step of the blend, the rest to the fourth. In the
    // step that ends the blend, Idle gets its exit in place of an update.
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"update Idle", "update Walk", "event Step in Walk", "exit Idle",
                                                    "update Walk"}));
    EXPECT_FALSE(anim.IsInTransition(0));
    EXPECT_TRUE(anim.CurrentStateInfo(0).IsName("Walk"));
}

TEST(AnimatorPlaybackTest, LoopingEventsFireOnEveryPlayAndLongFramesFireEachPass) {
    AnimatorPlayback anim(Load(kAttackController));
    Recorder rec;
    anim.SetListener(&rec);
    // Needed to stay in Walk, whose transition back to Idle fires as soon as Walking is false.
    anim.SetBool("Walking", true);
    anim.Play("Walk");
    anim.Update(0.0f);   // entering fires the event at the clip's start
    anim.Update(2.25f);  // passes 0.5, 1.0, 1.5 and 2.0
    int steps = 0;
    for (const std::string& l : rec.lines) steps += l == "event Step in Walk";
    // One event on entry plus four in the long step. The events at 1.0 and 2.0 are the one at time
    // 0 firing again as the loop restarts.
    EXPECT_EQ(steps, 5);
}

TEST(AnimatorPlaybackTest, ExitTimeOfALoopIsOfferedOncePerPlay) {
    auto c = Load(R"({"parameters": [{"name": "Go", "type": "Bool"}],
      "states": [{"name": "Loop", "length": 1, "loop": true,
                  "transitions": [{"to": "Done", "hasExitTime": true, "exitTime": 0.5,
                                   "conditions": [{"parameter": "Go", "mode": "If"}]}]},
                 {"name": "Done", "length": 1}]})");
    // With no "defaultState" given, playback begins in Loop, the first state listed.
    AnimatorPlayback anim(c);
    anim.Update(0.4f);
    anim.Update(0.2f);  // passes 0.5 without the condition
    anim.SetBool("Go", true);
    anim.Update(0.2f);  // 0.8: the exit point of this play is behind
    EXPECT_TRUE(anim.CurrentStateInfo(0).IsName("Loop"));
    // The next exit point is 1.5, one full play after 0.5, so being beyond 0.5 with Go set is not
    // enough.
    anim.Update(0.6f);  // 1.4
    EXPECT_TRUE(anim.CurrentStateInfo(0).IsName("Loop"));
    anim.Update(0.2f);  // 1.6 passes 1.5
    EXPECT_TRUE(anim.CurrentStateInfo(0).IsName("Done"));
}

TEST(AnimatorPlaybackTest, AnyStateTransitionWinsAndMayRefuseItself) {
    auto c = Load(R"({"parameters": [{"name": "Die", "type": "Bool"}],
      "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Dead", "length": 1}],
      "anyStateTransitions": [{"to": "Dead", "canTransitionToSelf": false,
                               "conditions": [{"parameter": "Die", "mode": "If"}]}]})");
    AnimatorPlayback anim(c);
    Recorder rec;
    anim.SetListener(&rec);
    anim.Update(0.1f);
    anim.SetBool("Die", true);
    // Die is a Bool and stays true, unlike a trigger that a transition uses up. The first step
    // enters Dead; without "canTransitionToSelf": false the condition would still hold in the
    // other four.
    for (int i = 0; i < 5; ++i) anim.Update(0.1f);
    int enters = 0;
    for (const std::string& l : rec.lines) enters += l == "enter Dead";
    EXPECT_EQ(enters, 1);
}

TEST(AnimatorPlaybackTest, UnknownOrMistypedParametersWarnAndChangeNothing) {
    // Has to exist before the calls whose warnings it counts.
    LogCapture log;
    AnimatorPlayback anim(Load(kAttackController));
    // Misspelt on purpose; the next call uses a real name, but Walking is a Bool and not a Float.
    anim.SetTrigger("Atack");
    anim.SetFloat("Walking", 3.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Parameter 'Atack' does not exist."), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Walking'"), 1);
    EXPECT_FALSE(anim.GetBool("Walking"));
}

TEST(AnimatorControllerTest, FaultsNameWhereTheyAre) {
    struct Case {
        const char* text;
        const char* fault;
    };
    // Each text breaks one rule, and the misspelt "lenght" is deliberate. In the event case no
    // length is given, so time 2 is tested against the default length.
    const Case cases[] = {
        {R"({"states": []})", "needs at least one state"},
        {R"({"states": [{"name": "A", "lenght": 1}]})", "state 0: unknown member \"lenght\""},
        {R"({"states": [{"name": "A", "transitions": [{"to": "B", "hasExitTime": true}]}]})", "no state named \"B\""},
        {R"({"parameters": [{"name": "X", "type": "Float"}],
             "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "X", "mode": "If"}]}]}]})",
         "mode If does not fit the Float parameter \"X\""},
        {R"({"states": [{"name": "A", "length": 0}]})", "\"length\" must be above 0"},
        {R"({"states": [{"name": "A", "events": [{"time": 2, "function": "F"}]}]})", "outside the clip"},
        {R"({"defaultState": "Z", "states": [{"name": "A"}]})", "no state named \"Z\" for \"defaultState\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimatorController::Parse(c.text, error)) << c.text;
        // Looks for a fragment, so the wording around it may change, but the quoted names and the
        // "state 0" position have to stay in the message.
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine
