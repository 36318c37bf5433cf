#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/story/StoryManager.h"

// One mini-game on the mini-game list: its name, its icon, and a button that loads it.
class MiniGameMenuCard : public engine::Component {
    ENGINE_COMPONENT(MiniGameMenuCard, engine::Component)

public:
    static void Bind(engine::ClassBuilder<MiniGameMenuCard>& b);

    // Points the card at a mini-game. Listeners added by code earlier are
    // replaced; the scene's own bindings of the button stay.
    void SetUp(const StoryManager::StoryData& storyData);

    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> icon;
};
