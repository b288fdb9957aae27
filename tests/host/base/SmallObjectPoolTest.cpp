/*
 * Checks that pooled memory pieces never overlap, are suitably aligned and can be freed on a
 * different thread than the one that allocated them. AllocateSizes makes pieces of mixed sizes,
 * Fill stamps them by their place in the list, and ExpectIntact reads the stamps back once every
 * write is done. A piece is freed with the size it was requested with, so pointer and size travel
 * together in one struct.
 */
#include "base/SmallObjectPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct Piece {
    unsigned char* fMemory;
    size_t fSize;
};

// Each piece is filled with its own byte: a piece handed out twice, or one shorter than
// asked, shows as another piece's byte.
void Fill(const std::vector<Piece>& pieces)
{
    for (size_t i = 0; i < pieces.size(); ++i)
        std::memset(pieces[i].fMemory, static_cast<int>(i % 251), pieces[i].fSize);
}

void ExpectIntact(const std::vector<Piece>& pieces)
{
    // ASSERT_EQ leaves only this function at the first wrong byte; the calling test goes on and
    // still frees its pieces.
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t at = 0; at < pieces[i].fSize; ++at)
            ASSERT_EQ(pieces[i].fMemory[at], i % 251) << "piece " << i << " of " << pieces[i].fSize << " bytes";
}

std::vector<Piece> AllocateSizes(size_t count)
{
    std::vector<Piece> pieces;
    for (size_t i = 0; i < count; ++i) {
        // Sizes run from 1 to kLargest + 64, so some requests exceed kLargest. The first two are 1
        // and 38.
        const size_t size = 1 + (i * 37) % (SmallObjectPool::kLargest + 64);
        pieces.push_back({static_cast<unsigned char*>(SmallObjectPool::Allocate(size)), size});
    }
    return pieces;
}

}  // namespace

TEST(SmallObjectPool, PiecesOfEverySizeStayApartThroughFreesAndReuse)
{
    // Enough pieces to fill several blocks and leave short tails behind.
    std::vector<Piece> pieces = AllocateSizes(5000);
    for (const Piece& piece : pieces)
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(piece.fMemory) % alignof(std::max_align_t), 0u);
    Fill(pieces);
    std::vector<Piece> kept;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i % 3 == 0) {
            SmallObjectPool::Free(pieces[i].fMemory, pieces[i].fSize);
            continue;
        }
        kept.push_back(pieces[i]);
    }
    std::vector<Piece> again = AllocateSizes(4000);
    std::vector<Piece> all = kept;
    all.insert(all.end(), again.begin(), again.end());
    // Kept pieces have moved to new places in the list, so they need new stamps: pieces[1] is now
    // all[0] and changes from 1 to 0.
    Fill(all);
    ExpectIntact(all);
    for (const Piece& piece : all) SmallObjectPool::Free(piece.fMemory, piece.fSize);
}

TEST(SmallObjectPool, APieceFreedOnAnotherThreadServesThatThread)
{
    std::vector<Piece> pieces = AllocateSizes(600);
    std::vector<Piece> madeThere;
    std::thread([&] {
        for (const Piece& piece : pieces) SmallObjectPool::Free(piece.fMemory, piece.fSize);
        madeThere = AllocateSizes(600);
        Fill(madeThere);
    }).join();
    std::vector<Piece> madeHere = AllocateSizes(600);
    Fill(madeHere);
    ExpectIntact(madeThere);
    for (const Piece& piece : madeHere) SmallObjectPool::Free(piece.fMemory, piece.fSize);
    for (const Piece& piece : madeThere) SmallObjectPool::Free(piece.fMemory, piece.fSize);
}
