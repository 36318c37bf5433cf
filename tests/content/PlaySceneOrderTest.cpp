#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// A play scene's hub starts the objectives while the scene is being created,
// and they open the HUD through the screen registry, so the registry must
// come before the hub in the file. Returns what is wrong, or nothing.
std::optional<std::string> HubOrderFault(const nlohmann::json& scene) {
    std::optional<std::size_t> registry, hub;
    const auto& objects = scene.value("objects", nlohmann::json::array());
    for (std::size_t i = 0; i < objects.size(); ++i)
        for (const auto& component : objects[i].value("components", nlohmann::json::array())) {
            const std::string type = component.value("type", "");
            if (type == "MenuManager" && !registry) registry = i;
            if (type == "GameManager" && !hub) hub = i;
        }
    if (!hub) return std::nullopt;
    if (!registry) return "has a GameManager but no MenuManager";
    if (*registry > *hub) return "lists its MenuManager after its GameManager";
    return std::nullopt;
}

nlohmann::json Scene(const char* types) {
    nlohmann::json scene = {{"objects", nlohmann::json::array()}};
    for (const char* t = types; *t; ++t)
        scene["objects"].push_back(
            {{"id", std::string(1, *t)}, {"components", {{{"type", *t == 'R' ? "MenuManager" : "GameManager"}}}}});
    return scene;
}

}  // namespace

TEST(PlaySceneOrderTest, TheRuleSeesARegistryAfterTheHubOrNoneAtAll) {
    struct Case {
        const char* objects;  // R: registry, H: hub, in file order
        bool fault;
    } cases[] = {{"", false}, {"R", false}, {"RH", false}, {"HR", true}, {"H", true}, {"RHR", false}};
    for (const auto& c : cases) EXPECT_EQ(HubOrderFault(Scene(c.objects)).has_value(), c.fault) << c.objects;
}

TEST(PlaySceneOrderTest, EveryShippedPlaySceneListsItsRegistryBeforeItsHub) {
    const std::filesystem::path content = LANTERN_CONTENT_DIR;
    nlohmann::json build = nlohmann::json::parse(std::ifstream(content / "build.json"));
    for (const auto& name : build.at("scenes")) {
        const auto path = content / "scenes" / (name.get<std::string>() + ".json");
        nlohmann::json scene = nlohmann::json::parse(std::ifstream(path));
        if (auto fault = HubOrderFault(scene)) ADD_FAILURE() << path << " " << *fault;
    }
}
