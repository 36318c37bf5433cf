/*
 * Checks that the scenes using the story agree on its chapters and mini-games, reading the JSON
 * files directly without running the game. StoryListsFault goes through the scenes in order, takes
 * the lists of the first one that uses the story as the reference and reports the first scene that
 * breaks the rule. Records are brought to a common form before they are compared, so only real
 * differences count. One test tries the rule on small made-up scenes, the other applies it to the
 * build list.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using nlohmann::json;

namespace {

// A chapter or mini-game record as the game reads it: absent fields are
// their defaults, so spelling a default out is no difference.
json Record(const json& r) {
    // Only these four fields take part in the comparison. An absent icon becomes null, so a record
    // with just the sceneName "B" equals one that adds a null icon.
    return {{"sceneName", r.value("sceneName", "")},
            {"envScene", r.value("envScene", "")},
            {"storyName", r.value("storyName", "")},
            {"icon", r.value("icon", json())}};
}

// Keeps the order of the list, so the same records in another order count as a difference. An
// absent list becomes an empty one.
json Records(const json& fields, const char* list) {
    json out = json::array();
    for (const auto& r : fields.value(list, json::array())) out.push_back(Record(r));
    return out;
}

// Climbs from the object through its parents and stops with false at the first inactive one. An
// object without a parent, or with a parent id not in the map, ends the climb as a root.
bool ActiveInHierarchy(const std::map<std::string, const json*>& byId, const json& object) {
    for (const json* o = &object; o;) {
        if (!o->value("active", true)) return false;
        auto it = byId.find(o->value("parent", ""));
        o = it == byId.end() ? nullptr : it->second;
    }
    return true;
}

// Whichever scene is loaded, the story manager it finds decides which chapter
// and mini-game a button opens, so every scene that uses the story holds one
// active manager with the lists of every other. Returns what is wrong, or nothing.
std::optional<std::string> StoryListsFault(const std::vector<std::pair<std::string, json>>& scenes) {
    std::optional<std::pair<std::string, json>> first;  // the scene the others are held to, and its lists
    for (const auto& [name, scene] : scenes) {
        const json objects = scene.value("objects", json::array());
        std::map<std::string, const json*> byId;
        // The map points into the local copy of the objects, which must stay unchanged while the
        // map is in use.
        for (const auto& o : objects) byId[o.value("id", "")] = &o;
        int managers = 0, active = 0;
        bool loader = false;
        json lists;
        for (const auto& o : objects)
            for (const auto& c : o.value("components", json::array())) {
                const std::string type = c.value("type", "");
                loader = loader || type == "StoryLoader";
                if (type != "StoryManager") continue;
                // Counted before the active check, so a second manager is a fault even when it is
                // disabled.
                ++managers;
                if (!c.value("enabled", true) || !ActiveInHierarchy(byId, o)) continue;
                ++active;
                const json fields = c.value("fields", json::object());
                lists = {{"stories", Records(fields, "stories")}, {"miniGames", Records(fields, "miniGames")}};
            }
        // A scene with neither a manager nor a loader does not use the story and is never taken as
        // the reference.
        if (managers == 0 && !loader) continue;
        if (managers > 1) return name + " holds " + std::to_string(managers) + " StoryManagers";
        // Also catches a loader without a manager, as both counts are then zero.
        if (active == 0) return name + " uses the story but holds no active StoryManager";
        if (!first) {
            first = {name, lists};
            continue;
        }
        // Compares whole lists as JSON values, and the message prints both so the differing record
        // can be found.
        for (const char* list : {"stories", "miniGames"})
            if (lists[list] != first->second[list])
                return name + "'s " + list + " " + lists[list].dump() + " differ from " + first->first + "'s " +
                       first->second[list].dump();
    }
    return std::nullopt;
}

// The components sit on a child of "holder" and the flag is set on the parent only, so an inactive
// scene tests the climb through the parents and not the object's own flag.
json SceneWith(const std::string& components, bool active = true) {
    return json::parse(R"({"objects": [{"id": "holder", "active": )" + std::string(active ? "true" : "false") +
                       R"(}, {"id": "story", "parent": "holder", "components": [)" + components + "]}]}");
}

const char* const kStory = R"({"type": "StoryManager", "fields": {
    "stories": [{"sceneName": "A", "envScene": "AEnv"}], "miniGames": [{"sceneName": "G"}, {"sceneName": "B"}]}})";

}  // namespace

TEST(StoryListsTest, TheRuleHoldsEveryStoryScenesListsToTheFirstOnes) {
    const std::string fewerGames = R"({"type": "StoryManager", "fields": {
        "stories": [{"sceneName": "A", "envScene": "AEnv"}], "miniGames": [{"sceneName": "G"}]}})";
    // Here chapter "A" has no envScene, which reads as an empty name and so differs from "AEnv" in
    // the reference.
    const std::string otherChapter = R"({"type": "StoryManager", "fields": {
        "stories": [{"sceneName": "A"}], "miniGames": [{"sceneName": "G"}, {"sceneName": "B"}]}})";
    const std::string defaultsSpelledOut = R"({"type": "StoryManager", "fields": {
        "stories": [{"sceneName": "A", "envScene": "AEnv", "storyName": ""}],
        "miniGames": [{"sceneName": "G", "envScene": ""}, {"sceneName": "B", "icon": null}]}})";
    const std::string story = kStory;
    const std::string loader = R"({"type": "StoryLoader"})";
    struct Case {
        const char* what;
        std::vector<json> scenes;
        bool fault;
    } cases[] = {
        {"the same lists", {SceneWith(story), SceneWith(story + "," + loader)}, false},
        {"scenes without the story", {SceneWith(""), SceneWith(story), SceneWith(R"({"type": "Camera"})")}, false},
        {"defaults spelled out", {SceneWith(story), SceneWith(defaultsSpelledOut)}, false},
        {"a mini-game missing", {SceneWith(story), SceneWith(fewerGames)}, true},
        {"a chapter without its environment", {SceneWith(story), SceneWith(otherChapter)}, true},
        {"a loader without a manager", {SceneWith(story), SceneWith(loader)}, true},
        {"a manager under an inactive parent", {SceneWith(story, false)}, true},
        {"a disabled manager", {SceneWith(R"({"type": "StoryManager", "enabled": false})")}, true},
        {"two managers", {SceneWith(story + "," + story)}, true},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, json>> scenes;
        // Names the scenes S0, S1 and so on, from the number already in the list.
        for (const auto& s : c.scenes) scenes.emplace_back("S" + std::to_string(scenes.size()), s);
        EXPECT_EQ(StoryListsFault(scenes).has_value(), c.fault) << c.what;
    }
}

// The scenes keep the order of the build list, so the first one in it that uses the story sets the
// lists for the rest.
TEST(StoryListsTest, EveryShippedSceneThatUsesTheStoryHoldsTheSameLists) {
    const std::filesystem::path content = LANTERN_CONTENT_DIR;
    json build = json::parse(std::ifstream(content / "build.json"));
    std::vector<std::pair<std::string, json>> scenes;
    for (const auto& name : build.at("scenes")) {
        const std::string scene = name.get<std::string>();
        scenes.emplace_back(scene, json::parse(std::ifstream(content / "scenes" / (scene + ".json"))));
    }
    if (auto fault = StoryListsFault(scenes)) ADD_FAILURE() << *fault;
}
