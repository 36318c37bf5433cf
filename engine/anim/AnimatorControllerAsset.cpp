/*
 * Builds a shared controller asset from JSON, giving up with null and a reason in `error` when the
 * data does not parse or a state's behaviour cannot be made.
 */
#include "engine/anim/AnimatorControllerAsset.h"

#include "engine/anim/StateMachineBehaviourRegistry.h"

namespace engine {

std::shared_ptr<Asset> AnimatorControllerAsset::Load(const std::string& name, const Json& data, std::string& error) {
    auto controller = std::make_shared<AnimatorController>();
    if (!AnimatorController::FromJson(data, *controller, error)) return nullptr;
    controller->name = name;
    for (const AnimatorLayerDesc& layer : controller->layers) {
        for (const AnimatorStateDesc& state : layer.states) {
            for (std::size_t i = 0; i < state.behaviours.size(); ++i) {
                std::string why;
                // The result is only tested and then dropped, so a bad type or field stops the
                // load here and not when the state is first played.
                if (!StateMachineBehaviourRegistry::Create(state.behaviours[i], why)) {
                    error = "state \"" + state.name + "\": behaviour " + std::to_string(i) + ": " + why;
                    return nullptr;
                }
            }
        }
    }
    auto asset = std::make_shared<AnimatorControllerAsset>();
    asset->controller = std::move(controller);
    return asset;
}

}  // namespace engine
