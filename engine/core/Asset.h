#pragma once

#include <string>

namespace engine {

// A named piece of content that is not a scene object: a curve, a clip, a
// sprite, a material, an animation controller. Scene data names it with
// {"asset": "name"}.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

}  // namespace engine
