// Checked handles: every handle the layer gives out is an index with a generation
// and a tag, looked up on each use, so a stale, foreign or made-up handle is
// recognised and refused instead of being followed as a pointer.
#pragma once

#include <array>
#include <cstddef>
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

// A checked table for small records used at a high rate (GDI's drawing objects and
// device contexts). The records live in the table's own slots, in fixed blocks so
// that their addresses stay put while they live; a lookup is a mask, a bounds check
// and one comparison against the live handle the slot stores. The table needs no
// code to start out empty, so it can be a constant-initialised static.
template <typename Object>
class InlineHandleTable {
  public:
    explicit constexpr InlineHandleTable(std::uint8_t tag) : tag_(tag) {}
    InlineHandleTable(const InlineHandleTable&) = delete;
    InlineHandleTable& operator=(const InlineHandleTable&) = delete;

    // Makes a free slot live and returns its handle, with *object pointing at the
    // slot's record as its last holder left it (the caller sets every field it uses).
    // 0 when the table is full.
    std::uintptr_t insert(Object** object) {
        if (freeCount_ == 0 && !grow()) {
            return 0;
        }
        return insertFree(object);
    }

    bool hasFreeSlot() const { return freeCount_ != 0; }

    // Adds a block of free slots; false when the table is at its limit.
    bool grow() {
        if (slotCount_ >= kMaxSlots) {
            return false;
        }
        const std::uint32_t newCount = slotCount_ + kBlockSize;
        if (newCount > freeStackCapacity_) {
            // Doubling, so that filling the table costs linear time.
            const std::uint32_t capacity =
                freeStackCapacity_ == 0 ? kBlockSize : 2 * freeStackCapacity_;
            auto stack = std::make_unique<Slot*[]>(capacity);
            for (std::uint32_t i = 0; i < freeCount_; ++i) {
                stack[i] = freeStack_[i];
            }
            freeStack_ = std::move(stack);
            freeStackCapacity_ = capacity;
        }
        blocks_[slotCount_ >> kBlockBits] = std::make_unique<Slot[]>(kBlockSize);
        // Lowest index on top, to be handed out first.
        for (std::uint32_t index = newCount; index-- > slotCount_;) {
            Slot& slot = slotAt(index);
            slot.index = index;
            freeStack_[freeCount_++] = &slot;
        }
        slotCount_ = newCount;
        return true;
    }

    // insert() when hasFreeSlot() is known: nothing that calls out, so callers on a
    // hot path stay free of register saving.
    std::uintptr_t insertFree(Object** object) {
        Slot& slot = *freeStack_[--freeCount_];
        slot.key = encode(slot.index, slot.generation);
        *object = &slot.object;
        return slot.key;
    }

    Object* find(std::uintptr_t handle) const {
        // Handle 0 wraps to an index beyond any table.
        const std::uint32_t index = static_cast<std::uint32_t>(handle & kIndexMask) - 1;
        if (index >= slotCount_) {
            return nullptr;
        }
        Slot& slot = slotAt(index);
        return slot.key == handle ? &slot.object : nullptr;
    }

    template <typename Handle>
    Object* find(Handle handle) const {
        return find(reinterpret_cast<std::uintptr_t>(handle));
    }

    // Makes the handle (and every copy of it) stale. The record stays in the slot
    // for the next insert, so the caller first releases what it owns. False when the
    // handle is not live.
    bool remove(std::uintptr_t handle) {
        if (find(handle) == nullptr) {
            return false;
        }
        removeLive(handle);
        return true;
    }

    // remove() for a handle find() has just accepted.
    void removeLive(std::uintptr_t handle) {
        const std::uint32_t index = static_cast<std::uint32_t>(handle & kIndexMask) - 1;
        Slot& slot = slotAt(index);
        slot.key = 0;
        slot.generation = (slot.generation + 1) & kGenerationMask;
        freeStack_[freeCount_++] = &slot;
    }

    template <typename Handle>
    bool remove(Handle handle) {
        return remove(reinterpret_cast<std::uintptr_t>(handle));
    }

    template <typename Handle>
    void removeLive(Handle handle) {
        removeLive(reinterpret_cast<std::uintptr_t>(handle));
    }

    std::size_t size() const { return slotCount_ - freeCount_; }

    // Calls visit(handle, object) for every live record, in slot order.
    template <typename Visitor>
    void forEach(Visitor&& visit) {
        for (std::uint32_t index = 0; index < slotCount_; ++index) {
            Slot& slot = slotAt(index);
            if (slot.key != 0) {
                visit(slot.key, slot.object);
            }
        }
    }

    // The platform's own ceiling on the graphics handles one program may hold.
    static constexpr std::uint32_t kMaxSlots = 65536;

  private:
    static constexpr std::uint32_t kIndexBits = 20;
    static constexpr std::uint32_t kGenerationBits = 8;
    static constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
    static constexpr std::uint32_t kGenerationMask = (1u << kGenerationBits) - 1;
    static constexpr std::uint32_t kBlockBits = 6;
    static constexpr std::uint32_t kBlockSize = 1u << kBlockBits;
    static constexpr std::uint32_t kMaxBlocks = kMaxSlots / kBlockSize;
    static_assert(kMaxSlots < kIndexMask, "index + 1 must fit the handle's index field");

    struct Slot {
        std::uintptr_t key = 0;  // the slot's handle while live, 0 while free
        std::uint32_t generation = 0;
        std::uint32_t index = 0;  // its own place in the table
        Object object{};
    };

    // Same layout as HandleTable's: index + 1, generation, tag (low to high).
    std::uintptr_t encode(std::uint32_t index, std::uint32_t generation) const {
        return (static_cast<std::uintptr_t>(tag_) << (kIndexBits + kGenerationBits)) |
               (static_cast<std::uintptr_t>(generation) << kIndexBits) | (index + 1);
    }

    Slot& slotAt(std::uint32_t index) const {
        return blocks_[index >> kBlockBits][index & (kBlockSize - 1)];
    }

    std::uint8_t tag_;
    std::uint32_t slotCount_ = 0;
    std::uint32_t freeCount_ = 0;
    std::uint32_t freeStackCapacity_ = 0;  // at least slotCount_
    // Free slots by address, so that handing one out needs no block lookup.
    std::unique_ptr<Slot*[]> freeStack_;
    std::array<std::unique_ptr<Slot[]>, kMaxBlocks> blocks_{};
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
