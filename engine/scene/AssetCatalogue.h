#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Serial.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

// The named assets of the content folder: every file under content/assets/
// holds groups by kind ({"curves": {"Fade": ...}, "clips": {...}}), each kind
// read by a loader an engine folder registers. Templates (content/templates/
// NAME.json) are read the first time something names them.
class AssetCatalogue {
public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& name, const Json& data, std::string& error)>;

    // Kinds are registered once per run by the engine folders.
    static void RegisterKind(const std::string& kind, Loader loader);
    static bool HasKind(const std::string& kind);

    explicit AssetCatalogue(World& world) : world_(world) {}

    // Reads the asset files of a content folder; throws ContentError.
    void Open(const std::filesystem::path& contentDir);
    const std::filesystem::path& ContentDir() const { return contentDir_; }
    // The content folder whose asset files are being read while Open runs,
    // empty otherwise: loaders whose assets name files of their own (sound
    // clips) find them under it.
    static const std::filesystem::path& Opening();

    std::shared_ptr<Asset> Find(const std::string& name) const;
    template <class T>
    std::shared_ptr<T> Find(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(Find(name));
    }
    void Add(const std::string& name, std::shared_ptr<Asset> asset);

    // The root of a template, loaded on first use; throws ContentError.
    GameObject* Template(const std::string& name);
    bool HasTemplate(const std::string& name) const;
    // The name a loaded template's root was read under; empty for any other object.
    std::string TemplateNameOf(const GameObject& root) const;
    std::vector<std::string> TemplateNames() const;

private:
    void ReadAssets(const std::string& file, const Json& doc);

    World& world_;
    std::filesystem::path contentDir_;
    std::map<std::string, std::shared_ptr<Asset>> assets_;
    std::map<std::string, GameObject*> templates_;
};

}  // namespace engine
