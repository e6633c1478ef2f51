// Checked handles: every handle the layer gives out is an index with a generation
// and a tag, looked up on each use, so a stale, foreign or made-up handle is
// recognised and refused instead of being followed as a pointer.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace winapi {

template <typename Object>
class HandleTable {
public:
    // Each table gets its own tag (1..255), so handles of different tables never
    // collide and one table refuses another's handles.
    explicit HandleTable(std::uint8_t tag) : tag_(tag) {}

    std::uintptr_t insert(std::unique_ptr<Object> object) {
        std::uint32_t index;
        if (!freeSlots_.empty()) {
            index = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back(Slot{});
        }
        Slot& slot = slots_[index];
        slot.object = std::move(object);
        ++live_;
        return encode(index, slot.generation);
    }

    Object* find(std::uintptr_t handle) const {
        const Slot* slot = slotOf(handle);
        return slot ? slot->object.get() : nullptr;
    }

    template <typename Handle>
    Object* find(Handle handle) const {
        return find(reinterpret_cast<std::uintptr_t>(handle));
    }

    // Takes the object out; the handle (and every copy of it) becomes stale.
    std::unique_ptr<Object> remove(std::uintptr_t handle) {
        Slot* slot = const_cast<Slot*>(slotOf(handle));
        if (slot == nullptr) {
            return nullptr;
        }
        std::unique_ptr<Object> object = std::move(slot->object);
        slot->generation = (slot->generation + 1) & kGenerationMask;
        freeSlots_.push_back(indexOf(handle));
        --live_;
        return object;
    }

    template <typename Handle>
    std::unique_ptr<Object> remove(Handle handle) {
        return remove(reinterpret_cast<std::uintptr_t>(handle));
    }

    std::size_t size() const { return live_; }

    // Calls visit(handle, object) for every live object, in slot order.
    template <typename Visitor>
    void forEach(Visitor&& visit) const {
        for (std::uint32_t index = 0; index < slots_.size(); ++index) {
            if (slots_[index].object) {
                visit(encode(index, slots_[index].generation), *slots_[index].object);
            }
        }
    }

private:
    static constexpr std::uint32_t kIndexBits = 20;
    static constexpr std::uint32_t kGenerationBits = 8;
    static constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
    static constexpr std::uint32_t kGenerationMask = (1u << kGenerationBits) - 1;

    struct Slot {
        std::unique_ptr<Object> object;
        std::uint32_t generation = 0;
    };

    // Layout (low to high): index + 1 (20 bits), generation (8 bits), tag (8 bits).
    // The value is never 0, and fits 32 bits for code that passes handles through ints.
    std::uintptr_t encode(std::uint32_t index, std::uint32_t generation) const {
        return (static_cast<std::uintptr_t>(tag_) << (kIndexBits + kGenerationBits)) |
               (static_cast<std::uintptr_t>(generation) << kIndexBits) | (index + 1);
    }

    static std::uint32_t indexOf(std::uintptr_t handle) {
        return static_cast<std::uint32_t>(handle & kIndexMask) - 1;
    }

    const Slot* slotOf(std::uintptr_t handle) const {
        if ((handle >> (kIndexBits + kGenerationBits)) != tag_ || (handle & kIndexMask) == 0) {
            return nullptr;
        }
        const std::uint32_t index = indexOf(handle);
        const std::uint32_t generation =
            static_cast<std::uint32_t>(handle >> kIndexBits) & kGenerationMask;
        if (index >= slots_.size() || slots_[index].generation != generation ||
            !slots_[index].object) {
            return nullptr;
        }
        return &slots_[index];
    }

    std::uint8_t tag_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t live_ = 0;
};

// Tags of the layer's handle tables.
enum HandleTag : std::uint8_t {
    kWindowTag = 0x11,
    kDeviceContextTag = 0x12,
    kGdiObjectTag = 0x13,
    kMenuTag = 0x14,
    kIconTag = 0x15,
    kCursorTag = 0x16,
    kRegistryKeyTag = 0x17,
};

template <typename Handle>
Handle to_handle(std::uintptr_t value) {
    return reinterpret_cast<Handle>(value);
}

}  // namespace winapi
