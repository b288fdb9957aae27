#include "TBValueStore.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

#include "ITBFieldDefinition.h"
#include "TBColumnWorkers.h"

#include <malloc.h>

namespace {

// Every one of the `count` bytes is bytes[0], told a word at a time.
bool AllEqual(const uint8* bytes, size_t count)
{
    const uint64 pattern = 0x0101010101010101ULL * bytes[0];
    size_t at = 0;
    for (; at + 8 <= count; at += 8) {
        uint64 word;
        std::memcpy(&word, bytes + at, sizeof word);
        if (word != pattern) return false;
    }
    for (; at < count; ++at)
        if (bytes[at] != bytes[0]) return false;
    return true;
}

// Neither white space nor a control unit, as a text's first or last unit, and told from a
// UTF-8 byte or a UTF-16 unit alike: printable ASCII (any other is taken as white space).
bool PrintableASCII(uint32 unit)
{
    return unit - 0x21u < 0x5Eu;
}

// An empty text, or one that begins and ends with printable ASCII (TBValueStore::ContentsArePlainAtEnds).
bool PlainAtEnds(std::string_view utf8)
{
    return utf8.empty() || (PrintableASCII(static_cast<unsigned char>(utf8.front())) &&
                            PrintableASCII(static_cast<unsigned char>(utf8.back())));
}

}  // namespace

TBValueStore::TBValueStore(int32 columns) : fColumns(static_cast<size_t>(columns > 0 ? columns : 0))
{
    static std::atomic<uint64> serials{0};
    fSerial = ++serials;
}

TBValueStore::~TBValueStore()
{
    for (Column& column : fColumns)
        if (column.fDefinition) column.fDefinition->Release();
}

void TBValueStore::Release()
{
    if (--fReferences != 0) return;
    // A large store leaves its chunks in the heap's free lists, where another project may not
    // fit them: they go back to the system at once.
    const bool large = CapacityBytes() >= kTrimAfterBytes;
    delete this;
    if (large) malloc_trim(0);
}

void TBValueStore::SetDefinition(int32 column, ITBFieldDefinition* definition)
{
    ITBFieldDefinition*& held = Col(column).fDefinition;
    if (held == definition) return;
    // Another object may later stand at the old one's address: what was current goes now.
    Col(column).fCurrentDefinition = nullptr;
    if (definition) definition->AddRef();
    if (held) held->Release();
    held = definition;
}

uint32 TBValueStore::AddRow()
{
    return AppendRow(nullptr);
}

uint32 TBValueStore::AddRowFromUTF8(const std::vector<std::string_view>& cells)
{
    // A file's rows all come this way. The texts go first: a text too long for its column
    // stops the row before any of its cells is there.
    const size_t filled = std::min(fColumns.size(), cells.size());
    fRowTexts.resize(fColumns.size());
    fRowLooks.resize(fColumns.size());
    // Every cell is looked at first, so that the look-ups of the columns that share repeated
    // texts overlap rather than wait for each other.
    for (size_t c = 0; c < filled; ++c) fRowLooks[c] = fColumns[c].fTexts.LookAtUTF8(cells[c]);
    for (size_t c = 0; c < filled; ++c) fColumns[c].fTexts.PrefetchRepeatText(fRowLooks[c]);
    for (size_t c = 0; c < fColumns.size(); ++c) {
        if (c >= filled) {
            fRowTexts[c] = TBTextArena::kEmpty;
            continue;
        }
        fRowTexts[c] = fColumns[c].fTexts.AddUTF8(cells[c], fRowLooks[c]);
        if (fRowLooks[c].fControl) fColumns[c].fMayHoldControlUnits = true;
        if (!PlainAtEnds(cells[c])) fColumns[c].fPlainAtEnds = false;
    }
    return AppendRow(fRowTexts.data());
}

uint32 TBValueStore::AddRowsFromUTF8(const std::string_view* cells, size_t width, uint32 rows,
                                     TBColumnWorkers* workers)
{
    if (rows == 0) return fRows;
    const size_t columns = fColumns.size();
    const uint32 first = fRows;
    const size_t total = size_t{fRows} + rows;
    // Each column on its own adds what it would add row by row, its texts straight into its
    // references, then grows its other arrays: one round a batch, so that the threads are woken
    // once for it rather than once for the texts and again for the arrays.
    const auto fill = [&](size_t c) {
        Column& column = fColumns[c];
        if (c < width) {
            // The column keeps its references in its own form: they come through a room of the
            // thread's, of a batch's rows.
            thread_local std::vector<TBTextArena::Ref> refs;
            refs.resize(rows);
            AddColumnFromUTF8(column, cells + c * size_t{rows}, rows, refs.data());
            column.fContent.Add(refs.data(), rows);
            if (refs.capacity() > kKeptBatchRefs) std::vector<TBTextArena::Ref>().swap(refs);
        } else {
            column.fContent.AddEmpty(rows);
        }
        if (!column.fFormatted.empty()) column.fFormatted.resize(column.fFormatted.size() + rows, TBTextArena::kEmpty);
        FlagsBeforeNewRows(column);
        if (!column.fFlags.empty()) column.fFlags.resize(column.fFlags.size() + rows, 0);
        StatesBeforeNewRows(column);
        if (!column.fState.empty()) column.fState.resize(column.fState.size() + rows, kFormattedNone);
        column.fNumbers.Resize(static_cast<uint32>(total));
    };
    try {
        if (workers)
            workers->Run(columns, fill);
        else
            for (size_t c = 0; c < columns; ++c) fill(c);
    } catch (...) {
        // A text too long for its column stops the rows before any of their cells is there:
        // the columns that took theirs already give them back.
        DropRowsFrom(first);
        throw;
    }
    fKeyRefs.AddEmpty(static_cast<uint32>(total) - fKeyRefs.Count());
    fKeyPlaces.Resize(static_cast<uint32>(total));
    StampsBeforeNewRows();
    if (!fRowEdits.empty()) fRowEdits.resize(total, fEditMark);
    fLiveRows += rows;
    fRows += rows;
    return first;
}

void TBValueStore::AddColumnFromUTF8(Column& column, const std::string_view* cells, uint32 rows, TBTextArena::Ref* refs)
{
    bool control = false;
    bool plain = true;
    column.fTexts.AddUTF8(cells, rows, refs, control, plain);
    if (control) column.fMayHoldControlUnits = true;
    if (!plain) column.fPlainAtEnds = false;
}

void TBValueStore::DropRowsFrom(uint32 row)
{
    const auto drop = [row](auto& cells) {
        if (cells.size() > row) cells.resize(row);
    };
    for (Column& column : fColumns) {
        column.fContent.Truncate(row);
        drop(column.fFormatted);
        DropRefsAsideFrom(column, row);
        drop(column.fFlags);
        drop(column.fState);
        column.fNumbers.Resize(row);
    }
}

void TBValueStore::StampsBeforeNewRows()
{
    if (!fRowEdits.empty() || fEveryRowEdit == fEditMark) return;
    if (fRows == 0)
        fEveryRowEdit = fEditMark;
    else
        MakeStamps();
}

void TBValueStore::MakeStamps()
{
    fRowEdits.assign(fRows, fEveryRowEdit);
    for (size_t word = 0; word < fFewEdited.size(); ++word)
        for (uint64 bits = fFewEdited[word]; bits; bits &= bits - 1) {
            const size_t row = word * 64 + static_cast<size_t>(__builtin_ctzll(bits));
            if (row < fRows) fRowEdits[row] = fFewEditStamp;
        }
    std::vector<uint64>().swap(fFewEdited);
}

void TBValueStore::ShareEqualStates(Column& c)
{
    if (c.fState.empty() || c.fState.size() != fRows || !AllEqual(c.fState.data(), fRows)) return;
    c.fEveryState = c.fState[0];
    Cells<uint8>().swap(c.fState);
}

void TBValueStore::ShareEqualFlags(Column& c)
{
    static_assert(sizeof(ITBField::Flags) == 1, "a cell's flags are a byte");
    if (c.fFlags.empty() || c.fFlags.size() != fRows || !AllEqual(c.fFlags.data(), fRows)) return;
    c.fEveryFlags = c.fFlags[0];
    Cells<ITBField::Flags>().swap(c.fFlags);
}

uint32 TBValueStore::AppendRow(const TBTextArena::Ref* contents)
{
    for (size_t c = 0; c < fColumns.size(); ++c) {
        Column& column = fColumns[c];
        column.fContent.Add(contents ? contents[c] : TBTextArena::kEmpty);
        if (!column.fFormatted.empty()) column.fFormatted.push_back(TBTextArena::kEmpty);
        FlagsBeforeNewRows(column);
        if (!column.fFlags.empty()) column.fFlags.push_back(0);
        StatesBeforeNewRows(column);
        if (!column.fState.empty()) column.fState.push_back(kFormattedNone);
        column.fNumbers.Resize(fRows + 1);
    }
    fKeyRefs.Add(TBTextArena::kEmpty);
    fKeyPlaces.Resize(fRows + 1);
    StampsBeforeNewRows();
    if (!fRowEdits.empty()) fRowEdits.push_back(fEditMark);
    ++fLiveRows;
    return fRows++;
}

uint32 TBValueStore::AddRows(uint32 count, TBColumnWorkers* workers)
{
    const uint32 first = fRows;
    const size_t rows = size_t{fRows} + count;
    ReserveRows(static_cast<uint32>(rows));
    for (Column& column : fColumns) {
        FlagsBeforeNewRows(column);
        StatesBeforeNewRows(column);
    }
    StampsBeforeNewRows();
    // Each column's arrays, then the keys' and the edits' each, apart from every other.
    const size_t columns = fColumns.size();
    const auto grow = [&](size_t task) {
        if (task < columns) {
            Column& column = fColumns[task];
            column.fContent.AddEmpty(static_cast<uint32>(rows) - column.fContent.Count());
            if (!column.fFormatted.empty()) column.fFormatted.resize(rows, TBTextArena::kEmpty);
            if (!column.fFlags.empty()) column.fFlags.resize(rows, 0);
            if (!column.fState.empty()) column.fState.resize(rows, kFormattedNone);
            column.fNumbers.Resize(static_cast<uint32>(rows));
        } else if (task == columns) {
            fKeyRefs.AddEmpty(static_cast<uint32>(rows) - fKeyRefs.Count());
        } else if (task == columns + 1) {
            fKeyPlaces.Resize(static_cast<uint32>(rows));
        } else {
            if (!fRowEdits.empty()) fRowEdits.resize(rows, fEditMark);
        }
    };
    if (workers)
        workers->Run(columns + 3, grow);
    else
        for (size_t task = 0; task < columns + 3; ++task) grow(task);
    fLiveRows += count;
    fRows += count;
    return first;
}

void TBValueStore::SetColumnCells(int32 column, uint32 first, const ITBField::Flags* flags,
                                  const TBTextArena::Ref* refs, uint32 count)
{
    if (count == 0) return;
    Column& c = Col(column);
    KeysLeaveCells(column, first);
    c.fNumbers.ContentsChanging(first, std::min(first + count, fRows), fRows, ContentsOf(c));
    std::copy(flags, flags + count, FlagsFor(c).data() + first);
    c.fContent.Write(first, refs, count);
    ColumnCellsWritten(column, first, count);
}

TBValueStore::ColumnRoom TBValueStore::ColumnCellsRoom(int32 column, uint32 first)
{
    Column& c = Col(column);
    KeysLeaveCells(column, first);
    c.fNumbers.ContentsChanging(first, fRows, fRows, ContentsOf(c));
    // A column that keeps one flag byte takes a byte a row again until the cells are written.
    return {FlagsFor(c).data() + first, c.fContent.Room(first)};
}

bool TBValueStore::BytesAllAre(const uint8* bytes, size_t count, uint8 value)
{
    // Eight words folded together before one test: a test a byte took a fifth of a reopen's
    // read of the cache's states and flags.
    const uint64 pattern = 0x0101010101010101ULL * value;
    size_t at = 0;
    for (; at + 64 <= count; at += 64) {
        uint64 differ = 0;
        for (size_t k = 0; k < 64; k += 8) {
            uint64 word;
            std::memcpy(&word, bytes + at + k, sizeof word);
            differ |= word ^ pattern;
        }
        if (differ != 0) return false;
    }
    for (; at < count; ++at)
        if (bytes[at] != value) return false;
    return true;
}

TBTextArena::Ref* TBValueStore::ColumnRefsRoom(int32 column, uint32 first)
{
    KeysLeaveCells(column, first);
    Column& c = Col(column);
    c.fNumbers.ContentsChanging(first, fRows, fRows, ContentsOf(c));
    return c.fContent.Room(first);
}

void TBValueStore::ColumnRefsWritten(int32 column, uint32 count)
{
    Col(column).fContent.RoomWritten(count);
}

void TBValueStore::ColumnFlagsAlike(int32 column, uint32 first, uint32 count, ITBField::Flags flags)
{
    Column& c = Col(column);
    if (count == 0) return;
    // Every row's flags one byte, as ShareEqualFlags would leave a byte a row of them.
    if (c.fFlags.empty() && (c.fEveryFlags == flags || (first == 0 && count == fRows))) {
        c.fEveryFlags = flags;
        return;
    }
    Cells<ITBField::Flags>& every = FlagsFor(c);
    std::fill(every.begin() + first, every.begin() + first + count, flags);
}

void TBValueStore::ColumnCellsWritten(int32 column, uint32 first, uint32 count)
{
    Column& c = Col(column);
    c.fContent.RoomWritten(count);
    if (count == 0) {
        ShareEqualFlags(c);
        return;
    }
    ++fCellChanges;
    // Rows made since the last mark bear the present one already.
    if (first < fRowsAtLastMark) {
        Cells<uint32>& stamps = StampsFor();
        std::fill(stamps.begin() + first, stamps.begin() + first + count, fEditMark);
    }
    if (c.fState.empty() && (c.fEveryState & kFormatCurrent)) StateFor(c, first);
    if (!c.fState.empty())
        for (uint32 row = first; row < first + count; ++row) c.fState[row] &= static_cast<uint8>(~kFormatCurrent);
    c.fMayHoldControlUnits = true;
    c.fPlainAtEnds = false;
    // A snapshot's column of one flag byte for every row keeps that byte alone.
    ShareEqualFlags(c);
}

void TBValueStore::KeepRowsFormatCurrent(int32 column, int32 revision, std::vector<uint64>& current) const
{
    const Column& c = Col(column);
    if (!c.fDefinition || c.fCurrentDefinition != c.fDefinition || c.fCurrentRevision != revision) {
        std::fill(current.begin(), current.end(), uint64{0});
        return;
    }
    if (c.fState.empty()) {
        // Every row's state is the column's one byte.
        const bool all = (c.fEveryState & (kFormatCurrent | kHeldByObject)) == kFormatCurrent;
        for (size_t word = 0; word < current.size(); ++word) {
            const size_t from = word * 64;
            if (!all || from >= fRows)
                current[word] = 0;
            else if (from + 64 > fRows)
                current[word] &= (uint64{1} << (fRows - from)) - 1;
        }
        return;
    }
    // Eight states a word: over a million rows a row at a time took a pass's whole time.
    constexpr uint64 kEach = 0x0101010101010101ULL;
    constexpr uint64 kLow7 = kEach * 0x7F;
    constexpr uint64 kMask = kEach * (kFormatCurrent | kHeldByObject);
    constexpr uint64 kWanted = kEach * kFormatCurrent;
    const uint8* states = c.fState.data();
    const size_t rows = std::min(static_cast<size_t>(fRows), c.fState.size());
    for (size_t word = 0; word < current.size(); ++word) {
        const size_t from = word * 64;
        uint64 bits = 0;
        if (from + 64 <= rows) {
            for (size_t part = 0; part < 8; ++part) {
                uint64 eight;
                std::memcpy(&eight, states + from + part * 8, 8);
                const uint64 differ = (eight & kMask) ^ kWanted;
                // The top bit of each byte that does not differ, then those eight bits together.
                const uint64 same = ~(((differ & kLow7) + kLow7) | differ) & ~kLow7;
                bits |= ((same >> 7) * 0x0102040810204080ULL >> 56) << (part * 8);
            }
        } else {
            for (size_t row = from; row < rows; ++row)
                bits |= uint64{(states[row] & (kFormatCurrent | kHeldByObject)) == kFormatCurrent} << (row - from);
        }
        current[word] &= bits;
    }
}

namespace {

// Whether one of the `count` bytes has one of `bits`, a word of bytes at a time.
bool AnyByteHas(const uint8* bytes, size_t count, uint8 bits)
{
    uint64 pattern = 0;
    for (int i = 0; i < 8; ++i) pattern |= uint64{bits} << (8 * i);
    size_t at = 0;
    for (; at + 8 <= count; at += 8) {
        uint64 word;
        std::memcpy(&word, bytes + at, 8);
        if (word & pattern) return true;
    }
    for (; at < count; ++at)
        if (bytes[at] & bits) return true;
    return false;
}

}  // namespace

bool TBValueStore::AnyCellFlagged(int32 column, ITBField::Flags flags) const
{
    const Cells<ITBField::Flags>& cells = Col(column).fFlags;
    if (cells.empty()) return fRows > 0 && (Col(column).fEveryFlags & flags) != 0;
    return AnyByteHas(cells.data(), cells.size(), flags);
}

bool TBValueStore::AnyCellHeldByObject(int32 column) const
{
    const Cells<uint8>& states = Col(column).fState;
    if (states.empty()) return fRows > 0 && (Col(column).fEveryState & kHeldByObject) != 0;
    return AnyByteHas(states.data(), states.size(), kHeldByObject);
}

void TBValueStore::ReserveRows(uint32 rows)
{
    for (Column& column : fColumns) {
        column.fContent.Reserve(rows);
        if (!column.fFlags.empty()) column.fFlags.reserve(rows);
        if (!column.fState.empty()) column.fState.reserve(rows);
    }
    fKeyRefs.Reserve(rows);
    fKeyPlaces.Reserve(rows);
    if (!fRowEdits.empty()) fRowEdits.reserve(rows);
}

void TBValueStore::ReleaseRow(uint32)
{
    if (fLiveRows > 0) --fLiveRows;
}

void TBValueStore::GiveBackUnusedPages()
{
    for (Column& column : fColumns) column.fTexts.GiveBackUnusedPages();
}

void TBValueStore::ForgetRepeats()
{
    for (Column& column : fColumns) {
        column.fTexts.ForgetRepeats();
        column.fContent.GiveBackUnused();
    }
}

void TBValueStore::SkipRepeats()
{
    for (Column& column : fColumns) column.fTexts.SkipRepeats();
}

void TBValueStore::LookForRepeatsAgain()
{
    for (Column& column : fColumns) column.fTexts.ForgetRepeats();
}

void TBValueStore::MarkRow(RowMark& mark) const
{
    mark.fRows = fRows;
    mark.fLiveRows = fLiveRows;
    mark.fTexts.resize(fColumns.size() + 1);
    for (size_t c = 0; c < fColumns.size(); ++c) mark.fTexts[c] = fColumns[c].fTexts.GetMark();
    mark.fTexts.back() = fKeys.GetMark();
}

bool TBValueStore::TakeBackRow(const RowMark& mark)
{
    // A row still held by a record would read the texts that follow.
    if (mark.fRows > fRows || fLiveRows != mark.fLiveRows || mark.fTexts.size() != fColumns.size() + 1) return false;
    for (size_t c = 0; c < fColumns.size(); ++c) {
        Column& column = fColumns[c];
        column.fContent.Truncate(mark.fRows);
        if (!column.fFormatted.empty()) column.fFormatted.resize(mark.fRows);
        DropRefsAsideFrom(column, mark.fRows);
        if (!column.fFlags.empty()) column.fFlags.resize(mark.fRows);
        if (!column.fState.empty()) column.fState.resize(mark.fRows);
        column.fNumbers.Resize(mark.fRows);
        column.fTexts.TakeBack(mark.fTexts[c]);
    }
    fKeyRefs.Truncate(mark.fRows);
    fKeyPlaces.Resize(mark.fRows);
    if (!fRowEdits.empty()) fRowEdits.resize(mark.fRows);
    // The rows taken back are no longer changed: the next rows made bear their own stamps.
    if (!fFewEdited.empty()) {
        fFewEdited.resize((size_t{mark.fRows} + 63) / 64);
        if (mark.fRows % 64 != 0) fFewEdited.back() &= (uint64{1} << (mark.fRows % 64)) - 1;
    }
    fKeys.TakeBack(mark.fTexts.back());
    fRows = mark.fRows;
    ++fCellChanges;
    return true;
}

void TBValueStore::SetKeyToContent(uint32 row, int32 column)
{
    const Column& c = Col(column);
    if (column >= UINT8_MAX) {
        const TBTextArena::Text text = c.fTexts.Get(c.fContent.Get(row));
        SetKey(row, text.Units());
        return;
    }
    ++fCellChanges;
    const auto place = static_cast<uint8>(column + 1);
    if (fKeysTold && fKeyPlaces.Keeps(row, place)) {
        // A row of the run holds its cell's reference already, as a key told from its column.
        fKeyPlaces.Set(row, place);
        return;
    }
    TellKeysApart();
    fKeyRefs.Set(row, c.fContent.Get(row));
    fKeyPlaces.Set(row, place);
}

void TBValueStore::TellKeysApart()
{
    if (!fKeysTold) return;
    fKeysTold = false;
    const uint32 rows = fKeyPlaces.Run();
    if (rows == 0) return;
    const TBContentRefs& told = fColumns[fKeyPlaces.RunPlace() - 1u].fContent;
    std::vector<TBTextArena::Ref> window(std::min<uint32>(rows, TBContentRefs::kBlockRows));
    for (uint32 first = 0; first < rows; first += TBContentRefs::kBlockRows) {
        const uint32 count = std::min<uint32>(rows - first, TBContentRefs::kBlockRows);
        told.Copy(first, count, window.data());
        fKeyRefs.Write(first, window.data(), count);
    }
}

void TBValueStore::SetContent(uint32 row, int32 column, std::u16string_view units)
{
    Column& c = Col(column);
    ++fCellChanges;
    Edited(row);
    KeysLeaveCells(column, row);
    c.fNumbers.ContentsChanging(row, row + 1, fRows, ContentsOf(c));
    c.fContent.Set(row, c.fTexts.Add(units));
    ClearCurrent(c, row);
    c.fMayHoldControlUnits = true;
    // The arena keeps an empty text under kEmpty.
    if (!units.empty() && !(PrintableASCII(units.front()) && PrintableASCII(units.back()))) c.fPlainAtEnds = false;
}

void TBValueStore::SetContentRef(uint32 row, int32 column, TBTextArena::Ref ref)
{
    Column& c = Col(column);
    ++fCellChanges;
    Edited(row);
    KeysLeaveCells(column, row);
    c.fNumbers.ContentsChanging(row, row + 1, fRows, ContentsOf(c));
    c.fContent.Set(row, ref);
    ClearCurrent(c, row);
    c.fMayHoldControlUnits = true;
    c.fPlainAtEnds = false;
}

void TBValueStore::SetFormattedState(uint32 row, int32 column, eFormatted state, TBTextArena::Ref ref)
{
    Column& c = Col(column);
    Edited(row);
    if (state == kFormattedAside)
        PutRefAside(c, row, ref);
    else if (!c.fFewFormatted.empty())
        c.fFewFormatted.erase(row);
    const auto cell = static_cast<uint8>((StateOf(c, row) & ~(kFormattedMask | kFormatCurrent)) | state);
    PutState(c, row, cell);
}

void TBValueStore::SetFormattedText(uint32 row, int32 column, std::u16string_view units)
{
    if (units.empty()) return SetFormattedState(row, column, kFormattedNone, TBTextArena::kEmpty);
    if (GetContent(row, column).Equals(units))
        return SetFormattedState(row, column, kFormattedIsContent, TBTextArena::kEmpty);
    // An unchanged text is not stored again: a rebuild that comes to the same text adds nothing.
    if (GetFormattedState(row, column) == kFormattedAside && GetFormattedText(row, column).Equals(units)) return;
    SetFormattedState(row, column, kFormattedAside, Col(column).fTexts.Add(units));
}

void TBValueStore::SetReal(uint32 row, int32 column, double value)
{
    Column& c = Col(column);
    Edited(row);
    ClearCurrent(c, row);
    c.fNumbers.Set(row, value, fRows, ContentsOf(c));
}

void TBValueStore::SetHeldByObject(uint32 row, int32 column)
{
    Column& c = Col(column);
    ++fCellChanges;
    Edited(row);
    uint8& state = StateFor(c, row);
    state = static_cast<uint8>((state | kHeldByObject) & ~kFormatCurrent);
}

void TBValueStore::MarkFormatCurrent(uint32 row, int32 column, int32 revision)
{
    Column& c = Col(column);
    if (!c.fDefinition) return;
    MarkColumnCurrentAt(c, revision);
    StateFor(c, row) |= kFormatCurrent;
}

bool TBValueStore::FormatFreshColumnAsContent(Column& c, uint32 begin, uint32 end, ITBField::Flags cleared,
                                              ITBField::Flags set, int32 revision, bool keepCurrent, uint64* done)
{
    // Every cell is fresh alike, and none needs a stamp of its own.
    if (begin != 0 || end != fRows || fRows == 0 || fRowsAtLastMark != 0 || !c.fFlags.empty() || !c.fState.empty() ||
        (c.fEveryFlags & ITBField::kFormattedBuilt) || (c.fEveryState & (kHeldByObject | kFormattedMask)))
        return false;
    const auto doneAll = [&] {
        std::fill(done, done + fRows / 64, ~uint64{0});
        if (fRows % 64) done[fRows / 64] |= (uint64{1} << (fRows % 64)) - 1;
    };
    if (keepCurrent && (c.fEveryState & kFormatCurrent) && c.fDefinition && c.fCurrentDefinition == c.fDefinition &&
        c.fCurrentRevision == revision) {
        doneAll();
        return true;
    }
    c.fEveryFlags = static_cast<ITBField::Flags>((c.fEveryFlags & ~cleared) | set);
    auto base = static_cast<uint8>(c.fEveryState & ~(kFormattedMask | kFormatCurrent));
    if (c.fDefinition) {
        MarkColumnCurrentAt(c, revision);
        base |= kFormatCurrent;
    }
    const auto shown = static_cast<uint8>(base | kFormattedIsContent);
    if (!c.fContent.AnyEmpty()) {
        c.fEveryState = shown;
    } else {
        c.fState.assign(fRows, shown);
        uint8* states = c.fState.data();
        for (uint32 row = 0; row < fRows; ++row)
            if (c.fContent.Get(row) == TBTextArena::kEmpty) states[row] = static_cast<uint8>(base | kFormattedNone);
    }
    doneAll();
    return true;
}

void TBValueStore::MarkColumnCurrentAt(Column& c, int32 revision)
{
    if (c.fCurrentDefinition == c.fDefinition && c.fCurrentRevision == revision) return;
    // What was marked under another definition or revision is not current under this one.
    for (uint8& state : c.fState) state &= static_cast<uint8>(~kFormatCurrent);
    c.fEveryState &= static_cast<uint8>(~kFormatCurrent);
    c.fCurrentDefinition = c.fDefinition;
    c.fCurrentRevision = revision;
}

void TBValueStore::SetFormattedCell(uint32 row, int32 column, eFormatted state, TBTextArena::Ref ref,
                                    ITBField::Flags flags, const double* real, int32 revision)
{
    Column& c = Col(column);
    Edited(row);
    if (state == kFormattedAside)
        PutRefAside(c, row, ref);
    else if (!c.fFewFormatted.empty())
        c.fFewFormatted.erase(row);
    if (!c.fFlags.empty() || flags != c.fEveryFlags) FlagsFor(c)[row] = flags;
    if (real) c.fNumbers.Set(row, *real, fRows, ContentsOf(c));
    // The mark of a current formatting goes with the changes above and comes back with the last.
    auto cell = static_cast<uint8>((StateOf(c, row) & ~(kFormattedMask | kFormatCurrent)) | state);
    if (c.fDefinition) {
        MarkColumnCurrentAt(c, revision);
        cell |= kFormatCurrent;
    }
    PutState(c, row, cell);
}

bool TBValueStore::CountFormattedAside(const uint8* states, size_t count, size_t& aside)
{
    static_assert(kFormattedNone == 0 && kFormattedIsContent == 1 && kFormattedAside == 2);
    constexpr uint64 kEach = 0x0101010101010101ULL;
    size_t p = 0;
    for (; p + 8 <= count; p += 8) {
        uint64 word;
        std::memcpy(&word, states + p, sizeof word);
        // A byte above 3, or 3 itself (both low bits set), is no state.
        if ((word & (kEach * 0xFC)) || (word & (word >> 1) & kEach)) return false;
        aside += static_cast<size_t>(std::popcount((word >> 1) & kEach));
    }
    for (; p < count; ++p) {
        if (states[p] > kFormattedAside) return false;
        if (states[p] == kFormattedAside) ++aside;
    }
    return true;
}

bool TBValueStore::TakeAlikeFormatting(int32 column, uint8 state, ITBField::Flags flags, size_t rows,
                                       FormattingColumn& taken, ITBField::Flags kept)
{
    Column& c = Col(column);
    const auto fits = [this](size_t length) { return length == fRows || length == 0; };
    if (rows != fRows || fRows == 0 || !c.fFlags.empty() || !c.fState.empty() || !fits(taken.fFormatted.size()) ||
        !fits(taken.fReal.size()))
        return false;
    // Every row's bytes as TakeFormatting makes them, alike again, which it then shares.
    const auto keptBits = static_cast<uint8>(kept);
    constexpr auto kOwnStateBits = static_cast<uint8>(~(kFormattedMask | kFormatCurrent));
    ++fCellChanges;
    fAllEditedAt = fEditMark;
    c.fEveryFlags = static_cast<ITBField::Flags>((flags & ~keptBits) | (c.fEveryFlags & keptBits));
    c.fEveryState = static_cast<uint8>((c.fEveryState & kOwnStateBits) | (state & kFormattedMask));
    TakeFormattedAndNumbers(c, taken);
    return true;
}

void TBValueStore::PutRefAside(Column& c, uint32 row, TBTextArena::Ref ref)
{
    if (!c.fFormatted.empty()) {
        c.fFormatted[row] = ref;
        return;
    }
    if (ref == TBTextArena::kEmpty) {
        c.fFewFormatted.erase(row);
        return;
    }
    c.fFewFormatted.insert_or_assign(row, ref);
    if (c.fFewFormatted.size() <= fRows / kFewAsideShare) return;
    c.fFormatted.assign(fRows, TBTextArena::kEmpty);
    for (const auto& [at, aside] : c.fFewFormatted) c.fFormatted[at] = aside;
    std::unordered_map<uint32, TBTextArena::Ref>().swap(c.fFewFormatted);
}

void TBValueStore::DropRefsAsideFrom(Column& c, uint32 row)
{
    std::erase_if(c.fFewFormatted, [row](const auto& entry) { return entry.first >= row; });
}

void TBValueStore::TakeFormattedAndNumbers(Column& c, FormattingColumn& taken)
{
    if (!taken.fFormatted.empty()) {
        c.fFormatted.swap(taken.fFormatted);
        std::unordered_map<uint32, TBTextArena::Ref>().swap(c.fFewFormatted);
    }
    if (!taken.fReal.empty())
        c.fNumbers.Take(taken.fReal);
    else
        c.fNumbers.Zero();
}

bool TBValueStore::TakeFormatting(int32 column, FormattingColumn& taken, ITBField::Flags kept)
{
    Column& c = Col(column);
    const auto fits = [this](size_t length, bool optional) { return length == fRows || (optional && length == 0); };
    if (!fits(taken.fState.size(), false) || !fits(taken.fFlags.size(), false) ||
        !fits(taken.fFormatted.size(), true) || !fits(taken.fReal.size(), true))
        return false;
    static_assert(sizeof(ITBField::Flags) == 1, "a cell's flags are a byte");
    // Eight cells a word: no bit of one cell's flags or state meets another's. A byte at a
    // time, the cells of a million records took a sixteenth of a reopen.
    ITBField::Flags* flags = taken.fFlags.data();
    uint8* states = taken.fState.data();
    // While the column keeps one flag byte for every row, the bits kept are that byte's.
    const ITBField::Flags* ownFlags = c.fFlags.empty() ? nullptr : c.fFlags.data();
    const uint8* ownStates = c.fState.empty() ? nullptr : c.fState.data();
    const auto keptBits = static_cast<uint8>(kept);
    constexpr auto kOwnStateBits = static_cast<uint8>(~(kFormattedMask | kFormatCurrent));
    constexpr uint64 kEach = 0x0101010101010101ULL;
    const uint64 keptWord = kEach * keptBits;
    constexpr uint64 kFormattedWord = kEach * kFormattedMask;
    constexpr uint64 kOwnStateWord = kEach * kOwnStateBits;
    const auto word = [](const uint8* at) {
        uint64 value;
        std::memcpy(&value, at, sizeof value);
        return value;
    };
    // While the column keeps one state for every row, its own bits are that state's.
    const auto everyOwn = static_cast<uint8>(c.fEveryState & kOwnStateBits);
    uint32 row = 0;
    for (; row + 8 <= fRows; row += 8) {
        const uint64 flagWord =
            (word(flags + row) & ~keptWord) | ((ownFlags ? word(ownFlags + row) : kEach * c.fEveryFlags) & keptWord);
        uint64 stateWord = word(states + row) & kFormattedWord;
        stateWord |= ownStates ? word(ownStates + row) & kOwnStateWord : kEach * everyOwn;
        std::memcpy(flags + row, &flagWord, sizeof flagWord);
        std::memcpy(states + row, &stateWord, sizeof stateWord);
    }
    for (; row < fRows; ++row) {
        flags[row] = static_cast<ITBField::Flags>((flags[row] & ~keptBits) |
                                                  ((ownFlags ? ownFlags[row] : c.fEveryFlags) & keptBits));
        states[row] =
            static_cast<uint8>((ownStates ? ownStates[row] & kOwnStateBits : everyOwn) | (states[row] & kFormattedMask));
    }
    // The flags taken may mark data fields the cells were not.
    ++fCellChanges;
    fAllEditedAt = fEditMark;
    c.fFlags.swap(taken.fFlags);
    c.fEveryFlags = 0;
    ShareEqualFlags(c);
    c.fState.swap(taken.fState);
    c.fEveryState = kFormattedNone;
    ShareEqualStates(c);
    // Without texts aside no state reads the column's references.
    TakeFormattedAndNumbers(c, taken);
    return true;
}

size_t TBValueStore::CapacityBytes() const
{
    size_t bytes = fKeys.CapacityBytes() + fKeyRefs.CapacityBytes() + fKeyPlaces.CapacityBytes() +
                   fRowEdits.capacity() * sizeof(uint32) + fFewEdited.capacity() * sizeof(uint64);
    for (const Column& c : fColumns)
        bytes += c.fTexts.CapacityBytes() + c.fContent.CapacityBytes() +
                 c.fFormatted.capacity() * sizeof(TBTextArena::Ref) +
                 c.fFewFormatted.size() * (sizeof(void*) + 2 * sizeof(uint32)) +
                 c.fFewFormatted.bucket_count() * sizeof(void*) + c.fFlags.capacity() + c.fState.capacity() +
                 c.fNumbers.CapacityBytes();
    return bytes;
}
