/*
 * Plays through the shooter mode of the HUD: entering it, clicking the shoot button, and following
 * the shot, the charges and the panels. A click reaches ShooterSetup, whose onShoot event takes a
 * charge from the Counter, and the counter's change event goes on to SuckerCounterController,
 * which switches the vacuum's capture volume. SetUp() wires this chain by hand, and the tests then
 * act through the HUD or by switching the shooter object. Throws are checked by comparing the
 * shot's velocity with the one computed for the expected target, straight after the click and
 * before any frame runs.
 */
#include "support/HudFixture.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioDevice.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "game/blocks/Counter.h"
#include "game/blocks/Projectile.h"
#include "game/player/SuckObject.h"
#include "game/enemies/SuckerCounterController.h"
#include "game/player/ShooterSetup.h"

using engine::GameObject;

namespace {

// The HUD's play scene with a gameplay camera at (0, 1, -3) looking along
// +z, a shot template, the shooter on the hero's shooter object and the
// vacuum with its charge counter (5 at most) and capture volume.
class ShooterTest : public testing_support::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        Load("Play");
        AudioPlayer* audio = MakeAudio();
        audio->audiosData.push_back(
            {AudioPlayer::AudioType::MagicPoof, std::make_shared<engine::AudioClip>("Poof", 0.3f)});
        GameObject* camObject = world->CreateGameObject("GameplayCamera");
        camObject->transform()->SetPosition({0, 1, -3});
        Hub()->cam = camObject->AddComponent<engine::Camera>();

        // The template is inactive before its components go on and stays so. That also keeps it
        // out of the results of Shots(), which would otherwise count one too many.
        GameObject* shot = world->CreateGameObject("Shot");
        shot->SetActive(false);
        shot->SetLayer(2);  // the shot itself is never what the aim ray finds
        shot->AddComponent<engine::Rigidbody>();
        shot->AddComponent<engine::SphereCollider>()->radius = 0.1f;
        auto* projectile = shot->AddComponent<Projectile>();

        hero = Hub()->Player().Get();
        // Kinematic, so that gravity does not carry the hero away from the place it is given on
        // the next line.
        hero->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        hero->transform()->SetPosition({0, -10, 0});  // out of the aim's way
        GameObject* vacuumObject = hero->transform()->Find("Vacuum")->gameObject();
        vacuum = vacuumObject->AddComponent<SuckObject>();
        hero->GetComponent<PlayerInventory>()->sucker = vacuum;
        GameObject* mouth = world->CreateGameObject("Mouth");
        mouth->transform()->SetParent(vacuumObject->transform());
        counter = world->CreateGameObject("Charges")->AddComponent<Counter>();
        counter->maxCount = 5;
        counter->autoUpdateMaxCount = false;
        auto* controller = counter->gameObject()->AddComponent<SuckerCounterController>();
        controller->suckerCollider = mouth;
        controller->counter = counter;
        // Links the counter to the capture volume: each change of the count reaches the controller
        // through this call. Without it the mouth would not follow the charges.
        counter->onCountChanged.AddPersistentCall(controller, "Listener_UpdateSucker");

        shooterObject = hero->GetComponent<PlayerInventory>()->Shooter().Get();
        shooterObject->transform()->SetPosition({0, 1, 0});
        GameObject* point = world->CreateGameObject("ShootPoint");
        // The point is parented first and then placed in world space, one unit ahead of the
        // shooter. As a child it moves when the shooter turns, so a test that rotates the shooter
        // has to put it back.
        point->transform()->SetParent(shooterObject->transform());
        point->transform()->SetPosition({0, 1, 1});
        shooter = shooterObject->AddComponent<ShooterSetup>();
        shooter->toShoot = projectile;
        shooter->shootPoint = point->transform();
        // Spending a charge is wired here as a listener of the shot event, so the count can reach
        // zero while a click is still being handled.
        shooter->onShoot.AddPersistentCall(counter, "Listener_DeductCount");
        shooter->onShoot.AddListener(shooter, [this] { ++shots; });
        // Opened last, when the camera, vacuum, counter and shooter are all in place.
        hud = OpenHud();
    }
    // Enters shooter mode with charges, as the HUD's button does.
    void EnterShooterMode(int charges) {
        // The charges go in before the mode is entered, because a count of zero hides the shooter
        // button and closes the panel.
        counter->SetCount(charges);
        hud->Listener_OnShooterBtn();
    }
    std::vector<Projectile*> Shots() {
        std::vector<Projectile*> out;
        for (Projectile* p : world->FindObjectsOfType<Projectile>())  // the template itself is inactive
            out.push_back(p);
        return out;
    }
    // The launch that lands on `target` from the shooting point.
    void ExpectThrownAt(const Projectile& p, const glm::vec3& target) {
        // The start point is fixed at (0, 1, 1), so shootPoint must be there at the moment of the
        // click. The flight time is read from the shot itself. Call this before running a frame,
        // since a physics step may change the velocity.
        const glm::vec3 want = Projectile::VelocityToTarget({0, 1, 1}, target, p.targetReachTime);
        const glm::vec3 got = p.gameObject()->GetComponent<engine::Rigidbody>()->Velocity();
        EXPECT_NEAR(glm::distance(got, want), 0.0f, 1e-3f) << got.x << " " << got.y << " " << got.z;
    }
    int Poofs() { return engine::AudioDevice::Of(*world).Count(engine::AudioEventKind::OneShot, "Poof"); }

    GameObject* hero = nullptr;
    GameObject* shooterObject = nullptr;
    SuckObject* vacuum = nullptr;
    Counter* counter = nullptr;
    ShooterSetup* shooter = nullptr;
    HUDMenu* hud = nullptr;
    int shots = 0;
};

TEST_F(ShooterTest, AClickPlaysOnePoofSpendsOneChargeAndThrowsOneShotAtTheWallItAimsAt) {
    GameObject* wall = world->CreateGameObject("Wall");
    // The wall is 1 thick and centred at z = 10.5, so its near face lies at z = 10. The camera at
    // height 1 looks straight along +z and meets it at (0, 1, 10), the target expected below.
    wall->transform()->SetPosition({0, 1, 10.5f});
    wall->AddComponent<engine::BoxCollider>()->size = {20, 20, 1};
    EnterShooterMode(3);
    hud->ShootBtn()->Press();
    EXPECT_EQ(Poofs(), 1);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(counter->Count(), 2);
    ASSERT_EQ(Shots().size(), 1u);
    Projectile* p = Shots()[0];
    // The shot has to be free of the shooter and the shoot point; as a child it would be dragged
    // along by the hero and switched off with the shooter object.
    EXPECT_EQ(p->transform()->Parent(), nullptr);
    EXPECT_TRUE(p->gameObject()->ActiveSelf());
    EXPECT_FALSE(p->gameObject()->GetComponent<engine::Rigidbody>()->isKinematic);
    ExpectThrownAt(*p, {0, 1, 10});
}

TEST_F(ShooterTest, AShotAtTheEmptySkyGoesFiftyMetresAheadOfTheShooter) {
    // A quarter turn about y makes the shooter face +x while the camera looks up at nothing. The
    // expected target is (0, 1, 0) plus 50 along x, which is (50, 1, 0): the distance counts from
    // the shooter, as counting from the shoot point would give z = 1.
    shooterObject->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // Undoes the swing that the rotation above gave to the child, so that ExpectThrownAt() still
    // starts from the right place.
    shooter->shootPoint->SetPosition({0, 1, 1});
    Hub()->Cam()->transform()->SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));  // up
    EnterShooterMode(3);
    hud->ShootBtn()->Press();
    ASSERT_EQ(Shots().size(), 1u);
    ExpectThrownAt(*Shots()[0], glm::vec3(50, 1, 0));
}

TEST_F(ShooterTest, TheAimRayPassesThroughTheWholePixelAtTheScreensCentre) {
    // Both sizes are odd, so the exact centre is (540.5, 1200.5) while the whole pixel is (540,
    // 1200). With even sizes the two would coincide and the test could not tell them apart.
    engine::Screen::SetResolution(1081, 2401);
    GameObject* wall = world->CreateGameObject("Wall");
    wall->transform()->SetPosition({0, 1, 10.5f});
    wall->AddComponent<engine::BoxCollider>()->size = {40, 40, 1};
    EnterShooterMode(3);
    hud->ShootBtn()->Press();
    const engine::Ray ray = Hub()->Cam()->ScreenPointToRay({540, 1200, 0});
    // Solves origin.z + along x direction.z = 10 for the distance along the ray, because the ray
    // is slightly off the axis and its hit on the wall is not at x = 0, y = 1.
    const float along = (10.0f - ray.origin.z) / ray.direction.z;  // the wall's face
    ASSERT_EQ(Shots().size(), 1u);
    ExpectThrownAt(*Shots()[0], ray.GetPoint(along));
}

TEST_F(ShooterTest, SpendingTheLastChargeLeavesShooterModeAndStillThrowsTheShot) {
    // With a single charge, the click empties the counter and the mode closes while the shot is
    // being made. The shot must still end up released and moving.
    EnterShooterMode(1);
    hud->ShootBtn()->Press();
    EXPECT_EQ(counter->Count(), 0);
    EXPECT_FALSE(shooterObject->ActiveSelf());
    EXPECT_FALSE(hud->ShooterBtn()->gameObject()->ActiveSelf());
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_FALSE(Shots()[0]->gameObject()->GetComponent<engine::Rigidbody>()->isKinematic);
    // There is no wall here, so the target is 50 ahead of the shooter at z = 0, giving z = 50 and
    // not 51.
    ExpectThrownAt(*Shots()[0], glm::vec3(0, 1, 50));
    hud->ShootBtn()->Press();  // the button is inert once the mode is left
    EXPECT_EQ(Shots().size(), 1u);
}

TEST_F(ShooterTest, LeavingShooterModeRestoresTheNormalPanelAndTheVacuumAndSilencesTheButton) {
    EnterShooterMode(3);
    EXPECT_TRUE(hud->ShooterPanel()->ActiveSelf());
    EXPECT_FALSE(vacuum->gameObject()->ActiveSelf());
    // Leaves the mode by switching the object off directly, without the HUD, so the panels and the
    // vacuum have to react to the shooter's own deactivation.
    shooterObject->SetActive(false);
    EXPECT_TRUE(hud->NormalPanel()->ActiveSelf());
    EXPECT_TRUE(vacuum->gameObject()->ActiveSelf());
    hud->ShootBtn()->Press();
    EXPECT_EQ(shots, 0);
    // Each entry adds one listener: entering again fires once a click.
    shooterObject->SetActive(true);
    // Three entries in all by the next line. If leaving did not remove the click listener, the
    // single press would fire more than once.
    shooterObject->SetActive(false);
    shooterObject->SetActive(true);
    hud->ShootBtn()->Press();
    EXPECT_EQ(shots, 1);
}

TEST_F(ShooterTest, TheChargeCountSwitchesTheCaptureVolumeAndTheShooterButton) {
    // The vacuum is inactive during shooter mode, so the checks ask for the mouth's own flag,
    // which can be on under an inactive parent.
    GameObject* mouth = vacuum->transform()->Find("Mouth")->gameObject();
    struct Case {
        int count;
        bool volume;
        bool button;
    };
    // The maximum of 5 turns the capture volume off because nothing more fits, 3 leaves both
    // volume and button on, and 0 turns the volume on and the button off. Going from 5 to 3 flips
    // the volume, and from 3 to 0 the button.
    for (const Case& c : {Case{5, false, true}, Case{3, true, true}, Case{0, true, false}}) {
        hud->Listener_OnShooterBtn();
        counter->SetCount(c.count);
        EXPECT_EQ(mouth->ActiveSelf(), c.volume) << c.count;
        EXPECT_EQ(hud->ShooterBtn()->gameObject()->ActiveSelf(), c.button) << c.count;
        EXPECT_EQ(hud->ShooterPanel()->ActiveSelf(), c.count > 0) << "an empty vacuum closes the shooter panel";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "Sucker Counter: " + std::to_string(c.count)));
    }
}

}  // namespace
