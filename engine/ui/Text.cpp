#include "engine/ui/Text.h"

namespace engine {

void Text::Bind(ClassBuilder<Text>& b) {
    b.Field("text", &Text::text);
}

}  // namespace engine
