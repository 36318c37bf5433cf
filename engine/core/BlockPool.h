#pragma once

#include <cstddef>

namespace engine {

// Memory for the many small objects the frame walks (components, routine
// frames), kept apart from everything else: blocks of one size class come
// from slabs of their own, one after the other, so the components of a class
// made in a row lie side by side instead of between their objects, transforms
// and handles' blocks. Sizes are rounded up to `kGrain`; anything larger than
// `kLargest` goes to the ordinary heap. A freed block is the next one handed
// out of its class. Slabs are kept for reuse, never returned, and the pool
// outlives every static, so an object freed at exit still has its slab.
// Safe to use from any thread.
class BlockPool {
public:
    static constexpr std::size_t kGrain = 16;      // bytes; every block is aligned to it
    static constexpr std::size_t kLargest = 1024;  // bytes

    // Never null: throws std::bad_alloc as operator new does.
    static void* Allocate(std::size_t size);
    // `size` is what Allocate was given for `p`.
    static void Free(void* p, std::size_t size) noexcept;
};

}  // namespace engine
