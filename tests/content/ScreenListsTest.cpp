#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

// A screen the registry is asked for but does not list opens its first
// screen instead, which shows only when someone taps through to it. So every
// scene's screen list must hold every screen its content can open: the
// screens of its play (a hub opens the HUD, the complete and failed screens
// of its story objectives and the results of its mini-games), the screens it
// opens first, and those its screens' buttons open.

namespace {

using nlohmann::json;

// The handlers, by the class they are bound on, that open a screen.
struct Opener {
    const char* component;
    const char* method;
    const char* opens;
};
constexpr Opener kOpeners[] = {
    {"HomeMenu", "Listener_OptionsBtn", "Options"},
    {"HomeMenu", "Listener_CustomizationBtn", "PlayerCustomization"},
    {"HomeMenu", "Listener_OpenMinGamesMenu", "MiniGamesMenu"},
    {"PauseMenu", "Listener_ResumeBtn", "HUD"},
    {"PauseMenu", "Listener_OptionBtn", "Options"},
    {"MiniGameMenu", "Listener_BackBtn", "Home"},
    {"ObjectiveCompleteMenu", "Listener_SkinsBtn", "PlayerCustomization"},
    {"HUDMenu", "Listener_LeftBtn", "Pause"},
};

json Read(const std::filesystem::path& path) { return json::parse(std::ifstream(path)); }

// Every component anywhere in a scene or template, and every binding.
template <class F>
void Walk(const json& node, F&& visit) {
    if (node.is_object()) {
        visit(node);
        for (const auto& [key, value] : node.items()) Walk(value, visit);
    } else if (node.is_array()) {
        for (const auto& value : node) Walk(value, visit);
    }
}

// What the content of one scene or template can open.
void CollectOpens(const json& data, std::set<std::string>& opens) {
    Walk(data, [&](const json& node) {
        const std::string type = node.value("type", "");
        const json fields = node.value("fields", json::object());
        if (type == "GameManager") opens.insert("HUD");
        if (type == "Objective") {
            if (fields.value("isMiniGame", false)) {
                opens.insert("MiniGameCompleted");
            } else {
                opens.insert("ObjectiveComplete");
                opens.insert("ObjectiveFailed");
            }
        }
        if (type == "MenuCreator")
            for (const auto& entry : fields.value("menusOpen", json::array()))
                opens.insert(entry.value("menuToOpen", "None"));
        if (node.contains("method") && node.contains("target") && node["target"].is_object()) {
            const std::string component = node["target"].value("component", "");
            const std::string method = node.value("method", "");
            for (const Opener& o : kOpeners)
                if (component == o.component && method == o.method) opens.insert(o.opens);
        }
    });
}

// The screen types a template's screen registers as.
void CollectTypes(const json& data, std::set<std::string>& types) {
    Walk(data, [&](const json& node) {
        if (node.contains("fields") && node["fields"].is_object() && node["fields"].contains("_menuType"))
            types.insert(node["fields"]["_menuType"].get<std::string>());
    });
}

// The screens a scene's content can open that its registry does not list,
// each named; empty when the scene has no registry.
std::set<std::string> MissingScreens(const std::filesystem::path& content, const json& scene) {
    std::set<std::string> listed, opens;
    bool hasRegistry = false;
    CollectOpens(scene, opens);
    Walk(scene, [&](const json& node) {
        if (node.value("type", "") != "MenuManager") return;
        hasRegistry = true;
        for (const auto& menu : node.value("fields", json::object()).value("menus", json::array())) {
            const json screen = Read(content / "templates" / (menu.at("asset").get<std::string>() + ".json"));
            CollectTypes(screen, listed);
            CollectOpens(screen, opens);
        }
    });
    std::set<std::string> missing;
    if (!hasRegistry) return missing;
    for (const std::string& type : opens)
        if (type != "None" && !listed.count(type)) missing.insert(type);
    return missing;
}

std::string Join(const std::set<std::string>& names) {
    std::string text;
    for (const auto& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

}  // namespace

TEST(ScreenListsTest, AScreenThatTheContentCanOpenButTheListLacksIsNamed) {
    const std::filesystem::path content = LANTERN_CONTENT_DIR;
    auto registry = [](json menus, json more) {
        json objects = json::array({{{"id", "r"}, {"components", {{{"type", "MenuManager"}, {"fields", {{"menus", menus}}}}}}}});
        for (auto& o : more) objects.push_back(o);
        return json{{"objects", objects}};
    };
    auto withComponent = [](json component) { return json::array({{{"id", "x"}, {"components", {component}}}}); };
    struct Case {
        const char* what;
        json scene;
        const char* missing;
    } cases[] = {
        {"no registry, nothing to open", json{{"objects", withComponent({{"type", "GameManager"}})}}, ""},
        {"a hub without a HUD", registry(json::array({{{"asset", "Chapter1Pause"}}}), withComponent({{"type", "GameManager"}})),
         "HUD, Options"},
        {"a mini-game without its results",
         registry(json::array({{{"asset", "Chapter1HUD"}}, {{"asset", "Chapter1Pause"}}, {{"asset", "OptionsMenu"}}}),
                  withComponent({{"type", "Objective"}, {"fields", {{"isMiniGame", true}}}})),
         "MiniGameCompleted"},
        {"a story objective without its screens",
         registry(json::array({{{"asset", "Chapter1HUD"}}, {{"asset", "Chapter1Pause"}}, {{"asset", "OptionsMenu"}}}),
                  withComponent({{"type", "Objective"}})),
         "ObjectiveComplete, ObjectiveFailed"},
        {"a first screen that is not listed",
         registry(json::array({{{"asset", "OptionsMenu"}}}),
                  withComponent({{"type", "MenuCreator"}, {"fields", {{"menusOpen", {{{"menuToOpen", "Home"}}}}}}})),
         "Home"},
        {"a complete screen whose button opens an unlisted screen",
         registry(json::array({{{"asset", "ObjectiveCompleteMenu"}}}), json::array()), "PlayerCustomization"},
    };
    for (const auto& c : cases) EXPECT_EQ(Join(MissingScreens(content, c.scene)), c.missing) << c.what;
}

TEST(ScreenListsTest, EveryShippedScenesListHoldsEveryScreenItsContentCanOpen) {
    const std::filesystem::path content = LANTERN_CONTENT_DIR;
    const json build = Read(content / "build.json");
    ASSERT_FALSE(build.at("scenes").empty());
    for (const auto& name : build.at("scenes")) {
        const auto path = content / "scenes" / (name.get<std::string>() + ".json");
        const std::set<std::string> missing = MissingScreens(content, Read(path));
        EXPECT_TRUE(missing.empty()) << path << " can open screens its registry does not list: " << Join(missing);
    }
}
