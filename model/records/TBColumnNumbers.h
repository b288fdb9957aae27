#pragma once
// The numbers of one column of a TBValueStore, 0 for a cell that holds none.
//
// A numeric column of a product file is mostly numbers written as plain decimals ("12.5",
// "4006381333931"), each cell's number its own content read back, and an array of 8 bytes a
// row was the largest part of such a column after its texts. Once a number is set, the column
// keeps instead a bit a row: set where the cell's number is its content read as a plain decimal
// (TBField::ReadPlainDecimal, bit for bit), the number then read again where it is asked; the
// few others (a percentage, a number taken from another text) are held by row. Past one row in
// kFewApartShare of those, the column keeps every number in an array again.
//
// A cell whose bit is set depends on its content: a content about to change hands its number
// to the few first (ContentChanging). The caller gives the content wherever a number may be
// read from it.

#include "TBLargeBlockAllocator.h"
#include "TBTextArena.h"

#include <bit>
#include <unordered_map>
#include <vector>

class TBColumnNumbers {
public:
    template <typename T>
    using Cells = std::vector<T, TBLargeBlockAllocator<T>>;

    // Whether no number was ever set: every cell's is 0.
    bool None() const { return fAll.empty() && !fFromContents; }

    // The cell's number; contentOf(row) answers a row's content text, read only where the
    // number is it (so for every method below).
    template <typename ContentOf>
    [[gnu::always_inline]] double Get(uint32 row, const ContentOf& contentOf) const
    {
        if (!fAll.empty()) return fAll[row];
        if (!fFromContents) return 0.0;
        if (IsRead(row)) return ReadContent(contentOf(row));
        if (fApart.empty()) return 0.0;
        const auto found = fApart.find(row);
        return found == fApart.end() ? 0.0 : found->second;
    }
    void Prefetch(uint32 row) const
    {
        if (!fAll.empty())
            __builtin_prefetch(fAll.data() + row);
        else if (fFromContents)
            __builtin_prefetch(fRead.data() + row / 64);
    }

    // Sets the cell's number among `rows` rows. Setting 0 where none was ever set makes nothing.
    template <typename ContentOf>
    void Set(uint32 row, double value, uint32 rows, const ContentOf& contentOf)
    {
        if (!fAll.empty()) {
            fAll[row] = value;
            return;
        }
        if (!fFromContents) {
            if (value == 0.0) return;
            fFromContents = true;
            fRead.assign((size_t{rows} + 63) / 64, 0);
        }
        const uint64 bit = uint64{1} << (row % 64);
        double read = 0.0;
        if (ReadText(contentOf(row), read) && std::bit_cast<uint64>(read) == std::bit_cast<uint64>(value)) {
            fRead[row / 64] |= bit;
            if (!fApart.empty()) fApart.erase(row);
            return;
        }
        fRead[row / 64] &= ~bit;
        PutApart(row, value, rows, contentOf);
    }
    // The contents of the rows [first, end) of `rows` are about to change, their numbers to stay.
    template <typename ContentOf>
    void ContentsChanging(uint32 first, uint32 end, uint32 rows, const ContentOf& contentOf)
    {
        if (!fFromContents) return;
        for (uint32 row = first; row < end; ++row) {
            if (!IsRead(row)) continue;
            const double value = ReadContent(contentOf(row));
            fRead[row / 64] &= ~(uint64{1} << (row % 64));
            PutApart(row, value, rows, contentOf);
            if (!fFromContents) return;
        }
    }

    // `rows` rows now, those added holding 0, those past it gone.
    void Resize(uint32 rows);
    // Every cell's number 0; a column that held some keeps room for them.
    void Zero();
    // `taken`, a number a row, becomes the column's.
    void Take(Cells<double>& taken);
    size_t CapacityBytes() const;

    // Past one row in this many numbers held apart, an array of them all takes less.
    static constexpr uint32 kFewApartShare = 16;

private:
    bool IsRead(uint32 row) const { return (fRead[row / 64] >> (row % 64) & 1) != 0; }
    static bool ReadText(const TBTextArena::Text& text, double& value);
    static double ReadContent(const TBTextArena::Text& text)
    {
        double value = 0.0;
        ReadText(text, value);
        return value;
    }
    template <typename ContentOf>
    void PutApart(uint32 row, double value, uint32 rows, const ContentOf& contentOf)
    {
        if (std::bit_cast<uint64>(value) == 0) {
            if (!fApart.empty()) fApart.erase(row);
            return;
        }
        fApart.insert_or_assign(row, value);
        if (fApart.size() <= rows / kFewApartShare) return;
        fAll.assign(rows, 0.0);
        for (uint32 r = 0; r < rows; ++r)
            if (IsRead(r)) fAll[r] = ReadContent(contentOf(r));
        for (const auto& [at, apart] : fApart) fAll[at] = apart;
        fFromContents = false;
        std::vector<uint64>().swap(fRead);
        std::unordered_map<uint32, double>().swap(fApart);
    }

    Cells<double> fAll;
    bool fFromContents = false;
    std::vector<uint64> fRead;
    std::unordered_map<uint32, double> fApart;
};
