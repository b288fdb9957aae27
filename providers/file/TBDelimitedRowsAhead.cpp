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
    std::vector<std::pair<size_t, size_t>> fCells;  // where in fBytes, how long
    std::vector<std::string> fHeader;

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
        call.fRow = AddBytes(row);
        call.fRowLength = row.size();
        call.fFirstCell = fCells.size();
        call.fCells = cells.size();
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
    }
    std::string_view Row(const Call& call) const
    {
        return call.fRowLength ? std::string_view(fBytes).substr(call.fRow, call.fRowLength) : std::string_view();
    }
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
    bool fOver = false;
    bool fStopped = false;
};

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
                for (size_t c = call.fFirstCell; c < call.fFirstCell + call.fCells; ++c)
                    cells.emplace_back(batch.fBytes.data() + batch.fCells[c].first, batch.fCells[c].second);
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
    auto batch = std::make_unique<Batch>();
    const auto handOn = [&] {
        pipe.Give(std::move(batch));
        batch = std::make_unique<Batch>();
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
        while (std::unique_ptr<Batch> taken = pipe.Take()) Replay(*taken, sink, passing, cells);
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
