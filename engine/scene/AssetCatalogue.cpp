/*
 * Loads named assets from a content folder and hands them out by name, using loaders held in one
 * map that all catalogues share. Open collects the asset files and passes each to ReadAssets,
 * which runs the loader for each kind and stores the results in a single set of names. Templates
 * are built through SceneLoader on first request, handed to the world to own, and remembered here
 * as plain pointers.
 */
#include "engine/scene/AssetCatalogue.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneLoader.h"

#include <algorithm>

namespace engine {

namespace {
std::map<std::string, AssetCatalogue::Loader>& Kinds() {
    // The map is made on first use, so a kind can be registered during static initialisation
    // whatever order the source files are initialised in.
    static std::map<std::string, AssetCatalogue::Loader> kinds;
    return kinds;
}

std::filesystem::path& OpeningDir() {
    // Each thread has its own value, so a loader that asks from another thread than the one
    // running Open gets an empty path.
    thread_local std::filesystem::path dir;
    return dir;
}

// Names the folder being opened for the loaders, and forgets it however Open ends.
struct OpeningScope {
    // The old value is copied before the new one is set, so a nested Open on the same thread gives
    // the outer folder back when it ends.
    explicit OpeningScope(const std::filesystem::path& dir) : previous(OpeningDir()) { OpeningDir() = dir; }
    ~OpeningScope() { OpeningDir() = previous; }
    std::filesystem::path previous;
};
}  // namespace

// Registering a kind again replaces its loader.
void AssetCatalogue::RegisterKind(const std::string& kind, Loader loader) { Kinds()[kind] = std::move(loader); }

bool AssetCatalogue::HasKind(const std::string& kind) { return Kinds().count(kind) > 0; }

const std::filesystem::path& AssetCatalogue::Opening() { return OpeningDir(); }

void AssetCatalogue::Open(const std::filesystem::path& contentDir) {
    contentDir_ = contentDir;
    auto dir = contentDir / "assets";
    // A content folder without assets is valid. contentDir_ is already set by now, so its
    // templates can still be found.
    if (!std::filesystem::is_directory(dir)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration has no fixed order. Sorting makes the load order, and the file blamed
    // for a repeated name, the same on each run.
    std::sort(files.begin(), files.end());
    OpeningScope opening(contentDir);
    for (const auto& f : files) {
        std::string file = f.string();
        Json doc = ReadContentFile(file);
        if (!doc.is_object()) throw ContentError(file + ": an asset file holds an object of kinds");
        ReadAssets(file, doc);
    }
}

void AssetCatalogue::ReadAssets(const std::string& file, const Json& doc) {
    for (auto kind = doc.begin(); kind != doc.end(); ++kind) {
        auto loader = Kinds().find(kind.key());
        if (loader == Kinds().end()) throw ContentError(file + ": unknown asset kind \"" + kind.key() + "\"");
        if (!kind->is_object()) throw ContentError(file + ": \"" + kind.key() + "\" must map names to assets");
        for (auto a = kind->begin(); a != kind->end(); ++a) {
            // Names are shared across kinds: a curve "Fade" and a clip "Fade" clash, even in
            // different files.
            if (assets_.count(a.key())) throw ContentError(file + ": the asset name \"" + a.key() + "\" is used twice");
            const std::string where = file + ": " + kind.key() + " \"" + a.key() + "\"";
            std::string error;
            auto asset = GuardContentJson(where, [&] { return loader->second(a.key(), *a, error); });
            // A loader signals failure with a null result and leaves the reason in error.
            if (!asset) throw ContentError(where + ": " + error);
            asset->SetName(a.key());
            assets_[a.key()] = std::move(asset);
        }
    }
}

std::shared_ptr<Asset> AssetCatalogue::Find(const std::string& name) const {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second;
}

void AssetCatalogue::Add(const std::string& name, std::shared_ptr<Asset> asset) {
    // The asset must not be null. Unlike ReadAssets, this replaces an asset already stored under
    // the name.
    asset->SetName(name);
    assets_[name] = std::move(asset);
}

bool AssetCatalogue::HasTemplate(const std::string& name) const {
    if (templates_.count(name)) return true;
    return std::filesystem::is_regular_file(contentDir_ / "templates" / (name + ".json"));
}

std::string AssetCatalogue::TemplateNameOf(const GameObject& root) const {
    // Compares addresses, so just the root itself matches; a child of a template gives the empty
    // name.
    for (const auto& [name, r] : templates_)
        if (r == &root) return name;
    return {};
}

std::vector<std::string> AssetCatalogue::TemplateNames() const {
    std::vector<std::string> out;
    auto dir = contentDir_ / "templates";
    if (!std::filesystem::is_directory(dir)) return out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

GameObject* AssetCatalogue::Template(const std::string& name) {
    // The entry may belong to a template whose build is still running, in which case the root's
    // fields are not all read yet.
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    auto path = contentDir_ / "templates" / (name + ".json");
    if (!std::filesystem::is_regular_file(path)) throw ContentError("no template named \"" + name + "\"");
    std::string file = path.string();
    Json doc = ReadContentFile(file);
    SceneLoader::Options options;
    options.isTemplate = true;
    // The root is entered before any field is read, so a template that refers to itself, directly
    // or through another, finds this entry instead of starting the same build again without end.
    options.onCreated = [&](GameObject& root) { templates_[name] = &root; };
    std::vector<std::unique_ptr<GameObject>> objects;
    try {
        objects = SceneLoader::Build(world_, doc, file, options);
    } catch (...) {
        // The objects of a failed build are destroyed, so an entry left behind would point at a
        // dead root. Without it, a later request tries the file again.
        templates_.erase(name);
        throw;
    }
    // The entry is there by now: Build rejects a template that lacks exactly one root, so
    // onCreated has run.
    GameObject* root = templates_[name];
    for (auto& g : objects) world_.AdoptTemplate(std::move(g));
    return root;
}

}  // namespace engine
