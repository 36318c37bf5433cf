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
#include "game/play/GameManager.h"
#include "game/menus/HUDMenu.h"
#include "game/player/PlayerInventory.h"

namespace {
HUDMenu* LiveHud() {
    engine::Ref<GameManager> hub = GameManager::Instance();
    HUDMenu* hud = hub ? hub->HudMenu().Get() : nullptr;
    return hud && !hud->IsPendingDestroy() ? hud : nullptr;
}
PlayerInventory* HeroInventory() {
    engine::Ref<GameManager> hub = GameManager::Instance();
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
    if (HUDMenu* hud = LiveHud()) {
        if (engine::GameObject* panel = hud->ShooterPanel().Get()) panel->SetActive(true);
        if (engine::Button* shoot = hud->ShootBtn().Get()) {
            shoot->OnClick()->AddListener(this, &ShooterSetup::Shoot);
            listenedButton_ = shoot;
        }
    }
    if (PlayerInventory* inventory = HeroInventory())
        if (engine::GameObject* shooter = inventory->Shooter().Get()) shooter->SetActive(true);
}

void ShooterSetup::OnDisable() {
    // The shooter panel stays: the HUD's own mode switch hides it.
    if (HUDMenu* hud = LiveHud())
        if (engine::GameObject* panel = hud->NormalPanel().Get()) panel->SetActive(true);
    if (engine::Button* shoot = listenedButton_.Get()) shoot->OnClick()->RemoveListener(this, &ShooterSetup::Shoot);
    listenedButton_ = nullptr;
    if (PlayerInventory* inventory = HeroInventory())
        if (SuckObject* vacuum = inventory->Sucker().Get()) vacuum->gameObject()->SetActive(true);
}

void ShooterSetup::Shoot() {
    Projectile* original = toShoot.Get();
    engine::Transform* from = shootPoint.Get();
    if (!original || !from) {
        engine::Log::Error("ShooterSetup: needs a projectile to shoot and a point to shoot from", this);
        return;
    }
    engine::World* world = gameObject()->GetWorld();
    engine::GameObject* copy = world->Instantiate(*original->gameObject(), from->Position(), glm::quat(1, 0, 0, 0));
    copy->SetActive(true);
    engine::Ref<Projectile> shot = copy->GetComponent<Projectile>();
    if (engine::Ref<AudioPlayer> audio = AudioPlayer::Instance())
        audio->PlaySFXAudio(AudioPlayer::AudioType::MagicPoof);
    // Spending the last charge leaves shooter mode and switches this object
    // off inside the raise; the shot goes on all the same.
    onShoot.Invoke();

    glm::vec3 target = transform()->Position() + transform()->Forward() * kSkyShotDistance;
    engine::Ref<GameManager> hub = GameManager::Instance();
    if (engine::Camera* cam = hub ? hub->Cam().Get() : nullptr) {
        // Whole pixels: the centre of an odd-sized screen rounds down.
        const glm::vec3 centre(float(engine::Screen::Width() / 2), float(engine::Screen::Height() / 2), 0.0f);
        const engine::Ray ray = cam->ScreenPointToRay(centre);
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(ray.origin, ray.direction, hit)) target = hit.point;
    }
    if (Projectile* p = shot.Get()) p->ThrowProjectile(target);
}
