/*
 * Loads the scenes named in the build list and keeps track of the loaded, active and persistent
 * ones. A plain request made outside a frame and outside another load runs at once; the rest wait
 * in pending_ until RunPendingLoads commits them. Both ways end in LoadNow, which builds the new
 * objects, then swaps or adds the scene, activates the objects and reports the load. OpenBuildList
 * has to run before that, because LoadNow refuses a name that is not in the list.
 */
#include "engine/scene/SceneRuntime.h"

#include "engine/core/SerialTypes.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace engine {

std::unique_ptr<SceneHost> MakeSceneHost(World& world) { return std::make_unique<SceneRuntime>(world); }

SceneRuntime::SceneRuntime(World& world) : world_(world), assets_(world) {
    // The core's own asset kind; the core cannot register it, knowing
    // nothing of the catalogue.
    if (!AssetCatalogue::HasKind("curves"))
        AssetCatalogue::RegisterKind("curves", [](const std::string&, const Json& data, std::string& error) {
            auto asset = std::make_shared<CurveAsset>();
            if (!AnimationCurve::FromJson(data, asset->curve, error)) return std::shared_ptr<Asset>();
            return std::static_pointer_cast<Asset>(asset);
        });
    // Handle 0 stays unique because nextHandle_ starts at 1. The scene is kept out of loaded_, so
    // SceneAt and SceneByName do not find it and a Single load leaves its objects alone.
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1, 0);
    persistent_->loaded_ = true;
}

SceneRuntime::~SceneRuntime() = default;

void SceneRuntime::OpenBuildList(const std::filesystem::path& contentDir) {
    contentDir_ = contentDir;
    auto file = (contentDir / "build.json").string();
    Json doc = ReadContentFile(file);
    // Names gather in a local list that replaces build_ only after the whole array has passed, so
    // a faulty entry leaves the earlier list in place.
    std::vector<std::string> build;
    GuardContentJson(file, [&] {
        auto scenes = doc.is_object() ? doc.find("scenes") : doc.end();
        if (!doc.is_object() || scenes == doc.end() || !scenes->is_array() || scenes->empty())
            throw ContentError(file + ": needs a non-empty \"scenes\" array of scene names");
        for (const auto& s : *scenes) {
            if (!s.is_string()) throw ContentError(file + ": scene names must be strings");
            build.push_back(s.get<std::string>());
        }
    });
    build_ = std::move(build);
}

int SceneRuntime::BuildIndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < build_.size(); ++i)
        if (build_[i] == name) return static_cast<int>(i);
    return -1;
}

Scene& SceneRuntime::CreateScene(const std::string& name) {
    loaded_.push_back(std::make_unique<Scene>(name, -1, nextHandle_++));
    Scene& s = *loaded_.back();
    s.loaded_ = true;
    if (!active_) active_ = &s;
    return s;
}

void SceneRuntime::UnloadAll() {
    // The roots go while their Scene objects still exist; clearing loaded_ first would free the
    // root lists being read.
    for (auto& s : loaded_) DestroyRoots(*s);
    DestroyRoots(*persistent_);
    loaded_.clear();
    active_ = nullptr;
}

void SceneRuntime::DestroyRoots(const Scene& scene) {
    // By handle: an OnDestroy may take a later root with it.
    std::vector<Ref<GameObject>> roots(scene.RootObjects().begin(), scene.RootObjects().end());
    for (auto& r : roots)
        if (GameObject* g = r.Get()) world_.DestroyImmediate(g);
}

Scene* SceneRuntime::SceneAt(int index) const {
    if (index < 0 || index >= SceneCount()) return nullptr;
    return loaded_[static_cast<std::size_t>(index)].get();
}

Scene* SceneRuntime::SceneByName(const std::string& name) const {
    for (const auto& s : loaded_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

void SceneRuntime::LoadScene(const std::string& name, LoadSceneMode mode) {
    // loading_ covers requests made by code that runs inside Build or Activate when no frame is
    // running; a nested load there would change loaded_ halfway through the outer one.
    if (world_.InFrame() || loading_) {
        pending_.push_back({name, mode, nullptr, 0});
        return;
    }
    try {
        LoadNow(name, mode);
    } catch (const ContentError& e) {
        NoteFailedLoad(e);
    }
}

void SceneRuntime::NoteFailedLoad(const ContentError& e) {
    lastError_ = e.what();
    // The cast sees the real type because callers catch by reference; a copy to ContentError would
    // lose it.
    lastErrorUnreadable_ = dynamic_cast<const ContentReadError*>(&e) != nullptr;
    Log::Error(e.what());
}

std::shared_ptr<AsyncOperation> SceneRuntime::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    // The extra one makes the last progress step visible before completion. With asyncFrames_ at 3
    // the count starts at 4, three runs report 0.3, 0.6 and 0.9, and the fourth reaches 0 and
    // commits.
    pending_.push_back({name, mode, op, asyncFrames_ + 1});
    return op;
}

void SceneRuntime::RunPendingLoads() {
    if (pending_.empty()) return;
    // Taken out first, since a commit can run code that adds to pending_ and would invalidate the
    // loop. Such new requests wait for the next run.
    auto work = std::move(pending_);
    pending_.clear();
    std::vector<Pending> still;
    for (auto& p : work) {
        if (p.op && --p.framesLeft > 0) {
            // The data loads over a few frames; progress stops at 0.9 until it is in.
            p.op->SetProgress(0.9f * static_cast<float>(asyncFrames_ + 1 - p.framesLeft) / static_cast<float>(asyncFrames_));
            still.push_back(std::move(p));
            continue;
        }
        Commit(p);
    }
    // Loads requested while these ran come after the ones still waiting.
    still.insert(still.end(), std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
    pending_ = std::move(still);
}

void SceneRuntime::Commit(Pending& p) {
    try {
        LoadNow(p.name, p.mode);
        if (p.op) p.op->Complete();
    } catch (const ContentError& e) {
        NoteFailedLoad(e);
        // A failed load completes its operation too, with the message, so whoever waits on it is
        // not left waiting.
        if (p.op) p.op->Complete(e.what());
    }
}

Scene& SceneRuntime::LoadNow(const std::string& name, LoadSceneMode mode) {
    int index = BuildIndexOf(name);
    if (index < 0)
        throw ContentError("Scene '" + name +
                           "' couldn't be loaded because it is not in the build list (content/build.json).");
    auto file = (contentDir_ / "scenes" / (name + ".json")).string();
    Json doc = ReadContentFile(file);

    // Building comes before any unloading, so a fault in the file leaves the present scenes as
    // they were. The flag must drop on every exception, or later plain requests would queue even
    // outside a frame.
    loading_ = true;
    std::vector<std::unique_ptr<GameObject>> objects;
    try {
        objects = SceneLoader::Build(world_, doc, file, {});
    } catch (...) {
        loading_ = false;
        throw;
    }

    if (mode == LoadSceneMode::Single) {
        // The list is emptied before the objects are destroyed, so code run by their destruction
        // finds no loaded or active scene. The local list keeps the old Scene objects alive until
        // their roots are gone.
        auto old = std::move(loaded_);
        loaded_.clear();
        active_ = nullptr;
        for (auto& s : old) DestroyRoots(*s);
    }
    loaded_.push_back(std::make_unique<Scene>(name, index, nextHandle_++));
    Scene& scene = *loaded_.back();
    if (mode == LoadSceneMode::Single || !active_) active_ = &scene;

    // Adopt takes the owning pointers, so the raw ones are noted first. Activation waits until the
    // last object is adopted, which lets waking code reach the others in the scene.
    std::vector<GameObject*> order;
    order.reserve(objects.size());
    for (auto& g : objects) {
        order.push_back(g.get());
        world_.Adopt(std::move(g), &scene);
    }
    world_.TimeData().levelLoadTime = world_.TimeData().time;
    world_.Activate(order);
    // Set after activation, so waking code still sees this scene as not loaded, while the systems
    // and then the event listeners below see it as loaded.
    scene.loaded_ = true;
    loading_ = false;
    for (System* s : world_.SystemsSnapshot()) World::Guard(nullptr, [&] { s->SceneLoaded(scene); });
    SceneManager::SceneLoaded(world_).Raise(scene, mode);
    return scene;
}

}  // namespace engine
