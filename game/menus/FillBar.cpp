/*
 * Shows a value either as a plain number or as a bar with a percentage; asNumbers decides which
 * object OnEnable shows and which parts SetFillAmount writes.
 */
#include "game/menus/FillBar.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
// Up to 7 significant digits without trailing zeros: 75, 7.5, 1E+07.
std::string GeneralNumber(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
    return buf;
}
}  // namespace

void FillBar::Bind(engine::ClassBuilder<FillBar>& b) {
    b.Field("asNumbers", &FillBar::asNumbers)
        .Field("fillImage", &FillBar::fillImage)
        .Field("percentageText", &FillBar::percentageText)
        .Field("fillBarObj", &FillBar::fillBarObj)
        .Field("numberText", &FillBar::numberText)
        .Field("numberObj", &FillBar::numberObj)
        .Field("fillAmount", &FillBar::fillAmount);
}

void FillBar::OnEnable() {
    if (fillBarObj) fillBarObj->SetActive(!asNumbers);
    if (asNumbers) numberObj->SetActive(true);
}

void FillBar::SetFillAmount(const glm::vec2& value) {
    fillAmount = value;
    if (asNumbers) {
        numberText->SetText(GeneralNumber(value.x));
        return;
    }
    // A bar with no maximum is empty rather than 0 / 0.
    fillImage->SetFillAmount(value.y == 0.0f ? 0.0f : value.x / value.y);
    // The cast cuts the fraction off, so (2, 3) reads 66% and (999, 1000) reads 99%. The
    // percentage is taken from the image's own fill, which keeps the label in step with the bar.
    int percent = static_cast<int>(fillImage->FillAmount() * 100.0f);
    percentageText->SetText(std::to_string(percent) + "%");
}
