/*
 * Registers a text label's fields by name with the class builder, so a field added to the class
 * needs its own entry here to be bound.
 */
#include "engine/ui/Text.h"

#include "engine/core/SerialTypes.h"
#include "engine/ui/Font.h"

namespace engine {

void Text::Bind(ClassBuilder<Text>& b) {
    b.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow);
}

}  // namespace engine
