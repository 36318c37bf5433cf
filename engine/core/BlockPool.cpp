#include "engine/core/BlockPool.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Under the address sanitizer a free block is poisoned until it is handed out
// again, so a use after free still stops the program.
#define LANTERN_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define LANTERN_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define LANTERN_POISON(p, n) ((void)(p), (void)(n))
#define LANTERN_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {

constexpr std::size_t kClasses = BlockPool::kLargest / BlockPool::kGrain;
constexpr std::size_t kSlabBytes = 64 * 1024;
constexpr std::size_t kSlabAlignment = 64;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* next = nullptr;  // the untouched rest of the newest slab
    char* end = nullptr;
};

struct Pool {
    std::mutex mutex;
    std::array<SizeClass, kClasses> classes;
    // Every slab by its start: the free lists reach slabs only through the
    // blocks they hold, which a leak checker cannot follow.
    std::vector<void*> slabs;
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // never destroyed: objects freed at exit still need it
    return *pool;
}

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / BlockPool::kGrain;
}

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
    if (size > kLargest) return ::operator new(size);
    const std::size_t index = ClassOf(size);
    const std::size_t block = (index + 1) * kGrain;
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    SizeClass& c = pool.classes[index];
    if (FreeBlock* b = c.free) {
        LANTERN_UNPOISON(b, block);
        c.free = b->next;
        return b;
    }
    if (c.next == c.end) {
        // Slabs hold a whole number of blocks and start on a cache line.
        const std::size_t count = kSlabBytes / block;
        pool.slabs.reserve(pool.slabs.size() + 1);  // before taking the slab, so nothing can leak it
        c.next = static_cast<char*>(::operator new(count * block, std::align_val_t(kSlabAlignment)));
        pool.slabs.push_back(c.next);
        c.end = c.next + count * block;
    }
    void* p = c.next;
    c.next += block;
    return p;
}

void BlockPool::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size > kLargest) {
        // The unsized form: clang declares the sized one only with -fsized-deallocation.
        ::operator delete(p);
        return;
    }
    const std::size_t index = ClassOf(size);
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    SizeClass& c = pool.classes[index];
    auto* b = static_cast<FreeBlock*>(p);
    b->next = c.free;
    c.free = b;
    LANTERN_POISON(b, (index + 1) * kGrain);
}

}  // namespace engine
