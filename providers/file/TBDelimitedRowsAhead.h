#pragma once
// Delimited text read a part ahead of its rows' sink, on a thread of its own: the file's bytes
// are read, checked as UTF-8 and split into cells there, while the caller's thread hands the
// rows read before to the sink. A large file's first load spends a good part of its time on
// that reading; the records made of the rows, their order and every call of the sink stay the
// caller's thread's, so the outcome is that of one thread.

#include "TBDelimitedText.h"

namespace TBDelimitedText {

// The same calls of the sink, in the same order and with the same cells, and the same answer
// and error as ReadRows(source, ...), the sink called on the caller's thread only; `source` is
// read on the other thread. A sink that takes rows as tables (fRow) is read as there, on the
// caller's thread; a sink with fRowRun is given the same calls in runs. Where the sink's
// fSettleRow settles a row, the row is passed over unread, as there; it was split all the same,
// and a fault in it ends the reading as it would without the sink (the sinks that settle rows
// are read through ReadRows instead).
// Up to kBatchesAhead batches of about `batchBytes` of rows are held between the threads.
constexpr size_t kBatchBytes = size_t{1} << 18;
constexpr size_t kBatchesAhead = 4;

// A large text of known size whose source reads at any place (fReadAt), read for a sink of runs
// (fRowRun, no fSettleRow), is split on several threads: it is read in blocks, each on a thread
// of its own, where the block's rows, from the first row that starts in it to the one cut by its
// end, are split from where the quotes before the block say a row starts. Each block's rows go
// to the sink in the text's order once the block before ended where this one began; where it
// did not (a quote in the middle of a field, a row longer than a block, a fault), the rest is
// read on one thread from there, so that the calls, the answer and the error are those of one
// thread (before a fault in the encoding, the rows given may differ, as read in parts). The runs
// of split blocks give their cells a column at a time too (RowRun::fColumnCells).
struct Splitting {
    // Threads splitting blocks: 0 takes one a core beyond the caller's, up to kMostSplitters;
    // with one core only, or 1, the text is read on one thread.
    size_t fThreads = 0;
    // A block's bytes: 0 takes 128 KiB for a text of 64 MiB or more, else 64 KiB, so that the
    // blocks and batches held at once stay small beside a smaller text's records.
    size_t fBlockBytes = 0;
    // A text smaller than this is read on one thread.
    uint64_t fLeastBytes = uint64_t{16} << 20;
};
constexpr size_t kMostSplitters = 4;
bool ReadRowsAhead(const ByteSource& source, char delimiter, const RowSink& sink, Error& error,
                   size_t partBytes = kPartBytes, size_t batchBytes = kBatchBytes, const Splitting& splitting = {});

}  // namespace TBDelimitedText
