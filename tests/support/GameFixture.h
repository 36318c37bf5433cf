#pragma once

#include "support/WorldFixture.h"

#include "engine/EngineClasses.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "game/GameClasses.h"
#include "game/flow/GameConstants.h"

namespace testing_support {

// A world with every game class registered and an empty in-memory
// preference store.
class GameTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::RegisterEngineClasses();
        RegisterGameClasses();
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::PlayerPrefs::DeleteAll();
    }
};

}  // namespace testing_support
