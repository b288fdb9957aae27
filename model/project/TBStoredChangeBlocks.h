#pragma once
// The parts of the form with changes (TBStoredChanges.h) that the snapshot and the
// formatted-content cache share: the commit field after a whole write, and each change block's
// runs (their count, each run's start and length, then the count of the rows the block writes
// itself).

#include "TBStoredChanges.h"
#include "TBStreamBlocks.h"

#include <vector>

class TBStoredChangeBlocks {
public:
    using Run = TBStoredChanges::Run;

    // Zero bytes up to the next multiple of eight from `start` (the form's first byte), then
    // the commit field holding the form's length so far with the field; answers where the
    // field lies, from `start`.
    static int64 WriteCommit(IPMStream* stream, int64 start)
    {
        // Counted first: a stream that failed takes no byte and stays where it is.
        const int64 padding = (8 - (stream->GetPosition() - start) % 8) % 8;
        uchar zero = 0;
        for (int64 i = 0; i < padding; ++i) stream->XferByte(zero);
        const int64 at = stream->GetPosition() - start;
        int64 committed = at + 8;
        stream->XferInt64(committed);
        return at;
    }
    // The padding and the commit field after a whole write; `end` receives the stream position
    // where the committed bytes end. False for padding that is not zeros, or a commit field
    // before itself or past the stream's end.
    static bool ReadCommit(TBStreamBlockReader& reader, int64 start, int64& end)
    {
        while ((reader.Position() - start) % 8 != 0)
            if (reader.Byte() != 0 || !reader.Good()) return false;
        const int64 at = reader.Position() - start;
        const int64 committed = reader.Int64();
        if (!reader.Good() || committed < at + 8 || committed - (at + 8) > reader.Remaining()) return false;
        end = start + committed;
        return true;
    }

    static void Write(TBStreamBlockWriter& writer, const std::vector<Run>& runs, size_t freshRows)
    {
        writer.Int32(static_cast<int32>(runs.size()));
        for (const Run& run : runs) {
            writer.Int32(run.fFrom);
            writer.Int32(run.fLength);
        }
        writer.Int32(static_cast<int32>(freshRows));
    }

    // The runs of a block of `count` rows over the `before` rows of the list before it: each of
    // those taken at most once and in order, the lengths adding up to `count` and the block's
    // own rows to `freshRows`. False for anything else, or a stream that gives out.
    static bool Read(TBStreamBlockReader& reader, int32 count, size_t before, std::vector<Run>& runs,
                     int32& freshRows)
    {
        const int32 runCount = reader.Int32();
        if (!reader.Good() || count < 0 || runCount < 0 || runCount > count ||
            int64{8} * runCount > reader.Remaining())
            return false;
        runs.assign(static_cast<size_t>(runCount), Run{});
        int64 total = 0;
        int64 fresh = 0;
        int64 next = 0;
        for (Run& run : runs) {
            run.fFrom = reader.Int32();
            run.fLength = reader.Int32();
            if (run.fLength <= 0) return false;
            if (run.fFrom == TBStoredChanges::kFresh) {
                fresh += run.fLength;
            } else {
                if (run.fFrom < next || int64{run.fFrom} + run.fLength > static_cast<int64>(before)) return false;
                next = int64{run.fFrom} + run.fLength;
            }
            total += run.fLength;
        }
        freshRows = reader.Int32();
        return reader.Good() && total == count && fresh == freshRows;
    }

    // `take(before, at)` for each row of the list the runs make, in order: a row of the list
    // before (`before` true, `at` its place there), or the block's next own row (`at` counted
    // from 0).
    template <class Take>
    static void ForEachRow(const std::vector<Run>& runs, Take take)
    {
        uint32 taken = 0;
        for (const Run& run : runs)
            for (int32 i = 0; i < run.fLength; ++i)
                if (run.fFrom == TBStoredChanges::kFresh)
                    take(false, taken++);
                else
                    take(true, static_cast<uint32>(run.fFrom + i));
    }
};
