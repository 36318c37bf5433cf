/*
 * Ties the scene data key "mesh" to the filter's primitive.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshFilter::Bind(ClassBuilder<MeshFilter>& b) {
    b.Field("mesh", &MeshFilter::mesh);
}

}  // namespace engine
