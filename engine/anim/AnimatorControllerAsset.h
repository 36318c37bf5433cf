#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Asset.h"
#include "engine/core/Serial.h"

namespace engine {

// A controller as content: listed under "animatorControllers" in
// content/assets/*.json, one controller per name (see AnimatorController for
// the form). Loading checks every state behaviour's type and fields too.
class AnimatorControllerAsset final : public Asset {
public:
    std::shared_ptr<const AnimatorController> controller;

    static std::shared_ptr<Asset> Load(const std::string& name, const Json& data, std::string& error);
};

}  // namespace engine
