// Small scenes drawn offscreen and checked by the colour at known pixels.
#include "GfxFixture.h"

#include "engine/physics/TerrainCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/OutlineEffect.h"
#include "engine/render/ParticleSystem.h"

#include <functional>
#include <vector>

using namespace engine;
using testing_support::GfxTest;

namespace {

// A colour expected at one pixel, 0 to 255 per channel; alpha is not compared. The tolerance comes
// last and has a default so that a row can leave it out; rows with steep falloff or blending widen
// it.
struct PixelCheck {
    int x, y;  // from the top left of the 64 x 64 picture
    int r, g, b;
    int tolerance = 6;
};

// One row of the table: build fills the fixture's world, then checks are read from the one frame
// drawn after it. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct SceneCase {
    const char* name;
    std::function<void(GfxTest&)> build;
    std::vector<PixelCheck> checks;
};

// A red cube 3 m ahead of the camera fills the middle of the picture.
GameObject* RedCube(GfxTest& t) {
    // The object is returned so that a row can set its layer or add components. With no light,
    // ambient or emission it comes out black.
    return t.AddShape(PrimitiveType::Cube, {0, 0, 3}, Color::Red());
}

// Tests refer to rows by index, so a new row is picked up without touching the instantiation
// below.
const SceneCase kCases[] = {
    {"ClearColourOfAnEmptyView",
     [](GfxTest& t) { t.AddCamera()->backgroundColor = Color(0, 0, 1, 1); },
     {{32, 32, 0, 0, 255}, {0, 0, 0, 0, 255}}},
    {"ADirectionalLightAlongTheViewLightsTheFacingSideFully",
     [](GfxTest& t) {
         t.AddCamera();
         t.AddLight(LightType::Directional);
         RedCube(t);
     },
     {{32, 32, 255, 0, 0}, {2, 2, 0, 0, 0}}},
    {"AmbientAloneGivesTheAmbientShareOfTheColour",
     [](GfxTest& t) {
         t.AddCamera();
         // No light is added, so red is 0.2 * 255 = 51. The setting is global, while other rows
         // count on having no ambient: the emission row expects its red cube to show 0 red.
         RenderSettings::SetAmbientSkyColor(Color(0.2f, 0.2f, 0.2f, 1));
         RedCube(t);
     },
     {{32, 32, 51, 0, 0}}},
    {"LightIntensityAndColourScaleTheShading",
     [](GfxTest& t) {
         t.AddCamera();
         auto* l = t.AddLight(LightType::Directional);
         l->intensity = 0.5f;
         // Surface, light colour and intensity multiply: white times green times 0.5 leaves only
         // green, at 0.5 * 255, about 128.
         l->color = Color(0, 1, 0, 1);
         t.AddShape(PrimitiveType::Cube, {0, 0, 3}, Color::White());
     },
     {{32, 32, 0, 128, 0}}},
    {"EmissionShinesWithoutLight",
     [](GfxTest& t) {
         t.AddCamera();
         auto* g = RedCube(t);
         // Emission is added to the shaded colour and not scaled by light, so the unlit red stays
         // 0 while blue reaches 0.5 * 255, about 128.
         g->GetComponent<MeshRenderer>()->SharedMaterial()->SetColor("_EmissionColor", Color(0, 0, 0.5f, 1));
     },
     {{32, 32, 0, 0, 128}}},
    {"APointLightIsBrighterOnItsNearSideAndGoneBeyondItsRange",
     [](GfxTest& t) {
         t.AddCamera();
         auto* l = t.AddLight(LightType::Point, {-1.5f, 0, 2.5f});
         // The light hangs 0.5 m in front of the quad. Column 8 meets the quad near x = -1.3,
         // about 0.55 m from the light; column 60 meets it near x = 1.5, some 3 m away and so past
         // the 2.5 m range.
         l->range = 2.5f;
         t.AddShape(PrimitiveType::Quad, {0, 0, 3}, Color::White(), 4.0f);
     },
     // Left (near the light) lit, right far beyond its range dark.
     {{8, 32, 157, 157, 157, 25}, {60, 32, 0, 0, 0}}},
    {"ASpotLightsInsideItsConeOnly",
     [](GfxTest& t) {
         t.AddCamera();
         auto* l = t.AddLight(LightType::Spot, {0, 0, 0});
         l->range = 20.0f;
         // Pixel (4, 4) still lies on the 4 m quad, about 35 degrees off the axis and well within
         // the 20 m range, so only the cone can make it dark.
         l->spotAngle = 20.0f;
         t.AddShape(PrimitiveType::Quad, {0, 0, 3}, Color::White(), 4.0f);
     },
     {{32, 32, 200, 200, 200, 40}, {4, 4, 0, 0, 0}}},
    {"AnOrthographicCameraShowsTrueSizesAtAnyDistance",
     [](GfxTest& t) {
         auto* c = t.AddCamera();
         c->orthographic = true;
         c->orthographicSize = 1.0f;  // 2 m of view height: a 1 m cube fills the middle half
         t.AddLight(LightType::Directional);
         // 64 rows over 2 m make 32 per metre, so the cube covers rows 16 to 47: 18 and 45 are
         // red, 12 and 52 black. In perspective it would shrink to about a pixel at this distance.
         t.AddShape(PrimitiveType::Cube, {0, 0, 50}, Color::Red());
     },
     {{32, 18, 255, 0, 0}, {32, 45, 255, 0, 0}, {32, 12, 0, 0, 0}, {32, 52, 0, 0, 0}}},
    {"TheCullingMaskHidesALayer",
     [](GfxTest& t) {
         // Clears bit 3 and leaves the other bits set, so layer 4 still shows.
         t.AddCamera()->cullingMask = ~(1 << 3);
         t.AddLight(LightType::Directional);
         RedCube(t)->SetLayer(3);
         // Stands far enough to the right to leave the middle pixel free, which must be black once
         // the red cube is hidden.
         t.AddShape(PrimitiveType::Cube, {1.2f, 0, 3}, Color::Green())->SetLayer(4);
     },
     {{32, 32, 0, 0, 0}, {58, 32, 0, 255, 0}}},
    {"AHigherDepthCameraDrawsOverItsRectOnly",
     [](GfxTest& t) {
         t.AddCamera({0, 0, 0}, 0.0f)->backgroundColor = Color::Blue();
         auto* top = t.AddCamera({0, 0, 0}, 1.0f);
         top->backgroundColor = Color::Green();
         // The rect is in fractions of the frame: columns 32 to 63, full height. The clear stays
         // inside it, so column 10 keeps the first camera's blue.
         top->rect = {0.5f, 0.0f, 0.5f, 1.0f};
     },
     {{10, 32, 0, 0, 255}, {54, 32, 0, 255, 0}}},
    {"ALowerDepthCameraIsDrawnFirstWhateverItsPlaceInTheScene",
     [](GfxTest& t) {
         auto* small = t.AddCamera({0, 0, 0}, 1.0f);
         small->backgroundColor = Color::Green();
         small->rect = {0.5f, 0.0f, 0.5f, 1.0f};
         // Depth 2 comes after depth 1 and clears the whole frame, so the green half is covered
         // and both points are blue.
         t.AddCamera({0, 0, 0}, 2.0f)->backgroundColor = Color::Blue();
     },
     {{10, 32, 0, 0, 255}, {54, 32, 0, 0, 255}}},
    {"ADepthOnlyClearKeepsWhatTheCameraBelowDrew",
     [](GfxTest& t) {
         t.AddCamera({0, 0, 0}, 0.0f)->backgroundColor = Color::Blue();
         auto* top = t.AddCamera({0, 0, 0}, 1.0f);
         // Only depth is cleared, so the corner keeps the lower camera's blue where this one draws
         // nothing.
         top->clearFlags = CameraClearFlags::Depth;
         t.AddLight(LightType::Directional);
         RedCube(t);
     },
     {{2, 2, 0, 0, 255}, {32, 32, 255, 0, 0}}},
    {"TheOutlineRingsAHighlightedObjectInItsColour",
     [](GfxTest& t) {
         t.AddCamera();
         t.AddLight(LightType::Directional);
         auto* o = RedCube(t)->AddComponent<OutlineEffect>();
         o->outlineColor = Color::Yellow();
         // The ring needs this call as well as the component; the next row leaves it out and
         // expects black where the ring would be.
         o->SetHighlighted(true);
     },
     // The cube's face spans about 21..43; the ring lies just outside it.
     {{32, 32, 255, 0, 0},
      {32, 19, 255, 255, 0, 10},
      {32, 44, 255, 255, 0, 10},
      {19, 32, 255, 255, 0, 10},
      {2, 2, 0, 0, 0}}},
    {"NoRingWhenTheOutlineIsOff",
     [](GfxTest& t) {
         t.AddCamera();
         t.AddLight(LightType::Directional);
         auto* o = RedCube(t)->AddComponent<OutlineEffect>();
         o->outlineColor = Color::Yellow();
     },
     {{32, 32, 255, 0, 0}, {32, 19, 0, 0, 0}, {32, 44, 0, 0, 0}}},
    // The inner glow tints the surface half way to its colour (at full
    // alpha), inside the ring; the edge of the cube is tinted too.
    {"TheInnerGlowTintsTheHighlightedSurface",
     [](GfxTest& t) {
         t.AddCamera();
         t.AddLight(LightType::Directional);
         auto* o = RedCube(t)->AddComponent<OutlineEffect>();
         o->outlineColor = Color::Yellow();
         o->innerGlow = true;
         // Half way from red to blue is (128, 0, 128). Pixel (23, 23) is just inside the face's
         // corner, and row 19 shows that the ring itself keeps its yellow.
         o->innerGlowColor = Color::Blue();
         o->SetHighlighted(true);
     },
     {{32, 32, 128, 0, 128, 8}, {23, 23, 128, 0, 128, 8}, {32, 19, 255, 255, 0, 10}, {2, 2, 0, 0, 0}}},
    {"AGlowAtHalfAlphaTintsAQuarterOfTheWay",
     [](GfxTest& t) {
         t.AddCamera();
         t.AddLight(LightType::Directional);
         auto* o = RedCube(t)->AddComponent<OutlineEffect>();
         o->innerGlow = true;
         // The alpha scales the half-way tint: 0.5 * 0.5 = 0.25, so red falls to 0.75 * 255 = 191
         // and blue rises to 64.
         o->innerGlowColor = Color(0, 0, 1, 0.5f);
         o->SetHighlighted(true);
     },
     {{32, 32, 191, 0, 64, 8}}},
    {"NoGlowWhenItsFlagIsOff",
     [](GfxTest& t) {
         t.AddCamera();
         t.AddLight(LightType::Directional);
         auto* o = RedCube(t)->AddComponent<OutlineEffect>();
         // A glow colour alone does nothing while innerGlow keeps its default, even on a
         // highlighted object.
         o->innerGlowColor = Color::Blue();
         o->SetHighlighted(true);
     },
     {{32, 32, 255, 0, 0}}},
    {"NoGlowWhenTheOutlineIsOff",
     [](GfxTest& t) {
         t.AddCamera();
         t.AddLight(LightType::Directional);
         auto* o = RedCube(t)->AddComponent<OutlineEffect>();
         o->innerGlow = true;
         o->innerGlowColor = Color::Blue();
     },
     {{32, 32, 255, 0, 0}, {32, 19, 0, 0, 0}}},
    {"ALineIsARibbonAlongItsPointsInItsColours",
     [](GfxTest& t) {
         t.AddCamera();
         auto* g = t.W().CreateGameObject("Line");
         auto* line = g->AddComponent<LineRenderer>();
         const glm::vec3 points[] = {{-3, 0, 5}, {3, 0, 5}};
         line->SetPositions(points);
         // At 5 m this is a little over 4 pixels, so row 20 is clear of the ribbon. Colours run
         // evenly from end to end: column 4 is about 9% along, hence mostly green. No light is
         // needed.
         line->startWidth = line->endWidth = 0.4f;
         line->startColor = Color::Green();
         line->endColor = Color::Blue();
     },
     {{4, 32, 0, 230, 25, 30}, {60, 32, 0, 25, 230, 30}, {32, 20, 0, 0, 0}}},
    {"ATerrainsHeightGridIsDrawnAsGround",
     [](GfxTest& t) {
         // Looking straight down on a 20 m grid that rises on its right (+x) half.
         auto* c = t.AddCamera({10, 30, 10});
         // Pitches the camera to look down from 30 m over the grid's centre; the light below gets
         // the same rotation, so it meets flat ground head on.
         c->transform()->SetRotation(Quat::Euler(90, 0, 0));
         c->fieldOfView = 40.0f;
         t.AddLight(LightType::Directional, {0, 0, 0}, {90, 0, 0});
         auto data = std::make_shared<TerrainData>();
         auto grid = std::make_shared<HeightFieldData>();
         grid->columns = 3;
         grid->rows = 2;
         grid->cellSize = {10, 20};
         // One row of three after another, columns * rows = 6 in all. Heights stay 0 from x = 0 to
         // 10, then climb 10 m over the last 10 m, a 45 degree slope.
         grid->heights = {0, 0, 10, 0, 0, 10};
         data->data = grid;
         t.W().CreateGameObject("Ground")->AddComponent<TerrainCollider>()->SetTerrainData(data);
     },
     // Flat and lit straight on at the left; the slope on the right takes less light.
     {{16, 32, 107, 140, 77, 8}, {48, 32, 96, 125, 68, 8}}},
    {"EffectsAndSeeThroughSurfacesAreDrawnFarToNear",
     [](GfxTest& t) {
         t.AddCamera();
         t.AddLight(LightType::Directional);
         auto line = [&](glm::vec3 a, glm::vec3 b, Color c) {
             auto* l = t.W().CreateGameObject("Line")->AddComponent<LineRenderer>();
             const glm::vec3 points[] = {a, b};
             l->SetPositions(points);
             l->startWidth = l->endWidth = 0.2f;
             l->startColor = l->endColor = c;
         };
         line({0, -3, 6}, {0, 3, 6}, Color::Green());  // far, behind the glass
         // Half of its blue covers what lies behind: over the green line that gives (0, 128, 128),
         // over the black background (0, 0, 128).
         t.AddShape(PrimitiveType::Quad, {0, 0, 4}, Color(0, 0, 1, 0.5f), 3.0f);
         // Has to be blended after the glass to stay pure red where the two cross.
         line({-3, 0, 3}, {3, 0, 3}, Color::Red());  // near, in front of it
     },
     {{32, 16, 0, 128, 128, 8}, {16, 32, 255, 0, 0}, {32, 32, 255, 0, 0}, {16, 16, 0, 0, 128, 8}}},
    {"ALinesMaterialTintsItsColours",
     [](GfxTest& t) {
         t.AddCamera();
         auto* line = t.W().CreateGameObject("Line")->AddComponent<LineRenderer>();
         const glm::vec3 points[] = {{-3, 0, 5}, {3, 0, 5}};
         line->SetPositions(points);
         line->startWidth = line->endWidth = 0.4f;
         auto tint = std::make_shared<Material>();
         // Multiplies the line's own colours, left at their defaults here, so the tint itself is
         // what shows: 0.5 * 255 is about 128.
         tint->SetColor(Color(1, 0.5f, 0, 1));
         line->SetSharedMaterial(tint);
     },
     {{32, 32, 255, 128, 0}}},
    {"ASeeThroughQuadBlendsOverWhatIsBehindIt",
     [](GfxTest& t) {
         t.AddCamera();
         t.AddLight(LightType::Directional);
         // The front face is 2.5 m away and 3 m wide, enough to fill the picture, so column 4,
         // outside the smaller quad, is plain red.
         t.AddShape(PrimitiveType::Cube, {0, 0, 4}, Color::Red(), 3.0f);
         t.AddShape(PrimitiveType::Quad, {0, 0, 2}, Color(0, 0, 1, 0.5f));
     },
     {{32, 32, 128, 0, 128}, {4, 32, 255, 0, 0}}},
};

class Pictures : public GfxTest, public testing::WithParamInterface<std::size_t> {};

TEST_P(Pictures, PixelsAtKnownPoints) {
    const SceneCase& c = kCases[GetParam()];
    // Must run before Draw, which takes the picture of whatever the world holds at that moment.
    c.build(*this);
    const gfx::Image image = Draw();
    for (const PixelCheck& k : c.checks) {
        const gfx::Rgba8 got = image.At(k.x, k.y);
        // EXPECT rather than ASSERT, so one wrong channel does not hide the remaining points.
        EXPECT_NEAR(got.r, k.r, k.tolerance) << "red at (" << k.x << ", " << k.y << ")";
        EXPECT_NEAR(got.g, k.g, k.tolerance) << "green at (" << k.x << ", " << k.y << ")";
        EXPECT_NEAR(got.b, k.b, k.tolerance) << "blue at (" << k.x << ", " << k.y << ")";
    }
}

// The range leaves out its end, so the last index is size - 1.
INSTANTIATE_TEST_SUITE_P(Scenes, Pictures, testing::Range<std::size_t>(0, std::size(kCases)),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             return std::string(kCases[info.param].name);
                         });

}  // namespace
