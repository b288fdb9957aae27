#pragma once
// A column of texts in a stream with its repeated texts named once: a column whose first cells
// repeat texts (colours, materials, dates) gives its distinct texts, then each cell's number
// among them, so that a reader takes a repeated text by its number instead of hashing it and
// looking it up; any other column (keys, names, prices) gives each cell's text in turn, which a
// reader copies as it lies without looking for repeats. The texts are those of the arena's own
// form (TBStreamBlockWriter::ArenaText).
//
// The form: a byte, 0 for texts in turn, then the texts; or 1 for named texts, then the count
// of distinct texts (int32), those texts, the width of a number (a byte, 2 or 4) and every
// cell's number in turn. What is written depends on the texts alone, not on which cells share
// a reference: equal texts of cells that do not share one are named once too.

#include "TBStreamBlocks.h"
#include "TBTextArena.h"

#include <cstddef>

class TBColumnTexts {
public:
    // Writes the texts of `refs` (`count` of them) in `arena`; answers the bytes written.
    static uint64 Write(TBStreamBlockWriter& writer, const TBTextArena& arena, const TBTextArena::Ref* refs,
                        size_t count);
    // Writes `count` texts in turn, `writeText(i)` writing the i-th with the writer's ArenaText
    // and answering its bytes; answers the bytes written.
    template <typename WriteText>
    static uint64 WriteInTurn(TBStreamBlockWriter& writer, size_t count, WriteText writeText)
    {
        writer.Byte(kInTurn);
        uint64 bytes = 1;
        for (size_t i = 0; i < count; ++i) bytes += writeText(i);
        return bytes;
    }
    // Reads a column of `count` texts into `arena`, their references to `refs`. The arena
    // looks for no repeat of its own (the writer named them): the caller's fill ends with
    // ForgetRepeats. False for a form that is none, a number past the texts or a column cut
    // short; `refs` then holds nothing to be read.
    static bool Read(TBStreamBlockReader& reader, TBTextArena& arena, TBTextArena::Ref* refs, size_t count);

private:
    static constexpr uint8 kInTurn = 0;
    static constexpr uint8 kNamed = 1;
    class Names;
};
