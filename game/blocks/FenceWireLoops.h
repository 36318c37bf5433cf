#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

// Builds a coil of stacked wire circles into the line renderer on its own
// object. It does so only as the authoring command "Create Fence", run while
// the scene is being edited (`lantern edit`); the points are saved with the
// scene. Each run appends a coil after the points the line has.
class FenceWireLoops : public engine::Component {
    ENGINE_COMPONENT(FenceWireLoops, engine::Component)

public:
    static void Bind(engine::ClassBuilder<FenceWireLoops>& b);

    float loopIncrement = 0.5f;  // metres between circles along local z
    int numLoops = 5;
    float radius = 5.0f;   // metres
    int numSegments = 50;  // points per circle
    std::shared_ptr<engine::Material> lineMaterial;

private:
    void CreateFenceWire();
};
