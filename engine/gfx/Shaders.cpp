/*
 * Holds the GLSL sources for lit surfaces, unlit geometry and the interface. Attribute locations
 * agree across them (0 position, 1 normal, 2 texture coordinates, 3 colour), and vertex layouts
 * set up in C++ must match. MAX_LIGHTS in the lit fragment source is written out apart from
 * kMaxLights, so the two have to change together. Point and spot light fades with the square of
 * the remaining range: at 5 m of a 10 m range it is 0.5 * 0.5 = 0.25. A spot's rim is soft: with
 * an edge cosine of 0.5, light rises from none at 0.5 to full at 0.6.
 */
#include "engine/gfx/Shaders.h"

namespace engine::gfx {

// The lit sources start after the version line, so that a variant's
// defines (TEXTURED) can go first.
const char* const kLitVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uMainTexST;  // scale (xy) then offset (zw)
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    gl_Position = uViewProj * world;
}
)";

// Lights: uLightPos.xyz is the direction towards the light for a
// directional one (w 0), else its position (w 1 point, 2 spot);
// uLightColor.rgb is colour times intensity and .a the range in metres;
// uLightSpot.xyz is a spot's direction and .w the cosine of half its cone.
const char* const kLitFragmentShader = R"(
precision highp float;
#define MAX_LIGHTS 8
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPos[MAX_LIGHTS];
uniform vec4 uLightColor[MAX_LIGHTS];
uniform vec4 uLightSpot[MAX_LIGHTS];
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
out vec4 fragColor;
#ifdef TEXTURED
uniform sampler2D uMainTex;
#endif
void main() {
    vec4 base = uColor;
#ifdef TEXTURED
    base *= texture(uMainTex, vUv);
#endif
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < MAX_LIGHTS; ++i) {
        if (i >= uLightCount) break;
        vec3 toLight;
        float fade = 1.0;
        if (uLightPos[i].w < 0.5) {
            toLight = uLightPos[i].xyz;
        } else {
            vec3 d = uLightPos[i].xyz - vWorld;
            float dist = length(d);
            toLight = d / max(dist, 1e-4);
            float x = clamp(1.0 - dist / max(uLightColor[i].a, 1e-4), 0.0, 1.0);
            fade = x * x;
            if (uLightPos[i].w > 1.5) {
                float c = dot(-toLight, uLightSpot[i].xyz);
                float edge = uLightSpot[i].w;
                fade *= smoothstep(edge, edge + (1.0 - edge) * 0.2, c);
            }
        }
        light += uLightColor[i].rgb * max(dot(n, toLight), 0.0) * fade;
    }
    fragColor = vec4(base.rgb * light + uEmission, base.a);
}
)";

// The version directive has to open the source in GLSL ES 3.00, so it sits right after the raw
// string's bracket with no line break between.
const char* const kUnlitVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

const char* const kUnlitFragmentShader = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor * uColor;
}
)";

// There is no model matrix here: positions must already be in the space that uViewProj takes, be
// it the world or frame pixels.
const char* const kUiVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Both kinds of batch share this program, so uCoverage has to be set to suit the bound texture.
// For a glyph atlas, v = 0.25 samples at 0.75; sprites are uploaded bottom row first and need no
// such turn.
const char* const kUiFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uMainTex;
uniform int uCoverage;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    if (uCoverage == 1) {
        float c = texture(uMainTex, vec2(vUv.x, 1.0 - vUv.y)).r;
        fragColor = vec4(vColor.rgb, vColor.a * c);
    } else {
        fragColor = vColor * texture(uMainTex, vUv);
    }
}
)";

}  // namespace engine::gfx
