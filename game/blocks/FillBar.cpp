/*
 * Shows a current and maximum pair either as a filled image with a percentage or as a bare number.
 * OnEnable switches on the display that asNumbers selects, and SetFillAmount writes only to that
 * one.
 */
#include "game/blocks/FillBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
// Up to 7 significant digits without trailing zeros: 75, 7.5, 1E+07.
std::string GeneralNumber(float value) {
    // Ample room: seven digits with sign, point and exponent, as in -1.234567E-38, take 13
    // characters.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
    return buf;
}
}  // namespace

// Bad scene data may leave any reference unset: say which one, do the rest.
bool FillBar::Has(bool set, const char* field) const {
    if (!set) engine::Log::Error(std::string("FillBar: ") + field + " is not set", this);
    return set;
}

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
    // The mode is tested first, so a bar without a number object is not reported as an error.
    if (asNumbers && Has(static_cast<bool>(numberObj), "numberObj")) numberObj->SetActive(true);
}

void FillBar::SetFillAmount(const glm::vec2& value) {
    // Stored before the checks, so FillAmount returns the new pair even when a display reference
    // is unset.
    fillAmount = value;
    if (asNumbers) {
        if (Has(static_cast<bool>(numberText), "numberText")) numberText->SetText(GeneralNumber(value.x));
        return;
    }
    if (!Has(static_cast<bool>(fillImage), "fillImage")) return;
    // A bar with no maximum is empty rather than 0 / 0.
    fillImage->SetFillAmount(value.y == 0.0f ? 0.0f : value.x / value.y);
    // Taken from the image so that the text agrees with the fill it holds. The cast drops the
    // fraction: a fill of two thirds reads 66%, and 100% appears only at a full bar.
    int percent = static_cast<int>(fillImage->FillAmount() * 100.0f);
    if (Has(static_cast<bool>(percentageText), "percentageText")) percentageText->SetText(std::to_string(percent) + "%");
}
