#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/EnumNames.h"

namespace engine {

enum class AnimatorControllerParameterType : int { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

enum class AnimatorConditionMode : int { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorParameterDesc {
    std::string name;
    int hash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorConditionDesc {
    int parameter = -1;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransitionDesc {
    int destination = -1;  // index into the layer's states
    std::vector<AnimatorConditionDesc> conditions;
    bool hasExitTime = false;
    float exitTime = 0.75f;  // normalized time of the source state
    float duration = 0.0f;   // seconds, or of the source's length when not fixed
    bool hasFixedDuration = true;
    float offset = 0.0f;              // normalized time the destination starts at
    bool canTransitionToSelf = true;  // transitions from any state only
};

// A call made when playback passes a time of the clip.
struct AnimationEventDesc {
    float time = 0.0f;  // seconds into the clip
    std::string functionName;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
};

// A behaviour attached to a state: its class name and its fields as data,
// made into an instance by whoever runs the animator.
struct AnimatorBehaviourDesc {
    std::string type;
    nlohmann::json fields = nlohmann::json::object();
};

struct AnimatorStateDesc {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;
    std::string clip;
    float length = 1.0f;  // seconds
    bool loop = false;
    float speed = 1.0f;
    int speedParameter = -1;  // a float parameter multiplying the speed
    std::string tag;
    int tagHash = 0;
    std::vector<AnimationEventDesc> events;           // by time
    std::vector<AnimatorTransitionDesc> transitions;  // in order of priority
    std::vector<AnimatorBehaviourDesc> behaviours;
};

struct AnimatorLayerDesc {
    std::string name = "Base Layer";
    int defaultState = 0;
    std::vector<AnimatorStateDesc> states;
    std::vector<AnimatorTransitionDesc> anyStateTransitions;  // checked before the state's own
};

// An animation state machine as data: parameters, and layers of states joined
// by transitions. Read from JSON:
//   {"parameters": [{"name": "Attack", "type": "Trigger"}, {"name": "Speed", "type": "Float", "default": 0}],
//    "layers": [{"name": "Base Layer", "defaultState": "Idle",
//                "states": [{"name": "Idle", "clip": "Idle", "length": 1, "loop": true, "speed": 1,
//                            "speedParameter": "Speed", "tag": "Calm",
//                            "events": [{"time": 0.5, "function": "A_M_Step", "int": 2}],
//                            "behaviours": [{"type": "AnimatorStateMessage", "fields": {...}}],
//                            "transitions": [{"to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}],
//                                             "hasExitTime": false, "exitTime": 0.75, "duration": 0.1,
//                                             "fixedDuration": true, "offset": 0}]}],
//                "anyStateTransitions": [{"to": "Die", "conditions": [...], "canTransitionToSelf": false}]}]}
// A single layer may be written without "layers": its members at the top level.
class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameterDesc> parameters;
    std::vector<AnimatorLayerDesc> layers;

    int FindParameter(std::string_view parameterName) const;
    int FindParameter(int hash) const;
    int FindState(int layer, std::string_view stateName) const;
    int FindStateByHash(int layer, int hash) const;  // short or full-path hash

    // False with the first fault in `error` (which state, which member).
    static bool FromJson(const nlohmann::json& data, AnimatorController& out, std::string& error);
    static std::shared_ptr<AnimatorController> Parse(const std::string& text, std::string& error);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::AnimatorControllerParameterType, {engine::AnimatorControllerParameterType::Float, "Float"},
                  {engine::AnimatorControllerParameterType::Int, "Int"},
                  {engine::AnimatorControllerParameterType::Bool, "Bool"},
                  {engine::AnimatorControllerParameterType::Trigger, "Trigger"})
ENGINE_ENUM_NAMES(engine::AnimatorConditionMode, {engine::AnimatorConditionMode::If, "If"},
                  {engine::AnimatorConditionMode::IfNot, "IfNot"}, {engine::AnimatorConditionMode::Greater, "Greater"},
                  {engine::AnimatorConditionMode::Less, "Less"}, {engine::AnimatorConditionMode::Equals, "Equals"},
                  {engine::AnimatorConditionMode::NotEqual, "NotEqual"})
