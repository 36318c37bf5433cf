#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

// Keeps a line running through a list of moving objects, every frame, also
// while the scene is being edited. Adding it to an object without a line
// renderer adds one. A missing point or line renderer is one error line until
// it is fixed, not one a frame.
class PointsToLineRenderer : public engine::Component {
    ENGINE_COMPONENT(PointsToLineRenderer, engine::Component)

public:
    static void Bind(engine::ClassBuilder<PointsToLineRenderer>& b);

    std::vector<engine::Ref<engine::Transform>> points;
    engine::Ref<engine::LineRenderer> lineRenderer;  // none: the one on its own object

    void Awake() override;
    void Update() override;

private:
    void UpdateLine();
    void Report(const std::string& fault);

    std::string reported_;  // the fault last written, until a frame goes right
};
