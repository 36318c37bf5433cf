// Handlers of one name registered for different kinds of argument: the
// argument a binding, a message or a timed invoke passes picks the overload.
#include "CoreTestKit.h"

#include "engine/core/BindableEvent.h"
#include "engine/scene/ContentError.h"

namespace coretest {

// The parts a catcher can be handed: a marker or a tag of its own class.
class Badge : public engine::Component {
    // Adds no data. It matters only as a second pointer type next to Marker, so that two overloads
    // differ in nothing but the class they take.
    ENGINE_COMPONENT(Badge, engine::Component)
};

// Each overload notes a different line, so the journal shows which one ran and with what. The
// events are the sources whose argument types drive the choice.
class Catcher : public engine::Component {
    ENGINE_COMPONENT(Catcher, engine::Component)

public:
    // All four overloads share one registered name. The signature spelled out in each Overload
    // call selects the member function, since &Catcher::Catch alone would be ambiguous. The events
    // are registered as fields so that scene text can fill in their bindings.
    static void Bind(engine::ClassBuilder<Catcher>& b) {
        b.Overload<void()>("Catch", &Catcher::Catch)
            .Overload<void(Marker*)>("Catch", &Catcher::Catch)
            .Overload<void(Badge*)>("Catch", &Catcher::Catch)
            .Overload<void(int)>("Catch", &Catcher::Catch)
            .Field("onMarker", &Catcher::onMarker)
            .Field("onBadge", &Catcher::onBadge)
            .Field("onNothing", &Catcher::onNothing)
            .Field("onObject", &Catcher::onObject);
    }
    void Catch() { Note("Catch()"); }
    // A null pointer is noted as "none", which keeps it distinct from the line of the overload
    // without arguments.
    void Catch(Marker* m) { Note(std::string("Catch(Marker ") + (m ? m->gameObject()->Name() : "none") + ")"); }
    void Catch(Badge* g) { Note(std::string("Catch(Badge ") + (g ? g->gameObject()->Name() : "none") + ")"); }
    void Catch(int n) { Note("Catch(" + std::to_string(n) + ")"); }

    engine::BindableEvent<Marker*> onMarker;
    engine::BindableEvent<Badge*> onBadge;
    engine::BindableEvent<> onNothing;
    // No overload takes a GameObject*, so a binding on this event needs a fixed argument to reach
    // Catch.
    engine::BindableEvent<engine::GameObject*> onObject;
};

namespace {

class HandlerOverloadTest : public CoreTest {
protected:
    // Both classes have to be registered before a scene names them by type or a test adds them.
    void SetUp() override {
        CoreTest::SetUp();
        engine::ClassRegistry::Register<Badge>();
        engine::ClassRegistry::Register<Catcher>();
    }
};

TEST_F(HandlerOverloadTest, TheEventsArgumentPicksTheOverloadItBindsTo) {
    // Builds a binding list with one entry aimed at C's Catch. The entry's brace stays open until
    // `extra` has been added, so target(R"(, "arg": 7)") gives an entry with an "arg" member and
    // target("") one without.
    auto target = [](const char* extra) {
        return std::string(R"([{"target": {"ref": "c", "component": "Catcher"}, "method": "Catch")") + extra + "}]";
    };
    // M carries both a Marker and a Badge, so the object alone does not settle the overload; the
    // component's class must. D has its own Catcher, but its binding points at C.
    UseScenes({{"S", R"([
        {"id": "m", "name": "M", "components": [{"type": "Marker"}, {"type": "Badge"}]},
        {"id": "c", "name": "C", "components": [{"type": "Catcher", "fields": {
            "onMarker": )" +
                         target("") + R"(,
            "onBadge": )" +
                         target("") + R"(,
            "onNothing": )" +
                         target("") + R"(,
            "onObject": )" +
                         target(R"(, "arg": 7)") + R"(}}]},
        {"id": "d", "name": "D", "components": [{"type": "Catcher", "fields": {
            "onNothing": )" +
                         target(R"(, "arg": {"ref": "m", "component": "Badge"})") + R"(}}]}
    ])"}});
    world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
    auto* c = Find("C")->GetComponent<Catcher>();
    auto* m = Find("M");
    c->onMarker.Invoke(m->GetComponent<Marker>());
    c->onBadge.Invoke(m->GetComponent<Badge>());
    c->onNothing.Invoke();
    // The event passes M, yet the binding's fixed argument 7 is what the handler gets, so the int
    // overload runs.
    c->onObject.Invoke(m);
    // A fixed argument picks by what it names: here the badge, bound on D to C's handler.
    Find("D")->GetComponent<Catcher>()->onNothing.Invoke();
    // The order is that of the five Invoke calls. The last line equals the second, although one
    // got its badge from the event and the other from the scene text.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Catch(Marker M)", "Catch(Badge M)", "Catch()", "Catch(7)", "Catch(Badge M)"}));
}

TEST_F(HandlerOverloadTest, MessagesAndInvokesPickByTheValueTheyCarry) {
    // No scene here: the objects are built in code, and the value in the message is all there is
    // to choose by.
    auto* m = world->CreateGameObject("M");
    auto* marker = m->AddComponent<Marker>();
    auto* badge = m->AddComponent<Badge>();
    auto* c = world->CreateGameObject("C")->AddComponent<Catcher>();
    c->gameObject()->SendMessage("Catch", engine::ToValue(badge));
    c->gameObject()->SendMessage("Catch", engine::ToValue(marker));
    c->gameObject()->SendMessage("Catch", engine::Value(3));
    // An empty Value selects the overload without arguments, not a pointer overload with null.
    c->gameObject()->SendMessage("Catch", engine::Value{});
    // Even with no delay the call waits for a frame, so its line comes after those of the
    // messages, which are noted at once.
    c->Invoke("Catch", 0.0f);
    Frames(1);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Catch(Badge M)", "Catch(Marker M)", "Catch(3)", "Catch()", "Catch()"}));
}

TEST_F(HandlerOverloadTest, AnArgumentNoOverloadTakesFailsTheLoadNamingTheHandler) {
    // "words" is a string, and the overloads take nothing, a Marker, a Badge or an int, so none
    // fits.
    UseScenes({{"S", R"([
        {"id": "c", "name": "C", "components": [{"type": "Catcher", "fields": {
            "onNothing": [{"target": {"ref": "c", "component": "Catcher"}, "method": "Catch", "arg": "words"}]}}]}
    ])"}});
    try {
        // The mismatch has to surface while loading, before onNothing is ever invoked. FAIL
        // returns from the test if the load gets through.
        world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
        FAIL() << "loaded a binding no overload takes";
    } catch (const engine::ContentError& e) {
        // The name is searched for with its quotes, so the message must quote the handler.
        EXPECT_NE(std::string(e.what()).find("\"Catch\""), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace coretest
