#pragma once
// Values reached by a number of 31 bits rather than by a pointer, so that a million holders of
// one keep half a word each. A number's slot never moves while the number is out: its chunks
// are each twice the one before and are never reallocated, so that a thread may read the slot
// of a number it was handed while another takes and gives numbers (the taking and giving
// themselves are the caller's to keep to one thread at a time). Number 0 is never handed out:
// its slot stays zero, so that "none" reads as a zero value without a test.

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>

template <class T>
class TBNumberedSlots {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);

public:
    // The numbers handed out stay below this, the record's word keeping one bit beside them.
    static constexpr std::uint32_t kLimit = std::uint32_t{1} << 31;

    constexpr TBNumberedSlots() : fChunks{fFirst} {}
    TBNumberedSlots(const TBNumberedSlots&) = delete;
    TBNumberedSlots& operator=(const TBNumberedSlots&) = delete;
    // Only ever static: the chunks of numbers still out at the exit stay with the process.
    ~TBNumberedSlots() = default;

    [[gnu::always_inline]] T& At(std::uint32_t number) const
    {
        // A few numbers (stores are few) are read from the first chunk without its pointer.
        if (number < kFirstSlots) return fFirst[number].fValue;
        return SlotOf(number).fValue;
    }

    // A number not out, its slot zero. Throws std::bad_alloc when no chunk can be had.
    std::uint32_t Take()
    {
        std::uint32_t number = fFreeHead;
        if (number != 0) {
            fFreeHead = SlotOf(number).fNextFree;
        } else {
            number = fFresh;
            if (number >= kLimit) throw std::bad_alloc();
            const int chunk = ChunkOf(number);
            if (!fChunks[chunk]) {
                // calloc: a large chunk comes as fresh pages, resident only as they are written.
                fChunks[chunk] = static_cast<Slot*>(std::calloc(std::size_t{kFirstSlots} << chunk, sizeof(Slot)));
                if (!fChunks[chunk]) throw std::bad_alloc();
            }
            ++fFresh;
        }
        SlotOf(number).fValue = T{};
        ++fOut;
        return number;
    }

    // `number`, which Take handed out, is free again. Once none is out the chunks go back, so
    // that a million numbers taken by one catalogue are not held after it closed.
    void Give(std::uint32_t number) noexcept
    {
        Slot& slot = SlotOf(number);
        slot.fNextFree = fFreeHead;
        fFreeHead = number;
        if (--fOut != 0) return;
        for (int chunk = 1; chunk < kChunks && fChunks[chunk]; ++chunk) {
            std::free(fChunks[chunk]);
            fChunks[chunk] = nullptr;
        }
        fFreeHead = 0;
        fFresh = 1;
    }

    std::uint32_t CountOut() const { return fOut; }

private:
    union Slot {
        T fValue;
        std::uint32_t fNextFree;
    };
    static constexpr int kFirstBits = 6;
    static constexpr std::uint32_t kFirstSlots = std::uint32_t{1} << kFirstBits;
    static constexpr int kChunks = 32 - kFirstBits;

    static int ChunkOf(std::uint32_t number)
    {
        return static_cast<int>(std::bit_width(number + kFirstSlots)) - 1 - kFirstBits;
    }
    Slot& SlotOf(std::uint32_t number) const
    {
        const int chunk = ChunkOf(number);
        return fChunks[chunk][number + kFirstSlots - (kFirstSlots << chunk)];
    }

    // The first chunk lies here, so that a few numbers (and number 0) need no memory of their own.
    mutable Slot fFirst[kFirstSlots] = {};
    Slot* fChunks[kChunks];
    std::uint32_t fFreeHead = 0;
    std::uint32_t fFresh = 1;
    std::uint32_t fOut = 0;
};
