#include "PlayReporter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/services/GameServices.h"
#include "game/flow/GameConstants.h"
#include "game/flow/LoadingScreen.h"
#include "game/menus/Toast.h"
#include "game/menus/ToastsManager.h"

#include <cstdio>

namespace {
std::string LoadedScenes(engine::World& world) {
    std::string s;
    for (const auto& scene : world.Scenes().Loaded()) {
        if (!s.empty()) s += ", ";
        s += scene->Name();
    }
    return s;
}

char Buffer[160];
}  // namespace

void PlayReporter::AfterFrame(engine::World& world) {
    std::string scenes = LoadedScenes(world);
    if (scenes != scenes_) {
        scenes_ = scenes;
        engine::Log::Debug("Scenes loaded: " + scenes);
    }
    // Toasts: each one the moment it shows.
    if (auto toasts = ToastsManager::Instance()) {
        toastsShown_.resize(toasts->toastsPool.size());
        for (std::size_t i = 0; i < toasts->toastsPool.size(); ++i) {
            const auto& t = toasts->toastsPool[i];
            std::string text =
                t && t->gameObject()->ActiveInHierarchy() && t->textComponent ? t->textComponent->GetText() : "";
            if (!text.empty() && text != toastsShown_[i]) engine::Log::Debug("Toast: " + text);
            toastsShown_[i] = text;
        }
    }
    auto screen = LoadingScreen::Instance();
    if (!screen) return;
    bool shown = screen->panel && screen->panel->ActiveInHierarchy();
    if (shown != panelShown_) {
        panelShown_ = shown;
        engine::Log::Debug(shown ? "Loading screen shown" : "Loading screen hidden");
        lastFadeStep_ = lastBarStep_ = -1;
    }
    if (!shown) return;
    if (screen->hintText && screen->hintText->GetText() != hint_) {
        hint_ = screen->hintText->GetText();
        engine::Log::Debug("Loading text: " + hint_);
    }
    // Progress in steps of a tenth, so the output stays readable.
    if (screen->fadeImage) {
        float a = screen->fadeImage->GetColor().a;
        int step = static_cast<int>(a * 10.0f + 0.5f);
        if (step != lastFadeStep_) {
            lastFadeStep_ = step;
            std::snprintf(Buffer, sizeof Buffer, "Fade opacity %.2f", a);
            engine::Log::Debug(Buffer);
        }
    }
    if (screen->filler && screen->filler->gameObject()->ActiveInHierarchy()) {
        float f = screen->filler->FillAmount();
        int step = static_cast<int>(f * 10.0f);
        if (step != lastBarStep_) {
            lastBarStep_ = step;
            std::snprintf(Buffer, sizeof Buffer, "Loading bar %.0f%%", f * 100.0f);
            engine::Log::Debug(Buffer);
        }
    }
}

void PlayReporter::Summary(engine::World& world, std::uint64_t frames) {
    std::snprintf(Buffer, sizeof Buffer, "Run finished: %.2f s simulated in %llu frames; scenes: ",
                  world.TimeData().unscaledTime, static_cast<unsigned long long>(frames));
    auto& services = engine::GameServices::Of(world);
    std::string online = services.IsSignedIn() ? "signed in as " + services.PlayerId() + " (" +
                                                     services.PlayerName().value_or("no name") + ")"
                                               : std::string("not signed in");
    engine::Log::Debug(std::string(Buffer) + LoadedScenes(world) + "; player: " + GameConstants::PlayerName() + "; " +
                       online);
}
