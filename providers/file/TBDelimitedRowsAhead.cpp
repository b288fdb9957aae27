#include "TBDelimitedRowsAhead.h"

#include <condition_variable>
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

// The calls the reading made of a sink, in order, with copies of what they gave it.
struct Batch {
    enum class Kind : uint8_t { kHeader, kSettle, kCells };
    struct Call {
        Kind fKind = Kind::kCells;
        char fDelimiter = 0;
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
    std::vector<std::string> fColumnBytes;

    // Emptied for the next batch, the room of its lists kept.
    void Clear()
    {
        fCalls.clear();
        fBytes.clear();
        fCells.clear();
        fHeader.clear();
        for (std::string& column : fColumnBytes) column.clear();
    }
    size_t AddBytes(std::string_view bytes)
    {
        const size_t at = fBytes.size();
        fBytes.append(bytes.data(), bytes.size());
        return at;
    }
    void AddCells(const std::vector<std::string_view>& cells, std::string_view row, char delimiter)
    {
        Call call;
        call.fDelimiter = delimiter;
        // A row offered just before with the same bytes where they lie (a row without a line
        // break in a field) is not copied again.
        if (!fCalls.empty() && fCalls.back().fKind == Kind::kSettle && fSettledFrom == row.data() &&
            fCalls.back().fRowLength == row.size())
            call.fRow = fCalls.back().fRow;
        else
            call.fRow = AddBytes(row);
        call.fRowLength = row.size();
        call.fFirstCell = fCells.size();
        call.fCells = cells.size();
        if (fByColumns) {
            if (fColumnBytes.size() < cells.size()) fColumnBytes.resize(cells.size());
            for (size_t k = 0; k < cells.size(); ++k) {
                std::string& column = fColumnBytes[k];
                fCells.emplace_back(column.size(), cells[k].size());
                column.append(cells[k].data(), cells[k].size());
            }
            fCalls.push_back(call);
            return;
        }
        // Most cells lie in the row's bytes, copied once; a cell written out (doubled quotes)
        // lies elsewhere and is copied on its own.
        const auto rowBegin = reinterpret_cast<uintptr_t>(row.data());
        const uintptr_t rowEnd = rowBegin + row.size();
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
        const std::string& bytes = fByColumns ? fColumnBytes[k] : fBytes;
        return std::string_view(bytes.data() + cell.first, cell.second);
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
    std::unique_ptr<Batch> Fresh(bool byColumns)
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
    auto batch = pipe.Fresh(byColumns);
    const auto handOn = [&] {
        pipe.Give(std::move(batch));
        batch = pipe.Fresh(byColumns);
    };
    RowSink recording;
    recording.fHeader = [&](const std::vector<std::string>& header) {
        batch->fHeader = header;
        batch->fCalls.push_back({Batch::Kind::kHeader});
    };
    recording.fCellsOfRow = [&](const std::vector<std::string_view>& cells, std::string_view row, char rowDelimiter) {
        batch->AddCells(cells, row, rowDelimiter);
        if (batch->fBytes.size() >= batchBytes) handOn();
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
