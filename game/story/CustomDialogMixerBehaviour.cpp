/*
 * Mixes a dialog track's clips onto its bubble. OnFrame first settles the binding through
 * SetDefaults, which saves the bubble's own look, then gathers the heaviest line and the weighted
 * colour sums and writes them out. The saved look is both the base of the blend and what
 * RestoreDefaults puts back on a rebind or teardown.
 */
#include "game/story/CustomDialogMixerBehaviour.h"

#include "engine/sequencer/TimelineNode.h"
#include "engine/ui/TextUtility.h"
#include "game/story/CustomDialogBehaviour.h"

#include <algorithm>

namespace {
// from + (sum - from) * t, written so that t = 1 gives the sum exactly and t = 0 the default exactly.
engine::Color Blend(const engine::Color& from, const engine::Color& sum, float t) {
    const float keep = 1.0f - t;
    return {from.r * keep + sum.r * t, from.g * keep + sum.g * t, from.b * keep + sum.b * t, from.a * keep + sum.a * t};
}
}  // namespace

void CustomDialogMixerBehaviour::OnFrame(const engine::TimelineNode& node, const engine::TimelineFrame&,
                                         engine::Object* binding) {
    // Bound to something that is not a bubble counts as unbound.
    SetDefaults(dynamic_cast<DialogDisplay*>(binding));
    DialogDisplay* bubble = trackBinding.Get();
    if (!bubble) return;

    // Starts at the bubble's saved text, so that text is upper-cased too while no clip has weight;
    // restoring brings back its original case.
    const std::string* line = &defaultText;
    float greatestWeight = 0.0f;
    engine::Color textSum, cloudSum;
    float totalWeight = 0.0f;
    for (int i = 0, n = node.InputCount(); i < n; ++i) {
        const float w = node.InputWeight(i);
        const CustomDialogBehaviour* clip = node.InputBehaviour<CustomDialogBehaviour>(i);
        // An input without a dialog behaviour adds neither colour nor weight.
        if (!clip) continue;
        if (w > greatestWeight) {
            line = &clip->dialogText;
            greatestWeight = w;
        }
        textSum.r += clip->textColor.r * w;
        textSum.g += clip->textColor.g * w;
        textSum.b += clip->textColor.b * w;
        textSum.a += clip->textColor.a * w;
        cloudSum.r += clip->cloudColor.r * w;
        cloudSum.g += clip->cloudColor.g * w;
        cloudSum.b += clip->cloudColor.b * w;
        cloudSum.a += clip->cloudColor.a * w;
        totalWeight += w;
    }
    // Two clips at 0.5 each give t = 1 and the bubble's own colour drops out; no weight gives t =
    // 0 and leaves it unchanged. The clamp keeps Blend's factor for the bubble's colour from going
    // negative.
    const float t = std::clamp(totalWeight, 0.0f, 1.0f);

    // The cache depends on the line's content alone, so it stays valid when the binding moves to
    // another bubble.
    if (!shownValid_ || shownLine_ != *line) {
        shownLine_ = *line;
        shownUpper_ = engine::ToUpperInvariant(shownLine_);
        shownValid_ = true;
    }
    if (engine::Text* label = bubble->text.Get()) {
        label->SetColor(Blend(defaultTextColor, textSum, t));
        // Compares with the label's actual text, so a change made elsewhere is overwritten on the
        // next frame.
        if (label->GetText() != shownUpper_) label->SetText(shownUpper_);
    }
    if (engine::Image* cloud = bubble->cloud.Get()) cloud->SetColor(Blend(defaultCloudColor, cloudSum, t));
}

void CustomDialogMixerBehaviour::OnGraphTeardown(const engine::TimelineNode&) {
    RestoreDefaults();
}

void CustomDialogMixerBehaviour::SetDefaults(DialogDisplay* display) {
    // The same bubble, or none again (a destroyed one reads as none).
    if (trackBinding.Get() == display) return;
    // Must come before the new binding and defaults are stored, since it writes the old defaults
    // to the old bubble.
    RestoreDefaults();
    trackBinding = display;
    if (!display) return;
    // Cleared so a bubble lacking a label or cloud does not keep the previous bubble's values.
    defaultTextColor = defaultCloudColor = engine::Color();
    defaultText.clear();
    if (const engine::Text* label = display->text.Get()) {
        defaultTextColor = label->GetColor();
        defaultText = label->GetText();
    }
    if (const engine::Image* cloud = display->cloud.Get()) defaultCloudColor = cloud->GetColor();
}

void CustomDialogMixerBehaviour::RestoreDefaults() {
    DialogDisplay* bubble = trackBinding.Get();
    if (!bubble) return;
    if (engine::Text* label = bubble->text.Get()) {
        label->SetColor(defaultTextColor);
        label->SetText(defaultText);
    }
    if (engine::Image* cloud = bubble->cloud.Get()) cloud->SetColor(defaultCloudColor);
}
