#pragma once

#include "engine/core/Component.h"

// A marker scene data may put on objects; it does nothing.
class QualityObject : public engine::Component {
    ENGINE_COMPONENT(QualityObject, engine::Component)
};
