#include "support/GameFixture.h"

#include "engine/core/Reflection.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Classes a player never meets in bundled content, each for a reason of its
// own. Keep this short: a class that could be placed belongs in a scene.
const std::map<std::string, std::string>& Exceptions() {
    static const std::map<std::string, std::string> exceptions = {
        // Its press and release handlers are left unimplemented on purpose
        // (each reports not-implemented), so a placed one only logs errors.
        {"SpecialUIButton", "unimplemented handlers"},
        // Every object carries one; scene data never names it.
        {"Transform", "implicit on every object"},
        // Sets the quality level from memory alone, which would fight the
        // stored tier that AdjustQualitySettings applies and the options
        // screen shows.
        {"lOW_END", "competes with the stored quality tier"},
    };
    return exceptions;
}

// Every "type" named anywhere in a JSON document: scene objects'
// components, template objects' components, and state behaviours inside
// animation assets.
void CollectTypes(const json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        auto it = node.find("type");
        if (it != node.end() && it->is_string()) out.insert(it->get<std::string>());
        for (const auto& [key, value] : node.items()) CollectTypes(value, out);
    } else if (node.is_array()) {
        for (const auto& value : node) CollectTypes(value, out);
    }
}

json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// What shipped content uses: the scenes of the build list, every template
// and every asset file.
std::set<std::string> ShippedTypes() {
    const fs::path content = LANTERN_CONTENT_DIR;
    std::set<std::string> types;
    for (const auto& scene : ReadJson(content / "build.json").value("scenes", json::array()))
        CollectTypes(ReadJson(content / "scenes" / (scene.get<std::string>() + ".json")), types);
    for (const char* folder : {"templates", "assets"})
        for (const auto& entry : fs::directory_iterator(content / folder))
            if (entry.path().extension() == ".json") CollectTypes(ReadJson(entry.path()), types);
    return types;
}

}  // namespace

class PlacedComponentsTest : public testing_support::GameTest {};

// A component class that no shipped scene, template or asset names is a
// feature the player can never meet.
TEST_F(PlacedComponentsTest, EveryRegisteredClassIsPlacedInShippedContent) {
    const std::set<std::string> used = ShippedTypes();
    std::vector<std::string> unused;
    for (const engine::ClassInfo* info : engine::ClassRegistry::All()) {
        if (!info->CanCreate()) continue;  // an abstract base is placed through its derived classes
        if (Exceptions().count(info->Name())) continue;
        if (!used.count(info->Name())) unused.push_back(info->Name());
    }
    std::string list;
    for (const auto& name : unused) list += " " + name;
    EXPECT_TRUE(unused.empty()) << "registered but placed nowhere:" << list;
}

// An exception that names no registered class, or a class that is placed
// after all, is stale.
TEST_F(PlacedComponentsTest, ExceptionsNameRegisteredUnplacedClasses) {
    const std::set<std::string> used = ShippedTypes();
    for (const auto& [name, why] : Exceptions()) {
        EXPECT_NE(engine::ClassRegistry::Find(name), nullptr) << name;
        EXPECT_FALSE(used.count(name)) << name << " is placed; drop its exception";
    }
}
