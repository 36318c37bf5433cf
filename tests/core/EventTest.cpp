// Plain events and bindable events.
#include "CoreTestKit.h"

#include "engine/core/BindableEvent.h"
#include "engine/core/Event.h"
#include "engine/scene/ContentError.h"

#include <functional>
#include <utility>

namespace coretest {

// Raises bindable events that the scene data binds to handlers.
class Emitter : public engine::Component {
    ENGINE_COMPONENT(Emitter, engine::Component)

public:
    static void Bind(engine::ClassBuilder<Emitter>& b) {
        // These names are the keys under "fields" in the scene text below, so renaming one here
        // breaks the scenes that bind it.
        b.Event("onFire", &Emitter::onFire)
            .Event("onNumber", &Emitter::onNumber)
            .Event("onText", &Emitter::onText)
            .Event("onObject", &Emitter::onObject)
            .Event("onMarker", &Emitter::onMarker)
            .Event("onVec2", &Emitter::onVec2)
            .Event("onVec3", &Emitter::onVec3);
    }
    engine::BindableEvent<> onFire;
    engine::BindableEvent<int> onNumber;
    engine::BindableEvent<std::string> onText;
    // Passes a plain object. A handler may take a component instead, which is then looked up on
    // that object.
    engine::BindableEvent<engine::GameObject*> onObject;
    engine::BindableEvent<Marker*> onMarker;
    engine::BindableEvent<glm::vec2> onVec2;
    engine::BindableEvent<glm::vec3> onVec3;
};

// Handlers taking each kind of object and vector, noting what arrived.
class Taker : public engine::Component {
    ENGINE_COMPONENT(Taker, engine::Component)

public:
    static void Bind(engine::ClassBuilder<Taker>& b) {
        // The names the scene text gives as "method". The argument type of each member decides
        // what a binding's argument has to convert to.
        b.Handler("TakeObject", &Taker::TakeObject)
            .Handler("TakeTransform", &Taker::TakeTransform)
            .Handler("TakeMarker", &Taker::TakeMarker)
            .Handler("TakeRecorder", &Taker::TakeRecorder)
            .Handler("TakeVec2", &Taker::TakeVec2)
            .Handler("TakeVec3", &Taker::TakeVec3);
    }
    // A null argument is noted as "none", so a test can tell a handler called with nothing from
    // one that was not called.
    void TakeObject(engine::GameObject* g) { Note("object " + (g ? g->Name() : std::string("none"))); }
    void TakeTransform(engine::Transform* t) {
        Note("transform " + (t ? t->gameObject()->Name() : std::string("none")));
    }
    // Notes the id and not the object's name. The scene sets it to 7, so the line also shows that
    // the marker is the loaded one.
    void TakeMarker(Marker* m) { Note("marker " + (m ? std::to_string(m->id) : std::string("none"))); }
    // Takes a handle where the others take a pointer, to cover that conversion as well.
    void TakeRecorder(engine::Ref<LifeRecorder> r) { Note("recorder " + (r ? r->Who() : std::string("none"))); }
    // std::to_string writes six decimals, so 0.5 is expected as "0.500000".
    void TakeVec2(glm::vec2 v) { Note("vec2 " + std::to_string(v.x) + " " + std::to_string(v.y)); }
    void TakeVec3(glm::vec3 v) {
        Note("vec3 " + std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z));
    }
};

// Subscribes to a plain event with one of its members.
class Listener : public engine::Component {
    ENGINE_COMPONENT(Listener, engine::Component)

public:
    // Reads the component's own name, so calling it on a freed component touches freed memory. The
    // lifetime test below depends on that.
    void Heard(int n) { Note(Name() + " heard " + std::to_string(n)); }
};

namespace {

using engine::GameObject;
using Lines_t = std::vector<std::string>;

// A receiver that is not a scene object.
struct Plain {
    std::string name;
    // With no engine object behind it, nothing can announce that a Plain is gone. It has to live
    // through the last raise that reaches it.
    void Heard(int n) { Note(name + " heard " + std::to_string(n)); }
};

class EventTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The scenes name these types as text, so they must be registered before a scene loads.
        // Listener is not registered here because the tests add it from code and no scene text
        // names it.
        engine::ClassRegistry::Register<Emitter>();
        engine::ClassRegistry::Register<Taker>();
    }

    // A scene with an emitter whose `event` has the one binding given, a
    // taker, a part (object "Part" with a Marker of id 7 and a LifeRecorder)
    // and a bare object ("Bare", nothing but its transform).
    void LoadBindingScene(const std::string& event, const std::string& binding) {
        // The event's name and its binding are spliced in as the emitter's single field, for
        // instance "onFire": [{...}]. Both are raw JSON, so the caller brings the quotes and
        // braces the binding needs.
        UseScenes({{"S", R"([
            {"id": "emitter", "name": "Emitter", "components": [{"type": "Emitter", "fields": {")" +
                             event + R"(": [)" + binding + R"(]}}]},
            {"id": "taker", "name": "Taker", "components": [{"type": "Taker"}]},
            {"id": "part", "name": "Part", "components": [{"type": "Marker", "fields": {"id": 7}}, {"type": "LifeRecorder"}]},
            {"id": "bare", "name": "Bare"}
        ])"}});
        world->Scenes().LoadNow("S", engine::LoadSceneMode::Single);
        // Loading wakes the LifeRecorder, which notes its own callbacks. Clearing here leaves the
        // journal to what the test raises.
        Journal().clear();
    }
    // The argument is JSON text: "[3, 4]" becomes "arg": [3, 4]. An empty one leaves the key out,
    // so the handler gets what the event passes, while "null" writes the key and fixes the
    // argument to none.
    static std::string ToTaker(const std::string& method, const std::string& arg = "") {
        return R"({"target": {"ref": "taker", "component": "Taker"}, "method": ")" + method + "\"" +
               (arg.empty() ? "" : R"(, "arg": )" + arg) + "}";
    }

    Emitter* LoadEmitterScene() {
        // onFire has five bindings, each with what it needs fixed in the data, and the last one
        // targets the Lamp object itself, not a component. onNumber has one handler that takes the
        // event's number and one with a fixed number that wins over it.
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
    // Only its address matters: it is the key under which the function is subscribed and later
    // removed, since a lambda cannot be compared.
    int token = 0;
    e.Subscribe(&b, &Plain::Heard);
    e.Subscribe(&token, [](int n) { Note("free heard " + std::to_string(n)); });
    e.Subscribe(&a, &Plain::Heard);
    e.Raise(1);
    // b was subscribed first, so it is heard first, whatever the order in which the receivers were
    // declared.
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
    // Subscribed first, so it changes the list while a and b are still waiting in the same raise.
    // It also removes itself while it is running.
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
    // The second raise sees the changes: b and the changer are gone, and c comes last because it
    // was added last.
    EXPECT_EQ(Journal(), (Lines_t{"a heard 2", "c heard 2"}));
}

TEST_F(EventTest, UnsubscribeRemovesTheMostRecentEqualHandler) {
    engine::Event<int> e;
    Plain a{"a"}, b{"b"};
    e.Subscribe(&a, &Plain::Heard);
    e.Subscribe(&b, &Plain::Heard);
    e.Subscribe(&a, &Plain::Heard);
    // The list is a, b, a, and the last a goes. Had the first one gone, the raise below would note
    // b before a.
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
    // The last argument ties a function to a component's life. The key stays &token, but the
    // subscription ends with the owner.
    e.Subscribe(
        &token, [](int n) { Note("owned heard " + std::to_string(n)); }, owner);
    // Two ways to go: here the whole object is destroyed with its component, and on the next line
    // only a component, while its object stays.
    engine::Object::Destroy(gone->gameObject());
    engine::Object::Destroy(owner);
    // Destroy takes effect at the end of a frame, so one has to pass before the count. No raise is
    // needed to drop the handlers: the count is already 1.
    Frames(1);
    EXPECT_EQ(e.Count(), 1u);
    e.Raise(4);
    EXPECT_EQ(Journal(), (Lines_t{"Stays heard 4"}));
}

TEST_F(EventTest, SceneBindingsCallNamedHandlersWithFixedArgumentsOrTheEventsOwn) {
    Emitter* emitter = LoadEmitterScene();
    EXPECT_EQ(emitter->onFire.PersistentCallCount(), 5u);
    emitter->onFire.Invoke();
    // Take has no fixed argument and gets the 9. Scale has 1.5 in the data, so the event's number
    // is ignored there.
    emitter->onNumber.Invoke(9);
    emitter->onText.Invoke("passed");
    EXPECT_EQ(Journal(), (Lines_t{"Rx.Mark", "Rx.Take(5)", "Rx.Say(fixed)", "Rx.Point(Emitter)", "Rx.Take(9)",
                                  "Rx.Scale(1.500000)", "Rx.Say(passed)"}));
    EXPECT_FALSE(Find("Lamp")->ActiveSelf());  // a handler of the object itself

    // A destroyed target is skipped, the other bindings still run.
    engine::Object::Destroy(Find("Rx"));
    Frames(1);
    // The first Invoke left the lamp off. It is switched on again so that the next one has
    // something to change.
    Find("Lamp")->SetActive(true);
    emitter->onFire.Invoke();
    EXPECT_FALSE(Find("Lamp")->ActiveSelf());
}

TEST_F(EventTest, CodeListenersAreKeptApartFromSceneBindings) {
    Emitter* emitter = LoadEmitterScene();
    Plain p{"p"};
    // A lambda has no identity to remove it by, so AddListener returns a token for it. A member
    // function is removed by naming its receiver and method again.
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
    // Clears only what code added. The two scene bindings still run, which the separate counts
    // below confirm: 0 listeners and 2 persistent calls.
    emitter->onNumber.RemoveAllListeners();
    emitter->onNumber.Invoke(3);
    EXPECT_EQ(Journal(), (Lines_t{"Rx.Take(3)", "Rx.Scale(1.500000)"}));
    EXPECT_EQ(emitter->onNumber.ListenerCount(), 0u);
    EXPECT_EQ(emitter->onNumber.PersistentCallCount(), 2u);

    // Bound in code by name, as the data would.
    Journal().clear();
    auto* rx = Find("Rx")->GetComponent<LifeRecorder>();
    // onFire passes nothing, so the number for Take has to be fixed here. Calls bound this way
    // count as bindings, not listeners, and so they outlast RemoveAllListeners below.
    EXPECT_TRUE(emitter->onFire.AddPersistentCall(rx, "Take", 8));
    // A name the target has no handler for is refused with false, and nothing is added.
    EXPECT_FALSE(emitter->onFire.AddPersistentCall(rx, "Nope"));
    emitter->onFire.RemoveAllListeners();
    emitter->onFire.Invoke();
    // Take runs with 5 from the scene and then with 8, so a call bound in code goes after those
    // from the data. The filter leaves out the other onFire lines.
    EXPECT_EQ(Lines("Take"), (Lines_t{"Rx.Take(5)", "Rx.Take(8)"}));
}

TEST_F(EventTest, AnInstantiatedCopyKeepsTheBindingsFollowingTheCopyButNotTheCodeListeners) {
    Emitter* emitter = LoadEmitterScene();
    emitter->onFire.AddListener([] { Note("listener"); });
    // Copying a component copies the object it sits on, hence the name Emitter(Clone) in the
    // expected lines.
    Emitter* copy = world->Instantiate(*emitter);
    EXPECT_EQ(copy->onFire.ListenerCount(), 0u);
    EXPECT_EQ(copy->onFire.PersistentCallCount(), 5u);
    Journal().clear();
    // Five bindings run but four lines are noted, because the fifth switches the lamp off and the
    // lamp has no recorder.
    copy->onFire.Invoke();
    // Rx lies outside the copied object, so it stays the target; the argument
    // naming the emitter itself now names the copy.
    EXPECT_EQ(Journal(), (Lines_t{"Rx.Mark", "Rx.Take(5)", "Rx.Say(fixed)", "Rx.Point(Emitter(Clone))"}));
}

// A listener added in code must never reach a receiver that is gone: under
// AddressSanitizer a call into a freed component is a fault, not a wrong line.
TEST_F(EventTest, ACodeListenerGoesWithItsReceiverOrOwner) {
    using Event_t = engine::BindableEvent<int>;
    struct Case {
        const char* name;
        // Adds the listener that is to go and returns what is destroyed.
        std::function<engine::Object*(Event_t&, Listener*)> add;
    };
    const Case cases[] = {
        {"a member of a destroyed component",
         [](Event_t& e, Listener* l) -> engine::Object* {
             e.AddListener(l, &Listener::Heard);
             return l;
         }},
        {"a member of a component whose object is destroyed",
         [](Event_t& e, Listener* l) -> engine::Object* {
             e.AddListener(l, &Listener::Heard);
             return l->gameObject();
         }},
        {"a function owned by a destroyed component",
         [](Event_t& e, Listener* l) -> engine::Object* {
             // The lambda holds a bare pointer that tells the event nothing. The first argument
             // names the owner, and the listener must go when that owner does.
             e.AddListener(l, [l](int n) { l->Heard(n); });
             return l;
         }},
        {"a function owned by a destroyed object",
         [](Event_t& e, Listener* l) -> engine::Object* {
             // Here the owner is the game object, so the listener has to follow an object's life
             // as well as a component's.
             e.AddListener(l->gameObject(), [l](int n) { l->Heard(n); });
             return l->gameObject();
         }},
    };
    for (const Case& k : cases) {
        // Each case runs twice: once with the receiver destroyed at frame end before any raise,
        // and once destroyed by an earlier listener in the middle of a raise, when its own turn is
        // still to come.
        for (bool duringTheRaise : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (duringTheRaise ? ", at once by an earlier listener" : ", at frame end"));
            Event_t e;
            auto* stays = Make("Stays")->AddComponent<Listener>();
            auto* gone = Make("Gone")->AddComponent<Listener>();
            engine::Object* doomed = nullptr;
            // Added before the doomed listener so that it runs ahead of it. It reads doomed by
            // reference, since the value is set only below, and exchange leaves null behind, so
            // the second raise does not hand over a pointer already destroyed.
            if (duringTheRaise)
                e.AddListener(stays, [&](int) { world->DestroyImmediate(std::exchange(doomed, nullptr)); });
            doomed = k.add(e, gone);
            e.AddListener(stays, &Listener::Heard);
            // The member listener on Stays is left in both ways. In the middle of a raise the
            // destroying listener, also owned by Stays, makes it two.
            const std::size_t kept = duringTheRaise ? 2u : 1u;
            Journal().clear();
            if (!duringTheRaise) {
                engine::Object::Destroy(doomed);
                Frames(1);
                // Checked before any raise, so the dead listener must already be gone from the
                // count and not just be skipped later.
                EXPECT_EQ(e.ListenerCount(), kept);
            }
            e.Invoke(4);
            e.Invoke(5);
            // Gone is missing even from the 4, the raise in which it was destroyed: being on the
            // list when a raise began does not keep a dead receiver's turn.
            EXPECT_EQ(Journal(), (Lines_t{"Stays heard 4", "Stays heard 5"}));
            EXPECT_EQ(e.ListenerCount(), kept);
            // The world lasts through all rounds, so what a round made is removed before the next
            // one makes objects of the same names.
            engine::Object::Destroy(stays->gameObject());
            Frames(1);
        }
    }
}

TEST_F(EventTest, ObjectArgumentsConvertToTheObjectOrComponentTheHandlerTakes) {
    struct Case {
        const char* name;
        std::string event, binding;
        std::function<void(Emitter&, engine::GameObject& part, engine::GameObject& bare)> raise;
        std::string heard;
    };
    // Builds a raise function that sends onObject whichever object pick chooses. pick is a plain
    // function pointer held by value, so the result stays valid after this call returns.
    auto object = [](engine::GameObject* (*pick)(engine::GameObject&, engine::GameObject&)) {
        return [pick](Emitter& e, engine::GameObject& part, engine::GameObject& bare) {
            e.onObject.Invoke(pick(part, bare));
        };
    };
    auto partObject = object([](engine::GameObject& part, engine::GameObject&) { return &part; });
    auto bareObject = object([](engine::GameObject&, engine::GameObject& bare) { return &bare; });
    auto partMarker = [](Emitter& e, engine::GameObject& part, engine::GameObject&) {
        e.onMarker.Invoke(part.GetComponent<Marker>());
    };
    // For bindings whose argument is fixed in the data: onFire passes nothing, so whatever the
    // handler notes came from "arg".
    auto fire = [](Emitter& e, engine::GameObject&, engine::GameObject&) { e.onFire.Invoke(); };
    // Objects and components convert through the object they belong to. Part's Marker reaches a
    // handler taking a LifeRecorder by way of Part, which gives "recorder Part". When the object
    // lacks the component, the handler still runs, with none. A fixed vector may name only some
    // parts: {"x": 1, "z": 2} reads as 1, 0, 2.
    const Case cases[] = {
        {"object to object", "onObject", ToTaker("TakeObject"), partObject, "object Part"},
        {"object to its transform", "onObject", ToTaker("TakeTransform"), partObject, "transform Part"},
        {"object to its component", "onObject", ToTaker("TakeMarker"), partObject, "marker 7"},
        {"object to a handle of its component", "onObject", ToTaker("TakeRecorder"), partObject, "recorder Part"},
        {"object without the component", "onObject", ToTaker("TakeMarker"), bareObject, "marker none"},
        {"no object", "onObject", ToTaker("TakeTransform"),
         [](Emitter& e, engine::GameObject&, engine::GameObject&) { e.onObject.Invoke(nullptr); }, "transform none"},
        {"component to its object", "onMarker", ToTaker("TakeObject"), partMarker, "object Part"},
        {"component to itself", "onMarker", ToTaker("TakeMarker"), partMarker, "marker 7"},
        {"component to its transform", "onMarker", ToTaker("TakeTransform"), partMarker, "transform Part"},
        {"component to another of its object", "onMarker", ToTaker("TakeRecorder"), partMarker, "recorder Part"},
        {"fixed object to its component", "onFire", ToTaker("TakeMarker", R"({"ref": "part"})"), fire, "marker 7"},
        {"fixed component to its object", "onFire",
         ToTaker("TakeObject", R"({"ref": "part", "component": "LifeRecorder"})"), fire, "object Part"},
        {"fixed component to another", "onFire",
         ToTaker("TakeRecorder", R"({"ref": "part", "component": "Marker"})"), fire, "recorder Part"},
        {"fixed none", "onFire", ToTaker("TakeMarker", "null"), fire, "marker none"},
        {"vector of two", "onVec2", ToTaker("TakeVec2"),
         [](Emitter& e, engine::GameObject&, engine::GameObject&) { e.onVec2.Invoke({0.5f, -1.0f}); },
         "vec2 0.500000 -1.000000"},
        {"vector of three", "onVec3", ToTaker("TakeVec3"),
         [](Emitter& e, engine::GameObject&, engine::GameObject&) { e.onVec3.Invoke({1.0f, 2.0f, 3.0f}); },
         "vec3 1.000000 2.000000 3.000000"},
        {"fixed vector of two", "onFire", ToTaker("TakeVec2", "[3, 4]"), fire, "vec2 3.000000 4.000000"},
        {"fixed vector of three", "onFire", ToTaker("TakeVec3", R"({"x": 1, "z": 2})"), fire,
         "vec3 1.000000 0.000000 2.000000"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Loads a new scene for each case, so the objects are looked up again afterwards and no
        // pointer is kept from one round to the next.
        LoadBindingScene(k.event, k.binding);
        k.raise(*Find("Emitter")->GetComponent<Emitter>(), *Find("Part"), *Find("Bare"));
        // Compares the whole journal, so a handler that ran twice or not at all fails too.
        EXPECT_EQ(Journal(), (Lines_t{k.heard}));
    }
}

TEST_F(EventTest, MessagesConvertObjectArgumentsToo) {
    LoadBindingScene("onObject", ToTaker("TakeObject"));
    auto* marker = Find("Part")->GetComponent<Marker>();
    // A message carries its argument as a handle to the base type, so the marker has to be turned
    // into the transform of its object, just as for a binding. The binding loaded above is not
    // raised.
    Find("Taker")->SendMessage("TakeTransform", engine::Ref<engine::Object>(marker));
    Find("Taker")->SendMessage("TakeMarker", engine::Ref<engine::Object>(Find("Part")));
    EXPECT_EQ(Journal(), (Lines_t{"transform Part", "marker 7"}));
}

// A binding whose argument cannot reach its handler fails the load, naming
// the file, the object, the event and the binding.
TEST_F(EventTest, ABindingWhoseArgumentCannotConvertFailsTheLoad) {
    struct Case {
        const char* name;
        // The part of the message that is particular to the case. The file, object, event and
        // binding are expected in every case and are added in the loop.
        std::string event, binding, fragment;
    };
    // The first five fail on types alone, whatever object would be passed. The next two have a
    // fitting type, but the object named in the data lacks the component. The others have a fixed
    // argument that cannot be read as what the handler takes, or one given to a handler that takes
    // none.
    const Case cases[] = {
        {"a number for an object", "onNumber", ToTaker("TakeObject"), "takes object but the event passes int"},
        {"an object for a vector", "onObject", ToTaker("TakeVec3"), "takes vector3 but the event passes object"},
        {"a vector of two for three", "onVec2", ToTaker("TakeVec3"), "takes vector3 but the event passes vector2"},
        {"a vector for an object", "onVec3", ToTaker("TakeMarker"), "takes object but the event passes vector3"},
        {"nothing for an object", "onFire", ToTaker("TakeObject"), "takes object but the event passes none"},
        {"fixed object without the component", "onFire", ToTaker("TakeMarker", R"({"ref": "bare"})"),
         "takes a Marker and Bare has none"},
        {"fixed component without the other", "onFire",
         ToTaker("TakeRecorder", R"({"ref": "emitter", "component": "Emitter"})"),
         "takes a LifeRecorder and Emitter (Emitter) has none"},
        {"fixed text for an object", "onFire", ToTaker("TakeObject", R"("Part")"), "\"arg\""},
        {"fixed vector of the wrong size", "onFire", ToTaker("TakeVec3", "[1, 2]"), "expected 3 numbers"},
        {"fixed number for a vector", "onFire", ToTaker("TakeVec2", "1"), "\"arg\""},
        {"fixed text for a number", "onFire", R"({"target": {"ref": "part", "component": "LifeRecorder"},
                                                  "method": "Take", "arg": "x"})", "\"arg\""},
        {"fixed argument for none", "onFire", R"({"target": {"ref": "part", "component": "LifeRecorder"},
                                                  "method": "Mark", "arg": 1})", "takes no argument"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case starts in a new world, so nothing from a load that failed partway is left for
        // the next. The old one is dropped first, because a plain assignment would build the new
        // world while the old one was still alive.
        world.reset();
        world = std::make_unique<engine::World>();
        try {
            LoadBindingScene(k.event, k.binding);
            // Reached only when the load did not throw. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& e) {
            std::string what = e.what();
            // The parts are searched one by one, so the wording between them may change. The
            // binding is number 0 because the scene gives the event just one and counting starts
            // at 0.
            for (const std::string& part :
                 {std::string("S.json"), std::string("object \"Emitter\""), "\"" + k.event + "\"",
                  std::string("binding 0"), k.fragment})
                EXPECT_NE(what.find(part), std::string::npos) << what << "\n  lacks: " << part;
        }
    }
}

}  // namespace
}  // namespace coretest
