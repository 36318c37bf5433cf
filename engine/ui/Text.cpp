#include "engine/ui/Text.h"

#include "engine/core/SerialTypes.h"

namespace engine {

void Text::Bind(ClassBuilder<Text>& b) { b.Field("text", &Text::text).Field("color", &Text::color); }

}  // namespace engine
