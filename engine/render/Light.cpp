/*
 * Ties the light's five data names to its members; spotAngle is bound whatever the light's type.
 */
#include "engine/render/Light.h"

#include "engine/core/SerialTypes.h"

namespace engine {

void Light::Bind(ClassBuilder<Light>& b) {
    b.Field("intensity", &Light::intensity).Field("color", &Light::color).Field("range", &Light::range)
        .Field("type", &Light::type)
        .Field("spotAngle", &Light::spotAngle);
}

}  // namespace engine
