// The block pool that components and routine frames come from: blocks are
// reused, and what a reused block held stays dead to every handle.
#include "CoreTestKit.h"

#include "engine/core/BlockPool.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace coretest {
namespace {

using engine::BlockPool;

TEST(BlockPoolTest, AFreedBlockIsTheNextOfItsSizeClassAndOthersAreApart) {
    enum class Reuse { Same, Apart, HeapDecides };
    struct Case {
        std::size_t freed, asked;
        Reuse reuse;
    };
    const Case cases[] = {
        {40, 40, Reuse::Same},                                            // the same size
        {33, 48, Reuse::Same},                                            // one size class
        {48, 49, Reuse::Apart},                                           // the next class up
        {BlockPool::kLargest, BlockPool::kLargest, Reuse::Same},          // the largest pooled size
        {BlockPool::kLargest + 1, BlockPool::kLargest + 1, Reuse::HeapDecides},  // not pooled
    };
    for (const Case& c : cases) {
        void* keep = BlockPool::Allocate(c.freed);  // another live block of the class
        void* p = BlockPool::Allocate(c.freed);
        std::memset(p, 0xab, c.freed);
        BlockPool::Free(p, c.freed);
        void* q = BlockPool::Allocate(c.asked);
        EXPECT_NE(q, keep);
        if (c.reuse == Reuse::Same) {
            EXPECT_EQ(q, p) << c.freed << " then " << c.asked;
        } else if (c.reuse == Reuse::Apart) {
            EXPECT_NE(q, p) << c.freed << " then " << c.asked;
        }
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(q) % BlockPool::kGrain, 0u);
        std::memset(q, 0xcd, c.asked);  // the whole block is usable
        BlockPool::Free(q, c.asked);
        BlockPool::Free(keep, c.freed);
    }
}

TEST(BlockPoolTest, BlocksAskedForInARowLieSideBySide) {
    // Of a class nothing else in the program uses, so its slab is fresh.
    constexpr std::size_t kBlock = BlockPool::kLargest - BlockPool::kGrain;
    constexpr std::size_t kOdd = kBlock - 5;
    std::vector<char*> blocks;
    for (int i = 0; i < 8; ++i) blocks.push_back(static_cast<char*>(BlockPool::Allocate(kOdd)));
    for (std::size_t i = 1; i < blocks.size(); ++i) EXPECT_EQ(blocks[i] - blocks[i - 1], std::ptrdiff_t(kBlock)) << i;
    for (char* b : blocks) BlockPool::Free(b, kOdd);
}

using PoolTest = CoreTest;

// A component in a reused block is a new one: handles to the one before read as none.
TEST_F(PoolTest, AComponentMadeInAFreedBlockIsNotTheOneHandlesHeld) {
    engine::GameObject* g = Make("Holder");
    auto* first = g->AddComponent<Marker>();
    first->id = 7;
    engine::Ref<Marker> old(first);
    world->DestroyImmediate(first);
    auto* second = g->AddComponent<Marker>();
    EXPECT_EQ(static_cast<void*>(second), static_cast<void*>(first)) << "the freed block is reused";
    EXPECT_FALSE(old) << "the old handle reads as none";
    EXPECT_EQ(second->id, 0) << "a fresh component, not the old one's fields";
    EXPECT_EQ(g->GetComponent<Marker>(), second);
}

engine::Routine CountFrames(int* frames, int until) {
    while (*frames < until) {
        ++*frames;
        co_await engine::WaitForFrame{};
    }
}

// A routine started in the frame of one that ended runs on its own, and
// the ended one's handle says it is over.
TEST_F(PoolTest, ARoutineInAFreedFrameRunsAloneAndTheEndedOneStaysEnded) {
    auto* owner = Make("Owner")->AddComponent<Marker>();
    int a = 0, b = 0;
    engine::RoutineHandle first = owner->StartCoroutine(CountFrames(&a, 2));
    Frames(3);
    EXPECT_FALSE(first.IsRunning());
    engine::RoutineHandle second = owner->StartCoroutine(CountFrames(&b, 3));
    Frames(5);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(second.IsRunning());
    EXPECT_EQ(world->RunningRoutineCount(), 0u);
}

}  // namespace
}  // namespace coretest
