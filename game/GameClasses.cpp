/*
 * Fans one call out to the registration function of each game folder, one after another. It keeps
 * no state or guard of its own, so a second call simply runs them again and relies on each
 * tolerating that.
 */
#include "game/GameClasses.h"

#include "game/ads/AdsClasses.h"
#include "game/blocks/BlocksClasses.h"
#include "game/enemies/EnemiesClasses.h"
#include "game/flow/FlowClasses.h"
#include "game/indicators/IndicatorsClasses.h"
#include "game/menus/MenusClasses.h"
#include "game/online/OnlineClasses.h"
#include "game/player/PlayerClasses.h"
#include "game/play/PlayClasses.h"
#include "game/story/StoryClasses.h"

void RegisterGameClasses() {
    RegisterFlowClasses();
    RegisterBlocksClasses();
    RegisterMenusClasses();
    RegisterPlayerClasses();
    RegisterOnlineClasses();
    RegisterStoryClasses();
    RegisterEnemiesClasses();
    RegisterAdsClasses();
    RegisterIndicatorsClasses();
    RegisterPlayClasses();
}
