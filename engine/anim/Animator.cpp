/*
 * Runs a controller asset as a state machine on a game object. Parameter calls, queries and Update
 * all go through Playback(), which builds the AnimatorPlayback and the behaviour objects on first
 * use and again when the controller changes. OnEnable joins the world's AnimatorSystem and
 * OnDisable leaves it. While the playback steps, it reports to Relay, which calls the behaviours
 * of the state concerned or passes a clip event to CallEvent. A file-wide pointer holds the
 * reported state for the length of each such call.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Null except while a MessageScope is alive; it points at the caller's info object, so it must not
// be kept beyond the call.
const AnimatorStateInfo* g_messageState = nullptr;

// Keeps the state a behaviour is called about readable for the handlers it reaches.
class MessageScope {
public:
    // Saving the earlier pointer lets scopes nest: if a handler for state A sets off a message
    // about state B, the destructor of the inner scope puts A back for the rest of the outer
    // handler.
    explicit MessageScope(const AnimatorStateInfo& info) : previous_(g_messageState) { g_messageState = &info; }
    ~MessageScope() { g_messageState = previous_; }

private:
    const AnimatorStateInfo* previous_;
};
}  // namespace

// Hands the playback's news to the behaviours and the event handlers.
class Animator::Relay final : public AnimatorListener {
public:
    explicit Relay(Animator& owner) : owner_(owner) {}

    void OnStateEnter(int layer, int state, const AnimatorStateInfo& info) override {
        Each(layer, state, info, &StateMachineBehaviour::OnStateEnter);
    }
    void OnStateUpdate(int layer, int state, const AnimatorStateInfo& info) override {
        Each(layer, state, info, &StateMachineBehaviour::OnStateUpdate);
    }
    void OnStateExit(int layer, int state, const AnimatorStateInfo& info) override {
        Each(layer, state, info, &StateMachineBehaviour::OnStateExit);
    }
    void OnAnimationEvent(const AnimationEventDesc& event, const AnimatorStateInfo& info) override {
        MessageScope scope(info);
        owner_.CallEvent(event);
    }

private:
    using Hook = void (StateMachineBehaviour::*)(Animator&, const AnimatorStateInfo&, int);
    // Turns a layer and a state index into one slot of behaviours_. With layers of 3 and 2 states
    // layerStart_ is {0, 3}, so layer 1, state 1 gives slot 4. The same walk serves enter, update
    // and exit, which differ only in the member pointer.
    void Each(int layer, int state, const AnimatorStateInfo& info, Hook hook) {
        const std::size_t slot = std::size_t(owner_.layerStart_[std::size_t(layer)] + state);
        if (slot >= owner_.behaviours_.size()) return;
        MessageScope scope(info);
        for (const auto& b : owner_.behaviours_[slot]) {
            World::Guard(&owner_, [&] { (b.get()->*hook)(owner_, info, layer); });
        }
    }
    Animator& owner_;
};

void Animator::Bind(ClassBuilder<Animator>& b) {
    // These strings are the keys used in scene data and the names handlers are found by. Play
    // reached this way takes only a state name, so it uses the defaults of layer 0 and time 0.
    b.Field("runtimeAnimatorController", &Animator::runtimeAnimatorController)
        .Field("speed", &Animator::speed)
        .Field("updateMode", &Animator::updateMode)
        .HandlerFn("SetTrigger", ValueKind::String,
                   [](Animator& a, const Value& v) { a.SetTrigger(FromValue<std::string>(v)); })
        .HandlerFn("ResetTrigger", ValueKind::String,
                   [](Animator& a, const Value& v) { a.ResetTrigger(FromValue<std::string>(v)); })
        .HandlerFn("Play", ValueKind::String, [](Animator& a, const Value& v) { a.Play(FromValue<std::string>(v)); });
}

Animator::Animator() = default;
Animator::~Animator() = default;

const AnimatorStateInfo* Animator::MessageStateInfo() {
    return g_messageState;
}

// Const because getters need the machine too, hence the mutable members. Without a controller it
// returns null but keeps the old machine, so putting the same controller back carries on with that
// machine instead of building a new one.
AnimatorPlayback* Animator::Playback() const {
    const AnimatorController* wanted =
        runtimeAnimatorController ? runtimeAnimatorController->controller.get() : nullptr;
    if (!wanted) return nullptr;
    if (playback_ && playing_ == wanted) return playback_.get();
    // A new controller: a fresh machine with fresh behaviours.
    playback_ = std::make_unique<AnimatorPlayback>(runtimeAnimatorController->controller);
    playing_ = wanted;
    behaviours_.clear();
    layerStart_.clear();
    for (const AnimatorLayerDesc& layer : wanted->layers) {
        // Taken before the layer's states are added, so it is the index of the layer's first
        // state.
        layerStart_.push_back(int(behaviours_.size()));
        for (const AnimatorStateDesc& state : layer.states) {
            std::vector<std::unique_ptr<StateMachineBehaviour>> made;
            for (const AnimatorBehaviourDesc& d : state.behaviours) {
                std::string error;
                if (auto b = StateMachineBehaviourRegistry::Create(d, error)) {
                    made.push_back(std::move(b));
                } else {
                    // A behaviour that can't be made is logged and left out, but its state still
                    // gets a slot below, even an empty one. Skipping the slot would shift the
                    // states after it and break the lookup in Relay::Each.
                    Log::Error("Animator: state \"" + state.name + "\": " + error, this);
                }
            }
            behaviours_.push_back(std::move(made));
        }
    }
    // Reading parameters may make the machine; the machine talks back to a non-const owner.
    if (!relay_) relay_ = std::make_unique<Relay>(const_cast<Animator&>(*this));
    // The relay is made once and reused, but each new playback has to be told about it.
    playback_->SetListener(relay_.get());
    return playback_.get();
}

// Only swaps the asset. The machine and behaviours_ are replaced at the next call that goes
// through Playback().
void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorControllerAsset> controller) {
    runtimeAnimatorController = std::move(controller);
}

void Animator::CallEvent(const AnimationEventDesc& event) {
    bool received = false;
    std::vector<Ref<Component>> targets;
    // The targets are gathered first because a handler may add or remove components, which would
    // upset a loop over the live list. Each reference is looked up again just before use.
    for (const auto& c : gameObject()->Components()) targets.emplace_back(c.get());
    for (const Ref<Component>& r : targets) {
        Component* c = r.Get();
        if (!c) continue;
        const HandlerInfo* h = c->GetClass().FindHandler(event.functionName);
        if (!h) continue;
        // Set when a handler is found, before it runs, so the error below means that no component
        // has a handler of this name.
        received = true;
        // The event's parameter of the kind the handler takes.
        Value arg;
        switch (h->param) {
            case ValueKind::Float:
                arg = event.floatParameter;
                break;
            case ValueKind::Int:
                arg = event.intParameter;
                break;
            case ValueKind::Bool:
                // The event data has no bool of its own, so the int stands in: 0 gives false, and
                // 1 or -3 gives true.
                arg = event.intParameter != 0;
                break;
            case ValueKind::String:
                arg = event.stringParameter;
                break;
            // For these kinds arg stays as default-constructed, and the handler is still called.
            case ValueKind::None:
            case ValueKind::Object:
            case ValueKind::Vector2:
            case ValueKind::Vector3:
                break;
        }
        World::Guard(c, [&] { h->call(*c, arg); });
    }
    if (!received) Log::Error("AnimationEvent '" + event.functionName + "' has no receiver.", this);
}

void Animator::OnEnable() {
    // Skipped on the first enable, so parameters set before then are kept; later enables start the
    // machine over.
    if (wasEnabled_) Rebind();
    wasEnabled_ = true;
    if (World* w = gameObject()->GetWorld()) {
        AnimatorSystem::Of(*w).Register(*this);
        registered_ = true;
    }
}

void Animator::OnDisable() {
    // OnDestroy calls this as well, so the flag makes a second call do nothing. It is set only
    // when there was a world to register with.
    if (!registered_) return;
    if (World* w = gameObject()->GetWorld()) AnimatorSystem::Of(*w).Unregister(*this);
    registered_ = false;
}

void Animator::OnDestroy() {
    OnDisable();
}

void Animator::Update(float dt) {
    if (AnimatorPlayback* p = Playback()) {
        // The speed field can be written directly and a new playback knows nothing of it, so it is
        // handed over before every step.
        p->SetSpeed(speed);
        p->Update(dt);
    }
}

// The setters may run before the first Update, since Playback() makes the machine on demand. With
// no controller they do nothing, and the getters return false or 0.
void Animator::SetTrigger(const std::string& name) {
    if (AnimatorPlayback* p = Playback()) p->SetTrigger(name);
}
void Animator::ResetTrigger(const std::string& name) {
    if (AnimatorPlayback* p = Playback()) p->ResetTrigger(name);
}
void Animator::SetBool(const std::string& name, bool value) {
    if (AnimatorPlayback* p = Playback()) p->SetBool(name, value);
}
bool Animator::GetBool(const std::string& name) const {
    AnimatorPlayback* p = Playback();
    return p && p->GetBool(name);
}
void Animator::SetFloat(const std::string& name, float value) {
    if (AnimatorPlayback* p = Playback()) p->SetFloat(name, value);
}
float Animator::GetFloat(const std::string& name) const {
    AnimatorPlayback* p = Playback();
    return p ? p->GetFloat(name) : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (AnimatorPlayback* p = Playback()) p->SetInteger(name, value);
}
int Animator::GetInteger(const std::string& name) const {
    AnimatorPlayback* p = Playback();
    return p ? p->GetInteger(name) : 0;
}
// The overloads taking an id turn the hash into a parameter index first; an unknown hash is passed
// on as -1.
void Animator::SetTrigger(int id) {
    if (AnimatorPlayback* p = Playback()) p->SetTrigger(p->Controller().FindParameter(id));
}
void Animator::SetBool(int id, bool value) {
    if (AnimatorPlayback* p = Playback()) p->SetBool(p->Controller().FindParameter(id), value);
}
void Animator::SetFloat(int id, float value) {
    if (AnimatorPlayback* p = Playback()) p->SetFloat(p->Controller().FindParameter(id), value);
}
void Animator::SetInteger(int id, int value) {
    if (AnimatorPlayback* p = Playback()) p->SetInteger(p->Controller().FindParameter(id), value);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    AnimatorPlayback* p = Playback();
    return p ? p->CurrentStateInfo(layerIndex) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
    AnimatorPlayback* p = Playback();
    return p ? p->NextStateInfo(layerIndex) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layerIndex) const {
    AnimatorPlayback* p = Playback();
    return p && p->IsInTransition(layerIndex);
}

int Animator::LayerCount() const {
    AnimatorPlayback* p = Playback();
    return p ? p->LayerCount() : 0;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (AnimatorPlayback* p = Playback()) p->Play(stateName, layer, normalizedTime);
}

// Restarts the existing playback; the behaviour objects stay and keep their field values, unless
// the controller has changed and Playback() makes new ones.
void Animator::Rebind() {
    if (AnimatorPlayback* p = Playback()) p->Rebind();
}

}  // namespace engine
