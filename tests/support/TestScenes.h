#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace testing_support {

// The shipped content copied into `dir` with what only tests use added: the
// scenes of tests/content/scenes at the end of the copy's build list (so they
// load by name as a shipped scene would) and the scripts of
// tests/content/input beside the shipped ones.
inline void CopyContentWithTestScenes(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    constexpr auto overwrite = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    fs::create_directories(dir);
    fs::copy(LANTERN_CONTENT_DIR, dir, overwrite);
    const fs::path tests = LANTERN_TEST_CONTENT_DIR;
    fs::copy(tests / "input", dir / "input", overwrite);
    std::vector<fs::path> scenes;
    for (const auto& e : fs::directory_iterator(tests / "scenes")) scenes.push_back(e.path());
    std::sort(scenes.begin(), scenes.end());
    nlohmann::json build = nlohmann::json::parse(std::ifstream(dir / "build.json"));
    for (const fs::path& scene : scenes) {
        fs::copy_file(scene, dir / "scenes" / scene.filename(), fs::copy_options::overwrite_existing);
        build["scenes"].push_back(scene.stem().string());
    }
    std::ofstream(dir / "build.json") << build.dump(2);
}

}  // namespace testing_support
