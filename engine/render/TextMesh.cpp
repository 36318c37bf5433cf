/*
 * Stores a label's text and, while a switch shared by all text meshes is on, logs changes made
 * through SetText.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SerialTypes.h"

namespace engine {

namespace {
bool g_logChanges = false;
}  // namespace

void TextMesh::SetLogChanges(bool on) {
    g_logChanges = on;
}

void TextMesh::SetText(const std::string& value) {
    // Setting the same text again stops here, so repeated calls add no log lines.
    if (value == text) return;
    text = value;
    if (g_logChanges) Log::Debug("Text mesh " + gameObject()->Path() + ": \"" + text + "\"", this);
}

void TextMesh::Bind(ClassBuilder<TextMesh>& b) {
    b.Field("text", &TextMesh::text)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("color", &TextMesh::color);
}

}  // namespace engine
