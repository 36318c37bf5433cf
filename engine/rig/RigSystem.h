#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/System.h"

namespace engine {

class CameraBrain;
class TargetGroup;
class VirtualCamera;
class World;

// Steps a world's camera rig after LateUpdate, after the animators (so the
// cameras see where animation and constraints left their targets): target
// groups first, then the brains.
class RigSystem final : public System {
public:
    static RigSystem& Of(World& world);

    int Order() const override { return 50; }
    void LateUpdate(float dtSeconds) override;

    void Register(VirtualCamera& camera);  // stamps it as enabled last
    void Unregister(VirtualCamera& camera);
    void Register(CameraBrain& brain);
    void Unregister(CameraBrain& brain);
    void Register(TargetGroup& group);
    void Unregister(TargetGroup& group);

    // The active and enabled virtual camera of highest priority, the one
    // enabled last among equals; none when there is none.
    VirtualCamera* LiveCamera() const;
    const std::vector<VirtualCamera*>& Cameras() const { return cameras_; }
    // Counts the late updates, from 1: which pass a camera was last worked out in.
    std::uint64_t Pass() const { return pass_; }

private:
    std::vector<VirtualCamera*> cameras_;
    std::vector<CameraBrain*> brains_;
    std::vector<TargetGroup*> groups_;
    std::uint64_t nextStamp_ = 1;
    std::uint64_t pass_ = 1;
};

}  // namespace engine
