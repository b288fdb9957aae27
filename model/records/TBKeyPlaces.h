#pragma once
// Where each row's key of a value store lies (TBValueStore.h): 0 for the keys' own texts, c + 1
// for column c's. The rows of a file or a snapshot take their keys in turn from one column, so
// the rows from the first on that all name one place are told by their count and that place
// (a row past them names 0, as a row never given a key does); a byte a row is made only at the
// first row that breaks the run, and then kept. A byte a row was a megabyte of a million
// products' load. The store tells those rows' key references from their column as well.

#include "TBLargeBlockAllocator.h"
#include "base/BaseTypes.h"

#include <algorithm>
#include <vector>

class TBKeyPlaces {
public:
    uint8 Get(uint32 row) const
    {
        if (!fPlaces.empty()) return fPlaces[row];
        return row < fRun ? fRunPlace : 0;
    }
    void Set(uint32 row, uint8 place)
    {
        if (!fPlaces.empty()) {
            fPlaces[row] = place;
            return;
        }
        if (Get(row) == place) return;
        if (row == fRun && (fRun == 0 || place == fRunPlace)) {
            fRunPlace = place;
            ++fRun;
            return;
        }
        SetApart(row, place);
    }
    // The rows become `rows`, those added naming 0.
    void Resize(uint32 rows)
    {
        if (!fPlaces.empty()) fPlaces.resize(rows, 0);
        fRun = std::min(fRun, rows);
        fRows = rows;
    }
    void Reserve(uint32 rows)
    {
        if (!fPlaces.empty()) fPlaces.reserve(rows);
    }
    // Asks for the memory Get(row) reads, where it is a byte of its own.
    void Prefetch(uint32 row) const
    {
        if (!fPlaces.empty()) __builtin_prefetch(fPlaces.data() + row);
    }
    size_t CapacityBytes() const { return fPlaces.capacity(); }
    // The rows from the first on that name one place, none once there is a byte a row; the place.
    uint32 Run() const { return fPlaces.empty() ? fRun : 0; }
    uint8 RunPlace() const { return fRunPlace; }
    // Whether Set(row, place) keeps the run (a byte a row is not made).
    bool Keeps(uint32 row, uint8 place) const
    {
        return fPlaces.empty() && (Get(row) == place || (row == fRun && (fRun == 0 || place == fRunPlace)));
    }

private:
    [[gnu::noinline]] void SetApart(uint32 row, uint8 place)
    {
        fPlaces.assign(fRows, 0);
        std::fill(fPlaces.begin(), fPlaces.begin() + fRun, fRunPlace);
        fPlaces[row] = place;
    }

    std::vector<uint8, TBLargeBlockAllocator<uint8>> fPlaces;
    uint32 fRows = 0;
    // Rows [0, fRun) name fRunPlace, while there is no byte a row.
    uint32 fRun = 0;
    uint8 fRunPlace = 0;
};
