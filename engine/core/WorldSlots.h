#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// Per-world state that game code reaches through static names: the scene
// singletons behind `Class::Instance()` and the events that classes of
// static members raise. Each type T gets one value, made on first use and
// dropped with the world, so a new world starts clean.
class WorldSlots {
public:
    WorldSlots() = default;
    WorldSlots(const WorldSlots&) = delete;
    WorldSlots& operator=(const WorldSlots&) = delete;
    ~WorldSlots() {
        // Latest first, the way objects that were made later may lean on earlier ones.
        for (auto i = order_.size(); i-- > 0;) slots_[order_[i]].reset();
    }

    template <class T>
    T& Get() {
        const std::size_t index = IndexOf<T>();
        if (index >= slots_.size()) slots_.resize(index + 1);
        auto& slot = slots_[index];
        if (!slot) {
            slot = std::make_unique<Slot<T>>();
            order_.push_back(index);
        }
        return static_cast<Slot<T>&>(*slot).value;
    }

private:
    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class T>
    struct Slot final : SlotBase {
        T value{};
    };

    // A small dense number per type, handed out on first use.
    static std::size_t NextIndex() {
        static std::size_t next = 0;
        return next++;
    }
    template <class T>
    static std::size_t IndexOf() {
        static const std::size_t index = NextIndex();
        return index;
    }

    std::vector<std::unique_ptr<SlotBase>> slots_;
    std::vector<std::size_t> order_;
};

}  // namespace engine
