// Plain events and bindable events.
#include "CoreTestKit.h"

#include "engine/core/BindableEvent.h"
#include "engine/core/Event.h"

namespace coretest {

// Raises bindable events that the scene data binds to handlers.
class Emitter : public engine::Component {
    ENGINE_COMPONENT(Emitter, engine::Component)

public:
    static void Bind(engine::ClassBuilder<Emitter>& b) {
        b.Event("onFire", &Emitter::onFire).Event("onNumber", &Emitter::onNumber).Event("onText", &Emitter::onText);
    }
    engine::BindableEvent<> onFire;
    engine::BindableEvent<int> onNumber;
    engine::BindableEvent<std::string> onText;
};

// Subscribes to a plain event with one of its members.
class Listener : public engine::Component {
    ENGINE_COMPONENT(Listener, engine::Component)

public:
    void Heard(int n) { Note(Name() + " heard " + std::to_string(n)); }
};

namespace {

using engine::GameObject;
using Lines_t = std::vector<std::string>;

// A receiver that is not a scene object.
struct Plain {
    std::string name;
    void Heard(int n) { Note(name + " heard " + std::to_string(n)); }
};

class EventTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::ClassRegistry::Register<Emitter>();
    }

    Emitter* LoadEmitterScene() {
        UseScenes({{"S", R"([
            {"id": "emitter", "name": "Emitter", "components": [{"type": "Emitter", "fields": {
                "onFire": [
                    {"target": {"ref": "rx", "component": "LifeRecorder"}, "method": "Mark"},
                    {"target": {"ref": "rx", "component": "LifeRecorder"}, "method": "Take", "arg": 5},
                    {"target": {"ref": "rx", "component": "LifeRecorder"}, "method": "Say", "arg": "fixed"},
                    {"target": {"ref": "rx", "component": "LifeRecorder"}, "method": "Point", "arg": {"ref": "emitter"}},
                    {"target": {"ref": "lamp"}, "method": "SetActive", "arg": false}],
                "onNumber": [
                    {"target": {"ref": "rx", "component": "LifeRecorder"}, "method": "Take"},
                    {"target": {"ref": "rx", "component": "LifeRecorder"}, "method": "Scale", "arg": 1.5}],
                "onText": [{"target": {"ref": "rx", "component": "LifeRecorder"}, "method": "Say"}]
            }}]},
            {"id": "rx", "name": "Rx", "components": [{"type": "LifeRecorder"}]},
            {"id": "lamp", "name": "Lamp"}
        ])"}});
        world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
        Journal().clear();
        return Find("Emitter")->GetComponent<Emitter>();
    }
};

TEST_F(EventTest, HandlersRunInSubscriptionOrder) {
    engine::Event<int> e;
    Plain a{"a"}, b{"b"};
    int token = 0;
    e.Subscribe(&b, &Plain::Heard);
    e.Subscribe(&token, [](int n) { Note("free heard " + std::to_string(n)); });
    e.Subscribe(&a, &Plain::Heard);
    e.Raise(1);
    EXPECT_EQ(Journal(), (Lines_t{"b heard 1", "free heard 1", "a heard 1"}));
    e.Unsubscribe(&token);
    Journal().clear();
    e.Raise(2);
    EXPECT_EQ(Journal(), (Lines_t{"b heard 2", "a heard 2"}));
    EXPECT_EQ(e.Count(), 2u);
}

TEST_F(EventTest, ARaiseGoesByTheHandlersAsTheyWereWhenItBegan) {
    engine::Event<int> e;
    Plain a{"a"}, b{"b"}, c{"c"};
    int changer = 0;
    e.Subscribe(&changer, [&](int) {
        e.Unsubscribe(&b, &Plain::Heard);
        e.Subscribe(&c, &Plain::Heard);
        e.Unsubscribe(&changer);
    });
    e.Subscribe(&a, &Plain::Heard);
    e.Subscribe(&b, &Plain::Heard);
    e.Raise(1);
    EXPECT_EQ(Journal(), (Lines_t{"a heard 1", "b heard 1"}));  // b still heard this one, c not yet
    Journal().clear();
    e.Raise(2);
    EXPECT_EQ(Journal(), (Lines_t{"a heard 2", "c heard 2"}));
}

TEST_F(EventTest, UnsubscribeRemovesTheMostRecentEqualHandler) {
    engine::Event<int> e;
    Plain a{"a"}, b{"b"};
    e.Subscribe(&a, &Plain::Heard);
    e.Subscribe(&b, &Plain::Heard);
    e.Subscribe(&a, &Plain::Heard);
    e.Unsubscribe(&a, &Plain::Heard);
    e.Raise(1);
    EXPECT_EQ(Journal(), (Lines_t{"a heard 1", "b heard 1"}));
    e.Unsubscribe(&b, &Plain::Heard);
    e.Unsubscribe(&b, &Plain::Heard);  // not subscribed any more: nothing happens
    EXPECT_EQ(e.Count(), 1u);
}

TEST_F(EventTest, HandlersOwnedByADestroyedComponentAreDropped) {
    engine::Event<int> e;
    auto* gone = Make("Gone")->AddComponent<Listener>();
    auto* stays = Make("Stays")->AddComponent<Listener>();
    auto* owner = Make("Owner")->AddComponent<Marker>();
    int token = 0;
    e.Subscribe(gone, &Listener::Heard);
    e.Subscribe(stays, &Listener::Heard);
    e.Subscribe(
        &token, [](int n) { Note("owned heard " + std::to_string(n)); }, owner);
    engine::Object::Destroy(gone->gameObject());
    engine::Object::Destroy(owner);
    Frames(1);
    EXPECT_EQ(e.Count(), 1u);
    e.Raise(4);
    EXPECT_EQ(Journal(), (Lines_t{"Stays heard 4"}));
}

TEST_F(EventTest, SceneBindingsCallNamedHandlersWithFixedArgumentsOrTheEventsOwn) {
    Emitter* emitter = LoadEmitterScene();
    EXPECT_EQ(emitter->onFire.PersistentCallCount(), 5u);
    emitter->onFire.Invoke();
    emitter->onNumber.Invoke(9);
    emitter->onText.Invoke("passed");
    EXPECT_EQ(Journal(), (Lines_t{"Rx.Mark", "Rx.Take(5)", "Rx.Say(fixed)", "Rx.Point(Emitter)", "Rx.Take(9)",
                                  "Rx.Scale(1.500000)", "Rx.Say(passed)"}));
    EXPECT_FALSE(Find("Lamp")->ActiveSelf());  // a handler of the object itself

    // A destroyed target is skipped, the other bindings still run.
    engine::Object::Destroy(Find("Rx"));
    Frames(1);
    Find("Lamp")->SetActive(true);
    emitter->onFire.Invoke();
    EXPECT_FALSE(Find("Lamp")->ActiveSelf());
}

TEST_F(EventTest, CodeListenersAreKeptApartFromSceneBindings) {
    Emitter* emitter = LoadEmitterScene();
    Plain p{"p"};
    auto first = emitter->onNumber.AddListener([](int n) { Note("first " + std::to_string(n)); });
    emitter->onNumber.AddListener(&p, &Plain::Heard);
    emitter->onNumber.AddListener([](int n) { Note("last " + std::to_string(n)); });
    emitter->onNumber.Invoke(1);
    // Scene bindings first, then code listeners, each in the order added.
    EXPECT_EQ(Journal(), (Lines_t{"Rx.Take(1)", "Rx.Scale(1.500000)", "first 1", "p heard 1", "last 1"}));

    Journal().clear();
    emitter->onNumber.RemoveListener(first);
    emitter->onNumber.RemoveListener(&p, &Plain::Heard);
    emitter->onNumber.Invoke(2);
    EXPECT_EQ(Journal(), (Lines_t{"Rx.Take(2)", "Rx.Scale(1.500000)", "last 2"}));

    Journal().clear();
    emitter->onNumber.RemoveAllListeners();
    emitter->onNumber.Invoke(3);
    EXPECT_EQ(Journal(), (Lines_t{"Rx.Take(3)", "Rx.Scale(1.500000)"}));
    EXPECT_EQ(emitter->onNumber.ListenerCount(), 0u);
    EXPECT_EQ(emitter->onNumber.PersistentCallCount(), 2u);

    // Bound in code by name, as the data would.
    Journal().clear();
    auto* rx = Find("Rx")->GetComponent<LifeRecorder>();
    EXPECT_TRUE(emitter->onFire.AddPersistentCall(rx, "Take", 8));
    EXPECT_FALSE(emitter->onFire.AddPersistentCall(rx, "Nope"));
    emitter->onFire.RemoveAllListeners();
    emitter->onFire.Invoke();
    EXPECT_EQ(Lines("Take"), (Lines_t{"Rx.Take(5)", "Rx.Take(8)"}));
}

TEST_F(EventTest, AnInstantiatedCopyKeepsTheBindingsFollowingTheCopyButNotTheCodeListeners) {
    Emitter* emitter = LoadEmitterScene();
    emitter->onFire.AddListener([] { Note("listener"); });
    Emitter* copy = world->Instantiate(*emitter);
    EXPECT_EQ(copy->onFire.ListenerCount(), 0u);
    EXPECT_EQ(copy->onFire.PersistentCallCount(), 5u);
    Journal().clear();
    copy->onFire.Invoke();
    // Rx lies outside the copied object, so it stays the target; the argument
    // naming the emitter itself now names the copy.
    EXPECT_EQ(Journal(), (Lines_t{"Rx.Mark", "Rx.Take(5)", "Rx.Say(fixed)", "Rx.Point(Emitter(Clone))"}));
}

}  // namespace
}  // namespace coretest
