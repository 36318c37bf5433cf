#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

// A bar set from a (current, maximum) pair: a filled image with a whole
// percent, or a plain number of the current value.
class FillBar : public engine::Component {
    ENGINE_COMPONENT(FillBar, engine::Component)

public:
    static void Bind(engine::ClassBuilder<FillBar>& b);

    // x the current value, y the maximum.
    glm::vec2 FillAmount() const { return fillAmount; }
    void SetFillAmount(const glm::vec2& value);

    bool asNumbers = false;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Text> percentageText;
    engine::Ref<engine::GameObject> fillBarObj;
    engine::Ref<engine::Text> numberText;
    engine::Ref<engine::GameObject> numberObj;
    glm::vec2 fillAmount{0.0f, 0.0f};

protected:
    void OnEnable() override;

private:
    bool Has(bool set, const char* field) const;
};
