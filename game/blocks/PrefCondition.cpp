/*
 * Reads the stored flag on each enabling and raises one of two events. The handler only writes the
 * flag, so a change made while enabled raises nothing until the next enabling.
 */
#include "game/blocks/PrefCondition.h"

#include "engine/prefs/PlayerPrefs.h"

void PrefCondition::Bind(engine::ClassBuilder<PrefCondition>& b) {
    b.Field("prefName", &PrefCondition::prefName)
        .Event("onConditionTrue", &PrefCondition::onConditionTrue)
        .Event("onConditionFalse", &PrefCondition::onConditionFalse)
        .Handler("Listener_SetCondition", &PrefCondition::Listener_SetCondition);
}

void PrefCondition::OnEnable() {
    if (engine::PlayerPrefs::GetInt(prefName, 0) == 1)
        onConditionTrue.Invoke();
    else
        onConditionFalse.Invoke();
}

void PrefCondition::Listener_SetCondition(bool isTrue) {
    engine::PlayerPrefs::SetInt(prefName, isTrue ? 1 : 0);
}
