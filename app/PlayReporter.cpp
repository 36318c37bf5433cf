/*
 * Turns the state of a running world into debug log lines by comparing each frame with what was
 * remembered from the one before. AfterFrame checks scenes and toasts, then the play scene, then
 * gathers the components of interest in one walk and hands them to the other reports, with the
 * loading screen last. Each report stores the new state after comparing, so a lasting state is
 * logged once and a returning one again. Summary closes the run with a single line, using the
 * ranks collected along the way.
 */
#include "PlayReporter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/QualitySettings.h"
#include "engine/services/Application.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/services/GameServices.h"
#include "engine/ui/TextUtility.h"
#include "game/flow/GameConstants.h"
#include "game/play/GameManager.h"
#include "game/flow/LoadingScreen.h"
#include "game/menus/HUDMenu.h"
#include "game/menus/MenuManager.h"
#include "game/flow/Toast.h"
#include "game/flow/ToastsManager.h"
#include "game/menus/MiniGameCompleteMenu.h"
#include "game/indicators/UITarget.h"
#include "game/indicators/UITargetObject.h"
#include "game/enemies/EnemyMover.h"
#include "game/blocks/VFXHolder.h"
#include "game/story/DialogDisplay.h"
#include "game/story/Objective.h"
#include "game/story/ObjectivesManager.h"
#include "game/story/StoryManager.h"

#include <algorithm>
#include <cmath>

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

// Shared by the reports here, so its text must be logged or copied before the next one formats.
// Summary fills it first and reads it last, so what it calls in between must leave it alone.
// Longer text is cut at 159 characters.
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
        // Slots match the pool by index. A new slot starts empty, so a toast already showing when
        // it is first seen is reported.
        toastsShown_.resize(toasts->toastsPool.size());
        for (std::size_t i = 0; i < toasts->toastsPool.size(); ++i) {
            const auto& t = toasts->toastsPool[i];
            std::string text =
                t && t->gameObject()->ActiveInHierarchy() && t->textComponent ? t->textComponent->GetText() : "";
            if (!text.empty() && text != toastsShown_[i]) engine::Log::Debug("Toast: " + text);
            // A hidden toast stores an empty text, so the same message is reported again when it
            // next shows.
            toastsShown_[i] = text;
        }
    }
    ReportPlay(world);
    // One walk over the world a frame finds everything the reports below follow.
    Watched watched;
    world.ForEachObject([&](engine::GameObject& g) {
        for (const auto& c : g.Components()) {
            engine::Component* component = c.get();
            // The chain puts a component in at most one list. The raw pointers serve this frame's
            // reports only; what is kept for the next frame is texts, states and addresses to
            // compare.
            if (auto* bubble = dynamic_cast<DialogDisplay*>(component)) watched.bubbles.push_back(bubble);
            else if (auto* indicator = dynamic_cast<UITargetObject*>(component)) watched.indicators.push_back(indicator);
            else if (auto* mover = dynamic_cast<EnemyMover*>(component)) watched.movers.push_back(mover);
            else if (auto* holder = dynamic_cast<VFXHolder*>(component)) watched.holders.push_back(holder);
            else if (auto* results = dynamic_cast<MiniGameCompleteMenu*>(component)) watched.results.push_back(results);
        }
        return true;
    });
    ReportCutscenes(watched);
    ReportEnemies(watched);
    ReportEffects(watched);
    NoteLeaderboardRank(world, watched);
    ReportSettings();
    auto screen = LoadingScreen::Instance();
    // The rest concerns the loading screen alone and may return early, so reports that must run
    // every frame belong above this line.
    if (!screen) return;
    bool shown = screen->panel && screen->panel->ActiveInHierarchy();
    if (shown != panelShown_) {
        panelShown_ = shown;
        engine::Log::Debug(shown ? "Loading screen shown" : "Loading screen hidden");
        // -1 matches no step of a value from 0 to 1, so each showing logs its first fade and bar
        // values even if they equal the last ones of the showing before.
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
        // Rounds to the nearest tenth: an opacity of 0.26 gives 3.1 and so step 3. The message
        // prints the opacity itself, not the step.
        int step = static_cast<int>(a * 10.0f + 0.5f);
        if (step != lastFadeStep_) {
            lastFadeStep_ = step;
            std::snprintf(Buffer, sizeof Buffer, "Fade opacity %.2f", a);
            engine::Log::Debug(Buffer);
        }
    }
    if (screen->filler && screen->filler->gameObject()->ActiveInHierarchy()) {
        float f = screen->filler->FillAmount();
        // Cuts off instead of rounding: 0.97 is still step 9, so step 10 is reached only by a full
        // bar.
        int step = static_cast<int>(f * 10.0f);
        if (step != lastBarStep_) {
            lastBarStep_ = step;
            std::snprintf(Buffer, sizeof Buffer, "Loading bar %.0f%%", f * 100.0f);
            engine::Log::Debug(Buffer);
        }
    }
}

void PlayReporter::ReportPlay(engine::World& world) {
    engine::Ref<GameManager> hub = GameManager::Instance();
    // Another hub means another play scene, so everything remembered about the old one is dropped.
    // The first hub also passes through here, which gives hudTexts_ the four entries the loop
    // below indexes. Losing the hub resets as well, before the return.
    if (hub.Get() != hub_) {
        hub_ = hub.Get();
        objective_.clear();
        hudTexts_.assign(4, std::string());
        completed_.clear();
        lastPositionSecond_ = -1;
        enemies_.clear();  // a scene loaded again brings its enemies anew
    }
    if (!hub) return;
    if (engine::Ref<::ObjectivesManager> manager = hub->ObjectivesManager()) {
        engine::Ref<Objective> running = manager->CurrentObjectiveGO();
        // An objective about to be destroyed counts as none. That empties objective_, so the same
        // title is announced again if it comes back.
        std::string title = running && !running->IsPendingDestroy() ? running->Title() : std::string();
        if (!title.empty() && title != objective_) engine::Log::Debug("Objective: " + title);
        objective_ = title;
        // The stored flags, so a completion shows however it came about.
        completed_.resize(manager->objectives.size(), true);
        for (std::size_t i = 0; i < manager->objectives.size(); ++i) {
            const engine::Ref<Objective>& o = manager->objectives[i];
            // Entries added by the resize start as true, so objectives already complete when first
            // seen stay silent. With three of which the first is done, the flags go from true,
            // true, true to true, false, false without a message; when the second completes later,
            // its flag differs and it is logged once.
            bool done = o && o->IsCompleted();
            if (done && !completed_[i]) engine::Log::Debug("Objective completed: " + o->Title());
            completed_[i] = done;
        }
    }
    if (engine::Ref<HUDMenu> hud = hub->HudMenu()) {
        static const char* const labels[] = {"HUD title", "HUD description", "HUD timer", "HUD score"};
        const engine::Ref<engine::Text> texts[] = {hud->titleText, hud->descriptionText, hud->timerText,
                                                   hud->scoreText};
        // Labels, texts and hudTexts_ share one order and the length 4, so a new HUD text needs a
        // change in all three. An emptied text is remembered but not logged.
        for (std::size_t i = 0; i < 4; ++i) {
            std::string text = texts[i] ? texts[i]->GetText() : std::string();
            if (text != hudTexts_[i] && !text.empty()) engine::Log::Debug(std::string(labels[i]) + ": " + text);
            hudTexts_[i] = text;
        }
    }
    if (engine::GameObject* hero = hub->Player().Get()) {
        // Whole seconds are compared: going from 12.98 to 13.01 logs a position, the next frame at
        // 13.03 does not. The start value -1 lets the first frame with a hero log at once.
        long second = static_cast<long>(std::floor(world.TimeData().unscaledTime));
        if (second != lastPositionSecond_) {
            lastPositionSecond_ = second;
            glm::vec3 p = hero->transform()->Position();
            std::snprintf(Buffer, sizeof Buffer, "Hero at (%.2f, %.2f, %.2f)", p.x, p.y, p.z);
            engine::Log::Debug(Buffer);
        }
    }
}

void PlayReporter::ReportCutscenes(const Watched& watched) {
    // A bubble's line the moment it changes: a cut-scene shows one line at a time.
    std::vector<std::string> lines;
    for (DialogDisplay* bubble : watched.bubbles) {
        std::string text = bubble->text ? bubble->text->GetText() : std::string();
        // Lines are matched by text against all bubbles of the frame before, so a line that moves
        // to another bubble is not repeated.
        if (!text.empty() && std::find(dialogLines_.begin(), dialogLines_.end(), text) == dialogLines_.end())
            engine::Log::Debug("Dialog: " + text, bubble);
        if (!text.empty()) lines.push_back(std::move(text));
    }
    dialogLines_ = std::move(lines);
    // An indicator the moment it starts pointing at a target.
    std::vector<std::string> shown;
    for (UITargetObject* indicator : watched.indicators) {
        engine::GameObject* target = indicator->uITarget ? indicator->uITarget->gameObject() : nullptr;
        if (!target) continue;
        const glm::vec3 p = target->transform()->Position();
        // This text doubles as the indicator's identity. Targets with the same name stay apart by
        // place, and one that moves from 12.04 to 12.06 along an axis reads 12.0 and then 12.1, so
        // it is reported anew.
        std::snprintf(Buffer, sizeof Buffer, "%s at (%.1f, %.1f, %.1f)", target->Name().c_str(), p.x, p.y, p.z);
        if (std::find(indicatorsShown_.begin(), indicatorsShown_.end(), Buffer) == indicatorsShown_.end())
            engine::Log::Debug(std::string("Indicator shown: ") + Buffer, indicator);
        shown.emplace_back(Buffer);
    }
    indicatorsShown_ = std::move(shown);
}

void PlayReporter::ReportEnemies(const Watched& watched) {
    std::vector<EnemySeen> now;
    for (EnemyMover* mover : watched.movers) {
        // A mover that is inactive or disabled drops out of the list, so it is reported again when
        // it returns, even in the same state.
        if (!mover->IsActiveAndEnabled()) continue;
        const int state = static_cast<int>(mover->EnemyState());
        // Remembered addresses are only compared, never followed, because the enemy behind one may
        // be gone by now.
        const auto seen = std::find_if(enemies_.begin(), enemies_.end(),
                                       [mover](const EnemySeen& e) { return e.mover == mover; });
        if (seen == enemies_.end() || seen->state != state)
            engine::Log::Debug("Enemy " + mover->gameObject()->Name() + ": " + engine::EnumName(mover->EnemyState()),
                               mover);
        now.push_back({mover, state});
    }
    enemies_ = std::move(now);
}

// An effect of a holder's table the frame it starts, or starts over while it
// still plays, named by its type: the holder replays one placed effect per type.
void PlayReporter::ReportEffects(const Watched& watched) {
    std::vector<EffectSeen> now;
    for (VFXHolder* holder : watched.holders) {
        for (const VFXHolder::VFXData& row : holder->VFXsData()) {
            const engine::ParticleSystem* effect = row.effect.Get();
            // An effect named by several rows is handled once, under the type of the first; a
            // second pass would compare it with the same old state and log it twice.
            if (!effect || std::any_of(now.begin(), now.end(), [effect](const EffectSeen& e) { return e.effect == effect; }))
                continue;
            const bool playing = effect->IsPlaying();
            const float time = effect->PlayTime();
            const auto seen = std::find_if(effects_.begin(), effects_.end(),
                                           [effect](const EffectSeen& e) { return e.effect == effect; });
            // An effect not seen before has started if it is playing. A known one has started if
            // it was stopped, or if its play time went back: 0.80 then 0.02 is a restart, 0.80
            // then 0.82 is not.
            const bool started = seen == effects_.end() ? playing : playing && (!seen->playing || time < seen->time);
            if (started) engine::Log::Debug("Effect played: " + engine::EnumName(row.type), effect);
            now.push_back({effect, playing, time});
        }
    }
    effects_ = std::move(now);
}

void PlayReporter::NoteLeaderboardRank(engine::World& world, const Watched& watched) {
    const std::optional<std::string>& name = engine::GameServices::Of(world).PlayerName();
    // "Ann#1234" becomes "ANN". Without a '#', find gives npos and substr keeps the whole name.
    if (!name) return;
    // A row shows the name as the board keeps it, upper case and without its tag.
    const std::string shown = engine::ToUpperInvariant(name->substr(0, name->find('#')));
    for (MiniGameCompleteMenu* results : watched.results) {
        // A negative index must be turned away here, since the cast below would make it a huge
        // one.
        if (!results->IsMenuOpen() || results->miniGameIndex < 0) continue;
        for (const engine::Ref<LeaderboardEntry>& row : results->ghostCaptureLeaderboardEntries) {
            if (!row || !row->playerName || !row->rankNo || row->playerName->GetText() != shown) continue;
            const std::size_t index = static_cast<std::size_t>(results->miniGameIndex);
            // The list only grows, and indexes skipped over stay empty, which Summary prints as
            // "none". A change of hub does not clear it, so ranks last until the end of the run.
            if (ranks_.size() <= index) ranks_.resize(index + 1);
            ranks_[index] = row->rankNo->GetText();
        }
    }
}

void PlayReporter::ReportSettings() {
    std::string screen;
    // With no open menu the name stays empty. That is stored without a message, so opening the
    // same menu again is reported.
    if (auto registry = MenuSystem::MenuManager::Instance())
        if (auto current = registry->CurrentMenu(); current && current->IsMenuOpen())
            screen = engine::EnumName(current->MenuType());
    if (screen != screen_ && !screen.empty()) engine::Log::Debug("Screen: " + screen);
    screen_ = screen;
    std::snprintf(Buffer, sizeof Buffer, "Quality: %s (level %d), %d frames per second",
                  engine::QualitySettings::Current().name.c_str(), engine::QualitySettings::GetQualityLevel(),
                  engine::Application::TargetFrameRate());
    // Name, level and frame rate are compared as one text, so a change in any of them logs the
    // full line. quality_ starts empty, so the first frame logs it too.
    if (Buffer != quality_) engine::Log::Debug(Buffer);
    quality_ = Buffer;
    const float scale = engine::Time::TimeScale();
    // The remembered scale starts at 1, so a run at normal speed logs nothing until it changes.
    if (scale != timeScale_) {
        std::snprintf(Buffer, sizeof Buffer, "Time scale %g", static_cast<double>(scale));
        engine::Log::Debug(Buffer);
    }
    timeScale_ = scale;
}

void PlayReporter::Summary(engine::World& world, std::uint64_t frames) {
    std::snprintf(Buffer, sizeof Buffer, "Run finished: %.2f s simulated in %llu frames; scenes: ",
                  world.TimeData().unscaledTime, static_cast<unsigned long long>(frames));
    auto& services = engine::GameServices::Of(world);
    std::string online = services.IsSignedIn() ? "signed in as " + services.PlayerId() + " (" +
                                                     services.PlayerName().value_or("no name") + ")"
                                               : std::string("not signed in");
    // The story's progress as stored, read through the story list of the
    // scene the run ended in.
    std::string story;
    if (engine::Ref<StoryManager> manager = StoryManager::Instance()) {
        int done = 0;
        for (const StoryManager::StoryData& chapter : manager->Stories()) done += chapter.IsCompleted() ? 1 : 0;
        story = "; chapters completed: " + std::to_string(done) + " of " + std::to_string(manager->Stories().size());
        // Each mini-game's best as stored under its scene's name, the key
        // its objective keeps the best under, and the player's rank on its
        // leaderboard as its results screen last showed it.
        for (std::size_t i = 0; i < manager->MiniGames().size(); ++i) {
            const StoryManager::StoryData& game = manager->MiniGames()[i];
            // ranks_ was filled by the results screen's miniGameIndex and is read here by place in
            // the story manager's list, so both must number the mini-games alike. The size test
            // covers games whose results never showed the player.
            const std::string rank = i < ranks_.size() && !ranks_[i].empty() ? ranks_[i] : "none";
            story += "; " + game.storyName + " best: " +
                     engine::PlayerPrefs::GetString(game.sceneName + "MaxScore", "none") + ", rank: " + rank;
        }
    }
    engine::Log::Debug(std::string(Buffer) + LoadedScenes(world) + "; player: " + GameConstants::PlayerName() + story +
                       "; " + online);
}
