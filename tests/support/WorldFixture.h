#pragma once

#include "engine/core/CoreClasses.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace testing_support {

// A fresh world on a fake clock, a log capture, and a scratch content folder
// that a test can write scene files into. Nothing outlives the test.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterCoreClasses();
        world = std::make_unique<engine::World>();
    }
    void TearDown() override {
        world.reset();
        if (!contentDir.empty()) std::filesystem::remove_all(contentDir);
    }

    // Frames of 1/60 s unless told otherwise.
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world->Step(dt);
    }

    // A content folder with the given files (relative path -> text), opened
    // by the world.
    void WriteContent(const std::map<std::string, std::string>& files) {
        if (contentDir.empty()) {
            contentDir = std::filesystem::temp_directory_path() /
                         ("lantern-test-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
            std::filesystem::remove_all(contentDir);
        }
        for (const auto& [path, text] : files) {
            auto p = contentDir / path;
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p) << text;
        }
    }
    void OpenContent() {
        world->Assets().Open(contentDir);
        world->Scenes().OpenBuildList(contentDir);
    }

    engine::LogCapture log;
    std::unique_ptr<engine::World> world;
    std::filesystem::path contentDir;
};

}  // namespace testing_support
