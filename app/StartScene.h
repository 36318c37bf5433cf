#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
class World;
}

// `lantern --scene NAME`: the game starts in a chapter, a mini-game or any
// scene of the build list instead of its home scene, still through the
// loading screen of the first scene. A chapter loads its environment scene
// and its own scene beside it, as the story loads it.
class StartScene {
public:
    // A name that is no chapter, mini-game or scene; the message lists the
    // names there are.
    class UnknownName : public std::invalid_argument {
    public:
        using std::invalid_argument::invalid_argument;
    };

    // The scenes NAME opens, in load order; nothing for the first scene of
    // the build list (the game boots as always). The story is the one the
    // first scene of the build list with a StoryManager records. The world
    // must have its assets and build list open; bad story records throw
    // ContentError.
    static std::optional<std::vector<std::string>> Resolve(engine::World& world, const std::string& name);

    // With the first scene loaded and before its first frame: the scene's
    // first-scene loaders open `scenes` in place of their own (a chapter's
    // two through the loading screen as the story does). Without a loader
    // or a loading screen the scenes load directly.
    static void Open(engine::World& world, const std::vector<std::string>& scenes);
};
