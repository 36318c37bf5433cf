/*
 * Fixes the platform at compile time: PlatForm is constexpr and returns Android whatever machine
 * runs the code, and the table below gives each enumerator the text it goes by.
 */
#pragma once

#include "engine/core/EnumNames.h"

// The platform this build is made for.
class PlatformChecker {
public:
    enum class PlatFormType : int { iOS = 0, Android = 1, WebGL = 2, Windows = 3, MacOS = 4, Linux = 5 };

    static constexpr PlatFormType PlatForm() { return PlatFormType::Android; }
};

ENGINE_ENUM_NAMES(PlatformChecker::PlatFormType, {PlatformChecker::PlatFormType::iOS, "iOS"},
                  {PlatformChecker::PlatFormType::Android, "Android"},
                  {PlatformChecker::PlatFormType::WebGL, "WebGL"},
                  {PlatformChecker::PlatFormType::Windows, "Windows"},
                  {PlatformChecker::PlatFormType::MacOS, "MacOS"}, {PlatformChecker::PlatFormType::Linux, "Linux"})
