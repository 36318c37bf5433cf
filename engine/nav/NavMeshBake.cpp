/*
 * Writes and reads the binary file of a baked navigation mesh, and makes one from a list of
 * scenes. Author loads the scenes, has NavMeshSystem bake them, and writes what Encode returns;
 * Read goes the other way through Decode. Encode and Decode must agree field for field, since the
 * format has no tags to find a field by. Decode checks each count and size before using it, so a
 * damaged file ends in a ContentError.
 */
#include "engine/nav/NavMeshBake.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <type_traits>

#include "engine/core/ContentJson.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'L', 'N', 'A', 'V', 'B', 'A', 'K', 'E'};
// Raise this whenever the order, width or meaning of a field changes, since Decode accepts only an
// equal version.
constexpr std::uint32_t kFormatVersion = 1;
// More than any scene list or tile grid a bake makes; a count past these is a broken file.
constexpr std::uint32_t kMostScenes = 64;
constexpr std::uint32_t kMostNameBytes = 256;
constexpr std::uint32_t kMostTileBytes = 64u << 20;

// Appends values in little-endian order whatever the machine. The width written is that of the
// argument's type, which is why Encode casts sizes and limits to fixed-width types.
struct Writer {
    std::string out;
    template <class T>
    void Put(T v) {
        static_assert(std::is_arithmetic_v<T>);
        unsigned char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        if constexpr (std::endian::native == std::endian::big) std::reverse(std::begin(b), std::end(b));
        out.append(reinterpret_cast<const char*>(b), sizeof v);
    }
    void Bytes(const void* data, std::size_t size) { out.append(static_cast<const char*>(data), size); }
};

// Walks the bytes with at as its cursor, which never passes the end because each advance follows a
// Need. It holds references, so the bytes and the file name must outlive it.
struct Reader {
    const std::string& in;
    const std::string& file;
    std::size_t at = 0;

    [[noreturn]] void Fail(const std::string& why) const {
        throw ContentError(file + ": not a navigation bake: " + why + " (at byte " + std::to_string(at) + ")");
    }
    void Need(std::size_t n) const {
        // Subtracting keeps the test from overflowing, as at + n could with a huge n. With 100
        // bytes and at 96, a need of 4 passes and 5 fails.
        if (in.size() - at < n) Fail("it ends early");
    }
    template <class T>
    T Get() {
        Need(sizeof(T));
        unsigned char b[sizeof(T)];
        std::memcpy(b, in.data() + at, sizeof b);
        if constexpr (std::endian::native == std::endian::big) std::reverse(std::begin(b), std::end(b));
        at += sizeof b;
        T v;
        std::memcpy(&v, b, sizeof v);
        return v;
    }
    std::string Text(std::size_t n) {
        Need(n);
        std::string s = in.substr(at, n);
        at += n;
        return s;
    }
};

}  // namespace

std::filesystem::path NavMeshBake::FileFor(const std::filesystem::path& contentDir, const std::string& name) {
    return contentDir / "nav" / (name + ".navmesh");
}

// With one scene named "Town" the parts take 8 + 4 + 8 + 4 bytes up to the names, 4 + 4 for the
// name, 28 for the grid and 4 for the tile count, so the first tile's size is at byte 64.
std::string NavMeshBake::Encode() const {
    Writer w;
    w.Bytes(kMagic, sizeof kMagic);
    w.Put(kFormatVersion);
    w.Put(sourcesHash);
    w.Put(std::uint32_t(scenes.size()));
    for (const std::string& s : scenes) {
        w.Put(std::uint32_t(s.size()));
        w.Bytes(s.data(), s.size());
    }
    for (float f : tiles.origin) w.Put(f);
    w.Put(tiles.tileWidth);
    w.Put(tiles.tileHeight);
    w.Put(std::int32_t(tiles.maxTiles));
    w.Put(std::int32_t(tiles.maxPolys));
    w.Put(std::uint32_t(tiles.tiles.size()));
    for (const auto& t : tiles.tiles) {
        w.Put(std::uint32_t(t.size()));
        w.Bytes(t.data(), t.size());
    }
    // out is a member, not a local variable, so without the move it would be copied.
    return std::move(w.out);
}

NavMeshBake NavMeshBake::Decode(const std::string& bytes, const std::string& file) {
    Reader r{bytes, file};
    // kMagic has no terminating zero, so its length is given when the string is built.
    if (r.Text(sizeof kMagic) != std::string(kMagic, sizeof kMagic)) r.Fail("it does not start with LNAVBAKE");
    // Checked before any later field, whose layout depends on the version. The cursor has already
    // moved past it, so a wrong version is reported at byte 12.
    if (const auto version = r.Get<std::uint32_t>(); version != kFormatVersion)
        r.Fail("format version " + std::to_string(version) + ", where this build reads " +
               std::to_string(kFormatVersion));
    NavMeshBake bake;
    bake.sourcesHash = r.Get<std::uint64_t>();
    const auto sceneCount = r.Get<std::uint32_t>();
    if (sceneCount == 0 || sceneCount > kMostScenes) r.Fail("a scene count of " + std::to_string(sceneCount));
    for (std::uint32_t i = 0; i < sceneCount; ++i) {
        const auto size = r.Get<std::uint32_t>();
        if (size == 0 || size > kMostNameBytes) r.Fail("a scene name of " + std::to_string(size) + " bytes");
        bake.scenes.push_back(r.Text(size));
    }
    for (float& f : bake.tiles.origin) f = r.Get<float>();
    bake.tiles.tileWidth = r.Get<float>();
    bake.tiles.tileHeight = r.Get<float>();
    bake.tiles.maxTiles = r.Get<std::int32_t>();
    bake.tiles.maxPolys = r.Get<std::int32_t>();
    const auto tileCount = r.Get<std::uint32_t>();
    // Each tile takes at least its size field: a count past what is left is a lie.
    if (tileCount > (bytes.size() - r.at) / 4) r.Fail("a tile count of " + std::to_string(tileCount));
    for (std::uint32_t i = 0; i < tileCount; ++i) {
        const auto size = r.Get<std::uint32_t>();
        if (size > kMostTileBytes) r.Fail("a tile of " + std::to_string(size) + " bytes");
        // Must come before the iterators below are formed, or a size past the end would read
        // outside the buffer.
        r.Need(size);
        bake.tiles.tiles.emplace_back(bytes.begin() + std::ptrdiff_t(r.at),
                                      bytes.begin() + std::ptrdiff_t(r.at + size));
        r.at += size;
    }
    // Leftover bytes mean that some count or size was wrong, even if each field passed its own
    // check.
    if (r.at != bytes.size()) r.Fail("bytes after the last tile");
    // The checks so far cover only the framing; this one looks at the tile grid and its data, and
    // needs them complete.
    if (std::string fault = NavMeshWorld::CheckTiles(bake.tiles); !fault.empty()) r.Fail(fault);
    return bake;
}

NavMeshBake NavMeshBake::Read(const std::filesystem::path& file) {
    return Decode(ReadContentBytes(file), file.string());
}

std::filesystem::path NavMeshBake::Author(World& world, const std::vector<std::string>& scenes) {
    if (scenes.empty()) throw ContentError("no scene to bake the navigation of");
    // The first load replaces what is loaded and the rest add to it, so the order of the list
    // matters and is kept in the bake.
    for (std::size_t i = 0; i < scenes.size(); ++i)
        world.Scenes().LoadNow(scenes[i], i == 0 ? LoadSceneMode::Single : LoadSceneMode::Additive);
    std::string name;
    // The bake also fills in name, which decides the file's name, so the path can only be formed
    // afterwards.
    NavMeshBake bake = NavMeshSystem::Of(world).BakeToShip(name);
    bake.scenes = scenes;
    const std::filesystem::path file = FileFor(world.Assets().ContentDir(), name);
    std::filesystem::create_directories(file.parent_path());
    const std::string bytes = bake.Encode();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closed before the test because buffered bytes may reach the disk only now, and a failure to
    // write them shows in the stream's state.
    out.close();
    if (!out) throw ContentError(file.string() + ": could not be written");
    return file;
}

}  // namespace engine
