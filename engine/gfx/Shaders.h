#pragma once

namespace engine::gfx {

// How many lights one draw of a lit surface takes.
constexpr int kMaxLights = 8;

// Lit surfaces: diffuse from directional, point and spot lights plus the
// ambient colour, then emission; the main colour (times the main texture in
// the TEXTURED variant) gives the surface's alpha. Without their version
// line: the device puts it and the variant's defines first.
extern const char* const kLitVertexShader;
extern const char* const kLitFragmentShader;
// Unlit geometry: the vertex colour times a tint.
extern const char* const kUnlitVertexShader;
extern const char* const kUnlitFragmentShader;
// The user interface: the vertex colour times a texture, or, with
// uCoverage, the vertex colour with its alpha times a glyph atlas's one
// channel (whose rows are stored top first, so v is turned over).
extern const char* const kUiVertexShader;
extern const char* const kUiFragmentShader;

}  // namespace engine::gfx
