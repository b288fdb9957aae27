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
        if (readable && count <= kWord)
            std::memcpy(into, bytes, kWord);
        else
            std::memcpy(into, bytes, count);
        const size_t at = fSize;
        fSize += count;
        return at;
    }

private:
    static constexpr size_t kWord = 16;
    void Grow(size_t count)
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
        call.fFirstCell = fCells.size();
        call.fCells = cells.size();
        const auto rowBegin = reinterpret_cast<uintptr_t>(row.data());
        const uintptr_t rowEnd = rowBegin + row.size();
        if (fByColumns) {
            // Through locals: the bytes copied could alias any member, which would be read again
            // after every cell.
            const size_t count = cells.size();
            if (fColumnBytes.size() < count) fColumnBytes.resize(count);
            const size_t first = fCells.size();
            fCells.resize(first + count);
            std::pair<size_t, size_t>* out = fCells.data() + first;
            ColumnBytes* columns = fColumnBytes.data();
            const std::string_view* in = cells.data();
            size_t held = 0;
            for (size_t k = 0; k < count; ++k) {
                const std::string_view cell = in[k];
                const auto begin = reinterpret_cast<uintptr_t>(cell.data());
                // Within the row, the 16 bytes from the cell on are the row's.
                const bool readable = begin >= rowBegin && begin + 16 <= rowEnd;
                out[k] = {columns[k].Append(cell.data(), cell.size(), readable), cell.size()};
                held += cell.size();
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
    // The text of cell `k` of the row of `call`.
    std::string_view Cell(const Call& call, size_t k) const
    {
        const std::pair<size_t, size_t>& cell = fCells[call.fFirstCell + k];
        const char* bytes = fByColumns ? fColumnBytes[k].Data() : fBytes.data();
        return std::string_view(bytes + cell.first, cell.second);
    }

private:
    // Where the bytes of the last row offered lay in the reading's text.
    const char* fSettledFrom = nullptr;
};

// The reading on its thread stops at the next batch once the caller's thread stopped taking them.
struct Stopped {};

class Pipe {
public:
    // The next batch, or nil once the reading is over and every batch was taken.
    std::unique_ptr<Batch> Take()
    {
        std::unique_lock<std::mutex> lock(fMutex);
        fChanged.wait(lock, [this] { return !fBatches.empty() || fOver; });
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
        std::lock_guard<std::mutex> lock(fMutex);
        if (fSpare.size() < kSpareBatches) fSpare.push_back(std::move(batch));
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
    static constexpr size_t kSpareBatches = 1;
    std::vector<std::unique_ptr<Batch>> fSpare;
    bool fOver = false;
    bool fStopped = false;
};

// The calls of `batch` as runs of the sink's fRowRun, the header's call between them.
void ReplayRuns(const Batch& batch, const RowSink& sink, std::vector<RowRun::Call>& calls,
                std::vector<std::string_view>& cells)
{
    cells.resize(batch.fCells.size());
    for (const Batch::Call& call : batch.fCalls)
        for (size_t k = 0; k < call.fCells; ++k) cells[call.fFirstCell + k] = batch.Cell(call, k);
    calls.clear();
    const auto give = [&] {
        if (calls.empty()) return;
        RowRun run;
        run.fCalls = calls.data();
        run.fCount = calls.size();
        run.fCells = cells.data();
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

}  // namespace

bool ReadRowsAhead(const ByteSource& source, char delimiter, const RowSink& sink, Error& error, size_t partBytes,
                   size_t batchBytes)
{
    if (sink.fRow || !(sink.fCells || sink.fCellsOfRow)) return ReadRows(source, delimiter, sink, error, partBytes);

    Pipe pipe;
    bool read = false;
    Error failure;
    std::exception_ptr thrown;
    // A sink that takes runs takes their cells a column at a time.
    const bool byColumns = sink.fRowRun && sink.fCellsOfRow;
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
                read = ReadRows(source, delimiter, recording, failure, partBytes);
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
        while (std::unique_ptr<Batch> taken = pipe.Take()) {
            if (byColumns)
                ReplayRuns(*taken, sink, calls, cells);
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
