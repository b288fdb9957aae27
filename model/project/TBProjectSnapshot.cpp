// The project's snapshot file: its records with their raw content, its counters and its
// local updates, written whole and read whole.

#include "TBProject.h"

#include "ITBExternalDataManager.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "TBColumnTexts.h"
#include "TBColumnWorkers.h"
#include "TBDataField.h"
#include "TBError.h"
#include "TBID.h"
#include "TBLargeBlockAllocator.h"
#include "TBPrefetch.h"
#include "TBProxyRecord.h"
#include "TBRecord.h"
#include "TBStoredChangeBlocks.h"
#include "TBStoredRowHashes.h"
#include "TBStreamBlocks.h"
#include "TBRefCountedPtr.h"
#include "TBRowDigestMemo.h"
#include "TBRowHash.h"
#include "TBSpillableWords.h"
#include "TBStringUtils.h"
#include "TBUntranslatable.h"
#include "TBValueStore.h"
#include "base/FileReplacer.h"
#include "base/FileStream.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <ranges>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace {

constexpr uchar kByteOrderMark = 2;
// The layout of a combined project: its source records once, its rows referring to them.
constexpr int32 kCombinedSnapshotVersion = 11;
// Contents longer than this need the version that stores long strings.
constexpr int32 kLongestShortContent = 65535;

bool SnapshotStreamIsGood(IPMStream* stream)
{
    return stream->GetStreamState() == IPMStream::kStreamStateGood;
}

// A snapshot written for other field definitions than the project's: its records cannot be
// linked to them.
TBError SnapshotFieldCountMismatch(int32 fields, int32 expected)
{
    PMString message("0x53500kTBInconsistentFieldsTextKey");
    message.Translate();
    PMString found;
    found.AppendNumber(fields);
    PMString defined;
    defined.AppendNumber(expected);
    TBStringUtils::Replace(message, Untranslatable("~1"), found);
    TBStringUtils::Replace(message, Untranslatable("~2"), defined);
    return TBError(kTBUnexpectedErr, Untranslatable(message));
}

// A record's header and field count: what the smallest version-3 record takes.
constexpr int64 kSmallestSnapshotRecord = 4 + 2 + 4 + 4 + 4;

// The snapshot holds no formatted content, whatever a field's stored flags say: the smaller
// version's reader drops the mark already, and a larger version read and written as the
// smaller one must not change the file it saves.
void ForgetFormattedContentOfSnapshotRecord(TBRecord* record)
{
    const int32 count = record->GetNumberOfFields();
    for (int32 i = 0; i < count; ++i)
        record->SetFlagsOf(i, static_cast<ITBField::Flags>(record->FlagsOf(i) & ~ITBField::kFormattedBuilt));
}

// The column form: the records' headers, then each field's flag bytes and contents, one
// field of every record after the other, the contents as a value store's column keeps them
// (TBTextArena's form), so that a reopen reads each column in large blocks as it lies. It
// keeps what the smallest version keeps (flags and raw content); it is written where that
// version would be and every record is a plain one of the same fields.
constexpr int32 kColumnSnapshotVersion = 7;
// The column form with changes: the column form's bytes, then, at a multiple of eight bytes
// from the start, the commit field (an int64: the snapshot's length that counts), then the
// change blocks appended since, up to that length (TBStoredChanges.h). Each block holds the
// counters, the record count, the runs that make the list of the rows before it and its own
// rows, those rows in the column form, and every record's header. Written wherever the
// column form would be.
constexpr int32 kChangesSnapshotVersion = 8;
// The column form with changes whose columns give their texts as TBColumnTexts writes them, a
// column's repeated texts named once: a reopen takes them without a look-up each. Written
// wherever the column form would be; the column forms before it still read.
constexpr int32 kNamedTextsSnapshotVersion = 9;
// The flag bits the column form reads back: the formatted state is built again, and a data
// field is never written this way.
constexpr ITBField::Flags kSnapshotColumnFlagsDropped =
    ITBField::kFormattedValid | ITBField::kRealValid | ITBField::kFormattedBuilt | ITBField::kDataField;
// A record's header and a field's flag byte and empty content: what the column form takes
// at least.
constexpr int64 kSmallestColumnRecord = 4 + 2 + 4 + 4;
constexpr int64 kSmallestColumnCell = 1 + 1;

// A field's object of the column form's records: its flags and raw content are what TBField's
// own form keeps (the form the smallest version writes for it); nil for a cell.
const TBField* SnapshotColumnObject(const TBRecord* record, int32 index)
{
    return static_cast<const TBField*>(record->GetFieldObject(index));
}

// Fewer records than this are looked at on one thread.
constexpr size_t kSnapshotRecordsOnThreads = size_t{1} << 14;

// Whether `run(from, to)` answers true for every run of the `count` records, the runs of a
// large list asked on threads beside this one: the save's passes over a million records, one
// after the other on the loading thread, held the start of its snapshot. `run` is called on
// several threads at once.
template <typename Run>
bool SnapshotEveryRun(size_t count, Run run)
{
    const size_t beside =
        count >= kSnapshotRecordsOnThreads ? TBColumnWorkers::Beside(TBColumnWorkers::kMostBeside) : 0;
    if (beside == 0) return run(size_t{0}, count);
    constexpr size_t kRun = size_t{1} << 16;
    std::atomic<bool> every{true};
    TBColumnWorkers workers(beside);
    workers.Run((count + kRun - 1) / kRun, [&](size_t task) {
        if (every.load(std::memory_order_relaxed) && !run(task * kRun, std::min(count, (task + 1) * kRun)))
            every = false;
    });
    return every;
}

// The fields of `record` where the column form can hold it, -1 where it cannot.
[[gnu::always_inline]] inline int32 SnapshotColumnFieldsOf(const ITBRecord* record)
{
    if (!record || typeid(*record) != typeid(TBRecord)) return -1;
    const auto* plain = static_cast<const TBRecord*>(record);
    // Most records hold only cells: nothing to ask field by field.
    if (plain->HoldsOnlyCells()) return plain->GetStore()->CountColumns();
    const int32 count = plain->GetNumberOfFields();
    for (int32 i = 0; i < count; ++i) {
        const ITBField* object = plain->GetFieldObject(i);
        if (object ? !dynamic_cast<const TBField*>(object) : !plain->GetStore()) return -1;
    }
    return count;
}

// Whether the column form can hold the records, and how many fields each has. No records
// keep the smallest version: the form names the field count, which a list without records
// cannot tell.
bool SnapshotColumnsFit(ITBRecordList* records, int32& fields)
{
    if (records->Length() == 0) return false;
    fields = -1;
    for (ITBRecord* record : *records) {
        const int32 count = SnapshotColumnFieldsOf(record);
        if (count < 0 || (fields >= 0 && count != fields)) return false;
        fields = count;
    }
    fields = std::max(fields, 0);
    return true;
}

// The digest of a record's fields for the column form (TBRowHash.h), begun for a record whose
// fields are all cells of `store` (nil for any other), then taken a field at a time. A cell's
// text is named by its store and reference (TBValueStore.h): two cells share a digest only
// when they hold the very same texts.
void SnapshotDigestBegin(TBRowHash& hash, int32 fields, const TBValueStore* store)
{
    hash.Add(static_cast<uint64>(fields) | (store ? uint64{1} << 40 : 0));
    if (store) hash.Add(store->Serial());
}
void SnapshotDigestCellOf(TBRowHash& hash, TBTextArena::Ref ref, ITBField::Flags flags)
{
    hash.Add(static_cast<uint64>(ref) << 8 | flags);
}
void SnapshotDigestCell(TBRowHash& hash, const TBValueStore& store, uint32 row, int32 column)
{
    SnapshotDigestCellOf(hash, store.GetContentRef(row, column), store.GetFlags(row, column));
}

// Records looked ahead of the one read by a pass over the records themselves.
constexpr ptrdiff_t kSnapshotRecordsAhead = 8;

// The records' headers of the column form (status, product state, time stamp and index), each
// kind of every record after the other. A read takes them whole and then gives them to each
// record as it is made (a whole write takes each kind in a pass of its own, WriteSnapshotHeaders,
// and an append gathers them as SnapshotHeaderRuns). The records are of TBRecord itself
// (SnapshotColumnsFit, and the readers below make no other): each is read without a call.
struct SnapshotHeaders {
    std::vector<int32, TBLargeBlockAllocator<int32>> fStatuses;
    std::vector<int16, TBLargeBlockAllocator<int16>> fStates;
    std::vector<int32, TBLargeBlockAllocator<int32>> fStamps;
    std::vector<int32, TBLargeBlockAllocator<int32>> fIndices;

    void Resize(size_t count)
    {
        fStatuses.resize(count);
        fStates.resize(count);
        fStamps.resize(count);
        fIndices.resize(count);
    }
    // `count` was checked against the bytes the rest of the file holds.
    bool Read(TBStreamBlockReader& reader, size_t count)
    {
        Resize(count);
        reader.Integers(fStatuses.data(), count);
        reader.Integers(fStates.data(), count);
        reader.Integers(fStamps.data(), count);
        reader.Integers(fIndices.data(), count);
        return reader.Good();
    }
    bool AnyIndexMissing() const { return std::find(fIndices.begin(), fIndices.end(), -1) != fIndices.end(); }
    void Give(size_t p, TBRecord& record) const
    {
        record.TBRecord::SetSynchroniseStatus(static_cast<ITBRecord::eSynchroniseStatus>(fStatuses[p]));
        record.TBRecord::SetProductStateFlags(fStates[p]);
        record.TBRecord::SetTimeStamp(static_cast<uint32>(fStamps[p]));
        record.TBRecord::SetIndex(fIndices[p]);
    }
};

// One kind of the headers of `count` records, taken in their order, as runs of values each a
// step from the one before: a synchronisation leaves most records with the status, state and
// time stamp of their neighbours and an index one past theirs. Gathered a value a record, the
// four kinds of a million records were 14 MB of fresh memory every save, which the system
// zeroes as it is first touched. Past a share of the records in runs of their own the values
// are kept one by one, as they come.
template <class T>
class SnapshotHeaderRun {
public:
    using U = std::make_unsigned_t<T>;

    explicit SnapshotHeaderRun(size_t count) : fCount(count) {}

    // Most values are the next of their run: told with one comparison.
    [[gnu::always_inline]] void Add(T value)
    {
        const auto u = static_cast<U>(value);
        if (u == fNext && fRun.fCount > 0) [[likely]] {
            ++fRun.fCount;
            fNext = static_cast<U>(fNext + fRun.fStep);
            return;
        }
        AddApart(u);
    }
    // As Int32 or Int16 write the values one by one; `swapping` is the stream's. A run of values
    // put in the stream's order at a time and passed on whole: written a value at a time, a
    // million records' headers took a tenth of a synchronisation's save.
    void Write(TBStreamBlockWriter& writer, bool swapping) const
    {
        // The stream's order is big-endian, or little-endian when it swaps.
        if (swapping != (std::endian::native == std::endian::little))
            WriteOrdered<true>(writer);
        else
            WriteOrdered<false>(writer);
    }

private:
    // Runs of fewer records than this on average (and beyond kLeastRuns) hold more than the
    // values one by one would.
    static constexpr size_t kRecordsARun = 16;
    static constexpr size_t kLeastRuns = 1024;

    struct Run {
        U fFirst = 0;
        U fStep = 0;
        uint32 fCount = 0;
        // The unsigned values wrap as the stream's integers do.
        U At(uint32 k) const { return static_cast<U>(fFirst + fStep * k); }
    };

    template <bool kSwapped>
    static U Ordered(U value)
    {
        if constexpr (!kSwapped)
            return value;
        else if constexpr (sizeof(U) == 2)
            return static_cast<U>(__builtin_bswap16(value));
        else
            return static_cast<U>(__builtin_bswap32(value));
    }
    // Each run's values put in a block in the stream's order, a run of alike values filled.
    template <bool kSwapped>
    void WriteOrdered(TBStreamBlockWriter& writer) const
    {
        constexpr uint32 kBlock = 4096;
        U block[kBlock];
        uint32 held = 0;
        const auto pass = [&] {
            writer.Bytes(reinterpret_cast<const uint8*>(block), held * sizeof(U));
            held = 0;
        };
        const auto write = [&](const Run& run) {
            for (uint32 k = 0; k < run.fCount;) {
                const uint32 now = std::min(kBlock - held, run.fCount - k);
                U* out = block + held;
                const U base = run.At(k);
                if (run.fStep == 0) {
                    std::fill(out, out + now, Ordered<kSwapped>(base));
                } else {
                    for (uint32 j = 0; j < now; ++j) out[j] = Ordered<kSwapped>(static_cast<U>(base + run.fStep * j));
                }
                held += now;
                k += now;
                if (held == kBlock) pass();
            }
        };
        for (const Run& run : fRuns) write(run);
        if (fOneByOne) {
            for (size_t k = 0; k < fValues.size();) {
                const size_t now = std::min<size_t>(kBlock - held, fValues.size() - k);
                U* out = block + held;
                for (size_t j = 0; j < now; ++j) out[j] = Ordered<kSwapped>(fValues[k + j]);
                held += static_cast<uint32>(now);
                k += now;
                if (held == kBlock) pass();
            }
        } else {
            write(fRun);
        }
        if (held) pass();
    }

    // A value that is not the next of the run: the second of its run tells the step, any other
    // starts a run.
    [[gnu::noinline]] void AddApart(U u)
    {
        if (fOneByOne) {
            fValues.push_back(u);
            return;
        }
        if (fRun.fCount == 1) {
            fRun.fStep = static_cast<U>(u - fRun.fFirst);
            fRun.fCount = 2;
            fNext = static_cast<U>(u + fRun.fStep);
            return;
        }
        if (fRun.fCount > 0) fRuns.push_back(fRun);
        fRun = {u, 0, 1};
        fNext = u;
        if (fRuns.size() > fCount / kRecordsARun + kLeastRuns) TakeOneByOne();
    }
    // The values so far one by one, and every one after.
    void TakeOneByOne()
    {
        fOneByOne = true;
        fValues.reserve(fCount);
        fRuns.push_back(fRun);
        for (const Run& run : fRuns)
            for (uint32 k = 0; k < run.fCount; ++k) fValues.push_back(run.At(k));
        std::vector<Run>().swap(fRuns);
        // No value is the next of a run from here.
        fRun = {};
    }

    size_t fCount;
    // The run values are added to, and the value that goes on with it.
    Run fRun;
    U fNext = 0;
    bool fOneByOne = false;
    std::vector<Run> fRuns;
    std::vector<U, TBLargeBlockAllocator<U>> fValues;
};

// The headers of an append's records, each kind in runs (SnapshotHeaderRun), taken on the
// digests' pass over the records, in their order, and written after the rows written anew.
class SnapshotHeaderRuns {
public:
    explicit SnapshotHeaderRuns(size_t count) : fStatuses(count), fStates(count), fStamps(count), fIndices(count) {}

    [[gnu::always_inline]] void Take(const TBRecord& record)
    {
        fStatuses.Add(record.TBRecord::GetSynchroniseStatus());
        fStates.Add(record.TBRecord::GetProductStateFlags());
        fStamps.Add(static_cast<int32>(record.TBRecord::GetTimeStamp()));
        fIndices.Add(record.TBRecord::GetIndex());
    }
    void Write(TBStreamBlockWriter& writer, bool swapping) const
    {
        fStatuses.Write(writer, swapping);
        fStates.Write(writer, swapping);
        fStamps.Write(writer, swapping);
        fIndices.Write(writer, swapping);
    }

private:
    SnapshotHeaderRun<int32> fStatuses;
    SnapshotHeaderRun<int16> fStates;
    SnapshotHeaderRun<int32> fStamps;
    SnapshotHeaderRun<int32> fIndices;
};

// The headers of `count` records at `at` of `file` (SnapshotHeaders' four arrays one after
// the other), read a block of records at a time, each array from a stream of its own: read
// whole beside the columns, they held 14 bytes a record (fresh pages, zeroed) until the last
// column was read.
class SnapshotHeaderBlocks {
public:
    static constexpr size_t kRecords = 1024;

    bool Open(const std::filesystem::path& file, bool swapped, int64 at, size_t count)
    {
        const int64 counted = static_cast<int64>(count);
        const int64 starts[4] = {at, at + 4 * counted, at + 6 * counted, at + 10 * counted};
        for (size_t k = 0; k < 4; ++k) {
            fStreams[k].reset(FileStream::OpenForBufferedRead(file));
            if (!fStreams[k]) return false;
            fStreams[k]->SetSwapping(swapped ? kTrue : kFalse);
            if (fStreams[k]->Seek(starts[k], IPMStream::kSeekFromStart) != starts[k]) return false;
            fReaders[k] = std::make_unique<TBStreamBlockReader>(fStreams[k].get());
        }
        return true;
    }
    // The next `count` records' headers into `headers`; false for a file that gives out.
    bool Next(size_t count, SnapshotHeaders& headers)
    {
        headers.Resize(count);
        fReaders[0]->Integers(headers.fStatuses.data(), count);
        fReaders[1]->Integers(headers.fStates.data(), count);
        fReaders[2]->Integers(headers.fStamps.data(), count);
        fReaders[3]->Integers(headers.fIndices.data(), count);
        return std::all_of(std::begin(fReaders), std::end(fReaders), [](const auto& reader) { return reader->Good(); });
    }

private:
    // Each reader goes before its stream.
    InterfacePtr<IPMStream> fStreams[4];
    std::unique_ptr<TBStreamBlockReader> fReaders[4];
};

// Records looked ahead of the one read by the digests' pass over the records themselves.
constexpr size_t kSnapshotDigestRecordsAhead = 8;

// The digest of what the column form keeps of each record's fields (TBRowHash.h): the flag
// byte and the content of every field, as WriteSnapshotColumns writes them.
// `headers`, when given, takes the records' headers on the same pass; `fits`, when given, tells
// whether the column form holds every record with `fields` fields (SnapshotColumnsFit's
// question, asked on this pass instead of one of its own over a million records), the digests
// then holding nothing to be read where it does not;
// `memo`, when given, gives the digests of rows unchanged since it noted them and notes the
// others (TBRowDigestMemo.h). `places`, when given with `fits`, is told where each record
// lies, for a pass over the same records after this one (TBRecordStoreRuns.h).
// `take(digests, n)` is given the digests of each block of `n` records in turn, and answers
// whether the pass goes on. False where it did not or a record did not fit.
template <typename Take>
bool SnapshotRowDigestBlocks(ITBRecord* const* first, ITBRecord* const* last, int32 fields, SnapshotHeaderRuns* headers,
                             TBRowDigestMemo* memo, bool* fits, Take take, TBRecordStoreRuns* places = nullptr)
{
    if (fits) *fits = true;
    const auto count = static_cast<size_t>(last - first);
    // Told only where each record's exact type is asked (`fits`).
    if (!fits) places = nullptr;
    if (places) places->Begin(first, count);
    // Records whose fields are all cells are read a field of every record of a block after the
    // other, as the columns lie in their stores, their stores and rows taken once (the records
    // lie apart from the columns); the others field by field. Each digest is taken on in its own
    // word, which stays in the nearest cache while its block goes through every column.
    constexpr size_t kBlock = 2048;
    const TBValueStore* stores[kBlock];
    uint32 rows[kBlock];
    // The block's records whose digests are taken here, the others' found in `memo`.
    size_t taken[kBlock];
    // A block's digests, taken on a column at a time: each save's list of a word a record was
    // fresh memory the system zeroed.
    uint64 digests[kBlock];
    if (memo) memo->Begin(fields);
    for (size_t begin = 0; begin < count; begin += kBlock) {
        const size_t end = std::min(count, begin + kBlock);
        size_t takenCount = 0;
        for (size_t p = begin; p < end; ++p) {
            if (count - p > kSnapshotDigestRecordsAhead) TBPrefetch(first[p + kSnapshotDigestRecordsAhead]);
            if (fits && SnapshotColumnFieldsOf(first[p]) != fields) {
                if (memo) memo->End();
                *fits = false;
                return false;
            }
            // SnapshotColumnsFit, or the question above, made sure of the type.
            const auto* plain = static_cast<const TBRecord*>(first[p]);
            if (headers) headers->Take(*plain);
            if (places) places->Add(plain->HoldsOnlyCells() ? plain->GetStore() : nullptr, plain->GetRow());
            bool all = plain->GetStore() && plain->GetStore()->CountColumns() >= fields;
            for (int32 c = 0; all && !plain->HoldsOnlyCells() && c < fields; ++c) all = !plain->GetFieldObject(c);
            stores[p - begin] = all ? plain->GetStore() : nullptr;
            rows[p - begin] = plain->GetRow();
        }
        // The memo is asked a run of a store's rows one after another at a time.
        const auto takeAnew = [&](size_t p) {
            taken[takenCount++] = p;
            TBRowHash hash;
            SnapshotDigestBegin(hash, fields, stores[p - begin]);
            digests[p - begin] = hash.State();
        };
        TBRowDigestMemo::FindEachRun(memo, stores, rows, end - begin, digests,
                                     [&](size_t missed) { takeAnew(begin + missed); });
        // The cells of the store most records share are read from its columns, the store taken
        // once for the block; the others as their records hold them.
        const TBValueStore* shared = nullptr;
        for (size_t p = begin; !shared && p < end; ++p) shared = stores[p - begin];
        for (int32 c = 0; c < fields; ++c) {
            for (size_t t = 0; t < takenCount; ++t) {
                const size_t p = taken[t];
                TBRowHash hash = TBRowHash::Resume(digests[p - begin]);
                if (const TBValueStore* store = stores[p - begin]; store && store == shared) {
                    SnapshotDigestCell(hash, *shared, rows[p - begin], c);
                } else if (store) {
                    SnapshotDigestCell(hash, *store, rows[p - begin], c);
                } else {
                    const auto* plain = static_cast<const TBRecord*>(first[p]);
                    if (const TBField* object = SnapshotColumnObject(plain, c))
                        hash.AddUnits(std::u16string_view(object->TBField::GetContent().Units()), object->GetFlags());
                    else
                        hash.AddText(plain->StoredContentOf(c), plain->FlagsOf(c));
                }
                digests[p - begin] = hash.State();
            }
        }
        for (size_t t = 0; t < takenCount; ++t) {
            const size_t p = taken[t];
            digests[p - begin] = TBRowHash::Resume(digests[p - begin]).Value();
            if (memo && stores[p - begin]) memo->Note(*stores[p - begin], rows[p - begin], digests[p - begin]);
        }
        if (!take(static_cast<const uint64*>(digests), end - begin)) {
            if (memo) memo->End();
            return false;
        }
    }
    if (memo) memo->End();
    if (places) places->End();
    return true;
}

// The same digests in a list of their own.
TBSpillableWords::LargeWords SnapshotRowDigests(ITBRecord* const* first, ITBRecord* const* last, int32 fields,
                                                TBRowDigestMemo* memo)
{
    TBSpillableWords::LargeWords all(static_cast<size_t>(last - first));
    size_t at = 0;
    SnapshotRowDigestBlocks(first, last, fields, nullptr, memo, nullptr, [&](const uint64* digests, size_t count) {
        std::copy(digests, digests + count, all.begin() + static_cast<ptrdiff_t>(at));
        at += count;
        return true;
    });
    return all;
}

// The records' headers as SnapshotHeaders writes them, each kind in a pass of its own over the
// records: gathered whole first, they held 14 bytes a record beside the records while the columns
// were written.
void WriteSnapshotHeaders(TBStreamBlockWriter& writer, ITBRecord* const* first, ITBRecord* const* last)
{
    const auto count = static_cast<size_t>(last - first);
    const auto each = [&](auto write) {
        for (size_t p = 0; p < count; ++p) {
            if (count - p > kSnapshotRecordsAhead) TBPrefetch(first[p + kSnapshotRecordsAhead]);
            write(*static_cast<const TBRecord*>(first[p]));
        }
    };
    each([&](const TBRecord& record) { writer.Int32(record.TBRecord::GetSynchroniseStatus()); });
    each([&](const TBRecord& record) { writer.Int16(record.TBRecord::GetProductStateFlags()); });
    each([&](const TBRecord& record) { writer.Int32(static_cast<int32>(record.TBRecord::GetTimeStamp())); });
    each([&](const TBRecord& record) { writer.Int32(record.TBRecord::GetIndex()); });
}

// The bytes WriteSnapshotHeaders writes for a record.
constexpr size_t kSnapshotHeaderBytes = 4 + 2 + 4 + 4;

// The same bytes at `at` of the file `placing` writes, each kind at its own place from one pass
// over the records: a pass of each kind read every record four times. False where a write failed.
bool WriteSnapshotHeadersPlaced(TBPlacedFileWriter& placing, int64 at, ITBRecord* const* first, size_t count,
                                bool16 swapping)
{
    const auto counted = static_cast<int64>(count);
    TBPlacedBlockWriter statuses(placing, at, swapping);
    TBPlacedBlockWriter states(placing, at + 4 * counted, swapping);
    TBPlacedBlockWriter stamps(placing, at + 6 * counted, swapping);
    TBPlacedBlockWriter indices(placing, at + 10 * counted, swapping);
    for (size_t p = 0; p < count; ++p) {
        if (count - p > kSnapshotRecordsAhead) TBPrefetch(first[p + kSnapshotRecordsAhead]);
        const auto& record = *static_cast<const TBRecord*>(first[p]);
        statuses.Writer().Int32(record.TBRecord::GetSynchroniseStatus());
        states.Writer().Int16(record.TBRecord::GetProductStateFlags());
        stamps.Writer().Int32(static_cast<int32>(record.TBRecord::GetTimeStamp()));
        indices.Writer().Int32(record.TBRecord::GetIndex());
    }
    // Each finished in turn: all four are tried, whichever failed.
    bool written = statuses.Finish(4 * counted);
    written = states.Finish(2 * counted) && written;
    written = stamps.Finish(4 * counted) && written;
    return indices.Finish(4 * counted) && written;
}

// The rows of records whose fields are all cells of one store: most often (a first load's, a
// whole write's) the store's rows in their order, told by the first one without an array.
class SnapshotColumnRows {
public:
    SnapshotColumnRows(ITBRecord* const* first, ITBRecord* const* last) : fCount(static_cast<size_t>(last - first))
    {
        if (fCount == 0) return;
        fFirst = static_cast<const TBRecord*>(*first)->GetRow();
        for (size_t p = 1; p < fCount; ++p) {
            if (fCount - p > kSnapshotRecordsAhead) TBPrefetch(first[p + kSnapshotRecordsAhead]);
            if (static_cast<const TBRecord*>(first[p])->GetRow() == fFirst + p) continue;
            fRows.reserve(fCount);
            for (size_t q = 0; q < fCount; ++q) fRows.push_back(static_cast<const TBRecord*>(first[q])->GetRow());
            return;
        }
    }
    size_t Count() const { return fCount; }
    uint32 RowOf(size_t p) const { return fRows.empty() ? fFirst + static_cast<uint32>(p) : fRows[p]; }
    // Record p is row p of its store, for every record.
    bool AreTheStoresRows() const { return fRows.empty() && fFirst == 0; }
    // Record p is row RowOf(0) + p.
    bool InOrder() const { return fRows.empty(); }

private:
    size_t fCount;
    uint32 fFirst = 0;
    std::vector<uint32, TBLargeBlockAllocator<uint32>> fRows;
};

// The content reference of record p's cell of a column, for passes that read the records in
// turn, a few ahead of the one they are at: the references of a window of records are taken
// from the store at a time, a run of rows' at once where the records are their store's rows in
// order (a block's form read a cell at a time took a fifth more of a first load's snapshot
// write), so that a record's reference is one look into the window.
class SnapshotColumnRefs {
public:
    SnapshotColumnRefs(const TBValueStore& store, const SnapshotColumnRows& rows, int32 column)
        : fStore(store), fRows(rows), fColumn(column)
    {
    }
    [[gnu::always_inline]] TBTextArena::Ref operator()(size_t p)
    {
        if (p - fFrom >= fHeld) [[unlikely]]
            return Slide(p);
        return fRefs[p % (2 * kRun)];
    }
    // The references of records p on to the end of p's run, `held` of them, which lie together
    // in the window: a pass over every record takes them so, without a look at the window for each.
    const TBTextArena::Ref* Run(size_t p, size_t& held)
    {
        if (p - fFrom >= fHeld) Slide(p);
        held = std::min(kRun - p % kRun, fFrom + fHeld - p);
        return fRefs.data() + p % (2 * kRun);
    }

private:
    static constexpr size_t kRun = 1024;
    // The run after the window joins it (in the place of the window's first run where it held
    // two: record p's reference lies at p modulo two runs); any other record starts the window
    // again at its run.
    [[gnu::noinline]] TBTextArena::Ref Slide(size_t p)
    {
        const size_t run = p / kRun * kRun;
        if (fHeld != 0 && fHeld % kRun == 0 && run == fFrom + fHeld) {
            if (fHeld == 2 * kRun) {
                fFrom += kRun;
                fHeld = kRun;
            }
            fHeld += Take(run, run % (2 * kRun));
        } else {
            fFrom = run;
            fHeld = Take(run, run % (2 * kRun));
        }
        return fRefs[p % (2 * kRun)];
    }
    // The references of the records of the run from `first` into the window at `at`; answers
    // how many.
    size_t Take(size_t first, size_t at)
    {
        const size_t count = std::min(kRun, fRows.Count() - first);
        if (fRows.InOrder()) {
            fStore.CopyContentRefs(fColumn, fRows.RowOf(first), static_cast<uint32>(count), fRefs.data() + at);
            return count;
        }
        for (size_t i = 0; i < count; ++i) fRefs[at + i] = fStore.GetContentRef(fRows.RowOf(first + i), fColumn);
        return count;
    }

    const TBValueStore& fStore;
    const SnapshotColumnRows& fRows;
    int32 fColumn;
    size_t fFrom = 0;
    size_t fHeld = 0;
    std::array<TBTextArena::Ref, 2 * kRun> fRefs;
};

// The flag byte of every cell of column `c`, a block at a time: taken into a block of its own
// first, the flags are read without the writer's buffer in between.
void WriteSnapshotColumnFlags(TBStreamBlockWriter& writer, const TBValueStore& store, const SnapshotColumnRows& rows,
                              int32 c)
{
    constexpr size_t kBlock = 4096;
    uint8 block[kBlock];
    // A column whose rows share their flags (a first load's text columns) keeps one byte.
    ITBField::Flags shared = 0;
    TBValueStore::eFormatted state = TBValueStore::kFormattedNone;
    if (store.ColumnSharesItsCells(c, shared, state)) {
        std::memset(block, shared, kBlock);
        for (size_t from = 0; from < rows.Count(); from += kBlock) writer.Bytes(block, std::min(kBlock, rows.Count() - from));
        return;
    }
    for (size_t from = 0; from < rows.Count(); from += kBlock) {
        const size_t now = std::min(kBlock, rows.Count() - from);
        for (size_t k = 0; k < now; ++k) block[k] = store.GetFlags(rows.RowOf(from + k), c);
        writer.Bytes(block, now);
    }
}

// Fewer rows than this are written on one thread: the threads would cost more.
constexpr size_t kPlacedSnapshotRows = size_t{1} << 14;
// Rows whose digests a task takes, a block at a time through every column.
constexpr size_t kSnapshotDigestTaskRows = size_t{1} << 16;
constexpr size_t kSnapshotDigestBlock = 2048;

// The headers of the records from `first` on and their columns, whose fields are all cells of
// `store`, each at its place in the file behind `stream` (told by a pass that sizes every column
// first, on the same threads), written on the threads beside this one; the digests taken a run
// of rows a task, on the same threads, and finished there.
// The bytes are those the writing in turn writes. False, nothing written, where the stream is
// no file's or no thread is to be had: the caller writes them in turn.
bool WriteSnapshotColumnsPlaced(TBStreamBlockWriter& writer, IPMStream* stream, const TBValueStore& store,
                                ITBRecord* const* first, const SnapshotColumnRows& rows, int32 fields,
                                TBSpillableWords* digests)
{
    auto* file = dynamic_cast<FileStream*>(stream);
    const size_t count = rows.Count();
    if (!file || count < kPlacedSnapshotRows || fields < 2) return false;
    const size_t beside = TBColumnWorkers::Beside(static_cast<size_t>(fields) - 1);
    if (beside == 0) return false;
    writer.Flush();
    if (!file->BeginPlacedWrites()) return false;
    const int64 start = file->GetPosition();
    TBPlacedFileWriter placing(*file);
    TBColumnWorkers workers(beside);
    // A cell's text is told by its reference: a repeated one is named without being read.
    const auto refOf = [&](int32 c) { return SnapshotColumnRefs(store, rows, c); };
    // Each column's texts' plan; a column takes its flags, its texts and their count. The
    // records' headers first (WriteSnapshotHeaders' bytes), at a place the plans do not change,
    // written meanwhile: the file's writing thread has nothing else to write until the columns'
    // places are known.
    std::vector<TBColumnTexts::Plan> texts(static_cast<size_t>(fields));
    std::atomic<bool> failed{false};
    workers.Run(texts.size() + 1, [&](size_t task) {
        if (task == 0) {
            if (!WriteSnapshotHeadersPlaced(placing, start, first, count, stream->GetSwapping())) failed = true;
            return;
        }
        const auto column = static_cast<int32>(task - 1);
        texts[task - 1] = TBColumnTexts::PlannedInArena(store.Texts(column), count, refOf(column));
    });
    // The columns after the headers.
    std::vector<int64> places(texts.size() + 1, start + static_cast<int64>(kSnapshotHeaderBytes * count));
    for (size_t c = 0; c < texts.size(); ++c)
        places[c + 1] = places[c] + static_cast<int64>(count + texts[c].Bytes() + 8);
    // The digests are taken a run of rows at a time by the tasks after the columns', each run
    // written out as it is finished.
    const size_t digestTasks = digests ? (count + kSnapshotDigestTaskRows - 1) / kSnapshotDigestTaskRows : 0;
    std::optional<TBSpillableWords::Filling> filling;
    TBRowHash begun;
    if (digests) {
        filling.emplace(count);
        SnapshotDigestBegin(begun, fields, &store);
    }
    // The largest columns first, the digests' runs last, filling in: the threads end together.
    std::vector<size_t> order(texts.size());
    for (size_t c = 0; c < order.size(); ++c) order[c] = c;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return texts[a].Bytes() > texts[b].Bytes(); });
    workers.Run(texts.size() + digestTasks, [&](size_t next) {
        const size_t task = next < order.size() ? order[next] : next;
        if (task >= texts.size()) {
            const size_t from = (task - texts.size()) * kSnapshotDigestTaskRows;
            const size_t to = std::min(count, from + kSnapshotDigestTaskRows);
            std::array<TBTextArena::Ref, kSnapshotDigestBlock> refs;
            std::vector<uint64> run(to - from, begun.State());
            for (size_t begin = from; begin < to; begin += kSnapshotDigestBlock) {
                const size_t end = std::min(to, begin + kSnapshotDigestBlock);
                for (int32 c = 0; c < fields; ++c) {
                    if (!rows.InOrder()) {
                        for (size_t p = begin; p < end; ++p) {
                            TBRowHash hash = TBRowHash::Resume(run[p - from]);
                            SnapshotDigestCell(hash, store, rows.RowOf(p), c);
                            run[p - from] = hash.State();
                        }
                        continue;
                    }
                    // The references of the rows in order a block at a time, as SnapshotDigestCell takes them.
                    const uint32 row = rows.RowOf(begin);
                    store.CopyContentRefs(c, row, static_cast<uint32>(end - begin), refs.data());
                    for (size_t p = begin; p < end; ++p) {
                        TBRowHash hash = TBRowHash::Resume(run[p - from]);
                        const auto at = static_cast<uint32>(p - begin);
                        SnapshotDigestCellOf(hash, refs[at], store.GetFlags(row + at, c));
                        run[p - from] = hash.State();
                    }
                }
                for (size_t p = begin; p < end; ++p) run[p - from] = TBRowHash::Resume(run[p - from]).Value();
            }
            filling->Put(from, run.data(), run.size());
            return;
        }
        const auto c = static_cast<int32>(task);
        TBPlacedBlockWriter column(placing, places[task], stream->GetSwapping());
        TBStreamBlockWriter& placed = column.Writer();
        WriteSnapshotColumnFlags(placed, store, rows, c);
        const uint64 bytes = TBColumnTexts::WritePlannedInArena(placed, texts[task], store.Texts(c), count, refOf(c));
        placed.Int64(static_cast<int64>(bytes));
        if (!column.Finish(places[task + 1] - places[task]) || bytes != texts[task].Bytes()) failed = true;
        texts[task] = {};
    });
    file->EndPlacedWrites(places.back());
    if (failed) stream->SetStreamState(IPMStream::kStreamStateFailure);
    if (filling) *digests = filling->Done();
    // What the threads let go of (the columns' names, their buffers) stays with their heaps,
    // held by the process, unless given back.
    malloc_trim(0);
    return true;
}

// Fewer records than this have their columns written by WriteSnapshotColumnsGathered.
constexpr size_t kSnapshotGatheredRecords = size_t{1} << 16;
// Texts asked for ahead of the one read by a gathering pass.
constexpr size_t kSnapshotGatheredAhead = 16;

// The columns of a few records (a synchronisation's changed rows and the rows it added, which
// hold their fields as objects once the delivery's store is let go), the rows of any stores in
// any order: each column's flags and the references of the cells of stores are gathered first,
// then its texts, each asked for a few records ahead, and the texts are written from what was
// gathered. Read a cell at a time as the column was written, every cell waited on its row's
// reference and then on its text, and the rows written anew took a fifth of a synchronisation's
// save. The bytes are the ones the cells give read in turn.
void WriteSnapshotColumnsGathered(TBStreamBlockWriter& writer, ITBRecord* const* first, ITBRecord* const* last,
                                  int32 fields)
{
    const auto count = static_cast<size_t>(last - first);
    // The store of a record whose fields are all its cells; nil for any other.
    std::vector<const TBValueStore*> stores(count);
    std::vector<uint32> rows(count);
    for (size_t p = 0; p < count; ++p) {
        const auto* plain = static_cast<const TBRecord*>(first[p]);
        const bool cells = plain->HoldsOnlyCells() && plain->GetStore()->CountColumns() >= fields;
        stores[p] = cells ? plain->GetStore() : nullptr;
        rows[p] = plain->GetRow();
    }
    std::vector<TBTextArena::Ref> refs(count);
    std::vector<uint8> flags(count);
    std::vector<TBColumnTexts::Cell> cells(count);
    for (int32 c = 0; c < fields; ++c) {
        // Each cell's loads stand alone: the waits of many overlap.
        for (size_t p = 0; p < count; ++p) {
            if (const TBValueStore* store = stores[p]) {
                refs[p] = store->GetContentRef(rows[p], c);
                flags[p] = store->GetFlags(rows[p], c);
                continue;
            }
            const auto* plain = static_cast<const TBRecord*>(first[p]);
            if (const TBField* object = SnapshotColumnObject(plain, c)) {
                flags[p] = object->GetFlags();
                cells[p] = TBColumnTexts::Cell(std::u16string_view(object->TBField::GetContent().Units()));
            } else {
                flags[p] = plain->FlagsOf(c);
                cells[p] = TBColumnTexts::Cell(plain->StoredContentOf(c));
            }
        }
        writer.Bytes(flags.data(), count);
        for (size_t p = 0; p < count; ++p) {
            if (count - p > kSnapshotGatheredAhead)
                if (const TBValueStore* ahead = stores[p + kSnapshotGatheredAhead])
                    ahead->Texts(c).Prefetch(refs[p + kSnapshotGatheredAhead]);
            if (stores[p]) cells[p] = TBColumnTexts::Cell(stores[p]->Texts(c).Get(refs[p]));
        }
        const uint64 bytes = TBColumnTexts::Write(writer, count, [&](size_t p) { return cells[p]; });
        // The bytes the column's texts took: a reader checks that they ended there.
        writer.Int64(static_cast<int64>(bytes));
    }
}

// The records from `first` to `last` in the column form; `digests`, when given, receives each
// record's digest (SnapshotRowDigests) where the writing can take it along, and `memo`, when
// given, notes them.
void WriteSnapshotColumns(ITBRecord* const* first, ITBRecord* const* last, int32 fields, IPMStream* stream,
                          TBSharedDigests* digests = nullptr, TBRowDigestMemo* memo = nullptr)
{
    TBStreamBlockWriter writer(stream);
    writer.Int32(fields);
    // A span rather than a ranges::subrange, which clang 14 cannot take with this library.
    const auto records = [&] { return std::span<ITBRecord* const>(first, last); };
    // Rows of one store without objects are read from its columns alone.
    const bool cells = first != last && TBRecord::FormattedEntries::Fits(first, last);
    const TBValueStore* store = cells ? static_cast<const TBRecord*>(*first)->GetStore() : nullptr;
    const SnapshotColumnRows rows = cells ? SnapshotColumnRows(first, last) : SnapshotColumnRows(first, first);
    // Placed, the headers are written beside the columns, the digests to `placedDigests`.
    TBSpillableWords placedDigests;
    const bool placed = store && WriteSnapshotColumnsPlaced(writer, stream, *store, first, rows, fields,
                                                            digests ? &placedDigests : nullptr);
    // In turn, the digests are taken on in `taken`, a word each.
    auto taken = std::make_shared<std::vector<uint64>>();
    if (store && digests && !placed) {
        TBRowHash begun;
        SnapshotDigestBegin(begun, fields, store);
        taken->assign(rows.Count(), begun.State());
    }
    if (!placed) WriteSnapshotHeaders(writer, first, last);
    // A few records, the rows an append writes anew: nothing else is taken of them.
    if (!placed && !digests && first != last && static_cast<size_t>(last - first) < kSnapshotGatheredRecords) {
        WriteSnapshotColumnsGathered(writer, first, last, fields);
        return;
    }
    for (int32 c = 0; c < fields && !placed; ++c) {
        uint64 bytes = 0;
        if (store) {
            // The digest takes each cell's flags and reference where the writing reads the flags:
            // a pass of its own read them all again.
            for (size_t p = 0; p < rows.Count(); ++p) {
                if (digests) {
                    TBRowHash hash = TBRowHash::Resume((*taken)[p]);
                    SnapshotDigestCell(hash, *store, rows.RowOf(p), c);
                    (*taken)[p] = hash.State();
                }
                writer.Byte(store->GetFlags(rows.RowOf(p), c));
            }
            bytes = TBColumnTexts::Write(writer, rows.Count(), [&](size_t p) {
                return TBColumnTexts::Cell(store->GetContent(rows.RowOf(p), c));
            });
        } else {
            for (ITBRecord* record : records()) {
                const auto* plain = static_cast<const TBRecord*>(record);
                const TBField* object = SnapshotColumnObject(plain, c);
                writer.Byte(object ? object->GetFlags() : plain->FlagsOf(c));
            }
            bytes = TBColumnTexts::Write(writer, static_cast<size_t>(last - first), [&](size_t p) {
                const auto* plain = static_cast<const TBRecord*>(first[p]);
                if (const TBField* object = SnapshotColumnObject(plain, c))
                    return TBColumnTexts::Cell(std::u16string_view(object->TBField::GetContent().Units()));
                return TBColumnTexts::Cell(plain->StoredContentOf(c));
            });
        }
        // The bytes the column's texts took: a reader checks that they ended there.
        writer.Int64(static_cast<int64>(bytes));
    }
    if (!digests) return;
    if (!store) {
        *digests = std::make_shared<TBSpillableWords>(SnapshotRowDigests(first, last, fields, memo));
        return;
    }
    if (placed) {
        *digests = std::make_shared<TBSpillableWords>(std::move(placedDigests));
    } else {
        for (uint64& digest : *taken) digest = TBRowHash::Resume(digest).Value();
        *digests = std::make_shared<TBSpillableWords>(std::move(*taken));
    }
    if (!memo) return;
    memo->Begin(fields);
    // The store's rows in order share their digests with the file's records (TBStoredChanges).
    if (rows.AreTheStoresRows())
        memo->NoteEvery(*store, *digests);
    else
        for (size_t p = 0; p < rows.Count(); ++p) memo->Note(*store, rows.RowOf(p), (**digests)[p]);
    memo->End();
}

// No text of `store` can be longer than the smaller version holds, as its columns' arenas tell
// without a text read.
bool SnapshotStoreHoldsNoLongText(const TBValueStore& store)
{
    for (int32 c = 0; c < store.CountColumns(); ++c)
        if (store.Texts(c).LargestTextBytes() > static_cast<uint32>(kLongestShortContent)) return false;
    return true;
}

// Whether SnapshotStoreHoldsNoLongText, asked once for the records of one store in a row, and
// whether no cell of the store holds a table (a data field), from its columns' flags a word at a
// time rather than each record's cells' one by one.
class SnapshotLongTexts {
public:
    bool NoneIn(const TBValueStore& store)
    {
        Take(store);
        return fNone;
    }
    bool NoDataFieldIn(const TBValueStore& store)
    {
        Take(store);
        if (fNoDataField < 0) {
            fNoDataField = 1;
            for (int32 c = 0; c < store.CountColumns() && fNoDataField; ++c)
                if (store.AnyCellFlagged(c, ITBField::kDataField)) fNoDataField = 0;
        }
        return fNoDataField == 1;
    }

private:
    void Take(const TBValueStore& store)
    {
        if (&store == fStore) return;
        fStore = &store;
        fNone = SnapshotStoreHoldsNoLongText(store);
        fNoDataField = -1;
    }
    const TBValueStore* fStore = nullptr;
    bool fNone = false;
    int fNoDataField = -1;  // not asked yet
};

// Whether `record` needs the larger version: a data field, or a content over 65,535 characters.
bool SnapshotRecordNeedsLargerVersion(const ITBRecord* record, SnapshotLongTexts& longTexts)
{
    if (!record) return false;
    const TBRecord* plain = TBRecord::PlainOf(record);
    if (plain && plain->HoldsOnlyCells() && longTexts.NoneIn(*plain->GetStore())) {
        // Only the flags tell: reading every text's length was half the cost of writing them.
        const TBValueStore& store = *plain->GetStore();
        if (longTexts.NoDataFieldIn(store)) return false;
        for (int32 i = 0; i < store.CountColumns(); ++i)
            if (store.GetFlags(plain->GetRow(), i) & ITBField::kDataField) return true;
        return false;
    }
    const int32 count = record->GetNumberOfFields();
    for (int32 i = 0; i < count; ++i) {
        if (plain && plain->GetFieldObject(i) == nullptr) {
            // A cell: its flags say whether it holds a table, its text where it lies how long it is.
            if ((plain->FlagsOf(i) & ITBField::kDataField) ||
                plain->StoredContentOf(i).Length() > static_cast<uint32>(kLongestShortContent))
                return true;
            continue;
        }
        if (TBRecord::IsDataFieldIn(record, i) || TBRecord::ContentLengthAt(record, i) > kLongestShortContent)
            return true;
    }
    return false;
}

// TBProject::SetSnapshotColumnReaders.
std::atomic<int32> gSnapshotColumnReaders{0};
// Fewer rows than this are read on one thread: the streams and threads would cost more.
constexpr int32 kThreadedSnapshotRows = 1 << 15;
constexpr size_t kMostSnapshotColumnReaders = 8;

// The threads that read `count` rows of `fields` columns.
size_t SnapshotColumnReaders(int32 count, int32 fields)
{
    const int32 asked = gSnapshotColumnReaders.load();
    if (asked == 1 || fields < 2) return 1;
    if (asked > 1) return std::min(static_cast<size_t>(asked), static_cast<size_t>(fields));
    if (count < kThreadedSnapshotRows) return 1;
    // The cores the process may run on.
    const size_t cores = TBColumnWorkers::Beside(kMostSnapshotColumnReaders) + 1;
    return std::min({cores, static_cast<size_t>(fields), kMostSnapshotColumnReaders});
}

// One column of the column form at `reader`, its flags and texts into the store's rows from
// `first` on, straight into the cells' room there: through rooms of their own first, a million
// cells' flags and references were copied again, and each reading thread's rooms were fresh
// pages too. False for a column that ends elsewhere than it says or is cut short (its cells
// then hold what was read, the store being read aside). `cells`, when given, is held while the
// store notes the cells written. `textBytes` is the length of the column's texts where the
// file's layout tells it before they are read (TBTextArena::ExpectArenaForms), else 0.
bool ReadSnapshotColumn(TBStreamBlockReader& reader, TBValueStore& store, int32 column, uint32 first, size_t count,
                        bool namedTexts, std::mutex* cells, uint64 textBytes = 0)
{
    // Eight flags a word: a flag at a time, the loop took a tenth of a column's read.
    static_assert(sizeof(ITBField::Flags) == 1);
    constexpr uint64 kKept = 0x0101010101010101ULL * static_cast<uint8>(~kSnapshotColumnFlagsDropped);
    const auto keep = [](ITBField::Flags* flags, size_t n) {
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64 eight;
            std::memcpy(&eight, flags + i, 8);
            eight &= kKept;
            std::memcpy(flags + i, &eight, 8);
        }
        for (; i < n; ++i) flags[i] = static_cast<ITBField::Flags>(flags[i] & ~kSnapshotColumnFlagsDropped);
    };
    // The flags a block at a time while they are alike (most columns' are): a byte a row, they
    // were fresh pages written twice and then shared as one byte.
    constexpr size_t kBlock = size_t{1} << 14;
    ITBField::Flags block[kBlock];
    ITBField::Flags alike = 0;
    size_t read = 0;
    TBTextArena::Ref* refs = nullptr;
    while (read < count) {
        const size_t now = std::min(kBlock, count - read);
        reader.Bytes(block, now);
        keep(block, now);
        if (read == 0) alike = block[0];
        if (!TBValueStore::BytesAllAre(block, now, alike)) {
            const TBValueStore::ColumnRoom room = store.ColumnCellsRoom(column, first);
            std::fill(room.fFlags, room.fFlags + read, alike);
            std::memcpy(room.fFlags + read, block, now);
            read += now;
            reader.Bytes(room.fFlags + read, count - read);
            keep(room.fFlags + read, count - read);
            read = count;
            refs = room.fRefs;
            break;
        }
        read += now;
    }
    if (!refs) {
        store.ColumnFlagsAlike(column, first, static_cast<uint32>(count), alike);
        refs = store.ColumnRefsRoom(column, first);
    }
    const int64 start = reader.Position();
    TBTextArena& texts = store.Texts(column);
    texts.ExpectArenaForms(textBytes);
    const bool textsRead = namedTexts ? TBColumnTexts::Read(reader, texts, refs, count)
                                      : (reader.ArenaTexts(texts, refs, count), true);
    texts.ExpectArenaForms(0);
    if (!textsRead) return false;
    const int64 end = reader.Position();
    // A column that ends elsewhere than it says belongs to another layout.
    if (!reader.Good() || reader.Int64() != end - start || !reader.Good()) return false;
    store.ColumnRefsWritten(column, static_cast<uint32>(count));
    std::unique_lock<std::mutex> held;
    if (cells) held = std::unique_lock<std::mutex>(*cells);
    store.ColumnCellsWritten(column, first, static_cast<uint32>(count));
    return true;
}

// Whether a reopen may take the columns' starts from the file's end (SnapshotColumnStartsFromEnd);
// off while a snapshot whose starts were taken so is read again with its columns passed over.
thread_local bool tColumnStartsFromEnd = true;

// Thrown where columns read at the starts taken from the file's end did not read: the snapshot
// is read again with its columns passed over, which alone says whether the file is damaged.
struct SnapshotColumnStartsMistaken {};

// The stream's int64 at `position`, in its order; false where it cannot be read.
bool SnapshotInt64At(IPMStream* stream, int64 position, int64& value)
{
    if (stream->Seek(position, IPMStream::kSeekFromStart) != position) return false;
    value = 0;
    stream->XferInt64(value);
    return stream->GetStreamState() == IPMStream::kStreamStateGood;
}

// Where each of the `fields` columns of `count` rows begins, the first at `first`, and where the
// last one's length ends, taken from the end of `file` without passing over the columns: a whole
// write ends with its commit field, which commits up to itself, after the columns padded to
// eight bytes, and each column ends with the length of its texts, its flags a byte a row before
// them. False where the file ends otherwise (changes appended after the commit, a file cut short,
// a length that leads elsewhere than `first`): the columns are then passed over. The starts are
// no more than a guess the readers check: each column read must end where its length says.
bool SnapshotColumnStartsFromEnd(const std::filesystem::path& file, bool swapped, int64 first, size_t count,
                                 int32 fields, std::vector<int64>& starts, int64& end)
{
    InterfacePtr<IPMStream> stream(FileStream::OpenForBufferedRead(file));
    if (!stream || fields < 1) return false;
    stream->SetSwapping(swapped ? kTrue : kFalse);
    const int64 size = stream->Seek(0, IPMStream::kSeekFromEnd);
    const int64 rows = static_cast<int64>(count);
    // The commit field and the last column's length at the least.
    if (size < first + 16) return false;
    const int64 commitAt = size - 8;
    int64 committed = 0;
    if (!SnapshotInt64At(stream, commitAt, committed)) return false;
    // The snapshot's own start, from which the commit field counts.
    const int64 start = size - committed;
    if (committed < 8 || start < 0 || start > first || (commitAt - start) % 8 != 0) return false;
    uint8 padding[8] = {};
    if (stream->Seek(commitAt - 8, IPMStream::kSeekFromStart) != commitAt - 8 ||
        stream->XferBytes(padding, 8) != 8)
        return false;
    std::vector<int64> found(static_cast<size_t>(fields));
    // Up to seven bytes of zeros lie between the last column and the commit field.
    for (int64 pad = 0; pad < 8; ++pad) {
        if (pad > 0 && padding[8 - pad] != 0) return false;
        int64 at = commitAt - pad;
        bool chained = true;
        for (int32 c = fields - 1; c >= 0 && chained; --c) {
            int64 bytes = 0;
            chained = at - 8 >= first + rows && SnapshotInt64At(stream, at - 8, bytes) && bytes >= 0 &&
                      bytes <= at - 8 - first - rows;
            if (!chained) break;
            at = at - 8 - bytes - rows;
            found[static_cast<size_t>(c)] = at;
        }
        if (chained && at == first) {
            starts = std::move(found);
            end = commitAt - pad;
            return true;
        }
    }
    return false;
}

// The columns of the column form, each read from a stream of its own on `file` into its own
// arena by one of `readers` threads: the store ends as the one-thread read leaves it, and
// `reader` after the columns. Each column's start is taken from the file's end where the file
// allows (`guessed` then set: SnapshotColumnStartsFromEnd), else from a pass over the columns
// on a thread of its own. This thread runs `alongside`, which touches neither the reader nor the
// columns, and then reads columns too: the columns of any thread the system refused, or the
// pass's, are read here. False for a column laid out otherwise or a file that cannot be opened
// again.
bool ReadSnapshotColumnsOnThreads(TBStreamBlockReader& reader, TBValueStore& store, int32 fields, uint32 first,
                                  size_t count, bool namedTexts, const std::filesystem::path& file, size_t readers,
                                  const std::function<void()>& alongside, bool& guessed)
{
    const bool swapped = reader.Stream()->GetSwapping() != kFalse;
    std::mutex lock;
    std::condition_variable known;
    std::vector<int64> starts;
    int64 columnsEnd = 0;
    guessed = tColumnStartsFromEnd && SnapshotColumnStartsFromEnd(file, swapped, reader.Position(), count, fields,
                                                                  starts, columnsEnd);
    bool passed = guessed;  // every start known, or the pass failed
    std::atomic<int32> next{0};
    std::atomic<bool> bad{false};
    std::exception_ptr thrown;
    std::mutex cells;
    const auto work = [&] {
        try {
            InterfacePtr<IPMStream> stream(FileStream::OpenForBufferedRead(file));
            if (!stream) {
                bad = true;
                return;
            }
            stream->SetSwapping(swapped ? kTrue : kFalse);
            TBStreamBlockReader own(stream);
            for (int32 c = next++; c < fields && !bad; c = next++) {
                int64 at = 0;
                // Known where the starts were taken from the file's end: the texts lie between
                // the flags and the column's length, before the next column or the end.
                uint64 textBytes = 0;
                {
                    std::unique_lock<std::mutex> held(lock);
                    known.wait(held, [&] { return starts.size() > static_cast<size_t>(c) || passed; });
                    if (starts.size() <= static_cast<size_t>(c)) return;
                    at = starts[static_cast<size_t>(c)];
                    if (guessed) {
                        const int64 next = c + 1 < fields ? starts[static_cast<size_t>(c) + 1] : columnsEnd;
                        const int64 bytes = next - 8 - at - static_cast<int64>(count);
                        textBytes = bytes > 0 ? static_cast<uint64>(bytes) : 0;
                    }
                }
                if (!own.MoveTo(at)) {
                    bad = true;
                    return;
                }
                if (!ReadSnapshotColumn(own, store, c, first, count, namedTexts, &cells, textBytes)) bad = true;
            }
        } catch (...) {
            std::lock_guard<std::mutex> held(lock);
            if (!thrown) thrown = std::current_exception();
            bad = true;
        }
    };
    const auto pass = [&] {
        // The pass checks each column's length as the reading does, so that the next one's start
        // is where the reading would find it.
        for (int32 c = 0; c < fields && !bad; ++c) {
            {
                std::lock_guard<std::mutex> held(lock);
                starts.push_back(reader.Position());
            }
            known.notify_all();
            reader.Skip(static_cast<int64>(count));
            const int64 start = reader.Position();
            if (!namedTexts)
                reader.SkipArenaTexts(count);
            else if (!TBColumnTexts::Skip(reader, count))
                return false;
            const int64 end = reader.Position();
            if (!reader.Good() || reader.Int64() != end - start || !reader.Good()) return false;
        }
        return true;
    };
    std::atomic<bool> good{guessed};
    const auto passing = [&] {
        try {
            good = pass();
        } catch (...) {
            std::lock_guard<std::mutex> held(lock);
            if (!thrown) thrown = std::current_exception();
        }
        if (!good) bad = true;
        {
            std::lock_guard<std::mutex> held(lock);
            passed = true;
        }
        known.notify_all();
    };
    std::vector<std::thread> threads;
    const auto stop = [&] {
        bad = true;
        {
            std::lock_guard<std::mutex> held(lock);
            passed = true;
        }
        known.notify_all();
        for (std::thread& thread : threads) thread.join();
    };
    try {
        bool passesHere = false;
        try {
            if (!guessed) {
                try {
                    threads.emplace_back(passing);
                } catch (const std::system_error&) {
                    passesHere = true;
                }
            }
            // This thread reads too, after `alongside`.
            for (size_t t = 0; t < readers && !passesHere; ++t) threads.emplace_back(work);
        } catch (const std::system_error&) {
            // Fewer threads: the columns they would have read are read on those there are, and here.
        }
        if (passesHere) passing();
        alongside();
        work();
    } catch (...) {
        stop();
        throw;
    }
    for (std::thread& thread : threads) thread.join();
    // What the threads let go of stays with their heaps, held by the process, unless given back.
    malloc_trim(0);
    if (thrown) std::rethrow_exception(thrown);
    if (!good || bad) return false;
    // The columns' readers checked every length on the way: the reader goes on after the last.
    return !guessed || reader.MoveTo(columnsEnd);
}

}  // namespace

void TBProject::SetSnapshotColumnReaders(int32 readers)
{
    gSnapshotColumnReaders = std::max(readers, 0);
}

bool16 TBProject::NeedSnapshot_V3() const
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records) return kFalse;
    if (!fLocalUpdates.empty()) return kTrue;
    ITBRecord* const* all = records->begin();
    const auto count = static_cast<size_t>(records->Length());
    // What the first record's store tells is told once, for every run: each run's own asked it
    // of the store's whole columns again.
    SnapshotLongTexts told;
    if (count > 0 && SnapshotRecordNeedsLargerVersion(all[0], told)) return kTrue;
    const bool none = SnapshotEveryRun(count, [all, &told](size_t from, size_t to) {
        SnapshotLongTexts longTexts = told;
        for (size_t p = from; p < to; ++p)
            if (SnapshotRecordNeedsLargerVersion(all[p], longTexts)) return false;
        return true;
    });
    return none ? kFalse : kTrue;
}
int16 TBProject::ReadWriteLocalChanges(IPMStream* stream)
{
    int32 version = 2;
    stream->XferInt32(version);
    if (stream->IsWriting()) {
        int32 count = static_cast<int32>(fLocalUpdates.size());
        stream->XferInt32(count);
        for (TBRecordFieldUpdates& entry : fLocalUpdates) {
            entry.fRecordKey.ReadWrite(stream);
            int32 updates = static_cast<int32>(entry.fUpdates.size());
            stream->XferInt32(updates);
            for (TBFieldUpdate& update : entry.fUpdates) {
                update.fFieldName.ReadWrite(stream);
                update.fCellKey.ReadWrite(stream);
                update.fContent.ReadWrite(stream);
                if (version > 1) stream->XferBool(update.fRemoved);
            }
        }
        return 1;
    }
    int32 count = 0;
    stream->XferInt32(count);
    for (int32 e = 0; e < count && SnapshotStreamIsGood(stream); ++e) {
        TBRecordFieldUpdates entry;
        entry.fRecordKey.ReadWrite(stream);
        int32 updates = 0;
        stream->XferInt32(updates);
        for (int32 u = 0; u < updates && SnapshotStreamIsGood(stream); ++u) {
            TBFieldUpdate update;
            update.fFieldName.ReadWrite(stream);
            update.fCellKey.ReadWrite(stream);
            update.fContent.ReadWrite(stream);
            if (version > 1) stream->XferBool(update.fRemoved);
            entry.fUpdates.push_back(std::move(update));
        }
        fLocalUpdates.push_back(std::move(entry));
    }
    return 1;
}

int16 TBProject::_WriteSnapshot_Internal(IPMStream* stream)
{
    fSnapshotWrittenInColumns = false;
    const int64 start = stream->GetPosition();
    uchar mark = kByteOrderMark;
    stream->XferByte(mark);
    if (!SnapshotStreamIsGood(stream)) return 0;
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records) return 0;
    int32 version = NeedSnapshot_V3() ? 6 : 2;
    int32 fields = 0;
    if (version == 2 && SnapshotColumnsFit(records, fields)) version = kNamedTextsSnapshotVersion;
    stream->XferInt32(version);
    ReadWriteSnapshotInfo(stream, kTBProjectImpl);
    if (!SnapshotStreamIsGood(stream)) return 0;
    int32 count = records->Length();
    stream->XferInt32(count);
    ITBRecord::DataFieldPositions dataFields;
    if (version == kNamedTextsSnapshotVersion) {
        WriteSnapshotColumns(records->begin(), records->end(), fields, stream, &fSnapshotWrittenDigests,
                             &fSnapshotDigestMemo);
        fSnapshotCommitAt = TBStoredChangeBlocks::WriteCommit(stream, start);
        fSnapshotCommitted = fSnapshotCommitAt + 8;
        fSnapshotWrittenInColumns = SnapshotStreamIsGood(stream);
        return fSnapshotWrittenInColumns ? 1 : 0;
    }
    if (version >= 3) {
        TBStreamBlockWriter writer(stream);
        for (int32 i = 0; i < count; ++i) TBRecord::Write_V3(records->GetAt(i), writer, stream, i, dataFields);
    } else {
        // One writer for all records: a writer of its own, each record handed its few bytes of
        // header and its block to the stream apart.
        TBStreamBlockWriter writer(stream);
        for (int32 i = 0; i < count; ++i) TBRecord::Write_V2(records->GetAt(i), writer, stream);
        for (int32 i = 0; i < count; ++i) writer.Int32(static_cast<int32>(records->GetAt(i)->GetTimeStamp()));
    }
    if (version >= 4) ReadWriteLocalChanges(stream);
    if (version >= 6) {
        int32 entries = static_cast<int32>(dataFields.size());
        stream->XferInt32(entries);
        for (auto& [recordPosition, fieldPosition] : dataFields) {
            stream->XferInt32(recordPosition);
            stream->XferInt32(fieldPosition);
            // A field that only carries the data-field bit still gets a table entry, so that
            // the entries after it read back.
            TBRecord::WriteDataFieldForm(
                stream, records->GetAt(recordPosition)->GetFieldByIndex(static_cast<int16>(fieldPosition)));
        }
    }
    return SnapshotStreamIsGood(stream) ? 1 : 0;
}

void TBProject::_WriteSnapshot()
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) throw TBError(__FILE__, __LINE__);
    IDFile file;
    PMString path;
    manager->GetPathToFile(fName, ITBProjectManager::eSnapshotFile, &path, &file);
    if (_AppendSnapshotChanges(file)) return;
    _WriteSnapshotTo(file, path);
}

void TBProject::_KeepRowHashesBesideSnapshot() const
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!manager || !records || IsCombined()) return;
    IDFile file;
    manager->GetPathToFile(fName, ITBProjectManager::eSnapshotFile, nullptr, &file);
    if (file.IsEmpty()) return;
    // Where the records lie, where this save's snapshot append told it: the list is then not read
    // again record by record.
    TBStoredRowHashes::Save(file.GetPath(), records->begin(), static_cast<size_t>(records->Length()), fRowHashes,
                            &fRecordPlacesOfSave);
}

void TBProject::_NoteRowHashesKeptBesideSnapshot()
{
    const TBStoredRowHashes::SnapshotStamp read = std::exchange(fSnapshotReadStamp, {});
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    fRowHashesKept = records && !IsCombined() ? TBStoredRowHashes::NoteReopened(
                                                    read, records->begin(), static_cast<size_t>(records->Length()))
                                              : TBStoredRowHashes::Reopened();
}

void TBProject::_TakeRowHashesKeptBesideSnapshot()
{
    const TBStoredRowHashes::Reopened reopened = std::exchange(fRowHashesKept, {});
    if (!reopened.fRead.fKnown) return;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!manager || !records || IsCombined()) return;
    IDFile file;
    manager->GetPathToFile(fName, ITBProjectManager::eSnapshotFile, nullptr, &file);
    if (file.IsEmpty()) return;
    fRowHashes = TBStoredRowHashes::Restore(file.GetPath(), reopened, records->begin(),
                                            static_cast<size_t>(records->Length()));
}

bool TBProject::_AppendSnapshotChanges(const IDFile& file)
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records || IsCombined() || !fLocalUpdates.empty() || records->Length() == 0) return false;
    TBStoredChanges::Planner planned(fSnapshotChanges, file.GetPath());
    if (!planned.Good()) return false;
    // The first record tells the field count that every record's is asked against, on the
    // digests' pass over them, which takes the headers of every record for the block too.
    const int32 fields = SnapshotColumnFieldsOf(records->GetAt(0));
    if (fields < 0) return false;
    SnapshotHeaderRuns headers(static_cast<size_t>(records->Length()));
    bool fits = false;
    // Each block of digests is planned as it comes; the pass stops once too much changed.
    // Where the records lie is told on the same pass for the cache's digests after it in this
    // save, which then need not read the records again.
    if (!SnapshotRowDigestBlocks(
            records->begin(), records->end(), fields, &headers, &fSnapshotDigestMemo, &fits,
            [&planned](const uint64* digests, size_t count) { return planned.Take(digests, count); },
            &fRecordPlacesOfSave))
        return false;
    const std::vector<TBStoredChanges::Run>& runs = planned.Runs();
    const std::vector<int32>& fresh = planned.Fresh();
    // The rows the file holds needed no larger version when it was written whole: only the
    // rows written anew can need one now.
    SnapshotLongTexts longTexts;
    for (int32 at : fresh)
        if (SnapshotRecordNeedsLargerVersion(records->GetAt(at), longTexts)) return false;

    std::vector<ITBRecord*> written;
    written.reserve(fresh.size());
    for (int32 at : fresh) written.push_back(records->GetAt(at));
    const auto write = [&](IPMStream* block) {
        ReadWriteSnapshotInfo(block, kTBProjectImpl);
        {
            TBStreamBlockWriter writer(block);
            writer.Int32(records->Length());
            TBStoredChangeBlocks::Write(writer, runs, fresh.size());
        }
        WriteSnapshotColumns(written.data(), written.data() + written.size(), fields, block);
        // Every record's header: a synchronisation renews most of them.
        TBStreamBlockWriter writer(block);
        headers.Write(writer, block->GetSwapping() != kFalse);
    };
    return fSnapshotChanges.Append(file.GetPath(), write, planned);
}

void TBProject::_WriteSnapshotTo(const IDFile& file, const PMString& path)
{
    // The local data folder of a multi-user workspace is made on demand, so the folder is
    // made here when it is missing.
    std::error_code ignored;
    std::filesystem::create_directories(file.GetPath().parent_path(), ignored);
    // The old snapshot stays whole until the new one is complete.
    FileReplacer replacer(file);
    IPMStream* stream = replacer.GetStream();
    fSnapshotChanges.Forget();
    fSnapshotWrittenInColumns = false;
    fSnapshotWrittenDigests.reset();
    const bool written =
        stream && (IsCombined() ? _WriteSnapshot_Internal_Multi(stream) : _WriteSnapshot_Internal(stream)) == 1;
    if (!written || replacer.Commit() != kSuccess) throw TBError(kTBErrorWritingStorageErr, fName, path);
    // Written whole in the column form, the file takes the changes of the next saves.
    if (fSnapshotWrittenInColumns)
        fSnapshotChanges.Written(file.GetPath(), fSnapshotCommitAt, fSnapshotCommitted,
                                 std::move(fSnapshotWrittenDigests));
    fSnapshotWrittenDigests.reset();
    // What a whole write keeps for the next save waits for it out of memory.
    fSnapshotDigestMemo.Spill();
}

std::vector<uint8> TBProject::_ReadWholeFile(const IDFile& file, const PMString& path) const
{
    std::ifstream in(file.GetPath(), std::ios::binary);
    if (!in) throw TBError(kTBFileNotFoundErr, path);
    // Read in one go into a buffer of the file's size: grown as it is read, the buffer would
    // take up to twice the file for a moment.
    std::vector<uint8> bytes;
    try {
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        std::error_code error;
        if (size < 0 || !std::filesystem::is_regular_file(file.GetPath(), error))
            throw TBError(kTBErrorReadingStorageErr, fName, path);
        bytes.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), size);
    } catch (const std::bad_alloc&) {
        throw TBError(kTBNotEnoughMemoryErr);
    }
    if (in.bad() || in.gcount() != static_cast<std::streamsize>(bytes.size()))
        throw TBError(kTBErrorReadingStorageErr, fName, path);
    return bytes;
}

void TBProject::_ReadSnapshot(int32 fieldCount, int32& version)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) throw TBError(__FILE__, __LINE__);
    IDFile file;
    PMString path;
    manager->GetPathToFile(fName, ITBProjectManager::eSnapshotFile, &path, &file);
    // What the file is before it is read: the row hashes kept beside it are for that one.
    const TBStoredRowHashes::SnapshotStamp read = TBStoredRowHashes::StampOf(file.GetPath());
    // Read a buffer at a time: held whole, the file would sit beside the records made from it.
    InterfacePtr<IPMStream> stream(FileStream::OpenForBufferedRead(file.GetPath()));
    if (!stream) {
        std::error_code error;
        if (std::filesystem::is_directory(file.GetPath(), error)) throw TBError(kTBErrorReadingStorageErr, fName, path);
        throw TBError(kTBFileNotFoundErr, path);
    }
    // Archives keep the single-source layout whatever the project: only the file is combined.
    if (IsCombined()) {
        _ReadSnapshot_Internal_Multi(stream, fieldCount, path, version);
        return;
    }
    fSnapshotReadFile = file.GetPath();
    const std::unique_ptr<TBProject, void (*)(TBProject*)> readFileHeld(
        this, [](TBProject* project) { project->fSnapshotReadFile.clear(); });
    try {
        _ReadSnapshot_Internal(stream, fieldCount, path, version);
    } catch (const SnapshotColumnStartsMistaken&) {
        // Read again from the start, every column passed over first: what is read aside goes.
        InterfacePtr<IPMStream> again(FileStream::OpenForBufferedRead(file.GetPath()));
        if (!again) throw TBError(kTBErrorReadingStorageErr, fName, path);
        tColumnStartsFromEnd = false;
        const std::unique_ptr<bool, void (*)(bool*)> guessingBack(&tColumnStartsFromEnd,
                                                                  [](bool* guessing) { *guessing = true; });
        _ReadSnapshot_Internal(again, fieldCount, path, version);
    }
    fSnapshotReadStamp = read;
}

void TBProject::_ReadSnapshot_Internal(IPMStream* stream, int32 fieldCount, const PMString& path, int32& version,
                                       bool16 endsTheStream)
{
    // The counters are read before the records; a file that fails after them must not
    // leave them changed.
    const uint32 revision = fRevisionNumber;
    const uint32 synchronised = fSynchroniseCount;
    const GlobalTime time = fLastSynchroniseTime;
    try {
        _ReadSnapshotRecords(stream, fieldCount, path, version, endsTheStream);
    } catch (...) {
        fRevisionNumber = revision;
        fSynchroniseCount = synchronised;
        fLastSynchroniseTime = time;
        throw;
    }
}

void TBProject::_ReadSnapshotRecords(IPMStream* stream, int32 fieldCount, const PMString& path, int32& version,
                                     bool16 endsTheStream)
{
    const auto failed = [&] { return TBError(kTBErrorReadingStorageErr, fName, path); };
    const int64 start = stream->GetPosition();
    uchar mark = 0;
    stream->XferByte(mark);
    if (mark != kByteOrderMark) stream->SetSwapping(kTrue);
    stream->XferInt32(version);
    if (version == 5) version = 3;
    ReadWriteSnapshotInfo(stream, kTBProjectImpl);
    int32 count = 0;
    stream->XferInt32(count);
    if (!SnapshotStreamIsGood(stream) || count < 0) throw failed();

    // Everything is read aside first: a damaged file leaves the project's records as they were.
    // The plain forms go into the cells of one value store, which the records hold.
    TBRefCountedList<ITBRecord> read;
    bool missingIndex = false;
    TBValueStore* store = fieldCount > 0 ? new TBValueStore(fieldCount) : nullptr;
    if (store) store->AddRef();
    const std::unique_ptr<TBValueStore, void (*)(TBValueStore*)> storeHeld(store, [](TBValueStore* held) {
        if (held) held->Release();
    });
    const bool named = version == kNamedTextsSnapshotVersion;
    const bool changes = version == kChangesSnapshotVersion || named;
    const bool columns = version == kColumnSnapshotVersion || changes;
    if (columns) {
        TBStreamBlockReader reader(stream);
        _ReadSnapshotColumns(reader, store, count, fieldCount, named, read, missingIndex, failed);
        if (changes) _ReadSnapshotChanges(reader, store, fieldCount, start, named, read, missingIndex, failed);
    } else {
        // The records' entries are read a block at a time; the stream's own reads go on after them.
        TBStreamBlockReader reader(stream);
        // Room for the records the remaining bytes can hold at most, not for a damaged count.
        const auto room = static_cast<int32>(std::min<int64>(count, reader.Remaining() / kSmallestSnapshotRecord));
        // Their rows are made at once, a column at a time: row by row, every row wrote to some
        // thirty arrays in turn.
        const uint32 firstRow = store ? store->AddRows(static_cast<uint32>(room)) : 0;
        read.Reserve(room);
        for (int32 i = 0; i < count; ++i) {
            const auto row = [&] { return i < room ? firstRow + static_cast<uint32>(i) : store->AddRow(); };
            TBRefCountedPtr<TBRecord> record(store ? new TBRecord(store, row()) : new TBRecord, kTrue);
            if (version >= 3)
                record->Read_V3(reader);
            else
                record->Read_V2(reader);
            // A cut file reads as records full of nothing: the stream says so.
            if (!reader.Good() || !SnapshotStreamIsGood(stream)) throw failed();
            record->ResetAllFieldsPlacedStatus();
            record->ResetAllFieldsContentDiffersStatus();
            ForgetFormattedContentOfSnapshotRecord(record.get());
            if (record->GetIndex() == -1) missingIndex = true;
            if (record->GetNumberOfFields() != fieldCount)
                throw SnapshotFieldCountMismatch(record->GetNumberOfFields(), fieldCount);
            read.Append(record.get());
        }
        if (version == 2) {
            for (ITBRecord* record : read) record->SetTimeStamp(static_cast<uint32>(reader.Int32()));
            if (!reader.Good()) throw failed();
        }
    }
    if (store) store->ForgetRepeats();
    std::vector<TBRecordFieldUpdates> updates;
    if (!columns && version >= 4) {
        std::swap(updates, fLocalUpdates);
        ReadWriteLocalChanges(stream);
        std::swap(updates, fLocalUpdates);
    }
    if (!columns && version >= 6) {
        int32 entries = 0;
        stream->XferInt32(entries);
        for (int32 e = 0; e < entries && SnapshotStreamIsGood(stream); ++e) {
            int32 recordPosition = -1;
            int32 fieldPosition = -1;
            stream->XferInt32(recordPosition);
            stream->XferInt32(fieldPosition);
            // Positions come from the file: a damaged one must not reach past the records.
            if (recordPosition < 0 || recordPosition >= count || fieldPosition < 0 ||
                fieldPosition >= read.GetAt(static_cast<uint32>(recordPosition))->GetNumberOfFields())
                throw failed();
            ITBRecord* record = read.GetAt(static_cast<uint32>(recordPosition));
            ITBField* stored = record->GetFieldByIndex(static_cast<int16>(fieldPosition));
            // The field's entry keeps its content and state; the table comes from here.
            TBRefCountedPtr<TBDataField> field(new TBDataField, kTrue);
            stored->Clone(field.get());
            field->SetFormattedFlags(field->GetFlags() | ITBField::kDataField);
            field->ReadWrite(stream);
            field->SetPlacedCount(0);
            field->ResetPlacedStatus();
            record->Replace(stored, field.get());
        }
    }
    if (!SnapshotStreamIsGood(stream)) throw failed();
    // The file ends with its last block: bytes past it mean a record count that is too small
    // (a damaged count would otherwise open fewer records without a word). In the form with
    // changes the commit field says where the file ends: what lies past it is a save cut short.
    if (endsTheStream && !changes) {
        const int64 end = stream->GetPosition();
        if (stream->Seek(0, IPMStream::kSeekFromEnd) != end) throw failed();
    }

    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records) throw TBError(__FILE__, __LINE__);
    records->EmptyList();
    // The list takes the references held here: a million records were each taken and let go.
    records->GetList().Swap(read);
    if (missingIndex) IndexRecords(records);
    fLocalUpdates.insert(fLocalUpdates.end(), updates.begin(), updates.end());
    if (GetSynchroniseCount() == 0) SetSynchroniseCount(1);
}

void TBProject::_ReadSnapshotColumns(TBStreamBlockReader& reader, TBValueStore* store, int32 count, int32 fieldCount,
                                     bool namedTexts, TBRefCountedList<ITBRecord>& read, bool& missingIndex,
                                     const std::function<TBError()>& failed)
{
    const int32 fields = reader.Int32();
    if (!reader.Good() || fields < 0) throw failed();
    if (fields != fieldCount) throw SnapshotFieldCountMismatch(fields, fieldCount);
    // Rows are made only for records the rest of the file can hold.
    if (int64{count} * (kSmallestColumnRecord + kSmallestColumnCell * fields) > reader.Remaining()) throw failed();
    const size_t readers = fSnapshotReadFile.empty() || !store ? 1 : SnapshotColumnReaders(count, fields);
    SnapshotHeaders headers;
    const int64 headersAt = reader.Position();
    if (readers > 1) {
        // Read a block at a time as the records are made (SnapshotHeaderBlocks).
        reader.Skip(kSmallestColumnRecord * count);
        if (!reader.Good()) throw failed();
    } else {
        if (!headers.Read(reader, static_cast<size_t>(count))) throw failed();
        missingIndex = headers.AnyIndexMissing();
    }
    uint32 first = 0;
    if (store && readers > 1) {
        TBColumnWorkers growing(readers - 1);
        first = store->AddRows(static_cast<uint32>(count), &growing);
    } else if (store) {
        first = store->AddRows(static_cast<uint32>(count));
    }
    const auto makeRecords = [&] {
        read.Reserve(count);
        for (int32 i = 0; i < count; ++i) {
            TBRefCountedPtr<TBRecord> record(
                store ? new TBRecord(store, first + static_cast<uint32>(i)) : new TBRecord, kTrue);
            headers.Give(static_cast<size_t>(i), *record);
            read.Append(record.get());
        }
    };
    const auto makeRecordsInBlocks = [&] {
        SnapshotHeaderBlocks blocks;
        const auto total = static_cast<size_t>(count);
        if (!blocks.Open(fSnapshotReadFile, reader.Stream()->GetSwapping() != kFalse, headersAt, total))
            throw failed();
        read.Reserve(count);
        for (size_t from = 0; from < total; from += SnapshotHeaderBlocks::kRecords) {
            const size_t now = std::min(SnapshotHeaderBlocks::kRecords, total - from);
            if (!blocks.Next(now, headers)) throw failed();
            missingIndex = missingIndex || headers.AnyIndexMissing();
            for (size_t i = 0; i < now; ++i) {
                // The list's reference is the record's first: through a pointer of its own, each
                // record was taken and let go once more, two calls a record.
                std::unique_ptr<TBRecord> record(new TBRecord(store, first + static_cast<uint32>(from + i)));
                headers.Give(i, *record);
                read.Append(record.get());
                record.release();
            }
        }
    };
    // The columns are independent, each of its own arena: a large snapshot in a file of its own
    // reads them on several threads (most of a reopen's time is the system's zeroing of the
    // pages the texts, the rows and the records take, on whichever thread first writes them),
    // while this thread makes the records (only this thread makes records).
    if (readers > 1) {
        bool guessed = false;
        if (!ReadSnapshotColumnsOnThreads(reader, *store, fields, first, static_cast<size_t>(count), namedTexts,
                                          fSnapshotReadFile, readers, makeRecordsInBlocks, guessed)) {
            if (guessed) throw SnapshotColumnStartsMistaken{};
            throw failed();
        }
        return;
    }
    makeRecords();
    // A column's flags and texts are read together and given to the store at once: cell by
    // cell, each took a call and a look at its room.
    for (int32 c = 0; c < fields; ++c)
        if (!ReadSnapshotColumn(reader, *store, c, first, static_cast<size_t>(count), namedTexts, nullptr))
            throw failed();
}

void TBProject::_ReadSnapshotChanges(TBStreamBlockReader& reader, TBValueStore* store, int32 fieldCount, int64 start,
                                     bool namedTexts, TBRefCountedList<ITBRecord>& read, bool& missingIndex,
                                     const std::function<TBError()>& failed)
{
    int64 end = 0;
    if (!TBStoredChangeBlocks::ReadCommit(reader, start, end)) throw failed();
    // A header's record fields: status, product flags, time stamp and index.
    constexpr int64 kHeaderBytes = 4 + 2 + 4 + 4;
    while (reader.Position() < end) {
        // The counters as ReadWriteSnapshotInfo keeps them, the time's bytes as they lie.
        reader.Int16();
        fRevisionNumber = static_cast<uint32>(reader.Int32());
        fSynchroniseCount = static_cast<uint32>(reader.Int32());
        uint8 time[8] = {};
        reader.Bytes(time, sizeof time);
        uint64 raw = 0;
        std::memcpy(&raw, time, sizeof raw);
        fLastSynchroniseTime.SetTime(raw);
        const int32 count = reader.Int32();
        std::vector<TBStoredChanges::Run> runs;
        int32 freshCount = 0;
        if (!TBStoredChangeBlocks::Read(reader, count, read.Length(), runs, freshCount) ||
            kHeaderBytes * count > reader.Remaining())
            throw failed();
        TBRefCountedList<ITBRecord> fresh;
        bool freshMissingIndex = false;
        _ReadSnapshotColumns(reader, store, freshCount, fieldCount, namedTexts, fresh, freshMissingIndex, failed);
        SnapshotHeaders headers;
        if (!headers.Read(reader, static_cast<size_t>(count)) || reader.Position() > end) throw failed();
        // The block gives every record of the list its header.
        missingIndex = headers.AnyIndexMissing();
        TBRefCountedList<ITBRecord> now;
        now.Reserve(count);
        // Every record was made by _ReadSnapshotColumns, of TBRecord itself.
        TBStoredChangeBlocks::ForEachRow(runs, [&](bool before, uint32 at) {
            ITBRecord* record = (before ? read : fresh).GetAt(at);
            headers.Give(static_cast<size_t>(now.Length()), *static_cast<TBRecord*>(record));
            now.Append(record);
        });
        read = now;
    }
    if (reader.Position() != end) throw failed();
}

int16 TBProject::_WriteSnapshot_Internal_Multi(IPMStream* stream)
{
    uchar mark = kByteOrderMark;
    stream->XferByte(mark);
    if (!SnapshotStreamIsGood(stream)) return 0;
    int32 version = kCombinedSnapshotVersion;
    stream->XferInt32(version);
    ReadWriteSnapshotInfo(stream, kTBProjectImpl);
    if (!SnapshotStreamIsGood(stream)) return 0;
    InterfacePtr<ITBRecordList> sources(this, IID_ITBPRIMARYSOURCERECORDLIST);
    if (!sources) throw TBError(__FILE__, __LINE__);
    int32 count = sources->Length();
    stream->XferInt32(count);
    // The rows name their source records by position: the positions become the indexes.
    for (int32 i = 0; i < count; ++i) {
        ITBRecord* source = sources->GetAt(i);
        source->Write_V10(stream);
        source->SetIndex(i);
    }
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records) return 0;
    int32 rows = records->Length();
    stream->XferInt32(rows);
    for (ITBRecord* row : *records) {
        // Only a row made by the join can name its sources; anything else would be lost.
        if (!row->IsProxy()) return 0;
        row->Write(stream, sources);
    }
    ReadWriteLocalChanges(stream);
    return SnapshotStreamIsGood(stream) ? 1 : 0;
}

void TBProject::_ReadSnapshot_Internal_Multi(IPMStream* stream, int32 fieldCount, const PMString& path, int32& version)
{
    const uint32 revision = fRevisionNumber;
    const uint32 synchronised = fSynchroniseCount;
    const GlobalTime time = fLastSynchroniseTime;
    try {
        _ReadCombinedSnapshotRecords(stream, fieldCount, path, version);
    } catch (...) {
        fRevisionNumber = revision;
        fSynchroniseCount = synchronised;
        fLastSynchroniseTime = time;
        throw;
    }
}

void TBProject::_ReadCombinedSnapshotRecords(IPMStream* stream, int32 fieldCount, const PMString& path, int32& version)
{
    const auto failed = [&] { return TBError(kTBErrorReadingStorageErr, fName, path); };
    uchar mark = 0;
    stream->XferByte(mark);
    stream->XferInt32(version);
    // Any other layout (a single-source file of the project before it was combined) cannot
    // give the rows their sources: the project is loaded from its sources instead.
    if (!SnapshotStreamIsGood(stream) || version != kCombinedSnapshotVersion) throw failed();
    ReadWriteSnapshotInfo(stream, kTBProjectImpl);
    int32 count = 0;
    stream->XferInt32(count);
    if (!SnapshotStreamIsGood(stream) || count < 0) throw failed();

    // Read aside: a damaged file leaves both lists as they were.
    InterfacePtr<ITBRecordList> sources(
        static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST)));
    if (!sources) throw TBError(__FILE__, __LINE__);
    for (int32 i = 0; i < count; ++i) {
        TBRefCountedPtr<TBRecord> source(new TBRecord, kTrue);
        source->Read_V10(stream);
        if (!SnapshotStreamIsGood(stream)) throw failed();
        source->ResetAllFieldsPlacedStatus();
        source->ResetAllFieldsContentDiffersStatus();
        ForgetFormattedContentOfSnapshotRecord(source.get());
        if (source->GetNumberOfFields() != fieldCount)
            throw SnapshotFieldCountMismatch(source->GetNumberOfFields(), fieldCount);
        sources->Append(source.get());
    }
    int32 rowCount = 0;
    stream->XferInt32(rowCount);
    if (!SnapshotStreamIsGood(stream) || rowCount < 0) throw failed();
    TBRefCountedList<ITBRecord> rows;
    for (int32 i = 0; i < rowCount; ++i) {
        TBRefCountedPtr<ITBRecord> row(new TBProxyRecord, kTrue);
        row->Read(stream, sources);
        if (!SnapshotStreamIsGood(stream)) throw failed();
        row->ResetAllFieldsPlacedStatus();
        row->ResetAllFieldsContentDiffersStatus();
        if (row->GetNumberOfFields() != fieldCount)
            throw SnapshotFieldCountMismatch(row->GetNumberOfFields(), fieldCount);
        rows.Append(row.get());
    }
    std::vector<TBRecordFieldUpdates> updates;
    std::swap(updates, fLocalUpdates);
    ReadWriteLocalChanges(stream);
    std::swap(updates, fLocalUpdates);
    if (!SnapshotStreamIsGood(stream)) throw failed();
    const int64 end = stream->GetPosition();
    if (stream->Seek(0, IPMStream::kSeekFromEnd) != end) throw failed();

    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    InterfacePtr<ITBRecordList> ownSources(this, IID_ITBPRIMARYSOURCERECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    if (!records || !ownSources || !definitions) throw TBError(__FILE__, __LINE__);
    ownSources->Copy(sources, kFalse);
    // The source records take the project's definitions (their field counts were checked as
    // they were read); their identifiers over all sources are built with the external data
    // index, which the load builds next.
    std::vector<ITBFieldDefinition*> linked;
    for (int32 i = 0; i < definitions->Length(); ++i) linked.push_back(definitions->GetByIndex(static_cast<uint32>(i)));
    for (ITBRecord* source : *ownSources)
        for (int32 i = 0; i < source->GetNumberOfFields() && i < static_cast<int32>(linked.size()); ++i)
            TBRecord::SetDefinitionAt(source, i, linked[static_cast<size_t>(i)]);
    records->EmptyList();
    records->Reserve(rowCount);
    records->Append(rows);
    fLocalUpdates.insert(fLocalUpdates.end(), updates.begin(), updates.end());
    if (GetSynchroniseCount() == 0) SetSynchroniseCount(1);
}
