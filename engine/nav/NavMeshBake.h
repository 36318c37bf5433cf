#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/nav/NavMeshWorld.h"

namespace engine {

class World;

// A navigation mesh baked when the content is authored and shipped beside its
// scenes as content/nav/<Scene>.navmesh, named after the scene that holds the
// walkable ground ("A+B" when several do). A load whose walkable sources and
// settings hash as the bake's adds its tiles instead of voxelising anything.
//
// The file, little-endian: "LNAVBAKE", format version (u32), the sources'
// hash (u64), the scenes loaded to bake it (u32 count, each a u32 length and
// its bytes), the tile grid (origin and tile size as three and two f32, tile
// and polygon limits as two i32), and the tiles (u32 count, each a u32 size
// and Detour's tile data, its links cleared).
struct NavMeshBake {
    std::vector<std::string> scenes;  // in load order, the first alone, the others added
    std::uint64_t sourcesHash = 0;
    NavMeshTiles tiles;

    static std::filesystem::path FileFor(const std::filesystem::path& contentDir, const std::string& name);

    std::string Encode() const;
    // Throws ContentError naming `file` when the bytes are not a sound bake.
    static NavMeshBake Decode(const std::string& bytes, const std::string& file);
    // Reads and decodes a file; throws ContentError (ContentReadError when
    // the machine ran out of something) naming it.
    static NavMeshBake Read(const std::filesystem::path& file);

    // Loads `scenes` into the world (which has its content open and nothing
    // loaded) as the story loads a chapter, bakes their navigation with Recast
    // and writes it to the content folder. Returns the file written. Throws
    // ContentError when a scene does not load or nothing walkable comes out.
    static std::filesystem::path Author(World& world, const std::vector<std::string>& scenes);
};

}  // namespace engine
