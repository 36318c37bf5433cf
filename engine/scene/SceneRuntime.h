#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneHost.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/ContentError.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;
class GameObject;

// The world's scenes: the build list, the loaded scenes, the scene of the
// persistent objects and the loads waiting for the frame's scene-load phase.
class SceneRuntime final : public SceneHost {
public:
    explicit SceneRuntime(World& world);
    ~SceneRuntime() override;

    // Reads content/build.json; throws ContentError.
    void OpenBuildList(const std::filesystem::path& contentDir);
    const std::vector<std::string>& BuildList() const { return build_; }
    int BuildIndexOf(const std::string& name) const;

    // Loads at once (outside a frame) or in this frame's scene-load phase.
    void LoadScene(const std::string& name, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode);
    // Loads right now, whatever the frame is doing; throws ContentError.
    Scene& LoadNow(const std::string& name, LoadSceneMode mode);
    // Frames an asynchronous load takes before it completes (at least 1).
    void SetAsyncLoadFrames(int frames) { asyncFrames_ = frames < 1 ? 1 : frames; }

    void RunPendingLoads() override;  // the frame's scene-load phase

    Scene* ActiveScene() const override { return active_; }
    Scene* PersistentScene() const override { return persistent_.get(); }
    int SceneCount() const { return static_cast<int>(loaded_.size()); }
    Scene* SceneAt(int index) const;
    Scene* SceneByName(const std::string& name) const;
    const std::vector<std::unique_ptr<Scene>>& Loaded() const override { return loaded_; }

    // Creates an empty scene (objects made in code before any load go here).
    Scene& CreateScene(const std::string& name) override;
    void UnloadAll() override;

    SceneRuntime& Runtime() override { return *this; }
    AssetCatalogue& Assets() override { return assets_; }

    // The content error of the last failed load, for the application, and
    // whether the content could not be read at all (ContentReadError) rather
    // than being at fault.
    const std::string& LastError() const { return lastError_; }
    bool LastErrorIsUnreadable() const { return lastErrorUnreadable_; }
    void ClearLastError() {
        lastError_.clear();
        lastErrorUnreadable_ = false;
    }

private:
    struct Pending {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;  // null for a synchronous load
        int framesLeft = 0;
    };
    void Commit(Pending& p);
    void NoteFailedLoad(const ContentError& e);
    void DestroyRoots(const Scene& scene);

    World& world_;
    AssetCatalogue assets_;  // first in, last out: scenes refer to its templates
    std::filesystem::path contentDir_;
    std::vector<std::string> build_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<Pending> pending_;
    int asyncFrames_ = 3;
    int nextHandle_ = 1;
    bool loading_ = false;
    std::string lastError_;
    bool lastErrorUnreadable_ = false;
};

}  // namespace engine
