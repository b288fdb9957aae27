#include "TBDelimitedRowsAhead.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <sched.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace TBDelimitedText {

namespace {

// A column's texts of a batch, back to back. Most cells are shorter than 16 bytes and lie where
// 16 can be read: they are copied as one word of 16, the room kept for it, instead of a call to
// copy each (a first load's reading copies ten million cells).
class ColumnBytes {
public:
    const char* Data() const { return fData.get(); }
    size_t Size() const { return fSize; }
    void Clear() { fSize = 0; }
    // `readable`: 16 bytes may be read from `bytes`.
    size_t Append(const char* bytes, size_t count, bool readable)
    {
        if (fRoom - fSize < count + kWord) Grow(count);
        char* into = fData.get() + fSize;
        // An empty cell's view may have no bytes at all to copy from.
        if (readable && count <= kWord)
            std::memcpy(into, bytes, kWord);
        else if (count != 0)
            std::memcpy(into, bytes, count);
        const size_t at = fSize;
        fSize += count;
        return at;
    }

private:
    static constexpr size_t kWord = 16;
    [[gnu::noinline]] void Grow(size_t count)
    {
        const size_t room = std::max(fRoom * 2, fSize + count + kWord + 4096);
        std::unique_ptr<char[]> data(new char[room]);
        if (fSize) std::memcpy(data.get(), fData.get(), fSize);
        fData = std::move(data);
        fRoom = room;
    }
    std::unique_ptr<char[]> fData;
    size_t fSize = 0;
    size_t fRoom = 0;
};

// A list lengthened without writing the new places first: a batch is emptied and filled again
// for every block, and a vector's resize would store each place twice (zeros, then the value),
// the second pass over memory just brought into the core's cache to be written.
template <class T>
class UnzeroedList {
public:
    size_t size() const { return fSize; }
    const T* data() const { return fData.get(); }
    T* data() { return fData.get(); }
    T& operator[](size_t i) { return fData[i]; }
    const T& operator[](size_t i) const { return fData[i]; }
    void clear() { fSize = 0; }
    // `count` more places at the end, to be written by the caller.
    T* Extend(size_t count)
    {
        if (fRoom - fSize < count) Grow(fSize + count);
        T* at = fData.get() + fSize;
        fSize += count;
        return at;
    }

private:
    void Grow(size_t wanted)
    {
        const size_t room = std::max({fRoom * 2, wanted, size_t{1024}});
        auto data = std::make_unique_for_overwrite<T[]>(room);
        std::copy_n(fData.get(), fSize, data.get());
        fData = std::move(data);
        fRoom = room;
    }
    std::unique_ptr<T[]> fData;
    size_t fSize = 0;
    size_t fRoom = 0;
};
using ViewList = UnzeroedList<std::string_view>;
// A cell's length: no text read is longer than INT32_MAX bytes.
using LengthList = UnzeroedList<uint32_t>;

// The calls the reading made of a sink, in order, with copies of what they gave it.
struct Batch {
    enum class Kind : uint8_t { kHeader, kSettle, kCells };
    struct Call {
        Kind fKind = Kind::kCells;
        char fDelimiter = 0;
        bool fHashed = false;  // kCells: fHash stands for the row's bytes, which are not kept
        uint64_t fHash = 0;
        size_t fRow = 0;  // the row's bytes in fBytes (kSettle, kCells; none: 0 long)
        size_t fRowLength = 0;
        size_t fFirstCell = 0;  // kCells: its cells in fCells
        size_t fCells = 0;
    };
    std::vector<Call> fCalls;
    std::string fBytes;
    // Where in fBytes, how long; for a batch by columns, where in the cell's column's bytes.
    std::vector<std::pair<size_t, size_t>> fCells;
    // By columns, in place of fCells, made by Finish: each cell's text where it lies in its
    // column's bytes, by row (fViews) and a column at a time (fColumnViews, the k-th cells of
    // the rows together). While the batch is filled only each cell's length is noted, by row:
    // a column's bytes may move as they grow, and its views are then written once, in order,
    // from where its cells lie once all are in.
    ViewList fViews;
    ViewList fColumnViews;
    // Where the cells' lengths are noted while the batch is filled: fLengths, or, on a splitting
    // thread, that thread's own list, which stays in its core's cache to be read again once
    // (by Finish), where fLengths was last read on the caller's core. A batch made a column at
    // a time gives its cells that way only (fRowsGiven false).
    LengthList fLengths;
    LengthList* fRowLengths = &fLengths;
    bool fRowsGiven = true;
    size_t fWidth = 0;  // every row's cells, where they are all as many
    bool fFinished = false;
    std::vector<std::string> fHeader;
    // By columns, each row's k-th cell is copied into fColumnBytes[k], so that a column's
    // texts lie together for whoever takes them a column at a time.
    bool fByColumns = false;
    std::vector<ColumnBytes> fColumnBytes;
    // Where set (by columns), each row's bytes are hashed as they are read instead of kept.
    RowSink::RowHash fRowHash = nullptr;
    // The bytes the batch holds, to tell when it is full.
    size_t fHeld = 0;

    // Emptied for the next batch, the room of its lists kept.
    void Clear()
    {
        fCalls.clear();
        fBytes.clear();
        fCells.clear();
        fViews.clear();
        fColumnViews.clear();
        fLengths.clear();
        fRowLengths = &fLengths;
        fRowsGiven = true;
        fWidth = 0;
        fFinished = false;
        fHeader.clear();
        for (ColumnBytes& column : fColumnBytes) column.Clear();
        fHeld = 0;
    }
    size_t AddBytes(std::string_view bytes)
    {
        const size_t at = fBytes.size();
        fBytes.append(bytes.data(), bytes.size());
        fHeld += bytes.size();
        return at;
    }
    void AddCells(const std::vector<std::string_view>& cells, std::string_view row, char delimiter)
    {
        Call call;
        call.fDelimiter = delimiter;
        const bool settled = !fCalls.empty() && fCalls.back().fKind == Kind::kSettle && fSettledFrom == row.data() &&
                             fCalls.back().fRowLength == row.size();
        // A row offered just before with the same bytes where they lie (a row without a line
        // break in a field) is not copied again.
        if (settled) {
            call.fRow = fCalls.back().fRow;
            call.fRowLength = row.size();
        } else if (fByColumns && fRowHash && !row.empty()) {
            call.fHashed = true;
            call.fHash = fRowHash(row, delimiter);
            fHeld += row.size();
        } else {
            call.fRow = AddBytes(row);
            call.fRowLength = row.size();
        }
        call.fFirstCell = fByColumns ? fRowLengths->size() : fCells.size();
        call.fCells = cells.size();
        const auto rowBegin = reinterpret_cast<uintptr_t>(row.data());
        const uintptr_t rowEnd = rowBegin + row.size();
        if (fByColumns) {
            // Through locals: the bytes copied could alias any member, which would be read again
            // after every cell.
            // Walked by pointers, so that what the loop keeps stays in the registers a cell's call
            // to copy its bytes leaves it.
            const size_t count = cells.size();
            if (fColumnBytes.size() < count) fColumnBytes.resize(count);
            uint32_t* length = fRowLengths->Extend(count);
            ColumnBytes* column = fColumnBytes.data();
            // A cell at less than this from the row's start lies in the row with 16 of its bytes
            // after it: an address below the row's wraps round past it.
            const uintptr_t readableBelow = row.size() >= 16 ? row.size() - 15 : 0;
            size_t held = 0;
            for (const std::string_view cell : cells) {
                const bool readable = reinterpret_cast<uintptr_t>(cell.data()) - rowBegin < readableBelow;
                column->Append(cell.data(), cell.size(), readable);
                *length = static_cast<uint32_t>(cell.size());
                held += cell.size();
                ++column;
                ++length;
            }
            fHeld += held;
            fCalls.push_back(call);
            return;
        }
        // Most cells lie in the row's bytes, copied once; a cell written out (doubled quotes)
        // lies elsewhere and is copied on its own.
        for (const std::string_view cell : cells) {
            const auto begin = reinterpret_cast<uintptr_t>(cell.data());
            if (!row.empty() && begin >= rowBegin && begin + cell.size() <= rowEnd)
                fCells.emplace_back(call.fRow + (begin - rowBegin), cell.size());
            else
                fCells.emplace_back(AddBytes(cell), cell.size());
        }
        fCalls.push_back(call);
    }
    void AddSettle(std::string_view row, char delimiter)
    {
        Call call;
        call.fKind = Kind::kSettle;
        call.fDelimiter = delimiter;
        call.fRow = AddBytes(row);
        call.fRowLength = row.size();
        fCalls.push_back(call);
        fSettledFrom = row.data();
    }
    std::string_view Row(const Call& call) const
    {
        return call.fRowLength ? std::string_view(fBytes).substr(call.fRow, call.fRowLength) : std::string_view();
    }
    // The text of cell `k` of the row of `call` (by columns, once finished with its rows given).
    std::string_view Cell(const Call& call, size_t k) const
    {
        if (fByColumns) return fViews[call.fFirstCell + k];
        const std::pair<size_t, size_t>& cell = fCells[call.fFirstCell + k];
        return std::string_view(fBytes.data() + cell.first, cell.second);
    }
    // The cells' lengths are noted into `lengths` (emptied), until Finish.
    void WriteRowLengthsInto(LengthList& lengths)
    {
        lengths.clear();
        fRowLengths = &lengths;
    }
    // By columns, the rows' cells a column at a time, where every row has as many and no offer
    // is among them, and by row where any other call is: made where the batch is filled, the
    // caller's thread need not.
    void Finish()
    {
        if (fFinished || !fByColumns) return;
        fFinished = true;
        const bool columns = MakeColumns();
        // A batch of rows only, a column at a time, is given so; any other gives its rows' cells.
        fRowsGiven = !columns || fCalls.size() * fWidth != fColumnViews.size();
        if (fRowsGiven) MakeRowViews();
        fRowLengths = &fLengths;
    }

private:
    bool MakeColumns()
    {
        size_t rows = 0;
        size_t width = SIZE_MAX;
        for (const Call& call : fCalls) {
            if (call.fKind == Kind::kSettle) return false;
            if (call.fKind != Kind::kCells) continue;
            if (width != SIZE_MAX && call.fCells != width) return false;
            width = call.fCells;
            ++rows;
        }
        if (rows == 0) return false;
        fColumnViews.clear();
        std::string_view* const out = fColumnViews.Extend(rows * width);
        const uint32_t* const lengths = fRowLengths->data();
        // A column's views in turn, its cells lying one after the other in its bytes.
        for (size_t k = 0; k < width; ++k) {
            const char* at = fColumnBytes[k].Data();
            std::string_view* column = out + k * rows;
            for (size_t r = 0; r < rows; ++r) {
                const size_t length = lengths[r * width + k];
                column[r] = std::string_view(at, length);
                at += length;
            }
        }
        fWidth = width;
        return true;
    }
    // Each row's cells where they lie in their columns' bytes, in the order the rows came.
    void MakeRowViews()
    {
        const uint32_t* const lengths = fRowLengths->data();
        std::string_view* const out = fViews.Extend(fRowLengths->size());
        std::vector<const char*> at(fColumnBytes.size());
        for (size_t k = 0; k < at.size(); ++k) at[k] = fColumnBytes[k].Data();
        for (const Call& call : fCalls) {
            if (call.fKind != Kind::kCells) continue;
            for (size_t k = 0; k < call.fCells; ++k) {
                const size_t length = lengths[call.fFirstCell + k];
                out[call.fFirstCell + k] = std::string_view(at[k], length);
                at[k] += length;
            }
        }
    }

    // Where the bytes of the last row offered lay in the reading's text.
    const char* fSettledFrom = nullptr;
};

// The reading on its thread stops at the next batch once the caller's thread stopped taking them.
struct Stopped {};

class Pipe {
public:
    explicit Pipe(size_t spares = 1) : fSpares(spares) {}
    // The next batch, or nil once the reading is over and every batch was taken.
    std::unique_ptr<Batch> Take(bool& draining)
    {
        std::unique_lock<std::mutex> lock(fMutex);
        fChanged.wait(lock, [this] { return !fBatches.empty() || fOver; });
        draining = fDraining;
        if (fBatches.empty()) return nullptr;
        std::unique_ptr<Batch> batch = std::move(fBatches.front());
        fBatches.pop_front();
        lock.unlock();
        fChanged.notify_all();
        return batch;
    }
    // Throws Stopped once the caller's thread stopped.
    void Give(std::unique_ptr<Batch> batch)
    {
        std::unique_lock<std::mutex> lock(fMutex);
        fChanged.wait(lock, [this] { return fBatches.size() < kBatchesAhead || fStopped; });
        if (fStopped) throw Stopped{};
        fBatches.push_back(std::move(batch));
        lock.unlock();
        fChanged.notify_all();
    }
    // A batch replayed, its room kept for one the reading fills next (fresh memory is zeroed by
    // the system when first written, a good part of a large file's load).
    void GiveBack(std::unique_ptr<Batch> batch)
    {
        std::unique_lock<std::mutex> lock(fMutex);
        if (fSpare.size() < fSpares) return fSpare.push_back(std::move(batch));
        lock.unlock();
        batch.reset();
    }
    // Every block is given out: the batches replayed from now on go back to the system at once,
    // where they stayed held with the store grown whole at the reading's end, its peak.
    void Draining()
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fSpares = 0;
        fDraining = true;
    }
    // An empty batch, one given back where there is one.
    std::unique_ptr<Batch> Fresh(bool byColumns, RowSink::RowHash rowHash)
    {
        std::unique_ptr<Batch> batch;
        {
            std::lock_guard<std::mutex> lock(fMutex);
            if (!fSpare.empty()) {
                batch = std::move(fSpare.back());
                fSpare.pop_back();
            }
        }
        if (batch)
            batch->Clear();
        else
            batch = std::make_unique<Batch>();
        batch->fByColumns = byColumns;
        batch->fRowHash = byColumns ? rowHash : nullptr;
        return batch;
    }
    void End()
    {
        {
            std::lock_guard<std::mutex> lock(fMutex);
            fOver = true;
        }
        fChanged.notify_all();
    }
    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(fMutex);
            fStopped = true;
        }
        fChanged.notify_all();
    }

private:
    std::mutex fMutex;
    std::condition_variable fChanged;
    std::deque<std::unique_ptr<Batch>> fBatches;
    size_t fSpares;
    std::vector<std::unique_ptr<Batch>> fSpare;
    bool fOver = false;
    bool fStopped = false;
    bool fDraining = false;
};

// The calls of `batch` as runs of the sink's fRowRun, the header's call between them.
void ReplayRuns(Batch& batch, const RowSink& sink, std::vector<RowRun::Call>& calls)
{
    batch.Finish();
    const size_t rows = batch.fWidth ? batch.fColumnViews.size() / batch.fWidth : 0;
    calls.clear();
    const auto give = [&] {
        if (calls.empty()) return;
        RowRun run;
        run.fCalls = calls.data();
        run.fCount = calls.size();
        run.fCells = batch.fRowsGiven ? batch.fViews.data() : nullptr;
        // A run of every row of the batch (the header's call comes before all rows).
        if (rows && calls.size() == rows) {
            run.fColumnCells = batch.fColumnViews.data();
            run.fRows = rows;
        }
        sink.fRowRun(run);
        calls.clear();
    };
    for (const Batch::Call& call : batch.fCalls) {
        if (call.fKind == Batch::Kind::kHeader) {
            give();
            sink.fHeader(batch.fHeader);
            continue;
        }
        RowRun::Call given;
        given.fSettle = call.fKind == Batch::Kind::kSettle;
        given.fBytes = batch.Row(call);
        given.fHashed = call.fHashed;
        given.fHash = call.fHash;
        given.fDelimiter = call.fDelimiter;
        given.fFirstCell = call.fFirstCell;
        given.fCells = call.fCells;
        calls.push_back(given);
    }
    give();
}

// The calls of `batch` made of `sink`; `passing` is a row settled whose cells are yet to come
// (and are not given).
void Replay(const Batch& batch, const RowSink& sink, bool& passing, std::vector<std::string_view>& cells)
{
    for (const Batch::Call& call : batch.fCalls) {
        switch (call.fKind) {
            case Batch::Kind::kHeader:
                sink.fHeader(batch.fHeader);
                break;
            case Batch::Kind::kSettle:
                if (!passing) passing = sink.fSettleRow(batch.Row(call), call.fDelimiter);
                break;
            case Batch::Kind::kCells:
                if (passing) {
                    passing = false;
                    break;
                }
                cells.clear();
                for (size_t k = 0; k < call.fCells; ++k) cells.push_back(batch.Cell(call, k));
                if (sink.fCellsOfRow)
                    sink.fCellsOfRow(cells, batch.Row(call), call.fDelimiter);
                else
                    sink.fCells(cells);
                break;
        }
    }
}

// Whether the bytes hold an odd number of quotes: the masks of sixteen bytes at a time are
// folded together, their bits counted once.
bool OddQuotes(const char* data, size_t size)
{
    unsigned folded = 0;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        folded ^= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quote)));
    }
#endif
    for (; i < size; ++i)
        if (data[i] == '"') folded ^= 1u;
    return (__builtin_popcount(folded) & 1) != 0;
}

// Up to `room` bytes from `at` on into `into`, fewer only at the end.
size_t ReadFullyAt(const ByteSource& source, uint64_t at, char* into, size_t room)
{
    size_t got = 0;
    while (got < room) {
        const size_t read = source.fReadAt(at + got, into + got, room - got);
        if (read == 0) break;
        got += read;
    }
    return got;
}

// A block of the text to split, and what its splitting found. Its bytes are read on the thread
// that splits it, into room of that thread's own, where they are read again at once.
struct Job {
    uint64_t fOffset = 0;   // where the block begins in the source's bytes
    size_t fSize = 0;       // its bytes, fewer at the end
    bool fKnown = false;    // fBegin is known to be a row's start (the first block's first row)
    Job* fBefore = nullptr; // the block before, whose quotes tell this one's
    // Read by the splitting, while it lasts: the byte before the block, the block and a little
    // after it.
    const char* fData = nullptr;
    size_t fRead = 0;       // the block's bytes read (fewer than fSize where the text ended sooner)
    size_t fAfter = 0;      // bytes read after them
    bool fEnded = false;    // the text ends within what was read
    // The quotes before the block and in it are odd, once fQuotesKnown (under the splitters' lock).
    bool fOddBefore = false;
    bool fOddAfter = false;
    bool fQuotesKnown = false;
    bool fRefused = false;  // the text is read on one thread from this block on
    // Made by the splitting: the rows of the text from fOffset + fBegin to fOffset + fEnd, which
    // hold fLines line breaks, in fBatch; fFinal where they end the text.
    bool fSplit = false;
    bool fFinal = false;
    size_t fBegin = 0;
    size_t fEnd = 0;
    int64_t fLines = 0;
    std::unique_ptr<Batch> fBatch;
    bool fDone = false;

    // The bytes read before the block's, so that a read from the block's place minus these begins
    // at the same place within a cache line as it lands: copies so aligned go fastest.
    static constexpr size_t kBefore = 64;
    std::string_view Own() const { return std::string_view(fData + kBefore, fRead); }
    std::string_view After() const { return std::string_view(fData + kBefore + fRead, fAfter); }
    char Previous() const { return fData[kBefore - 1]; }
    // Ready for another block, the room of its bytes kept.
    void Reset()
    {
        fOffset = 0;
        fSize = fRead = fAfter = 0;
        fKnown = fEnded = fOddBefore = fOddAfter = fQuotesKnown = fRefused = fSplit = fFinal = fDone = false;
        fBefore = nullptr;
        fData = nullptr;
        fBegin = fEnd = 0;
        fLines = 0;
        fBatch.reset();
    }
};

// Where the first row that starts in the job's block starts, as the quotes before it tell: after
// the first line break outside quotes (with a CR's LF) and the blank lines after it. SIZE_MAX
// where no row starts in the block.
size_t FirstRowStart(const Job& job)
{
    const std::string_view own = job.Own();
    const char* data = own.data();
    const size_t size = own.size();
    size_t at = SIZE_MAX;
    if (!job.fOddBefore && (job.Previous() == '\n' || job.Previous() == '\r')) {
        at = 0;
    } else {
        bool quoted = job.fOddBefore;
        for (size_t i = 0; i < size; ++i) {
            const char c = data[i];
            if (c == '"') {
                quoted = !quoted;
            } else if (!quoted && (c == '\n' || c == '\r')) {
                at = i + 1;
                break;
            }
        }
    }
    // Line breaks following (a CR's LF, blank lines) belong to the row before.
    while (at < size && (data[at] == '\n' || data[at] == '\r')) ++at;
    return at < size ? at : SIZE_MAX;
}

// Threads that read and split the jobs given them, in the order given.
class Splitters {
public:
    static constexpr size_t kAfterBytes = 4096;

    Splitters(size_t threads, const ByteSource& source, const RowsStart& start, size_t blockBytes, Pipe& pipe,
              RowSink::RowHash rowHash)
        : fSource(source), fStart(start), fBlockBytes(blockBytes), fPipe(pipe), fRowHash(rowHash)
    {
        try {
            for (size_t t = 0; t < threads; ++t) fThreads.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // As many as could be had; none, and the text is read on one thread.
        }
    }
    ~Splitters()
    {
        {
            // The jobs not begun are nobody's now.
            std::lock_guard<std::mutex> lock(fMutex);
            fOver = true;
            fJobs.clear();
        }
        fChanged.notify_all();
        fDone.notify_all();
        for (std::thread& thread : fThreads) thread.join();
    }
    size_t Count() const { return fThreads.size(); }
    void Give(Job* job)
    {
        {
            std::lock_guard<std::mutex> lock(fMutex);
            fJobs.push_back(job);
        }
        fChanged.notify_one();
    }
    void Wait(Job* job)
    {
        std::unique_lock<std::mutex> lock(fMutex);
        fDone.wait(lock, [job] { return job->fDone; });
    }
    // `done` given, and `next` after it: the quotes before `next` are those after `done`, which
    // goes to be read again.
    void Forget(const Job& done, Job& next)
    {
        std::lock_guard<std::mutex> lock(fMutex);
        if (next.fBefore != &done || next.fQuotesKnown) return;
        next.fBefore = nullptr;
        next.fOddBefore = done.fOddAfter;
    }
    // The jobs not begun are left unsplit; those begun finish.
    void Refuse()
    {
        {
            std::lock_guard<std::mutex> lock(fMutex);
            for (Job* job : fJobs) job->fRefused = true;
        }
        fDone.notify_all();
    }

private:
    void Work()
    {
        std::string scratch;
        LengthList rowLengths;
        // The blocks this thread reads go into the same room, which stays in its core's cache.
        std::unique_ptr<char[]> block(new char[Job::kBefore + fBlockBytes + kAfterBytes + 64]);
        char* const room = block.get() + (64 - reinterpret_cast<uintptr_t>(block.get()) % 64) % 64;
        while (true) {
            Job* job = nullptr;
            {
                std::unique_lock<std::mutex> lock(fMutex);
                fChanged.wait(lock, [this] { return !fJobs.empty() || fOver; });
                if (fJobs.empty()) return;
                job = fJobs.front();
                fJobs.pop_front();
            }
            try {
                if (!job->fRefused) Split(*job, room, scratch, rowLengths);
            } catch (...) {
                // Read on one thread from there, where the same failure is met again.
                job->fSplit = false;
            }
            {
                std::lock_guard<std::mutex> lock(fMutex);
                // Whoever waits for the quotes before the next block waits no more.
                job->fQuotesKnown = true;
                job->fDone = true;
            }
            fDone.notify_all();
        }
    }

    // Reads the job's block with the byte before it and a little after it into `room`.
    void Read(Job& job, char* room)
    {
        job.fData = room;
        const size_t before = static_cast<size_t>(std::min<uint64_t>(job.fOffset, Job::kBefore));
        if (before < Job::kBefore) room[Job::kBefore - 1] = '\n';
        const size_t wanted = before + job.fSize + kAfterBytes;
        const size_t got = ReadFullyAt(fSource, job.fOffset - before, room + Job::kBefore - before, wanted);
        const size_t bytes = got > before ? got - before : 0;
        job.fEnded = got < wanted;
        job.fRead = std::min(bytes, job.fSize);
        job.fAfter = bytes - job.fRead;
    }

    // The quotes before the job's block, once those of the block before are known: false where
    // the block before was not read.
    bool QuotesBefore(Job& job, bool oddInBlock)
    {
        std::unique_lock<std::mutex> lock(fMutex);
        // The block before may be given meanwhile (Forget), and go to be read again.
        fDone.wait(lock, [&] {
            return !job.fBefore || job.fBefore->fQuotesKnown || job.fBefore->fRefused || fOver;
        });
        if (fOver) return false;
        if (job.fBefore) {
            if (job.fBefore->fRefused) return false;
            job.fOddBefore = job.fBefore->fOddAfter;
            job.fBefore = nullptr;
        }
        job.fOddAfter = job.fOddBefore != oddInBlock;
        job.fQuotesKnown = true;
        lock.unlock();
        fDone.notify_all();
        return true;
    }

    void Split(Job& job, char* room, std::string& scratch, LengthList& rowLengths)
    {
        Read(job, room);
        const std::string_view own = job.Own();
        if (!QuotesBefore(job, OddQuotes(own.data(), own.size()))) return;
        const size_t begin = job.fKnown ? job.fBegin : FirstRowStart(job);
        if (begin == SIZE_MAX) return;
        job.fBatch = fPipe.Fresh(true, fRowHash);
        Batch& batch = *job.fBatch;
        batch.WriteRowLengthsInto(rowLengths);
        RowSink recording;
        recording.fCellsOfRow = [&batch](const std::vector<std::string_view>& cells, std::string_view row, char delimiter) {
            batch.AddCells(cells, row, delimiter);
        };
        const bool ownEnds = job.fEnded && job.fAfter == 0;
        size_t at = 0;
        int64_t lines = 0;
        PartRead read = ReadRowsOfPart(own, begin, own.size(), ownEnds, fStart, recording, at, lines);
        // The row the block's end cuts, read on from its start over as much of what follows as it
        // takes: most rows end within the first bytes after, a row longer than a block is read on
        // one thread.
        std::string_view after = job.After();
        std::string more;
        bool ended = job.fEnded;
        for (bool again = false; read == PartRead::kCut; again = true) {
            if (again) {
                // More of what follows, up to a block's length.
                if (ended || after.size() >= fBlockBytes) break;
                const size_t had = after.size();
                more.assign(after);
                more.resize(std::min(fBlockBytes, std::max<size_t>(had * 8, kAfterBytes * 8)));
                const size_t got = ReadFullyAt(fSource, job.fOffset + own.size() + had, more.data() + had, more.size() - had);
                ended = had + got < more.size();
                more.resize(had + got);
                after = more;
            }
            if (at < own.size()) {
                scratch.assign(own.substr(at));
                scratch.append(after);
            } else {
                scratch.assign(after.substr(at - own.size()));
            }
            size_t end = 0;
            int64_t counted = 0;
            read = ReadRowsOfPart(scratch, 0, at < own.size() ? own.size() - at : 0, ended, fStart, recording, end, counted);
            if (read == PartRead::kFailed) break;
            at += end;
            lines += counted;
        }
        if (read != PartRead::kStopped && read != PartRead::kEnded) return;
        batch.Finish();
        job.fData = nullptr;
        job.fSplit = true;
        job.fFinal = read == PartRead::kEnded;
        job.fBegin = begin;
        job.fEnd = at;
        job.fLines = lines;
    }

    const ByteSource& fSource;
    const RowsStart fStart;
    const size_t fBlockBytes;
    Pipe& fPipe;
    RowSink::RowHash fRowHash;
    std::mutex fMutex;
    std::condition_variable fChanged;
    std::condition_variable fDone;
    std::deque<Job*> fJobs;
    bool fOver = false;
    std::vector<std::thread> fThreads;
};

// The source's bytes from `at` on, read through its positional reads.
class ReadOn {
public:
    ReadOn(const ByteSource& source, uint64_t at) : fSource(source), fAt(at) {}
    ByteSource Source()
    {
        ByteSource on;
        on.fRead = [this](char* into, size_t room) {
            const size_t read = fEnded ? 0 : fSource.fReadAt(fAt, into, room);
            fEnded = read == 0;
            fAt += read;
            return read;
        };
        return on;
    }

private:
    const ByteSource& fSource;
    uint64_t fAt;
    bool fEnded = false;
};

// The splitting threads wanted for a text of `size` bytes: 0 where it is read on one thread.
size_t SplittersFor(const Splitting& splitting, const ByteSource& source)
{
    const uint64_t size = source.fSize;
    if (!source.fReadAt || size == ByteSource::kUnknownSize || size < splitting.fLeastBytes ||
        size > static_cast<uint64_t>(INT32_MAX))
        return 0;
    size_t threads = splitting.fThreads;
    if (threads == 0) {
        size_t cores = std::thread::hardware_concurrency();
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = static_cast<size_t>(CPU_COUNT(&allowed));
        threads = std::min(cores > 1 ? cores - 1 : 0, kMostSplitters);
    }
    return threads > 1 ? threads : 0;
}

// The text read in blocks split on several threads, on the reading thread: the batches of the
// blocks go to `pipe` in order, after `batch` with the header's call; where a block did not
// begin where the one before ended, `recording` takes the rest, read on this thread, into
// `batch`. The answer and `failure` are those of ReadRows.
bool ReadSplit(const ByteSource& source, char delimiter, const RowSink& recording, Error& failure, size_t partBytes,
               const Splitting& splitting, size_t threads, Pipe& pipe, std::unique_ptr<Batch>& batch,
               RowSink::RowHash rowHash)
{
    const size_t blockBytes = splitting.fBlockBytes ? std::max<size_t>(splitting.fBlockBytes, 16)
                              : source.fSize >= (uint64_t{64} << 20) ? size_t{128} << 10
                                                                     : size_t{64} << 10;
    std::string first(blockBytes, '\0');
    first.resize(ReadFullyAt(source, 0, first.data(), first.size()));
    const std::string_view bytes = first;
    const bool utf16 = bytes.size() >= 2 && ((static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE) ||
                                             (static_cast<uint8_t>(bytes[0]) == 0xFE && static_cast<uint8_t>(bytes[1]) == 0xFF));
    const size_t mark = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    std::vector<std::string> header;
    RowsStart start;
    if (utf16 || bytes.size() < blockBytes || !HeaderOfPart(bytes.substr(mark), delimiter, header, start)) {
        // Read as on one thread, from the first byte.
        ReadOn whole(source, 0);
        return ReadRows(whole.Source(), delimiter, recording, failure, partBytes);
    }
    first = std::string();
    recording.fHeader(header);
    pipe.Give(std::move(batch));
    batch = pipe.Fresh(true, rowHash);

    // Made before the threads, so that they are joined before the jobs go.
    std::deque<std::unique_ptr<Job>> window;
    std::vector<std::unique_ptr<Job>> spare;
    RowsStart splitStart = start;
    splitStart.fLinesBefore = 0;
    Splitters splitters(threads, source, splitStart, blockBytes, pipe, rowHash);
    // A block ahead for each thread, and two more, so that none waits for the next to split.
    const size_t ahead = splitters.Count() + 2;
    // Where the next row starts in the source's bytes, with the line breaks before it.
    uint64_t at = mark + start.fBytesBefore;
    int64_t lines = start.fLinesBefore;
    uint64_t next = 0;
    const auto readOnOneThread = [&] {
        splitters.Refuse();
        RowsStart rest = start;
        rest.fLinesBefore = lines;
        rest.fBytesBefore = at - mark;
        rest.fTextSize = source.fSize - mark;
        ReadOn on(source, at);
        return ReadRowsFrom(on.Source(), rest, recording, failure, partBytes);
    };
    if (splitters.Count() < 2) return readOnOneThread();
    // Where the blocks' splitting went wrong (a quote inside a plain field turns the count of
    // quotes after it, a row longer than a block), the rows from the last row start known to
    // the end of the block that failed are read here, into a batch of their own that goes on
    // only if they all read, and the splitting starts again from the row start after them, the
    // quotes counted from there. A text that goes wrong too often is read here to its end.
    size_t handed = 0;
    size_t restarts = 0;
    bool knownNext = false;
    enum class Recovered { kOn, kEnded, kFailed };
    const auto readHereTo = [&](uint64_t stop) {
        std::unique_ptr<Batch> part = pipe.Fresh(true, rowHash);
        RowSink into;
        into.fCellsOfRow = [&part](const std::vector<std::string_view>& cells, std::string_view row, char rowDelimiter) {
            part->AddCells(cells, row, rowDelimiter);
        };
        std::string bytes;
        size_t from = 0;
        int64_t counted = 0;
        bool ended = false;
        while (true) {
            // The bytes from `at` to the block's end and some after it, more while a row goes on.
            const size_t had = bytes.size();
            const size_t wanted = std::max<size_t>(static_cast<size_t>(stop - at) + Splitters::kAfterBytes, had * 2);
            bytes.resize(wanted);
            const size_t got = ReadFullyAt(source, at + had, bytes.data() + had, wanted - had);
            ended = had + got < wanted;
            bytes.resize(had + got);
            size_t end = 0;
            int64_t partLines = 0;
            const PartRead read =
                ReadRowsOfPart(bytes, from, static_cast<size_t>(stop - at), ended, splitStart, into, end, partLines);
            if (read == PartRead::kFailed) return Recovered::kFailed;
            from = end;
            counted += partLines;
            if (read == PartRead::kCut && !ended) continue;
            if (read == PartRead::kCut) return Recovered::kFailed;
            at += from;
            lines += counted;
            pipe.Give(std::move(part));
            return read == PartRead::kEnded ? Recovered::kEnded : Recovered::kOn;
        }
    };
    const auto recover = [&](const Job& failed) {
        // The blocks given are left unsplit, and those begun are waited for.
        splitters.Refuse();
        for (const std::unique_ptr<Job>& job : window) splitters.Wait(job.get());
        const uint64_t stop = std::max(failed.fOffset + failed.fSize, at + 1);
        for (std::unique_ptr<Job>& job : window) {
            job->Reset();
            spare.push_back(std::move(job));
        }
        window.clear();
        const int64_t linesBefore = lines;
        const uint64_t atBefore = at;
        const Recovered recovered = readHereTo(stop);
        if (recovered == Recovered::kFailed) {
            // Read again on one thread from the same row start, which meets the same fault.
            at = atBefore;
            lines = linesBefore;
        }
        return recovered;
    };
    while (true) {
        while (next < source.fSize && window.size() < ahead) {
            std::unique_ptr<Job> job;
            if (!spare.empty()) {
                job = std::move(spare.back());
                spare.pop_back();
            } else {
                job = std::make_unique<Job>();
            }
            job->fOffset = next;
            job->fSize = static_cast<size_t>(std::min<uint64_t>(blockBytes, source.fSize - next));
            job->fBefore = window.empty() ? nullptr : window.back().get();
            if (next == 0) {
                job->fKnown = true;
                job->fBegin = static_cast<size_t>(at);
            } else if (knownNext) {
                job->fKnown = true;
                job->fBegin = 0;
            }
            knownNext = false;
            next += job->fSize;
            splitters.Give(job.get());
            window.push_back(std::move(job));
        }
        if (next >= source.fSize) pipe.Draining();
        // Every block given and the text not ended by the last (it grew since): the rest on one thread.
        if (window.empty()) return readOnOneThread();
        Job& job = *window.front();
        splitters.Wait(&job);
        if (!job.fSplit || job.fOffset + job.fBegin != at) {
            if (++restarts * 4 > handed + 32) return readOnOneThread();
            switch (recover(job)) {
            case Recovered::kEnded:
                return true;
            case Recovered::kFailed:
                return readOnOneThread();
            case Recovered::kOn:
                break;
            }
            // Split again from the row start reached, or the rest (a last row) read here.
            if (at >= source.fSize) return readOnOneThread();
            next = at;
            knownNext = true;
            continue;
        }
        at = job.fOffset + job.fEnd;
        lines += job.fLines;
        pipe.Give(std::move(job.fBatch));
        ++handed;
        if (job.fFinal) return true;
        std::unique_ptr<Job> done = std::move(window.front());
        window.pop_front();
        if (!window.empty()) splitters.Forget(*done, *window.front());
        done->Reset();
        spare.push_back(std::move(done));
    }
}

}  // namespace

bool ReadRowsAhead(const ByteSource& source, char delimiter, const RowSink& sink, Error& error, size_t partBytes,
                   size_t batchBytes, const Splitting& splitting)
{
    if (sink.fRow || !(sink.fCells || sink.fCellsOfRow)) return ReadRows(source, delimiter, sink, error, partBytes);

    // A sink that takes runs takes their cells a column at a time.
    const bool byColumns = sink.fRowRun && sink.fCellsOfRow;
    const size_t splitters = byColumns && !sink.fSettleRow ? SplittersFor(splitting, source) : 0;
    // Each block split holds a batch, and those given back are kept for the blocks to come.
    Pipe pipe(splitters ? splitters + kBatchesAhead + 4 : 1);
    bool read = false;
    Error failure;
    std::exception_ptr thrown;
    auto batch = pipe.Fresh(byColumns, sink.fRowHash);
    const auto handOn = [&] {
        pipe.Give(std::move(batch));
        batch = pipe.Fresh(byColumns, sink.fRowHash);
    };
    RowSink recording;
    recording.fHeader = [&](const std::vector<std::string>& header) {
        batch->fHeader = header;
        batch->fCalls.push_back({Batch::Kind::kHeader});
    };
    recording.fCellsOfRow = [&](const std::vector<std::string_view>& cells, std::string_view row, char rowDelimiter) {
        batch->AddCells(cells, row, rowDelimiter);
        if (batch->fHeld >= batchBytes) handOn();
    };
    // Every row is read: whether the sink settles it is known only on the other thread.
    if (sink.fSettleRow)
        recording.fSettleRow = [&](std::string_view row, char rowDelimiter) {
            batch->AddSettle(row, rowDelimiter);
            return false;
        };

    std::thread reading;
    try {
        reading = std::thread([&] {
            try {
                read = splitters ? ReadSplit(source, delimiter, recording, failure, partBytes, splitting, splitters, pipe,
                                             batch, sink.fRowHash)
                                 : ReadRows(source, delimiter, recording, failure, partBytes);
                pipe.Give(std::move(batch));
            } catch (const Stopped&) {
            } catch (...) {
                // Handed on after the rows read before it, as it comes there after their calls.
                thrown = std::current_exception();
                try {
                    if (batch) pipe.Give(std::move(batch));
                } catch (const Stopped&) {
                }
            }
            pipe.End();
        });
    } catch (const std::system_error&) {
        // No thread to be had: read as without one.
        return ReadRows(source, delimiter, sink, error, partBytes);
    }

    try {
        bool passing = false;
        std::vector<std::string_view> cells;
        std::vector<RowRun::Call> calls;
        bool draining = false;
        bool told = false;
        while (std::unique_ptr<Batch> taken = pipe.Take(draining)) {
            if (draining && !told && sink.fNearingEnd) sink.fNearingEnd();
            told = told || draining;
            if (byColumns)
                ReplayRuns(*taken, sink, calls);
            else
                Replay(*taken, sink, passing, cells);
            pipe.GiveBack(std::move(taken));
        }
    } catch (...) {
        pipe.Stop();
        reading.join();
        throw;
    }
    reading.join();
    if (thrown) std::rethrow_exception(thrown);
    if (!read) error = failure;
    return read;
}

}  // namespace TBDelimitedText
