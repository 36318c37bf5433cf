/*
 * Runs shooter mode between enabling and disabling. Enabling announces the mode, listens for the
 * shoot button and shows the shooter; disabling announces the end, stops listening and brings the
 * vacuum back. Shoot copies the projectile, lets onShoot spend the charge, and last works out the
 * aim and throws the copy. That event can disable this very component in the middle of a shot, so
 * the code after it relies on references that are checked again.
 */
#include "game/player/ShooterSetup.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SerialTypes.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/blocks/AudioPlayer.h"
#include "game/flow/PlayEvents.h"
#include "game/player/PlayerHub.h"
#include "game/player/PlayerInventory.h"
#include "game/player/SuckObject.h"

namespace {
// Null when there is no hub, hero or inventory; callers then skip the hero's objects but still
// deal with the play events.
PlayerInventory* HeroInventory() {
    engine::Ref<PlayerHub> hub = PlayerHub::Instance();
    engine::GameObject* hero = hub ? hub->Player().Get() : nullptr;
    return hero ? hero->GetComponent<PlayerInventory>() : nullptr;
}
}  // namespace

void ShooterSetup::Bind(engine::ClassBuilder<ShooterSetup>& b) {
    b.Field("toShoot", &ShooterSetup::toShoot)
        .Field("shootPoint", &ShooterSetup::shootPoint)
        .Event("onShoot", &ShooterSetup::onShoot)
        .Handler("Shoot", &ShooterSetup::Shoot);
}

void ShooterSetup::OnEnable() {
    if (PlayEvents* events = PlayEvents::Find()) {
        events->shooterSwitched.Raise(true);
        events->shootPressed.Subscribe(this, &ShooterSetup::Shoot);
    }
    if (PlayerInventory* inventory = HeroInventory())
        if (engine::GameObject* shooter = inventory->Shooter().Get()) shooter->SetActive(true);
}

void ShooterSetup::OnDisable() {
    // The shooter panel stays: the HUD's own mode switch hides it.
    if (PlayEvents* events = PlayEvents::Find()) {
        events->shooterSwitched.Raise(false);
        events->shootPressed.Unsubscribe(this, &ShooterSetup::Shoot);
    }
    // Counterpart of showing the shooter in OnEnable: leaving the mode puts the vacuum back in the
    // hero's hands.
    if (PlayerInventory* inventory = HeroInventory())
        if (SuckObject* vacuum = inventory->Sucker().Get()) vacuum->gameObject()->SetActive(true);
}

void ShooterSetup::Shoot() {
    Projectile* original = toShoot.Get();
    engine::Transform* from = shootPoint.Get();
    // Checked before anything is created or raised, so a shot that cannot be made spends no
    // charge.
    if (!original || !from) {
        engine::Log::Error("ShooterSetup: needs a projectile to shoot and a point to shoot from", this);
        return;
    }
    engine::World* world = gameObject()->GetWorld();
    engine::GameObject* copy = world->Instantiate(*original->gameObject(), from->Position(), glm::quat(1, 0, 0, 0));
    // Switched on explicitly, so an original kept inactive as a template still gives a live shot.
    copy->SetActive(true);
    // Held as a Ref across onShoot, whose handlers may destroy the copy; the check before the
    // throw then skips it.
    engine::Ref<Projectile> shot = copy->GetComponent<Projectile>();
    if (engine::Ref<AudioPlayer> audio = AudioPlayer::Instance())
        audio->PlaySFXAudio(AudioPlayer::AudioType::MagicPoof);
    // Spending the last charge leaves shooter mode and switches this object
    // off inside the raise; the shot goes on all the same.
    onShoot.Invoke();

    // The aim when there is no camera or its ray hits nothing: standing at (0, 1, 0) and facing
    // along +z gives (0, 1, 50).
    glm::vec3 target = transform()->Position() + transform()->Forward() * kSkyShotDistance;
    engine::Ref<PlayerHub> hub = PlayerHub::Instance();
    if (engine::Camera* cam = hub ? hub->Cam().Get() : nullptr) {
        // Whole pixels: the centre of an odd-sized screen rounds down.
        const glm::vec3 centre(float(engine::Screen::Width() / 2), float(engine::Screen::Height() / 2), 0.0f);
        const engine::Ray ray = cam->ScreenPointToRay(centre);
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(ray.origin, ray.direction, hit)) target = hit.point;
    }
    if (Projectile* p = shot.Get()) p->ThrowProjectile(target);
}
