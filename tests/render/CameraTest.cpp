/*
 * Checks a camera's mapping between world points and pixels in both directions, and which camera
 * counts as the main one. The fixture fixes the screen size, so expected pixels can be worked out
 * by hand. The ray test then uses WorldToScreenPoint, which the first test checks against known
 * numbers, to judge the opposite conversions.
 */
#include "support/WorldFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderClasses.h"
#include "engine/render/Screen.h"

#include <cmath>

using namespace engine;

class CameraTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterRenderClasses();
        // The pixel values below depend on this size: the centre is (400, 300), the aspect ratio
        // is 4/3, and y counts upwards from the bottom edge.
        Screen::SetResolution(800, 600);
    }
    Camera* MakeCamera(const char* name = "Cam") {
        GameObject* g = world->CreateGameObject(name);
        return g->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ProjectsWorldPointsToPixelsWithDepth) {
    Camera* cam = MakeCamera();
    cam->fieldOfView = 90.0f;  // at depth d the view is 2d high and 2d * 4/3 wide
    struct Case {
        glm::vec3 world;
        glm::vec3 screen;
    } cases[] = {
        {{0, 0, 10}, {400, 300, 10}},          // straight ahead: the centre
        {{0, 10, 10}, {400, 600, 10}},         // the top edge
        {{-10.0f * 4 / 3, -10, 10}, {0, 0, 10}},  // the lower-left corner
        {{5, 0, 20}, {400 + 5.0f / (20 * 4.0f / 3) * 400, 300, 20}},
    };
    // In the last row, half the view at depth 20 is 20 * 4/3 = 26.67 wide, so x = 5 lies 5 / 26.67
    // * 400 = 75 pixels right of the centre, at 475.
    for (const auto& c : cases) {
        glm::vec3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4);
    }
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.0f) << "a point behind has negative depth";
}

TEST_F(CameraTest, ScreenRaysPassThroughTheirPixelsFromTheNearPlane) {
    Camera* cam = MakeCamera();
    cam->transform()->SetPosition({3, 2, -7});
    // Turning about all three axes makes a swapped axis or wrong sign show up, which an unrotated
    // camera could hide.
    cam->transform()->SetRotation(Quat::Euler(20, -35, 10));
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (glm::vec2 px : {glm::vec2(400, 300), glm::vec2(0, 0), glm::vec2(800, 600), glm::vec2(123, 456)}) {
            Ray ray = cam->ScreenPointToRay({px, 0});
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5);
            glm::vec3 origin = cam->WorldToScreenPoint(ray.origin);
            EXPECT_NEAR(origin.z, cam->nearClipPlane, 1e-4) << "the ray starts on the near plane";
            // Two distances along the ray must land on the same pixel, which tests its direction
            // as well as its origin.
            for (float d : {1.0f, 25.0f}) {
                glm::vec3 back = cam->WorldToScreenPoint(ray.GetPoint(d));
                EXPECT_NEAR(back.x, px.x, 1e-2) << "ortho " << ortho;
                EXPECT_NEAR(back.y, px.y, 1e-2) << "ortho " << ortho;
            }
            // The third component is the depth in front of the camera, not the distance along the
            // ray, so projecting back must give 12 again.
            glm::vec3 w = cam->ScreenToWorldPoint({px, 12.0f});
            glm::vec3 s = cam->WorldToScreenPoint(w);
            EXPECT_NEAR(s.x, px.x, 1e-2);
            EXPECT_NEAR(s.z, 12.0f, 1e-3);
        }
    }
    Ray centre = cam->ScreenPointToRay({400, 300, 0});
    EXPECT_NEAR(glm::dot(centre.direction, cam->transform()->Forward()), 1.0f, 1e-5);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* plain = MakeCamera("Plain");
    Camera* main = MakeCamera("Main");
    EXPECT_EQ(Camera::Main(), nullptr);
    main->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Enabled again first, so that the inactive object is the only reason for the null that
    // follows.
    main->SetEnabled(true);
    main->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{plain});
}
