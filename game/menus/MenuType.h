/*
 * Gives each menu screen an int-backed identifier and pairs every identifier with its name as
 * text, so code can refer to a screen by value or by spelling.
 */
#pragma once

#include "engine/core/Serial.h"

namespace MenuSystem {

// One value per screen class; None has no screen.
enum class MenuType : int {
    None = -1,
    Home = 0,
    Options = 1,
    Pause = 2,
    HUD = 3,
    PlayerCustomization = 4,
    ObjectiveComplete = 5,
    ObjectiveFailed = 6,
    MiniGameCompleted = 7,
    MiniGamesMenu = 8,
};

}  // namespace MenuSystem

// The list is written by hand: a value added to the enum gets no name until a pair is added here
// too.
ENGINE_ENUM_NAMES(MenuSystem::MenuType, {MenuSystem::MenuType::None, "None"}, {MenuSystem::MenuType::Home, "Home"},
                  {MenuSystem::MenuType::Options, "Options"}, {MenuSystem::MenuType::Pause, "Pause"},
                  {MenuSystem::MenuType::HUD, "HUD"},
                  {MenuSystem::MenuType::PlayerCustomization, "PlayerCustomization"},
                  {MenuSystem::MenuType::ObjectiveComplete, "ObjectiveComplete"},
                  {MenuSystem::MenuType::ObjectiveFailed, "ObjectiveFailed"},
                  {MenuSystem::MenuType::MiniGameCompleted, "MiniGameCompleted"},
                  {MenuSystem::MenuType::MiniGamesMenu, "MiniGamesMenu"})
