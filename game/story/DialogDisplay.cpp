/*
 * Registers the bubble's two references and validates them, naming the label first when both are
 * missing.
 */
#include "game/story/DialogDisplay.h"

void DialogDisplay::Bind(engine::ClassBuilder<DialogDisplay>& b) {
    b.Field("text", &DialogDisplay::text).Field("cloud", &DialogDisplay::cloud);
}

bool DialogDisplay::Validate(std::string& error) const {
    if (!text)
        error = "field \"text\": a bubble needs its text label";
    else if (!cloud)
        error = "field \"cloud\": a bubble needs its cloud image";
    // Expects error to come in empty; text already in it makes the result false.
    return error.empty();
}
