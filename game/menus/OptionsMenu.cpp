/*
 * Connects the option widgets to the stored settings. Opening copies the stored values into the
 * widgets and then attaches the listeners that write changes back; closing detaches the slider,
 * name field and name-change listeners. Toggle listeners are instead replaced at the next opening.
 * Leaving through the left button depends on the name in the field passing the name check.
 */
#include "game/menus/OptionsMenu.h"

#include "engine/core/Log.h"
#include "game/blocks/AudioPlayer.h"
#include "game/flow/GameConstants.h"
#include "game/menus/BackNavigation.h"
#include "game/menus/MenuManager.h"
#include "game/menus/PlayerNameCheck.h"
#include "game/flow/PlayEvents.h"
#include "game/online/VelaServicesInitializer.h"

void OptionsMenu::Bind(engine::ClassBuilder<OptionsMenu>& b) {
    b.Field("musicSlider", &OptionsMenu::musicSlider)
        .Field("soundSlider", &OptionsMenu::soundSlider)
        .Field("graphicsToggle", &OptionsMenu::graphicsToggle)
        .Field("nameField", &OptionsMenu::nameField)
        .Handler("ChangeMusicVolume", &OptionsMenu::ChangeMusicVolume)
        .Handler("ChangeSoundVolume", &OptionsMenu::ChangeSoundVolume)
        .Handler("ChangeName", &OptionsMenu::ChangeName)
        .Handler("NoteNameKeptLocally", &OptionsMenu::NoteNameKeptLocally)
        .Handler("Listener_OnLeftBtn", &OptionsMenu::Listener_OnLeftBtn);
}

void OptionsMenu::OnMenuOpen() {
    // The stored values first, so opening stores nothing.
    if (engine::Slider* s = musicSlider.Get()) s->SetValue(GameConstants::MusicVolume());
    if (engine::Slider* s = soundSlider.Get()) s->SetValue(GameConstants::SoundVolume());
    // Attached after both values are set; the other way round, filling in the sliders would call
    // the change handlers.
    if (engine::Slider* s = musicSlider.Get()) s->onValueChanged.AddListener(this, &OptionsMenu::ChangeMusicVolume);
    if (engine::Slider* s = soundSlider.Get()) s->onValueChanged.AddListener(this, &OptionsMenu::ChangeSoundVolume);

    const int tier = GameConstants::GraphicSettings();
    // With 3 toggles, tiers 0 to 2 select one, while -1 or 3 goes to the branch that switches them
    // all off. The sign is tested before the cast, which would turn -1 into a huge index.
    if (tier >= 0 && static_cast<std::size_t>(tier) < graphicsToggle.size()) {
        if (engine::Toggle* t = graphicsToggle[static_cast<std::size_t>(tier)].Get()) t->SetIsOn(true);
    } else {
        // No tier stored yet, or one without a toggle: none is shown as chosen.
        for (const auto& toggle : graphicsToggle)
            if (engine::Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(false);
    }
    for (std::size_t i = 0; i < graphicsToggle.size(); ++i) {
        engine::Toggle* t = graphicsToggle[i].Get();
        if (!t) continue;
        // Closing leaves these listeners attached, so they are dropped here; otherwise each
        // opening would add one more and a single change would be stored several times.
        t->onValueChanged.RemoveAllListeners();
        // A copy per toggle, captured by value, so each listener keeps its own tier after the loop
        // has ended.
        const int index = static_cast<int>(i);
        t->onValueChanged.AddListener(this, [this, index](bool on) { ChangeGraphics(index, on); });
    }

    if (engine::InputField* field = nameField.Get()) {
        // The text goes in before the end-edit listener is attached, in the same order as the
        // sliders.
        field->SetText(GameConstants::PlayerName());
        field->onEndEdit.AddListener(this, &OptionsMenu::ChangeName);
    }
    GameConstants::OnPlayerNameChange().Subscribe(this, &OptionsMenu::NoteNameKeptLocally);
}

void OptionsMenu::OnMenuClose() {
    // Each removal names the same object and method as its counterpart in OnMenuOpen. Without
    // them, reopening the screen would attach the handlers a second time.
    if (engine::Slider* s = musicSlider.Get()) s->onValueChanged.RemoveListener(this, &OptionsMenu::ChangeMusicVolume);
    if (engine::Slider* s = soundSlider.Get()) s->onValueChanged.RemoveListener(this, &OptionsMenu::ChangeSoundVolume);
    if (engine::InputField* field = nameField.Get()) field->onEndEdit.RemoveListener(this, &OptionsMenu::ChangeName);
    GameConstants::OnPlayerNameChange().Unsubscribe(this, &OptionsMenu::NoteNameKeptLocally);
}

void OptionsMenu::ChangeMusicVolume(float value) { GameConstants::SetMusicVolume(value); }

void OptionsMenu::ChangeSoundVolume(float value) { GameConstants::SetSoundVolume(value); }

void OptionsMenu::ChangeGraphics(int i, bool isTrue) {
    // Choosing another tier can also report the old toggle going off; only the one going on plays
    // the click and stores its index.
    if (!isTrue) return;
    AudioPlayer::PlayButtonClick();
    GameConstants::SetGraphicSettings(i);
}

// The home screen's rule: a blank name is never stored, a short one is.
void OptionsMenu::ChangeName(std::string name) { StorePlayerName(name); }

void OptionsMenu::NoteNameKeptLocally() {
    // The services controller uploads a changed name itself. Without one the
    // name is kept locally; it goes up the next time a scene with the
    // services signs in.
    if (!VelaServicesInitializer::Instance())
        engine::Log::Debug("No services in this scene; the player name is not uploaded.", this);
}

void OptionsMenu::Listener_OnLeftBtn() {
    const engine::InputField* field = nameField.Get();
    // Judges the text now in the field, not the stored name. A refused name, or a missing field,
    // raises the toast and keeps the player on this screen.
    if (!field || CheckPlayerName(field->GetText()) != NameCheck::Acceptable) {
        PlayEvents::RequestToast("Name Not Acceptable");
        return;
    }
    AudioPlayer::PlayButtonClick();
    MenuSystem::GoBack(*this);
}

