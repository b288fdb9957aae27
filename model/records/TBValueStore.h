#pragma once
// The values of a batch of records (those read from one data source delivery or one snapshot),
// held in column blocks instead of one object per field.
//
// Layout, chosen by measuring the product file of the load benchmarks (1,000,000 records x 10
// fields): a field object with its strings took about 160 bytes a field; a column block takes
// 2 to 6 bytes a cell (a reference to the content, in two bytes where the texts of its block of
// rows lie close together (TBContentRefs.h) and four otherwise, and a flag byte and a state byte
// where the column's cells differ in them), 4 more in
// the columns where some formatted text differs from its content and, in the columns that hold
// numbers, a bit where each is its content read (TBColumnNumbers.h) or 8 bytes, plus the texts themselves at one byte a character where the character
// allows, a text a column repeats once (below). Columns, not rows, because every bulk pass (formatting, sorting, comparing, the
// formatted-content cache) walks one field of every record, and a column's texts and numbers
// then lie together.
//
// - Where a value lives: row r of the store is one record (TBRecord holds the store and its
//   row); column c is the field at position c with the column's definition. A cell's content
//   and formatted text are in the column's TBTextArena, its flags, formatted state and number
//   in the column's arrays, the record's key in the key arena.
// - Field objects: a record makes the object of a field only when one is asked for (Get... or
//   Query... of ITBRecord, begin()). From then on the object is the field's value: the store
//   marks the cell as held by the object, the record keeps the object until it goes, and every
//   bulk pass reads and writes such a cell through the object. A field object that someone
//   else still holds outlives its record with its own value; it never reads the store.
// - Who owns what: the store is reference-counted; each record of a row and each pass over it
//   holds a reference, and the store gives its memory back when the last one goes. A column
//   holds one reference on its definition.
// - Borrowed texts (TBTextArena::Text) stay valid while the store lives: a changed cell gets a
//   new text and the old bytes stay where they were. Nothing a record hands out points into the
//   store; its Get... pointers are field objects.
// - Definitions: a column's definition is every cell's. Linking all live rows of a store at once
//   (TBRecord::SetDefinitionsAndBuildKeys) relinks the column; a column read from a file without
//   one takes the first it is given; any other definition for one row makes that field an object.
// - Keys: a row's key is a text of the key arena, or, for a key of one field, that cell's
//   content text where its column holds it (no second copy). Records are found by key through
//   TBRecordKeyIndex, one hash table of record positions that compares the keys where the
//   stores hold them; no key string is made for a stored record unless someone asks for it.
// - Memory given back: a column's arrays and its texts' largest chunks, 2 MB or more each, are
//   mapped apart in huge pages (TBLargeBlockAllocator.h) and unmapped when the store goes; when
//   the last record of a large store goes, malloc_trim returns the rest of the freed heap. A synchronisation lets go of the source's rows it did not take,
//   and the few it took leave the source's store (TBRecord::LeaveSparseStores), so that it goes.
// - Bulk paths make no field objects: the File provider adds each row's UTF-8 cells as it reads
//   them (TBRecordBatch::NewRecordFromUTF8); the snapshot and the formatted-content cache go
//   through TBStreamBlockReader and TBStreamBlockWriter, straight between the stream's bytes
//   and the cells, a block of bytes per transfer; formatting reads a cell and writes its text,
//   flags and number back through the routine field objects use (TBField::FormatValue); a view's
//   sort reads numbers and texts where the cells hold them.
// - Repeated texts: product files repeat a column's few values (colours, units, prices, dates)
//   over every row, and each cell's own copy was the largest part of a large store. A text the
//   bulk paths above add to a column that already holds it from them is stored once, the
//   cells sharing its reference (TBTextArena's repeats, a dictionary per column while a batch,
//   a snapshot or a cache fills the store; ForgetRepeats ends it). Cells sharing a reference
//   hold the same text, so whatever tells cells by reference (the digests below, the
//   formatting's remembered values) holds as before; the files write each cell's text as it
//   reads, byte for byte as before. A cell changed later gets a text of its own (SetContent).
// - Telling unchanged cells: a cell's content reference names its text for as long as the store
//   lives (texts never change where they lie, and TakeBack only gives back texts no cell holds:
//   a row taken back takes the texts it added out of the dictionary first, so no later cell is
//   given their room), and each store has a serial number no other store of the process had.
//   A save that appends only changed records (TBStoredChanges.h) takes serial, reference and
//   flags for the cell.
// - Rows changed since a save: every change of a row's cells that a digest of it reads (content,
//   flags, formatted text and state, number, a cell taken by an object) and every row made
//   stamps the row with the store's present edit mark; TakeEditMark moves the mark on. A row
//   whose stamp is not past a mark taken earlier holds what it held then, so that a save keeps
//   the digests of such rows (TBRowDigestMemo.h) instead of reading their cells again.
// - Placed counts and document states are not kept in the columns: they only ever change through
//   field objects, so a cell without an object is unplaced and not in the document.
// - Formatted text that is current: a cell's formatted text, flags and number are current when
//   a formatting pass built them from the cell's present content under its column's definition
//   at the definition's present revision, and the definition's formatting reads nothing but the
//   content and the definition (TBField::FormatsFromContentAlone: no custom field, no embedded
//   functions or commands in its options, no preprocessing, no tabular or custom-set numbers).
//   The pass marks such a cell (MarkFormatCurrent); the mark goes with any later change of the
//   cell's content, formatted text, number or flags other than the synchronise and user marks,
//   with an object made for the cell (which then holds the value), and, for the whole column,
//   with another definition or revision. Only cells marked are left out by a pass that keeps
//   current cells (a synchronise whose field sets match): cells read from a file or written by
//   field objects are formatted again.

#include "ITBField.h"
#include "TBColumnNumbers.h"
#include "TBContentRefs.h"
#include "TBKeyPlaces.h"
#include "TBLargeBlockAllocator.h"
#include "TBTextArena.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

class ITBFieldDefinition;
class TBColumnWorkers;

class TBValueStore {
public:
    // What a cell's formatted text is, as TBField keeps it: nothing (empty), the content itself,
    // or a text of its own.
    enum eFormatted : uint8 { kFormattedNone = 0, kFormattedIsContent = 1, kFormattedAside = 2 };

    explicit TBValueStore(int32 columns);
    TBValueStore(const TBValueStore&) = delete;
    TBValueStore& operator=(const TBValueStore&) = delete;

    void AddRef() { ++fReferences; }
    void Release();

    int32 CountColumns() const { return static_cast<int32>(fColumns.size()); }
    // Borrowed; the store holds one reference.
    ITBFieldDefinition* GetDefinition(int32 column) const { return fColumns[static_cast<size_t>(column)].fDefinition; }
    void SetDefinition(int32 column, ITBFieldDefinition* definition);

    // A new row of empty cells without flags; answers its number.
    uint32 AddRow();
    // A new row whose cell c holds cells[c], valid UTF-8 (missing cells are empty, those past
    // the columns not kept); answers its number.
    uint32 AddRowFromUTF8(const std::vector<std::string_view>& cells);
    // `rows` such rows at once, column c's cells at cells[c * rows] on (`width` columns given,
    // the others empty): the same rows, texts and
    // references as AddRowFromUTF8 of each row in turn, the columns filled on `workers`' threads
    // (each column on one thread) where given. Answers the number of the first.
    uint32 AddRowsFromUTF8(const std::string_view* cells, size_t width, uint32 rows, TBColumnWorkers* workers);
    // `count` such rows, each column's arrays grown on one of `workers`' threads where given
    // (their fresh pages zeroed on several cores); answers the number of the first.
    uint32 AddRows(uint32 count, TBColumnWorkers* workers = nullptr);
    // Column `column` of the `count` rows from `first` on, as SetFlags and SetContentRef of each
    // cell in turn leave them: what a snapshot's column gives the rows it added.
    void SetColumnCells(int32 column, uint32 first, const ITBField::Flags* flags, const TBTextArena::Ref* refs,
                        uint32 count);
    // The same in two steps, for a reader that writes the cells where they stay: the column's
    // flags and references of the rows from `first` on (room made by AddRows, the flags' by the
    // room itself where the column kept one flag byte), which the caller fills, then
    // ColumnCellsWritten, after which the room is no longer the caller's: a column whose flags
    // all came out alike goes back to one byte. Different columns' rooms may be filled on
    // different threads; ColumnCellsWritten touches what the columns share and is called on one
    // thread at a time. The references' room is four bytes a row, which the column then takes
    // in its own form (TBContentRefs.h): ColumnRefsWritten does that on the column's own thread
    // beforehand, ColumnCellsWritten where it was not.
    struct ColumnRoom {
        ITBField::Flags* fFlags;
        TBTextArena::Ref* fRefs;
    };
    ColumnRoom ColumnCellsRoom(int32 column, uint32 first);
    // The references' room alone, for a reader whose flags of those rows were all alike: it
    // gives them with ColumnFlagsAlike instead of a byte a row (the column that keeps one flag
    // byte for every row goes on keeping one where it can).
    TBTextArena::Ref* ColumnRefsRoom(int32 column, uint32 first);
    void ColumnFlagsAlike(int32 column, uint32 first, uint32 count, ITBField::Flags flags);
    void ColumnRefsWritten(int32 column, uint32 count);
    void ColumnCellsWritten(int32 column, uint32 first, uint32 count);
    void ReserveRows(uint32 rows);
    // The rows there is room for without growing: those reserved, or the rows held if more.
    uint32 ReservedRows() const { return std::max(fRows, fKeyRefs.ReservedRows()); }
    uint32 CountRows() const { return fRows; }
    // The record of the row went: its texts are no longer needed.
    void ReleaseRow(uint32 row);
    // The store as it stands before the next row, to take that row back: TakeBackRow(mark)
    // removes the rows added since and gives their texts' room back, when every one of them
    // was released (false, nothing done, otherwise). MarkRow fills `mark` in place.
    struct RowMark {
        uint32 fRows = 0;
        uint32 fLiveRows = 0;
        std::vector<TBTextArena::Mark> fTexts;  // the columns', then the keys'
    };
    void MarkRow(RowMark& mark) const;
    bool TakeBackRow(const RowMark& mark);
    uint32 CountLiveRows() const { return fLiveRows; }
    // A fill of the store is over: its columns forget the texts it added (TBTextArena's repeats).
    void ForgetRepeats();
    // Until ForgetRepeats, the texts the rest of the fill adds are each stored apart, none looked
    // for among those held (TBTextArena::SkipRepeats).
    void SkipRepeats();
    // After SkipRepeats: the texts added from now on are looked for among those added from now
    // on, as at a fill's start.
    void LookForRepeatsAgain();
    // The pages past the last text of each column's last chunk go back to the system.
    void GiveBackUnusedPages();

    // Cells. Setting a content leaves the formatted text alone, as SetContent_Raw does; the
    // caller keeps a formatted text that was the content (see TBField::DetachFormattedFromContent).
    // This store's number among every store the process made.
    uint64 Serial() const { return fSerial; }
    // Moves on with every change of what a row's comparison with a source reads: a content or
    // key, a cell taken by an object, a data field mark, a row taken back. While it stands
    // still, every row holds the cells it held (see TBDeliveredRowHashes.h).
    uint64 CellChanges() const { return fCellChanges; }
    // The edit mark rows changed from now on are stamped past (see above); RowEditedSince
    // answers whether `row` changed after `mark` was taken.
    uint32 TakeEditMark() const
    {
        fRowsAtLastMark = fRows;
        return fEditMark++;
    }
    bool RowEditedSince(uint32 row, uint32 mark) const { return StampOf(row) > mark || fAllEditedAt > mark; }
    // RowEditedSince for the 64 rows from 64 * `word` on, a bit each (row 64 * word + b at bit
    // b; rows past the store's none): a pass over a million rows asks a word at a time.
    uint64 RowsEditedSince(size_t word, uint32 mark) const
    {
        if (fAllEditedAt > mark) return ~uint64{0};
        if (fRowEdits.empty()) {
            const uint64 few = word < fFewEdited.size() ? fFewEdited[word] : 0;
            return (fFewEditStamp > mark ? few : 0) | (fEveryRowEdit > mark ? ~few : 0);
        }
        const size_t from = word * 64;
        const size_t to = std::min(from + 64, fRowEdits.size());
        uint64 edited = 0;
        for (size_t r = from; r < to; ++r) edited |= static_cast<uint64>(fRowEdits[r] > mark) << (r - from);
        return edited;
    }
    // Whether every row was made since the last mark was taken: a change of a cell then writes
    // nothing beside its column.
    bool RowsAllMadeSinceMark() const { return fRowsAtLastMark == 0; }
    TBTextArena::Ref GetContentRef(uint32 row, int32 column) const { return Col(column).fContent.Get(row); }
    // The content references of the `count` rows from `first` on, into `refs`, for a pass that
    // reads a column's rows in turn.
    void CopyContentRefs(int32 column, uint32 first, uint32 count, TBTextArena::Ref* refs) const
    {
        Col(column).fContent.Copy(first, count, refs);
    }
    [[gnu::always_inline]] TBTextArena::Text GetContent(uint32 row, int32 column) const
    {
        const Column& c = Col(column);
        return c.fTexts.Get(c.fContent.Get(row));
    }
    void SetContent(uint32 row, int32 column, std::u16string_view units);
    void SetContentRef(uint32 row, int32 column, TBTextArena::Ref ref);
    // False when no content of the column holds a unit below U+0020, as known from rows read
    // from a file (AddRowFromUTF8) alone: a content set any other way makes it true.
    bool MayHoldControlUnits(int32 column) const { return Col(column).fMayHoldControlUnits; }
    // True when every content of the column is either empty under kEmpty or begins and ends
    // with a printable ASCII character (so with no white space at either end), as known from
    // rows read from a file (AddRowFromUTF8, AddRowsFromUTF8) and contents set as units
    // (SetContent) alone: a content set any other way makes it false. A text read back in the
    // arena's own form may be empty under a reference of its own.
    bool ContentsArePlainAtEnds(int32 column) const { return Col(column).fPlainAtEnds; }
    // True when every row of the column keeps the same flags and formatted state, given in
    // `flags` and `state`, and no number (GetReal answers 0 for each).
    bool ColumnSharesItsCells(int32 column, ITBField::Flags& flags, eFormatted& state) const
    {
        const Column& c = Col(column);
        if (!c.fFlags.empty() || !c.fState.empty() || !c.fNumbers.None()) return false;
        flags = c.fEveryFlags;
        state = static_cast<eFormatted>(c.fEveryState & kFormattedMask);
        return true;
    }
    // The cell's content is empty, told by its reference alone where ContentsArePlainAtEnds.
    bool ContentIsEmpty(uint32 row, int32 column) const { return ContentRefIsEmpty(column, Col(column).fContent.Get(row)); }
    // The same for a cell of the column whose content reference is `ref`.
    bool ContentRefIsEmpty(int32 column, TBTextArena::Ref ref) const
    {
        if (ref == TBTextArena::kEmpty) return true;
        const Column& c = Col(column);
        return !c.fPlainAtEnds && c.fTexts.Get(ref).IsEmpty();
    }
    TBTextArena& Texts(int32 column) { return fColumns[static_cast<size_t>(column)].fTexts; }
    const TBTextArena& Texts(int32 column) const { return fColumns[static_cast<size_t>(column)].fTexts; }

    ITBField::Flags GetFlags(uint32 row, int32 column) const { return FlagsOf(Col(column), row); }
    // Whether a cell of the column, of any row (rows released included), has one of `flags`.
    bool AnyCellFlagged(int32 column, ITBField::Flags flags) const;
    // Whether a cell of the column, of any row, is held by a field object.
    bool AnyCellHeldByObject(int32 column) const;
    void SetFlags(uint32 row, int32 column, ITBField::Flags flags)
    {
        Column& c = Col(column);
        const ITBField::Flags changed = FlagsOf(c, row) ^ flags;
        if (!changed) return;
        if (changed & ~kMarksBesideFormatting) ClearCurrent(c, row);
        if (changed & ITBField::kDataField) ++fCellChanges;
        Edited(row);
        FlagsFor(c)[row] = flags;
    }

    eFormatted GetFormattedState(uint32 row, int32 column) const
    {
        return static_cast<eFormatted>(StateOf(Col(column), row) & kFormattedMask);
    }
    // The formatted text as stored, whatever the flags say (TBField::GetFormattedContentText).
    TBTextArena::Text GetFormattedText(uint32 row, int32 column) const
    {
        const Column& c = Col(column);
        switch (StateOf(c, row) & kFormattedMask) {
            case kFormattedIsContent:
                return c.fTexts.Get(c.fContent.Get(row));
            case kFormattedAside:
                return c.fTexts.Get(RefAside(c, row));
            default:
                return c.fTexts.Get(TBTextArena::kEmpty);
        }
    }
    // The reference of the formatted text kept aside; read only for kFormattedAside.
    TBTextArena::Ref GetFormattedRef(uint32 row, int32 column) const { return RefAside(Col(column), row); }
    // As TBField::StoreFormatted: empty keeps nothing, the content's own text is kept as "the
    // content", any other text aside.
    void SetFormattedText(uint32 row, int32 column, std::u16string_view units);
    // The stored form as it is: `ref` is read only for kFormattedAside.
    void SetFormattedState(uint32 row, int32 column, eFormatted state, TBTextArena::Ref ref);

    double GetReal(uint32 row, int32 column) const
    {
        const Column& c = Col(column);
        return c.fNumbers.Get(row, [&c](uint32 at) { return c.fTexts.Get(c.fContent.Get(at)); });
    }
    // Asks for the memory GetFlags and GetReal of the cell read, without waiting for it.
    void PrefetchNumber(uint32 row, int32 column) const
    {
        const Column& c = Col(column);
        if (!c.fFlags.empty()) __builtin_prefetch(c.fFlags.data() + row);
        c.fNumbers.Prefetch(row);
    }
    void SetReal(uint32 row, int32 column, double value);
    // Asks for the memory of the row's key and of its flags and content references in every
    // column, without waiting for it; PrefetchRowTexts then for the texts of the key and the
    // contents, once the references are read.
    void PrefetchRow(uint32 row) const
    {
        if (row >= fRows) return;
        fKeyRefs.Prefetch(row);
        fKeyPlaces.Prefetch(row);
        for (const Column& c : fColumns) {
            if (!c.fFlags.empty()) __builtin_prefetch(c.fFlags.data() + row);
            c.fContent.Prefetch(row);
        }
    }
    void PrefetchRowTexts(uint32 row) const
    {
        if (row >= fRows) return;
        const uint8 place = fKeyPlaces.Get(row);
        (place == 0 ? fKeys : fColumns[place - 1u].fTexts).Prefetch(KeyRef(row));
        for (const Column& c : fColumns) c.fTexts.Prefetch(c.fContent.Get(row));
    }

    bool IsHeldByObject(uint32 row, int32 column) const { return (StateOf(Col(column), row) & kHeldByObject) != 0; }
    void SetHeldByObject(uint32 row, int32 column);

    // A formatting pass's outcome for a cell at once, as SetFormattedState(state, ref),
    // SetFlags(flags), SetReal(*real) where `real` is given, and MarkFormatCurrent(revision) in
    // turn leave it.
    void SetFormattedCell(uint32 row, int32 column, eFormatted state, TBTextArena::Ref ref, ITBField::Flags flags,
                          const double* real, int32 revision);
    // Rows [begin, end) of `column` as a pass leaves them whose contents format as themselves
    // where `asContent` (of a content's text) says so: such a cell never formatted (no
    // kFormattedBuilt flag, not held by an object, no formatted state) as SetFormattedCell of the
    // content itself (none for an empty content), no text aside nor number, its flags without
    // `cleared` and with `set`; with `keepCurrent`, a cell IsFormatCurrent under `revision` stays
    // as it is. Each cell formatted or kept sets its bit (its row) in `done`. Through the calls of
    // a cell each, the columns of a first load took a thirteenth of its CPU. With `plainAsContent`
    // (every empty content, and every content that begins and ends with a printable ASCII
    // character, formats as itself), a column whose contents are ContentsArePlainAtEnds is
    // formatted without reading a text: reading each was most of the time left.
    template <typename AsContent>
    void FormatFreshCellsAsContent(int32 column, uint32 begin, uint32 end, ITBField::Flags cleared,
                                   ITBField::Flags set, int32 revision, bool keepCurrent, uint64* done,
                                   const AsContent& asContent, bool plainAsContent = false)
    {
        Column& c = Col(column);
        const bool plain = plainAsContent && c.fPlainAtEnds;
        if (plain && FormatFreshColumnAsContent(c, begin, end, cleared, set, revision, keepCurrent, done)) return;
        for (uint32 row = begin; row < end; ++row) {
            const uint8 state = StateOf(c, row);
            const uint64 bit = uint64{1} << (row % 64);
            if (keepCurrent && (state & (kFormatCurrent | kHeldByObject)) == kFormatCurrent && c.fDefinition &&
                c.fCurrentDefinition == c.fDefinition && c.fCurrentRevision == revision) {
                done[row / 64] |= bit;
                continue;
            }
            const ITBField::Flags before = FlagsOf(c, row);
            if ((before & ITBField::kFormattedBuilt) || (state & (kHeldByObject | kFormattedMask))) continue;
            const TBTextArena::Ref ref = c.fContent.Get(row);
            bool empty = ref == TBTextArena::kEmpty;
            if (!plain) {
                const TBTextArena::Text content = c.fTexts.Get(ref);
                if (!asContent(content)) continue;
                empty = content.IsEmpty();
            }
            // As SetFormattedCell of the same cell.
            Edited(row);
            const auto flags = static_cast<ITBField::Flags>((before & ~cleared) | set);
            if (!c.fFlags.empty() || flags != c.fEveryFlags) FlagsFor(c)[row] = flags;
            auto cell = static_cast<uint8>((state & ~(kFormattedMask | kFormatCurrent)) |
                                           (empty ? kFormattedNone : kFormattedIsContent));
            if (c.fDefinition) {
                MarkColumnCurrentAt(c, revision);
                cell |= kFormatCurrent;
            }
            PutState(c, row, cell);
            done[row / 64] |= bit;
        }
    }
    // The cell's formatting is current (see above), built under its column's definition at
    // `revision`; IsFormatCurrent answers whether it still is.
    void MarkFormatCurrent(uint32 row, int32 column, int32 revision);
    bool IsFormatCurrent(uint32 row, int32 column, int32 revision) const
    {
        const Column& c = Col(column);
        return (StateOf(c, row) & (kFormatCurrent | kHeldByObject)) == kFormatCurrent && c.fDefinition &&
               c.fCurrentDefinition == c.fDefinition && c.fCurrentRevision == revision;
    }
    // A pass over the column is done: where every cell came to the same state, or the same
    // flags, the column keeps that one byte instead of a byte a row.
    void ShareEqualCells(int32 column)
    {
        ShareEqualStates(Col(column));
        ShareEqualFlags(Col(column));
    }
    // Clears in `current`, a bit a row from row 0 and 64 rows to a word, each row whose cell of
    // the column IsFormatCurrent does not hold for; the bits past the last row too.
    void KeepRowsFormatCurrent(int32 column, int32 revision, std::vector<uint64>& current) const;

    [[gnu::always_inline]] TBTextArena::Text GetKey(uint32 row) const
    {
        const uint8 place = fKeyPlaces.Get(row);
        const TBTextArena::Ref ref = KeyRef(row);
        return place == 0 ? fKeys.Get(ref) : fColumns[place - 1u].fTexts.Get(ref);
    }
    void SetKey(uint32 row, std::u16string_view units)
    {
        ++fCellChanges;
        if (!fKeyPlaces.Keeps(row, 0)) TellKeysApart();
        fKeyRefs.Set(row, fKeys.Add(units));
        fKeyPlaces.Set(row, 0);
    }
    // The key is the cell's present content, the text where it lies: a key of one field takes
    // no copy. Texts never change where they lie, so the key stays when the content changes.
    void SetKeyToContent(uint32 row, int32 column);
    // The row's key is the cell's content where it lies (SetKeyToContent), told by the
    // references alone; HasNoKey: the row was never given one.
    bool KeyIsContent(uint32 row, int32 column) const
    {
        // A key told from its column is that column's content.
        if (fKeysTold && row < fKeyPlaces.Run()) return fKeyPlaces.RunPlace() == static_cast<uint32>(column) + 1u;
        return fKeyPlaces.Get(row) == static_cast<uint32>(column) + 1u && fKeyRefs.Get(row) == Col(column).fContent.Get(row);
    }
    bool HasNoKey(uint32 row) const { return fKeyPlaces.Get(row) == 0 && KeyRef(row) == TBTextArena::kEmpty; }

    // Bytes held, for the measurements of the layout.
    size_t CapacityBytes() const;

    template <typename T>
    using Cells = std::vector<T, TBLargeBlockAllocator<T>>;
    // A column's formatting built aside for every row in order, as a formatted-content cache
    // read whole gives it: the formatted states (eFormatted), the flags, the references of the
    // texts aside (empty when there are none) and the numbers (empty when all are 0).
    struct FormattingColumn {
        Cells<uint8> fState;
        Cells<ITBField::Flags> fFlags;
        Cells<TBTextArena::Ref> fFormatted;
        Cells<double> fReal;
    };
    // The rows take `taken` as their formatting, its arrays swapped in whole instead of copied
    // cell by cell; the `kept` flag bits stay the cells' own. False, nothing done, unless each
    // array is as long as the rows.
    bool TakeFormatting(int32 column, FormattingColumn& taken, ITBField::Flags kept);
    // The same for `rows` entries whose states are all `state` and flags all `flags` (taken's
    // fState and fFlags unused), as TakeFormatting leaves them for arrays of those bytes. False,
    // nothing done, unless `rows` and each array are as long as the rows and the column keeps
    // one flag byte and one state for every row.
    bool TakeAlikeFormatting(int32 column, uint8 state, ITBField::Flags flags, size_t rows, FormattingColumn& taken,
                             ITBField::Flags kept);
    // Adds to `aside` how many of the `count` states (eFormatted, as a cache stores them) are
    // kFormattedAside; false for a byte that is none of the three. Eight states a word: a byte
    // at a time, the states of a million records took a twentieth of a reopen.
    static bool CountFormattedAside(const uint8* states, size_t count, size_t& aside);
    // Whether each of the `count` bytes is `value`.
    static bool BytesAllAre(const uint8* bytes, size_t count, uint8 value);

private:
    ~TBValueStore();

    static constexpr size_t kTrimAfterBytes = size_t{32} << 20;
    // A thread's room for a batch's references is kept for the next batch up to this many.
    static constexpr size_t kKeptBatchRefs = size_t{1} << 16;
    static constexpr uint8 kFormattedMask = 0x03;
    static constexpr uint8 kHeldByObject = 0x04;
    static constexpr uint8 kFormatCurrent = 0x08;
    // Flags a formatting neither reads nor writes.
    static constexpr ITBField::Flags kMarksBesideFormatting = ITBField::kUpdatedBySync | ITBField::kUpdatedByUser;

    struct Column {
        ITBFieldDefinition* fDefinition = nullptr;
        TBTextArena fTexts;
        TBContentRefs fContent;
        // Made when the formatted texts of the column that differ from their contents are
        // more than a few (kFewAsideShare); the few are held by row in fFewFormatted until
        // then. A synchronisation sets a few thousand cells' texts aside (their formatted text
        // keeps the old content) in a column of a million rows, which a reference a row made
        // 4 MB to fill and fault in.
        Cells<TBTextArena::Ref> fFormatted;
        std::unordered_map<uint32, TBTextArena::Ref> fFewFormatted;
        // Made when the first cell's flags are other than fEveryFlags, every row's while it is
        // empty (the rows a file gives hold none until they are formatted).
        Cells<ITBField::Flags> fFlags;
        ITBField::Flags fEveryFlags = 0;
        // Made when the first cell's state is other than fEveryState: the rows a file or a
        // snapshot gives are all kFormattedNone until they are formatted, and the arrays a
        // formatted-content cache gives replace them whole.
        Cells<uint8> fState;
        // Every row's state while fState is empty: a column whose cells were all formatted alike
        // (a text field's, each "the content itself") keeps one byte, not a byte a row.
        uint8 fEveryState = kFormattedNone;
        // Made when the first number of the column is set.
        TBColumnNumbers fNumbers;
        bool fMayHoldControlUnits = false;
        // See ContentsArePlainAtEnds.
        bool fPlainAtEnds = true;
        // The definition and revision the cells marked current were formatted under.
        const ITBFieldDefinition* fCurrentDefinition = nullptr;
        int32 fCurrentRevision = 0;
    };
    // FormatFreshCellsAsContent of a whole column of plain contents whose rows share one flag
    // byte and one state, all made since the last mark: the column's bytes set once, the states
    // a byte a row only where some content is empty. False, nothing done, for any other column.
    bool FormatFreshColumnAsContent(Column& c, uint32 begin, uint32 end, ITBField::Flags cleared, ITBField::Flags set,
                                    int32 revision, bool keepCurrent, uint64* done);
    // The cells of `c` marked current under another definition or revision are so no longer.
    static void MarkColumnCurrentAt(Column& c, int32 revision);
    // Each row's content text, for the column's numbers that are their contents read.
    static auto ContentsOf(const Column& c)
    {
        return [&c](uint32 row) { return c.fTexts.Get(c.fContent.Get(row)); };
    }
    static uint8 StateOf(const Column& c, uint32 row) { return c.fState.empty() ? c.fEveryState : c.fState[row]; }
    // The reference of the cell's formatted text kept aside, kEmpty for none; PutRefAside sets it.
    static TBTextArena::Ref RefAside(const Column& c, uint32 row)
    {
        if (!c.fFormatted.empty()) return c.fFormatted[row];
        if (c.fFewFormatted.empty()) return TBTextArena::kEmpty;
        const auto found = c.fFewFormatted.find(row);
        return found == c.fFewFormatted.end() ? TBTextArena::kEmpty : found->second;
    }
    void PutRefAside(Column& c, uint32 row, TBTextArena::Ref ref);
    // No text aside for the rows from `row` on.
    static void DropRefsAsideFrom(Column& c, uint32 row);
    // Past one row in this many, a reference a row takes less than the few held by row.
    static constexpr uint32 kFewAsideShare = 16;
    // The state to be written, the column's states made first.
    uint8& StateFor(Column& c, uint32 row)
    {
        if (c.fState.empty()) c.fState.assign(fRows, c.fEveryState);
        return c.fState[row];
    }
    // Sets the cell's state, leaving the column's one byte where the state is that already.
    void PutState(Column& c, uint32 row, uint8 state)
    {
        if (!c.fState.empty() || state != c.fEveryState) StateFor(c, row) = state;
    }
    void ClearCurrent(Column& c, uint32 row)
    {
        if (c.fState.empty() && !(c.fEveryState & kFormatCurrent)) return;
        StateFor(c, row) &= static_cast<uint8>(~kFormatCurrent);
    }
    // Rows are about to be added, each without a state: a column whose rows share one that is
    // another makes its states first.
    void StatesBeforeNewRows(Column& c)
    {
        if (!c.fState.empty() || c.fEveryState == kFormattedNone) return;
        if (fRows == 0)
            c.fEveryState = kFormattedNone;
        else
            c.fState.assign(fRows, c.fEveryState);
    }
    // The column's states, when every row's is the same, become that one byte.
    void ShareEqualStates(Column& c);
    // The same for the cells' flags.
    static ITBField::Flags FlagsOf(const Column& c, uint32 row) { return c.fFlags.empty() ? c.fEveryFlags : c.fFlags[row]; }
    Cells<ITBField::Flags>& FlagsFor(Column& c)
    {
        if (c.fFlags.empty()) c.fFlags.assign(fRows, c.fEveryFlags);
        return c.fFlags;
    }
    void FlagsBeforeNewRows(Column& c)
    {
        if (!c.fFlags.empty() || c.fEveryFlags == 0) return;
        if (fRows == 0)
            c.fEveryFlags = 0;
        else
            c.fFlags.assign(fRows, c.fEveryFlags);
    }
    void ShareEqualFlags(Column& c);
    // The formatted texts and numbers of `taken` swapped in; no numbers given are none.
    static void TakeFormattedAndNumbers(Column& c, FormattingColumn& taken);
    // The texts of `rows` cells of a file into `column`, their references to `refs`, as
    // AddRowFromUTF8 would add them row by row.
    static void AddColumnFromUTF8(Column& column, const std::string_view* cells, uint32 rows, TBTextArena::Ref* refs);
    // Every column's cells of the rows from `row` on go (rows being added that did not come).
    void DropRowsFrom(uint32 row);
    // The same for the rows' stamps: rows about to be added bear the present mark.
    void StampsBeforeNewRows();
    // The stamps to be written, made first (the rows of fFewEdited bearing theirs).
    Cells<uint32>& StampsFor()
    {
        if (fRowEdits.empty()) MakeStamps();
        return fRowEdits;
    }
    void MakeStamps();
    uint32 StampOf(uint32 row) const
    {
        if (!fRowEdits.empty()) return fRowEdits[row];
        const size_t word = row / 64;
        return word < fFewEdited.size() && (fFewEdited[word] >> (row % 64) & 1) ? fFewEditStamp : fEveryRowEdit;
    }
    // A row of cells without flags, their contents `contents` (one a column) or, for nil, empty.
    uint32 AppendRow(const TBTextArena::Ref* contents);
    // A row made since the last mark bears the present one already: its stamp is not written,
    // so that the columns of such rows can be formatted on threads of their own.
    void Edited(uint32 row)
    {
        if (row >= fRowsAtLastMark) return;
        if (!fRowEdits.empty()) {
            fRowEdits[row] = fEditMark;
            return;
        }
        if (fFewEdited.empty()) {
            fFewEdited.assign((size_t{fRows} + 63) / 64, 0);
            fFewEditStamp = fEditMark;
        }
        if (fFewEditStamp != fEditMark) {
            StampsFor()[row] = fEditMark;
            return;
        }
        // Rows made since the bits were.
        if (row / 64 >= fFewEdited.size()) fFewEdited.resize((size_t{fRows} + 63) / 64, 0);
        fFewEdited[row / 64] |= uint64{1} << (row % 64);
    }
    Column& Col(int32 column) { return fColumns[static_cast<size_t>(column)]; }
    const Column& Col(int32 column) const { return fColumns[static_cast<size_t>(column)]; }

    int32 fReferences = 0;
    uint64 fSerial;
    uint64 fCellChanges = 0;
    // Each row's stamp (see "Rows changed since a save"), made at the first change of a row made
    // before the last mark: until then every row bears fEveryRowEdit, the mark they were made
    // at (a load's rows are all made at one). The mark every row is taken as stamped with by a
    // change of whole columns, 0 for none.
    Cells<uint32> fRowEdits;
    uint32 fEveryRowEdit = 0;
    // While fRowEdits is not made: the rows changed since, all at one mark (fFewEditStamp), a
    // bit each. A synchronisation that changes a few thousand rows of a million after a save
    // made a stamp for every row, 4 MB to fill and fault in; a change at a later mark makes them.
    std::vector<uint64> fFewEdited;
    uint32 fFewEditStamp = 0;
    mutable uint32 fEditMark = 1;
    // The rows there were when the last mark was taken: those made since bear the present mark.
    mutable uint32 fRowsAtLastMark = 0;
    uint32 fAllEditedAt = 0;
    uint32 fRows = 0;
    uint32 fLiveRows = 0;
    std::vector<Column> fColumns;
    TBTextArena fKeys;
    // Each row's key reference, in two bytes a row as a column's are where they lie close (a
    // key of one field is that column's reference), and where it points. While fKeysTold, the
    // rows of the places' run (TBKeyPlaces::Run) hold the reference their column's cell holds,
    // which is not written here: a change of one of those cells, or of the run, writes them first
    // (TellKeysApart), and from then on every row's is written.
    TBContentRefs fKeyRefs;
    TBKeyPlaces fKeyPlaces;
    bool fKeysTold = true;
    [[gnu::always_inline]] TBTextArena::Ref KeyRef(uint32 row) const
    {
        if (fKeysTold && row < fKeyPlaces.Run()) return fColumns[fKeyPlaces.RunPlace() - 1u].fContent.Get(row);
        return fKeyRefs.Get(row);
    }
    void TellKeysApart();
    // The cells of `column` from `first` on are about to change.
    void KeysLeaveCells(int32 column, uint32 first)
    {
        if (fKeysTold && first < fKeyPlaces.Run() && fKeyPlaces.RunPlace() == static_cast<uint32>(column) + 1u)
            TellKeysApart();
    }
    // Room for the texts of the row AddRowFromUTF8 adds, and for what it looked at in them.
    std::vector<TBTextArena::Ref> fRowTexts;
    std::vector<TBTextArena::UTF8Look> fRowLooks;
};
