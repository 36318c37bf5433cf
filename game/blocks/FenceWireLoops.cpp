/*
 * Appends stacked circles of points to the line renderer beside it, on command rather than during
 * play. The counts are checked before anything is changed, so a refused run leaves the line as it
 * was.
 */
#include "game/blocks/FenceWireLoops.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"

#include <cmath>
#include <string>

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kWireWidth = 0.1f;  // metres
// Far more than any fence needs; a count past it is a slip in the data that
// would otherwise eat the memory.
constexpr long long kMostPoints = 1 << 20;
}  // namespace

void FenceWireLoops::Bind(engine::ClassBuilder<FenceWireLoops>& b) {
    b.Field("loopIncrement", &FenceWireLoops::loopIncrement)
        .Field("numLoops", &FenceWireLoops::numLoops)
        .Field("radius", &FenceWireLoops::radius)
        .Field("numSegments", &FenceWireLoops::numSegments)
        .Field("lineMaterial", &FenceWireLoops::lineMaterial)
        .Command("Create Fence", &FenceWireLoops::CreateFenceWire);
}

void FenceWireLoops::CreateFenceWire() {
    auto* line = GetComponent<engine::LineRenderer>();
    if (!line) {
        engine::Log::Error("FenceWireLoops: no line renderer on this object", this);
        return;
    }
    // Widened to 64 bits so that the product of two large counts cannot overflow before it is
    // tested. A negative count means no loops.
    const long long loops = numLoops > 0 ? numLoops : 0;
    if (loops > 0 && numSegments < 1) {
        engine::Log::Error("FenceWireLoops: numSegments must be at least 1, not " + std::to_string(numSegments), this);
        return;
    }
    const long long added = loops * (numSegments > 0 ? numSegments : 0);
    if (line->PositionCount() + added > kMostPoints) {
        engine::Log::Error("FenceWireLoops: " + std::to_string(added) + " more points would pass the line's limit of " +
                               std::to_string(kMostPoints),
                           this);
        return;
    }
    // The look is applied before the test for no loops, so a run with zero loops still restyles
    // the existing line.
    line->SetSharedMaterial(lineMaterial);
    line->SetStartWidth(kWireWidth);
    line->SetEndWidth(kWireWidth);
    if (loops == 0) return;
    const float step = kTwoPi / static_cast<float>(numSegments);
    // Writing starts at the old count, which keeps the earlier points; the defaults of 5 loops and
    // 50 segments add 250 after them.
    int at = line->PositionCount();
    line->SetPositionCount(at + static_cast<int>(added));
    for (int i = 0; i < numLoops; ++i) {
        float a = 0.0f;
        for (int j = 0; j < numSegments; ++j) {
            // With 4 segments and radius 5 a circle visits (5, 0), (0, 5), (-5, 0) and (0, -5),
            // and does not repeat its first point; the line runs on from there to the next circle.
            // At an increment of 0.5 the third circle lies at z = 1.
            line->SetPosition(
                at++, glm::vec3(std::cos(a) * radius, std::sin(a) * radius, loopIncrement * static_cast<float>(i)));
            a += step;
        }
    }
}
