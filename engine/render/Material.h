#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Serial.h"

namespace engine {

// How a surface is drawn, headless: its named colours and numbers, its
// shader keywords and its main texture offset, kept as state that tests and
// the verbose log can read. Properties are addressed by name or by the id
// PropertyToID gives a name (the same for the whole run). The main colour is
// the colour property "_Color".
//
// Content lists materials under "materials" in content/assets/*.json:
//   {"materials": {"HeroBody": {"color": [1, 0.5, 0, 1],
//                               "colors": {"_EmissionColor": [0, 0, 0, 1]},
//                               "floats": {"_Glossiness": 0.5},
//                               "keywords": ["_Emission"],
//                               "mainTextureOffset": [0, 0],
//                               "mainTexture": "textures/bark.png",
//                               "mainTextureScale": [1, 1]}}}
// The main texture is a PNG (or another image stb_image reads) under the
// content folder: a file that is missing or does not decode is a content
// error when the material loads; the drawing side uploads it the first time
// it is drawn.
class Material final : public Asset {
public:
    Material() = default;
    // A copy with the same properties and keywords, named "<name> (Instance)".
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    static int PropertyToID(std::string_view name);
    // The name an id was given for; empty for an id never handed out.
    static std::string PropertyName(int id);
    static int MainColorID();

    Color GetColor() const { return GetColor(MainColorID()); }
    void SetColor(const Color& value) { SetColor(MainColorID(), value); }
    // A colour property; clear (0, 0, 0, 0) when the material has none of that id.
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(PropertyToID(name)); }
    void SetColor(int id, const Color& value);
    void SetColor(std::string_view name, const Color& value) { SetColor(PropertyToID(name), value); }
    // A number property; 0 when the material has none of that id.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
    // Whether a colour or number property of that id is set.
    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyToID(name)); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& ShaderKeywords() const { return keywords_; }

    glm::vec2 MainTextureOffset() const { return mainTextureOffset_; }
    void SetMainTextureOffset(const glm::vec2& offset);
    glm::vec2 MainTextureScale() const { return mainTextureScale_; }
    void SetMainTextureScale(const glm::vec2& scale);
    // The main texture's file, relative to the content folder; empty for none.
    const std::string& MainTexture() const { return mainTexture_; }
    void SetMainTexture(std::string path);

    // Grows with every change.
    unsigned Version() const { return version_; }
    // One line for logs: name, main colour, keywords.
    std::string Describe() const;

    static std::shared_ptr<Asset> Load(const std::string& name, const Json& data, std::string& error);

private:
    std::vector<std::pair<int, Color>> colors_;
    std::vector<std::pair<int, float>> floats_;
    std::vector<std::string> keywords_;
    glm::vec2 mainTextureOffset_{0.0f};
    glm::vec2 mainTextureScale_{1.0f};
    std::string mainTexture_;
    unsigned version_ = 0;
};

}  // namespace engine
