#pragma once

// Components and a fixture shared by the object-model suites. The classes are
// registered by name, so they live in one named namespace (not per file):
// two test files each registering their own "Recorder" would overwrite each
// other in the class registry.

#include "support/WorldFixture.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace coretest {

// What the test components saw, in order, as "<object>.<callback>".
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}
inline void Note(const std::string& line) {
    Journal().push_back(line);
}

// Notes the lifecycle callbacks that are not per-frame, and has handlers
// callable by name. `actions` run right after their callback is noted.
class LifeRecorder : public engine::Component {
    ENGINE_COMPONENT(LifeRecorder, engine::Component)

public:
    static void Bind(engine::ClassBuilder<LifeRecorder>& b) {
        b.Field("label", &LifeRecorder::label)
            .Handler("Mark", &LifeRecorder::Mark)
            .Handler("Take", &LifeRecorder::Take)
            .Handler("Scale", &LifeRecorder::Scale)
            .Handler("Say", &LifeRecorder::Say)
            .Handler("Toggle", &LifeRecorder::Toggle)
            .Handler("Point", &LifeRecorder::Point);
    }

    void Awake() override { Hook("Awake"); }
    void OnEnable() override { Hook("OnEnable"); }
    void OnDisable() override { Hook("OnDisable"); }
    void OnDestroy() override { Hook("OnDestroy"); }
    void OnApplicationFocus(bool hasFocus) override { Hook(hasFocus ? "Focus(true)" : "Focus(false)"); }

    void Mark() { Hook("Mark"); }
    void Take(int n) { Hook("Take(" + std::to_string(n) + ")"); }
    void Scale(float f) { Hook("Scale(" + std::to_string(f) + ")"); }
    void Say(std::string text) { Hook("Say(" + text + ")"); }
    void Toggle(bool on) { Hook(on ? "Toggle(true)" : "Toggle(false)"); }
    void Point(engine::GameObject* target) { Hook("Point(" + (target ? target->Name() : std::string("none")) + ")"); }

    std::string Who() const { return label.empty() ? Name() : label; }

    std::string label;  // written instead of the object's name when set
    std::map<std::string, std::function<void()>> actions;

protected:
    void Hook(const std::string& callback) {
        Note(Who() + "." + callback);
        if (auto it = actions.find(callback); it != actions.end()) {
            auto action = it->second;  // the action may clear `actions`
            action();
        }
    }
};

// Notes every callback, the per-frame ones too.
class Recorder : public LifeRecorder {
    ENGINE_COMPONENT(Recorder, LifeRecorder)

public:
    void Start() override { Hook("Start"); }
    void Update() override { Hook("Update"); }
    void LateUpdate() override { Hook("LateUpdate"); }
    void FixedUpdate() override { Hook("FixedUpdate"); }
};

// A component with no callbacks, to be found and referenced.
class Marker : public engine::Component {
    ENGINE_COMPONENT(Marker, engine::Component)

public:
    static void Bind(engine::ClassBuilder<Marker>& b) { b.Field("id", &Marker::id); }
    int id = 0;
};

inline void RegisterTestClasses() {
    engine::ClassRegistry::Register<LifeRecorder>();
    engine::ClassRegistry::Register<Recorder>();
    engine::ClassRegistry::Register<Marker>();
}

// A world with the test classes registered and an empty journal.
class CoreTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterTestClasses();
        Journal().clear();
    }
    void TearDown() override {
        WorldTest::TearDown();
        Journal().clear();
    }

    // A content folder holding these scenes in this build order (each given
    // as the text of its "objects" array) and any other files.
    void UseScenes(const std::vector<std::pair<std::string, std::string>>& scenes,
                   std::map<std::string, std::string> files = {}) {
        std::string build = R"({"scenes": [)";
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            build += (i ? ", \"" : "\"") + scenes[i].first + "\"";
            files["scenes/" + scenes[i].first + ".json"] = R"({"objects": )" + scenes[i].second + "}";
        }
        files["build.json"] = build + "]}";
        WriteContent(files);
        OpenContent();
    }

    // The journal lines that contain `text`.
    static std::vector<std::string> Lines(std::string_view text) {
        std::vector<std::string> out;
        for (const auto& line : Journal())
            if (line.find(text) != std::string::npos) out.push_back(line);
        return out;
    }

    // An object of the loaded scenes by name, inactive ones included.
    engine::GameObject* Find(std::string_view name) const {
        engine::GameObject* found = nullptr;
        world->ForEachObject(
            [&](engine::GameObject& g) {
                if (g.Name() != name) return true;
                found = &g;
                return false;
            },
            true);
        return found;
    }

    engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* g = world->CreateGameObject(name);
        if (parent) g->transform()->SetParent(parent->transform(), false);
        return g;
    }
};

}  // namespace coretest
