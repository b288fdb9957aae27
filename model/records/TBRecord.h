#pragma once
// The ordinary record: its fields belong to it, one reference held on each.
//
// A record either holds a field object for each of its fields, or it is a row of a value
// store (see TBValueStore.h): the store keeps the values, and the record makes the object of
// a field the first time one is asked for and keeps it from then on, so that a pointer handed
// out stays valid while the record lives. The operations over all fields (keys, flags, the
// stream forms) read and write the store's cells without making objects.

#include "ITBField.h"
#include "ITBRecord.h"
#include "TBField.h"
#include "TBRecordNumbers.h"
#include "TBRecordStoreRuns.h"
#include "TBRefCountedList.h"
#include "TBRowDigestMemo.h"
#include "TBTextArena.h"
#include "TBValueStore.h"
#include "TTBRefCountedObject.h"
#include "base/K2Vector.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

class ITBFieldDefinition;
class TBField;
class TBRecordSlabs;
class TBStreamBlockReader;
class TBStreamBlockWriter;
class TBValueStore;

class TBRecord : public TTBRefCountedObject<ITBRecord> {
public:
    // Version written by ReadWrite.
    static constexpr int16 fDataVersNo = 2;

    TBRecord() = default;
    explicit TBRecord(const PMString& key);
    // The record of row `row` of `store`, on which it holds a reference.
    TBRecord(TBValueStore* store, uint32 row);
    ~TBRecord() override;

    // A load makes and a close drops a million records at a time: they come from slabs of
    // their own, without the heap's header beside each, and a close gives the slabs back.
    static void* operator new(std::size_t size);
    // Nil when there is no memory for it.
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* memory, std::size_t size) noexcept;
    // The slabs of the records alive, for tests and benchmarks to count.
    static const TBRecordSlabs& Slabs();
    // About `count` records are to be made soon (TBRecordSlabs::PrepareAhead), and, once a load
    // made its records, no more are: what was made ready for them and not taken goes.
    static void PrepareRecords(size_t count);
    static void DropPreparedRecords() noexcept;
    // The side blocks of the records alive (see StoreWord), for tests to count.
    static uint32 CountSideBlocks();

    void BuildUniqueIdentifier() override;
    void BuildUniqueIdentifier_MultipleSources(ITBExternalDataManager* manager) override;
    void ReserveFields(int32 count) override;
    const PMString& GetUniqueIdentifier() const override;
    void SetUniqueIdentifier(const PMString& key) override;

    ITBField* QueryFieldByIndex(int16 index) const override;
    ITBField* GetFieldByIndex(int16 index) const override;
    ITBField* GetFieldAt(int16 index) const override;

    ITBField* QueryFieldByName(const PMString& name) const override;
    ITBField* GetFieldByName(const PMString& name) const override;
    ITBField* GetFieldByNameCaseSensitive(const PMString& name) const override;
    ITBField* GetFieldByNameIgnoringWhiteSpace(const PMString& name) const override;
    ITBField* GetFieldBySTDNameIgnoringWhiteSpace(std::string name) const override;
    int32 GetFieldIndexByNameIgnoringWhiteSpace(const PMString& name) const override;
    int32 GetFieldIndexBySTDNameIgnoringWhiteSpace(std::string name) const override;
    int32 GetFieldIndexByName(const PMString& name) const override;

    void Replace(ITBField* oldField, ITBField* newField) override;
    FieldIterator begin() const override;
    FieldIterator end() const override;
    void AddField(ITBField* field) override;
    ITBField* AddNewField() override;
    int32 GetNumberOfFields() const override;

    void ResetAllFieldsPlacedStatus() override;
    void ResetAllFieldsUpdatedStatus() override;
    void ResetAllFieldsContentDiffersStatus() override;
    bool16 AnyFieldsPlaced() const override;
    bool16 AnyFieldsPlacedMultiple() const override;
    void AnyFieldsXXX(int16& anyPlaced, int16& anyContentDiffers) const override;
    void CreateRegularFieldsFormattedContent() override;
    bool16 AnyFieldsContentDiffers() const override;
    bool16 AnyFieldsUpdatedByUser() const override;
    bool16 AnyFieldsUpdatedBySync() const override;

    void SetIndex(int32 index) override { fIndex = index; }
    int32 GetIndex() const override { return fIndex; }

    void ReadWrite(IPMStream* stream) override;
    void Write_V10(IPMStream* stream) override;
    void Write_V5(IPMStream* stream) override;
    void Write_V3(IPMStream* stream, int32 recordPosition, DataFieldPositions& dataFields) override;
    // Write_V5 and Write_V3 into a writer that a whole record list shares, so that the list goes
    // to the stream in large transfers; a record of another kind writes itself to the stream
    // after the writer's bytes.
    static void Write_V5(ITBRecord* record, TBStreamBlockWriter& writer, IPMStream* stream);
    // The record as ReadWrite writes it, into `writer`, which the records of a snapshot share.
    static void Write_V2(ITBRecord* record, TBStreamBlockWriter& writer, IPMStream* stream);
    static void Write_V3(ITBRecord* record, TBStreamBlockWriter& writer, IPMStream* stream, int32 recordPosition,
                         DataFieldPositions& dataFields);
    void Read_V3(IPMStream* stream) override;
    void Read_V5(IPMStream* stream) override;

    void SetSynchroniseStatus(eSynchroniseStatus status) override
    {
        if (!fStore.SetStatus(status)) SetStatusAside(status);
    }
    eSynchroniseStatus GetSynchroniseStatus() const override { return fStore.Status(); }
    void SetProductStateFlags(int16 flags) override { fStore.SetFlags(flags); }
    int16 GetProductStateFlags() const override { return fStore.Flags(); }
    bool16 HasGeometry() const override { return (fStore.Flags() & kHasGeometryFlag) ? kTrue : kFalse; }
    void SetHasGeometry(int16 hasGeometry) override;

    bool16 AllFieldsContainWhitespace() const override;
    bool16 FieldContainsOnlyWhitespace(int16 index) const override;
    bool16 DoesContentMatch(ITBRecord* other) const override;
    void RemoveFieldByIndex(int16 index) override;
    ITBField* QueryFieldByNameIgnoringWhiteSpace(const PMString& name) const override;
    bool16 HasTabularFields() const override;

    void SetTimeStampAsNow() override;
    void SetTimeStamp(uint32 stamp) override { fTimeStamp = stamp; }
    uint32 GetTimeStamp() const override { return fTimeStamp; }

    void WriteToXML(ITBXMLNode* parent) const override;
    void WriteToXML(PMString& text) const override;

    ITBRecord* Clone() const override;
    bool16 IsProxy() const override { return kFalse; }
    ITBRecord* Resolve(const PMString&) override { return this; }
    // The record leaves its store first: whoever changes the list changes the fields.
    TBRefCountedList<ITBField>& GetFieldList() override;

    // A plain record has no backing records.
    void AddProxyField(ITBRecord*, ITBField*) override {}
    ITBRecord* GetRecordForFieldByName(const PMString&) override { return nullptr; }
    void Write(IPMStream*, ITBRecordList*) override {}
    void Read(IPMStream*, ITBRecordList*) override {}
    ITBRecord* GetBackingRecord(int32) const override { return nullptr; }
    void ReplaceProxyField(ITBField*, ITBField*, ITBRecord*) override {}
    bool16 UsesBackingRecord(ITBRecord*) const override { return kFalse; }

    // The version-10 form (backing records of a combined project).
    void Read_V10(IPMStream* stream);
    // The version-3 form keeping the formatted-valid and real-valid bits as stored.
    void Read_V3X(IPMStream* stream);
    // Read_V3 and Read_V5 through a reader that serves many records in turn.
    void Read_V3(TBStreamBlockReader& reader);
    // ReadWrite's reading, through such a reader.
    void Read_V2(TBStreamBlockReader& reader);
    void Read_V5(TBStreamBlockReader& reader);

    // Field i takes definitions[i]. Both throw TBError kTBUnexpectedErr, changing nothing, when
    // the vector does not hold exactly one definition per field.
    void AssociateDefinitionsandResetFormattedContent(K2Vector<ITBFieldDefinition*>& definitions);
    // Also rebuilds the key from the new definitions' key flags; `invalidate` not 0 clears the
    // formatted-valid and real-valid bits.
    void AssociateDefinitionsandResetFormattedContentAndBuildKey(K2Vector<ITBFieldDefinition*>& definitions,
                                                                 int16 invalidate);
    void ResetAllFieldsPlacedAndContentDiffersStatus() { ResetAllFieldsPlacedStatus(); }

    // The data-field form that follows the entry of a field with the data-field bit. A field
    // that carries the bit without being a TBDataField (read back by Read_V3, or cloned from
    // one) has no tabular data: it gets an empty form, so that the entries after it still read.
    static void WriteDataFieldForm(IPMStream* stream, ITBField* field);

    // Field `index` of any record: a TBRecord answers from its cells without making objects,
    // another record through its field objects. A cell takes a new definition as
    // FieldForDefinition says.
    static ITBField::Flags FlagsAt(const ITBRecord* record, int32 index);
    static void SetFlagsAt(ITBRecord* record, int32 index, ITBField::Flags flags);
    static ITBFieldDefinition* DefinitionAt(const ITBRecord* record, int32 index);
    static void SetDefinitionAt(ITBRecord* record, int32 index, ITBFieldDefinition* definition);
    // ITBField::CleanseContent of field `index`; a cell with no control character is left as it
    // is, any other is cleansed through its object.
    static bool16 CleanseContentAt(ITBRecord* record, int32 index);
    bool16 CleanseContentOf(int32 index);
    // Every field of `record` as CleanseContentAt; true when one was cleansed.
    static bool CleanseContents(ITBRecord* record);
    // For the walk over the records a load made: CleanseContents (`cleansed` set where it
    // cleansed a field), then AllFieldsContainWhitespace, answered, and GetNumberOfFields after
    // them, in `fields`; a record of cells only is looked at without a call for each question.
    static bool CleanseAndTellBlank(ITBRecord* record, bool& cleansed, int32& fields);
    // The length of the raw content of field `index`, and whether it is a data field.
    static int32 ContentLengthAt(const ITBRecord* record, int32 index);
    // The UTF-16 units of the raw content (or, with `formatted`, of what GetFormattedContent
    // answers) of every field of `record`, summed; a cell is measured in its store, and no
    // field object is made for it.
    static int64 ContentUnitsOf(const ITBRecord* record, bool formatted);
    static bool IsDataFieldIn(const ITBRecord* record, int32 index);
    // Orders the raw contents of field `index` of two records as PMString's operator< does
    // (negative, 0, positive); cells are compared where they lie.
    static int32 CompareContentAt(const ITBRecord* lhs, const ITBRecord* rhs, int32 index);
    // GetContentAsReal and whether GetFormattedContent is empty of field `index` (0 and true
    // without one); a cell is read where it lies (see TBRecordNumbers.h).
    static double ContentAsRealAt(const ITBRecord* record, int32 index);
    static bool FormattedContentIsEmptyAt(const ITBRecord* record, int32 index);
    static TBRecordNumbers::Cell CellAt(const ITBRecord* record, int32 index);
    static void PrefetchCellAt(const ITBRecord* record, int32 index);
    // TBRecordNumbers::FindFields of at most TBRecordNumbers::kBlockRecords records: each
    // plain record is told apart once for all its stages.
    static void FindFieldsOf(ITBRecord* const* records, size_t count, int32 index, bool withTexts,
                             TBRecordNumbers::Cell* cells, const ITBField** fields);
    // A hash of the raw content of field `index`, the same for equal contents wherever they lie.
    static size_t HashContentAt(const ITBRecord* record, int32 index);
    size_t HashContentOf(int32 index) const;
    // Field `leftIndex` of `lhs` holds the raw content of field `rightIndex` of `rhs`; cells are
    // compared where they lie.
    static bool SameContentAt(const ITBRecord* lhs, int32 leftIndex, const ITBRecord* rhs, int32 rightIndex);
    // Builds the formatted content of field `index` of `record` and clears its erroneous mark; a
    // cell is built by a field object that holds its value for the while, and none stays.
    static void CreateFormattedContentAt(ITBRecord* record, int32 index);
    // The formatted-content cache's entries of a list of records, read in one pass aside from
    // the records and taken whole, so that a cache cut short or written for other records
    // leaves them as they were. Only records whose fields are all cells of one store, none of
    // them tabular, are read this way (Fits); Read_V5 serves the others.
    class FormattedEntries {
    public:
        FormattedEntries() = default;
        FormattedEntries(const FormattedEntries&) = delete;
        FormattedEntries& operator=(const FormattedEntries&) = delete;
        // Texts read but not taken give their room back.
        ~FormattedEntries();

        static bool Fits(ITBRecord* const* first, ITBRecord* const* last);
        // The records' entries in turn; false when the stream gives out before the last.
        bool Read(TBStreamBlockReader& reader, ITBRecord* const* first, ITBRecord* const* last);
        // The same entries in the column form (WriteFormattedColumns), for any records that
        // ColumnsFit; those that do not Fit take them through their objects when applied.
        static bool ColumnsFit(ITBRecord* const* first, ITBRecord* const* last);
        // `plain` has `fields` fields, each a cell or an object, as ColumnsFit asks of every record.
        static bool ColumnFields(const TBRecord& plain, int32 fields);
        bool ReadColumns(TBStreamBlockReader& reader, ITBRecord* const* first, ITBRecord* const* last);
        // The column form with changes: the entries of every table a cache holds (its whole
        // write, then each change block's rows) read in turn for the records bound (false when
        // they do not ColumnsFit), then each record's own picked by its number among them.
        bool BindColumns(ITBRecord* const* first, ITBRecord* const* last);
        bool ReadColumnEntries(TBStreamBlockReader& reader, size_t count);
        // The texts aside of the entries read next have their repeats named (TBColumnTexts.h),
        // as WriteFormattedColumns writes them; the earlier forms give each in turn.
        void ReadNamedTexts() { fNamedTexts = true; }
        // Each column of the entries read next begins with a byte telling its form: its states,
        // flags, numbers and texts aside (kColumnInArrays), or, for a column whose entries share
        // their flags, hold no number and are each the content itself or nothing, its flags and
        // the numbers of the entries that are nothing (kColumnAsContents): a million records'
        // column formatted as its contents took 2 MB as arrays. The earlier forms give arrays.
        static constexpr uint8 kColumnInArrays = 0;
        static constexpr uint8 kColumnAsContents = 1;
        void ReadColumnForms() { fColumnForms = true; }
        size_t CountEntries() const
        {
            return fColumns.empty() ? 0 : fColumns.front().fState.size() + fColumns.front().fAlike;
        }
        // `entries` holds one number a record bound, each below CountEntries.
        void Select(const std::vector<uint32>& entries);
        // The records take what Read read.
        void Apply();

    private:
        // fState: TBValueStore::eFormatted; fFlags as stored, kind bits included; fFormatted
        // made with the first text aside, fReal with the first number.
        struct Column : TBValueStore::FormattingColumn {
            TBTextArena::Mark fMark;
            // The texts read for records that are not all cells of one store.
            std::unique_ptr<TBTextArena> fScratch;
            // Entries read whose states and flags were all fAlikeState and fAlikeFlags, held as
            // those two bytes while fState and fFlags are empty: a million rows' bytes were
            // fresh pages, read and then shared as one byte by the store.
            size_t fAlike = 0;
            uint8 fAlikeState = 0;
            ITBField::Flags fAlikeFlags = 0;
        };
        // The column's alike entries as a byte each in fState and fFlags.
        static void Spread(Column& column);
        // `count` states and then `count` flags of entries after the column's first `base`, read
        // into fState and fFlags, or kept alike while they and the entries before are.
        static void ReadStatesAndFlags(TBStreamBlockReader& reader, Column& column, size_t base, size_t count);
        // The kColumnAsContents form of `count` entries after the column's first `base`, kept
        // alike while they and the entries before are; false for a form that cannot be.
        static bool ReadAsContents(TBStreamBlockReader& reader, Column& column, size_t base, size_t count);
        void ApplyThroughRecords();
        TBValueStore* fStore = nullptr;
        std::vector<uint32> fRows;
        std::vector<TBRecord*> fRecords;  // for ApplyThroughRecords
        std::vector<Column> fColumns;
        bool fApplied = false;
        bool fNamedTexts = false;
        bool fColumnForms = false;
    };

    // The formatted-content cache's entries of records that FormattedEntries::ColumnsFit, a
    // column at a time, each after its form's byte: each field's formatted states and flag bytes,
    // its numbers when it has any, then the formatted texts that are not the content, in the
    // arena's own form with their repeats named (TBColumnTexts.h); or, for a column formatted as
    // its contents, its flags and the entries that are nothing (FormattedEntries::ReadColumnForms).
    // `digests`, when given, receives each record's digest (FormattedColumnDigests), taken while
    // each column's cells are read for the writing, and `memo`, when given, notes them.
    static void WriteFormattedColumns(ITBRecord* const* first, ITBRecord* const* last, TBStreamBlockWriter& writer,
                                      TBSharedDigests* digests = nullptr, TBRowDigestMemo* memo = nullptr);
    // The digest (TBRowHash.h) of each record's entries as WriteFormattedColumns writes them;
    // `memo`, when given, gives those of rows unchanged since it noted them and notes the others
    // (TBRowDigestMemo.h). `fit`, when given, tells whether the records FormattedEntries::
    // ColumnsFit, asked on the same pass; where they do not, no digest is answered and the memo
    // forgets what it knew. Without it the records must fit.
    static TBSpillableWords::LargeWords FormattedColumnDigests(ITBRecord* const* first, ITBRecord* const* last,
                                                               TBRowDigestMemo* memo = nullptr, bool* fit = nullptr);
    // The same digests given a block of records at a time to `take(digests, n)`, which answers
    // whether the pass goes on: a save that plans its append as they come keeps no list of them.
    // False where the pass did not go on, a record did not fit (`fit` false) or there were none
    // (`fit` false too). `places`, when given, tells where the records lie (TBRecordStoreRuns.h),
    // and those it names are not read.
    static bool FormattedColumnDigestBlocks(ITBRecord* const* first, ITBRecord* const* last, TBRowDigestMemo* memo,
                                            bool* fit, const std::function<bool(const uint64*, size_t)>& take,
                                            const TBRecordStoreRuns* places = nullptr);

    // The field object a pass over many cells formats them with, one for the whole pass.
    class FormattingScratch {
    public:
        FormattingScratch() = default;
        FormattingScratch(const FormattingScratch&) = delete;
        FormattingScratch& operator=(const FormattingScratch&) = delete;
        ~FormattingScratch();
        // The pass leaves out the cells whose formatting is current (TBValueStore.h).
        void KeepCurrentCells() { fKeepCurrent = true; }

    private:
        friend class TBRecord;
        // How the cells of a definition are formatted, decided once for a column (at the
        // definition's revision) rather than for each of its cells.
        struct Way {
            // TBField::FormatsAsItsContentUnlessKeys: a text holding none of fKeys is formatted
            // as fAsContent says.
            TBField::eAsContent fAsContent = TBField::kNotAsContent;
            std::vector<std::u16string> fKeys;
            bool fWithoutObject = false;  // TBField::FormatsWithoutObject
            bool fFromContentAlone = false;  // TBField::FormatsFromContentAlone
        };
        const Way& WayOf(const ITBFieldDefinition* definition);
        static void Decide(const ITBFieldDefinition* definition, Way& way);

        TBField* fField = nullptr;  // one reference
        bool fBusy = false;
        bool fKeepCurrent = false;
        const ITBFieldDefinition* fDefinition = nullptr;
        int32 fRevision = 0;
        Way fWay;
    };
    static void CreateFormattedContentAt(ITBRecord* record, int32 index, FormattingScratch& scratch);
    // CreateFormattedContentAt of fields `columns` of every record in [first, last), a block of
    // records at a time, for columns whose definitions format from their content alone
    // (TBField::FormatsFromContentAlone): no cell's formatting reads another's, so their order
    // changes nothing, and each record is reached from the cache for every column but the
    // first. A cell whose own definition is not of that kind is formatted as
    // CreateFormattedContentAt does.
    static void CreateFormattedContentOfRecords(ITBRecord* const* first, ITBRecord* const* last,
                                                const std::vector<int32>& columns, FormattingScratch& scratch);
    // Links field i of every record in [first, last) to definitions[i] and builds its key. A store
    // whose every row is among the records has its columns linked once, its cells left as they
    // are; the rows of a store only partly there get objects for the fields whose definition
    // changes.
    // With `refuseMismatched`, a record with more or fewer fields than definitions leaves every
    // record as it was and the answer is false.
    static bool SetDefinitionsAndBuildKeys(ITBRecord* const* first, ITBRecord* const* last,
                                           const std::vector<ITBFieldDefinition*>& definitions,
                                           bool refuseMismatched = false);

    // BuildUniqueIdentifier of a new stored record, its key fields `keyColumns` as its store's
    // column definitions say (they are its fields' definitions while it has no field objects).
    void BuildNewStoredKey(const std::vector<int32>& keyColumns) { BuildKeyOf(keyColumns); }
    // How many times the key of any record changed so far: an index of keys built at one count
    // still holds, its records' keys as they were, while the count stays.
    static uint64 CountKeyChanges();
    // The key of a stored record where its store keeps it, read without making its string;
    // false for a record of objects.
    bool GetStoredKey(TBTextArena::Text& key) const;
    // Every field becomes an object and the record lets go of its row.
    void LeaveStore();
    // The records of `records` whose store has most of its rows gone leave it, so that the
    // store's memory goes with the last of them: kept rows hold every value of their store.
    static void LeaveSparseStores(ITBRecord* const* first, ITBRecord* const* last);
    // Whether the records of `store` would leave it there: few of its rows are still held.
    static bool StoreIsSparse(const TBValueStore& store);
    // `record` as a TBRecord (or a class made from it); nil for any other record. Passes over a
    // million records ask it of each: the common record is told in line by the very type
    // information of its exact type (one a type wherever the libraries found it; any other is
    // asked through the hierarchy, PlainOfAny).
    static const TBRecord* PlainOf(const ITBRecord* record)
    {
        if (record && &typeid(*record) == &typeid(TBRecord)) return static_cast<const TBRecord*>(record);
        return PlainOfAny(record);
    }
    static TBRecord* PlainOf(ITBRecord* record)
    {
        return const_cast<TBRecord*>(PlainOf(static_cast<const ITBRecord*>(record)));
    }
    // The store and row of a stored record; nil for one that holds all its fields as objects.
    TBValueStore* GetStore() const { return fStore; }
    uint32 GetRow() const { return fRow; }
    // No field object was made: every field is a cell of the store.
    bool HoldsOnlyCells() const
    {
        const Extra* extra = fStore.GetExtra();
        return extra ? extra->fStore && extra->fFields.Length() == 0 : !fStore.Empty();
    }
    // The object of field `index` when one was made (or the record holds objects only); nil
    // while the store holds the value.
    ITBField* GetFieldObject(int32 index) const
    {
        const Extra* extra = fStore.GetExtra();
        return index < 0 || !extra ? nullptr : extra->fFields.GetAt(static_cast<uint32>(index));
    }
    // Field `index`'s raw content, definition and flag byte, read without making its object.
    void AppendContentOf(int32 index, std::u16string& out) const;
    TBTextArena::Text StoredContentOf(int32 index) const
    {
        return IsStoredCell(index) ? fStore->GetContent(fRow, index) : TBTextArena::Text();
    }
    ITBFieldDefinition* DefinitionOf(int32 index) const;
    ITBField::Flags FlagsOf(int32 index) const
    {
        if (const ITBField* field = GetFieldObject(index)) return ObjectFlagsOf(field);
        return IsStoredCell(index) ? fStore->GetFlags(fRow, index) : ITBField::Flags{0};
    }
    void SetFlagsOf(int32 index, ITBField::Flags flags);
    // Field `index`, a cell, takes `content` as TBField::SetContent without a record gives a field
    // its content: a formatted text that was the content stays as a text of its own, and the
    // formatted text is no longer valid. False, nothing done, for a field that is no cell.
    bool SetStoredContentOf(int32 index, std::u16string_view content);

protected:
    // The field objects, empty while none was made. A stored record fills them as objects are
    // made: one entry a column, nil where the store holds the value, then the fields added
    // after the columns.
    const TBRefCountedList<ITBField>& Fields() const
    {
        const Extra* extra = fStore.GetExtra();
        return extra ? extra->fFields : kNoFields;
    }
    TBRefCountedList<ITBField>& FieldObjects() const { return MakeExtra().fFields; }

    // Reads the synchronise status, flags, time stamp and index that the version-3, version-10
    // and proxy forms begin with; writes them.
    void ReadHeader(IPMStream* stream);
    void WriteHeader(IPMStream* stream);
    void ReadHeader(TBStreamBlockReader& reader);
    void WriteHeader(TBStreamBlockWriter& writer) const;
    // A stored field count, bounded by what the rest of the stream can hold: one entry takes
    // at least `minimumEntryBytes`. A count that cannot fit marks the stream bad and answers 0.
    static int32 ReadFieldCount(IPMStream* stream, int32 minimumEntryBytes);
    static int32 ReadFieldCount(TBStreamBlockReader& reader, int32 minimumEntryBytes);
    // The flag bytes, document state and raw content shared by the field entries; `keepValidBits`
    // keeps bits 0 and 1 of the stored flag byte.
    static void ReadFieldEntry(IPMStream* stream, ITBField* field, bool16 keepValidBits);
    static void WriteFieldEntry(IPMStream* stream, const ITBField* field);
    static void ReadFieldEntry(TBStreamBlockReader& reader, ITBField* field, bool16 keepValidBits);
    static void WriteFieldEntry(TBStreamBlockWriter& writer, const ITBField* field);

private:
    static const TBRecord* PlainOfAny(const ITBRecord* record);
    void ReadFieldsPlain(TBStreamBlockReader& reader, bool16 keepValidBits);
    void CheckDefinitionCount(const K2Vector<ITBFieldDefinition*>& definitions) const;
    // The object of field `index` of a stored record, made now when there is none yet.
    ITBField* Materialize(int32 index) const;
    void MaterializeAll() const;
    // Field `index` is a cell of the store without an object.
    bool IsStoredCell(int32 index) const
    {
        return fStore && index >= 0 && index < fStore->CountColumns() && !GetFieldObject(index);
    }
    static ITBField::Flags ObjectFlagsOf(const ITBField* field);
    // A field's entry of the formatted-content cache's column form.
    struct FormattedColumnEntry;
    static void FormattedColumnEntryOf(const TBRecord& record, int32 index, FormattedColumnEntry& entry);
    // The digests of FormattedColumnDigests taken a column at a time.
    class FormattedColumnDigester;
    void SetKey(std::u16string_view key);
    // The key of the contents of fields `columns` (key fields, in order). A key of one cell that
    // changes sets `keyChanged`, when given, for the caller to count once, instead of counting.
    void BuildKeyOf(const std::vector<int32>& columns, bool* keyChanged = nullptr);
    // The name field `index` answers, object or cell.
    const PMString& NameOf(int32 index) const;
    bool16 AnyFieldHasFlag(ITBField::Flags flag) const;
    bool IsDataFieldAt(int32 index) const;
    // A new object with the value of field `index` (a duplicate of its object); nil for none.
    ITBField* NewFieldOf(int32 index) const;
    // The object whose definition becomes `definition`: the field's object, or, for a cell whose
    // column has another definition, its object made now; nil for a cell that keeps its column's.
    ITBField* FieldForDefinition(int32 index, ITBFieldDefinition* definition);
    // Builds the formatted content of cell `index`, whose formatting keeps its content.
    void FormatCellAsItsContent(int32 index);
    // What a pass built for the contents of a column whose definition formats from the content
    // alone, so that a content that comes again takes it without a formatting.
    struct FormattingMemo;
    // Builds the formatted content of cell `index` of `record` (this record, as the caller has
    // it) straight from the store into it, as a field object loaded with the cell would;
    // `content` and `formatted` are room to build in. `memo` is the column's, or nil.
    void FormatCell(ITBRecord* record, int32 index, PMString& content, PMString& formatted,
                    FormattingMemo* memo = nullptr);
    // Builds cell `index` as the way of its definition (at `revision`) allows without a field
    // object, leaving out a current cell when `keepCurrent`; false, nothing done, when the cell
    // needs an object. `content` and `formatted` are room to build in; nil, texts of the
    // thread are borrowed.
    bool FormatCellWithoutObject(ITBRecord* record, int32 index, const FormattingScratch::Way& way, int32 revision,
                                 bool keepCurrent, PMString* content, PMString* formatted,
                                 FormattingMemo* memo = nullptr);
    // FormatCellWithoutObject of cell `index` of row `row`, a cell without an object whose
    // definition formats from its content alone, done from the store alone where neither the
    // record nor a formatting is needed: the cell was never built and either formats as its
    // content or takes what `seen`, the column's, keeps of a cell of the same content formatted
    // before. False, nothing done, otherwise.
    struct ContentsSeen;
    static bool FormatFreshCellFromStore(TBValueStore& store, uint32 row, int32 index,
                                         const FormattingScratch::Way& way, int32 revision, ContentsSeen& seen);
    // Its first part: a cell never built that formats as its content, formatted so. Reads and
    // writes nothing but the cell's column while the store's rows are all made since its last
    // mark (TBValueStore::RowsAllMadeSinceMark), and `seen` only for what a content is.
    static bool FormatFreshCellAsItsContent(TBValueStore& store, uint32 row, int32 index,
                                            const FormattingScratch::Way& way, int32 revision, ContentsSeen& seen,
                                            ITBField::Flags before);
    // Formats, on threads of their own, the cells of the columns `columns` of `store` (the rows of
    // the pass, `rows` of them) that FormatFreshCellAsItsContent formats, but for each column's
    // first, and sets their bits in `done`, one list a column. False, nothing done, where the pass
    // does not allow it.
    static bool FormatColumnsAsTheirContent(TBValueStore& store, uint32 rows, const std::vector<int32>& columns,
                                            bool keepCurrent, std::vector<std::vector<uint64>>& done);
    // The positions in `columns` of those whose cells, `rows` of them, may be formatted on a
    // thread of the column's own: a cell formatted from its content alone and without an object
    // writes nothing outside its column when it was never formatted and its row was made since
    // the store's mark. Empty where the pass does not allow it.
    static std::vector<size_t> ColumnsFormattedApart(const TBValueStore& store, uint32 rows,
                                                     const std::vector<int32>& columns);
    // The same for a cell built before, of a definition that never formats as the content,
    // formatted again (another mask): it takes what `seen` keeps of a cell of the same content,
    // its formatted text shared with that cell's, and `record`'s time stamp moves where
    // FormatCell's would.
    static bool FormatBuiltCellFromStore(TBValueStore& store, uint32 row, int32 index,
                                         const FormattingScratch::Way& way, int32 revision, ContentsSeen& seen,
                                         ITBRecord* record);
    // What cell `index` of row `row` came to, a cell that held no formatted text and was never
    // built (`before`, its flags then) and that was formatted through its record, kept in `seen`
    // when its formatting read nothing but its content.
    static void KeepFreshCellOutcome(const TBValueStore& store, uint32 row, int32 index, ITBField::Flags before,
                                     int32 revision, ContentsSeen& seen);
    // The records of [first, last) are the rows of one store in order, from its first row on,
    // all of them cells, and `columns` are columns of it: that store, else nil.
    static TBValueStore* StoreOfRowsInOrder(ITBRecord* const* first, ITBRecord* const* last,
                                            const std::vector<int32>& columns);
    // Reads a version-3 entry into cell `index`; `units` is room for its text.
    void ReadStoredEntry(TBStreamBlockReader& reader, int32 index, bool16 keepValidBits, std::u16string& units);
    // The version-3 entry of field `index`.
    void WriteEntryOf(TBStreamBlockWriter& writer, int32 index) const;
    void WriteFormattedEntries(TBStreamBlockWriter& writer);
    void WriteEntries_V2(TBStreamBlockWriter& writer, IPMStream* stream);
    void WriteSnapshotEntries(TBStreamBlockWriter& writer, int32 recordPosition, DataFieldPositions& dataFields);

    // What most records of a store never need, in a block of its own made at the first need.
    struct Extra {
        TBRefCountedList<ITBField> fFields;
        // The key of a record of objects; for a stored record, the store's key made into a
        // string when someone asks for it.
        std::optional<PMString> fKey;
        // The record's store while the block is there.
        TBValueStore* fStore = nullptr;
        // A synchronise status that does not fit the record's word (none of the named ones),
        // while fStatusAside.
        eSynchroniseStatus fStatus = kUnchanged;
        bool fStatusAside = false;
        // The product flags while the block is there (see StoreWord).
        int16 fFlags = 0;
    };
    // The record's store, side block, synchronise status and product flags in one word: a
    // million records of a store held 8 bytes more each with the last two beside it. The
    // store, or the side block that then holds the store, lies in the bits of an address the
    // system hands out (below 2^48, aligned to 16), the flags above them and the status, one
    // of the named ones, below, beside the bit that tells a side block. A side block holds the
    // flags itself, so that the word holding it is a plain address of it but for the low bits,
    // as a leak checker looks for it. Reads and assignments go to the store wherever it lies,
    // so that the record's code reads it as a pointer to it.
    class StoreWord {
    public:
        StoreWord() = default;
        explicit StoreWord(TBValueStore* store) : fBits(AddressBits(store)) {}
        StoreWord(const StoreWord&) = delete;
        StoreWord& operator=(const StoreWord&) = delete;
        ~StoreWord() { Clear(); }

        [[gnu::always_inline]] TBValueStore* Store() const
        {
            const std::uint64_t address = fBits & kAddressBits;
            if (fBits & kExtraBit) [[unlikely]]
                return reinterpret_cast<const Extra*>(address)->fStore;
            return reinterpret_cast<TBValueStore*>(address);
        }
        [[gnu::always_inline]] operator TBValueStore*() const { return Store(); }
        [[gnu::always_inline]] TBValueStore* operator->() const { return Store(); }
        [[gnu::always_inline]] TBValueStore& operator*() const { return *Store(); }
        StoreWord& operator=(TBValueStore* store)
        {
            const std::uint64_t address = AddressBits(store);
            if (Extra* extra = GetExtra())
                extra->fStore = store;
            else
                fBits = (fBits & ~kAddressBits) | address;
            return *this;
        }
        // Neither a store nor a side block.
        bool Empty() const { return (fBits & kAddressBits) == 0; }

        [[gnu::always_inline]] Extra* GetExtra() const
        {
            return (fBits & kExtraBit) ? reinterpret_cast<Extra*>(fBits & kAddressBits) : nullptr;
        }
        Extra& MakeExtra();
        // The side block goes, the store stays out of the word; answers the store, whose
        // reference the caller held and lets go.
        TBValueStore* Clear() noexcept
        {
            TBValueStore* store = Store();
            if (fBits & kExtraBit) DropExtraBlock();
            fBits &= ~(kAddressBits | kExtraBit);
            return store;
        }

        eSynchroniseStatus Status() const
        {
            const Extra* extra = GetExtra();
            if (extra && extra->fStatusAside) [[unlikely]]
                return extra->fStatus;
            return static_cast<eSynchroniseStatus>((fBits & kStatusBits) >> kStatusShift);
        }
        // False, nothing done, for a status the word cannot hold.
        bool SetStatus(eSynchroniseStatus status)
        {
            if (status < 0 || status > static_cast<int32>(kStatusBits >> kStatusShift)) return false;
            fBits = (fBits & ~kStatusBits) | (static_cast<std::uint64_t>(status) << kStatusShift);
            if (fBits & kExtraBit) [[unlikely]]
                GetExtra()->fStatusAside = false;
            return true;
        }
        int16 Flags() const
        {
            if (fBits & kExtraBit) [[unlikely]]
                return GetExtra()->fFlags;
            return static_cast<int16>(static_cast<uint16>(fBits >> kFlagsShift));
        }
        void SetFlags(int16 flags)
        {
            if (fBits & kExtraBit) [[unlikely]]
                GetExtra()->fFlags = flags;
            else
                fBits = (fBits & ~kFlagsBits) | FlagsBits(flags);
        }

    private:
        void DropExtraBlock() noexcept;
        // The bits of `address` (a store's or a side block's), which must fit kAddressBits;
        // std::bad_alloc, nothing done, for one that does not.
        static std::uint64_t AddressBits(const void* address)
        {
            const auto bits = reinterpret_cast<std::uintptr_t>(address);
            if (bits & ~kAddressBits) [[unlikely]]
                throw std::bad_alloc();
            return bits;
        }
        static std::uint64_t FlagsBits(int16 flags)
        {
            return static_cast<std::uint64_t>(static_cast<uint16>(flags)) << kFlagsShift;
        }
        static constexpr std::uint64_t kExtraBit = 1;
        static constexpr int kStatusShift = 1;
        static constexpr std::uint64_t kStatusBits = std::uint64_t{7} << kStatusShift;
        static constexpr std::uint64_t kAddressBits = 0x0000'FFFF'FFFF'FFF0;
        static constexpr int kFlagsShift = 48;
        static constexpr std::uint64_t kFlagsBits = std::uint64_t{0xFFFF} << kFlagsShift;
        std::uint64_t fBits = 0;
    };
    Extra& MakeExtra() const { return fStore.MakeExtra(); }
    // The key's string when one was made; nil before.
    PMString* KeyString() const
    {
        Extra* extra = fStore.GetExtra();
        return extra && extra->fKey ? &*extra->fKey : nullptr;
    }
    PMString& MakeKeyString() const;
    static const TBRefCountedList<ITBField> kNoFields;
    // A synchronise status outside those the record's word holds.
    void SetStatusAside(eSynchroniseStatus status);

    // A million records are a million of these: the members go in an order that leaves no
    // gaps (the time stamp in the room the reference count leaves), and what only some
    // records need lies in the side block, 32 bytes a record.
    uint32 fTimeStamp = 0;
    mutable StoreWord fStore;
    int32 fIndex = -1;
    uint32 fRow = 0;
};
