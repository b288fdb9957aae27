// Comparing the records read from the data source with the project's: each record is
// marked unchanged, updated, new or deleted and counted; and the small clean-ups of the
// records read (blank records, fill-down, duplicates, time stamps) before they are compared.

#include "TBProject.h"

#include "ITBClassFactory.h"
#include "ITBDebugUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferenceManager.h"
#include "ITBRecordList.h"
#include "TBError.h"
#include "TBFieldNameLookup.h"
#include "TBPrefetch.h"
#include "TBRecord.h"
#include "TBSynchroniseRows.h"
#include "TBUntranslatable.h"
#include "TBValueStore.h"
#include "base/HostClock.h"
#include "base/UnicodeUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/CAlert.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

ITBRecord::eSynchroniseStatus PreSynchroniseStatus(ITBRecord::eSynchroniseStatus status)
{
    switch (status) {
        case ITBRecord::kUnchanged:
            return ITBRecord::eSyncWasUnchanged;
        case ITBRecord::kUpdated:
            return ITBRecord::eSyncWasUpdated;
        case ITBRecord::kInserted:
            return ITBRecord::eSyncWasNew;
        default:
            return ITBRecord::eSyncWasDeleted;
    }
}

// The share of a project's records, in percent, that one synchronisation deletes without asking.
int32 DeletionLimitPercent()
{
    int32 percent = 50;
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    if (settings)
        settings->GetKeyValueAsInt(Untranslatable("MaxPercentDeletedBySynchronize"), percent,
                                   Untranslatable("Tabrova"));
    return std::clamp<int32>(percent, 0, 100);
}

// Field `index` of `record` is still a cell of its value store.
bool ComparisonIsStoredCell(const TBRecord* record, int32 index)
{
    return record && record->GetStore() && index < record->GetStore()->CountColumns() && !record->GetFieldObject(index);
}

// The marks the merge of an unchanged source field clears from the project's field, by their
// definitions.
ITBField::Flags ComparisonMarksClearedBy(const ITBFieldDefinition* source, const ITBFieldDefinition* old)
{
    if (source && source->IsCustomField()) return 0;
    ITBField::Flags cleared = ITBField::kUpdatedBySync;
    if (!old || !old->GetExcludeFromSynchronize()) cleared |= ITBField::kUpdatedByUser;
    return cleared;
}

// The marks the merge of an unchanged source cell clears from the project's cell.
void ComparisonClearMarksOfUnchangedCell(TBRecord* old, const TBRecord* source, int32 index)
{
    const ITBField::Flags cleared = ComparisonMarksClearedBy(source->DefinitionOf(index), old->DefinitionOf(index));
    if (cleared) old->SetFlagsOf(index, static_cast<ITBField::Flags>(old->FlagsOf(index) & ~cleared));
}

// The merge of a source field whose content did not change, decided on the cells when both
// fields are still cells: no field objects are made for the records that stay as they were.
// False when the fields are objects or differ; the merge then goes through the objects.
// `old` and `source` are the records as plain records, nil for others.
bool ComparisonMergedUnchangedCells(TBRecord* old, TBRecord* source, int32 index)
{
    if (!ComparisonIsStoredCell(old, index) || !ComparisonIsStoredCell(source, index)) return false;
    const ITBField::Flags flags = old->FlagsOf(index);
    if ((flags ^ source->FlagsOf(index)) & ITBField::kDataField) return false;
    if (!old->StoredContentOf(index).Equals(source->StoredContentOf(index))) return false;
    // A cell without either mark has none to lose, whatever the definitions say: most have none.
    if (flags & (ITBField::kUpdatedBySync | ITBField::kUpdatedByUser))
        ComparisonClearMarksOfUnchangedCell(old, source, index);
    return true;
}

// The merge of a source field whose content changed, made on the cells when both fields are
// still cells and the merge through the objects would only take the source's content and mark
// the field updated by the synchronisation: no field objects are made for the records changed,
// which stay cells for every pass after the merge. False, nothing done, for any other field.
bool ComparisonMergedChangedCells(TBRecord* old, TBRecord* source, int32 index)
{
    if (!ComparisonIsStoredCell(old, index) || !ComparisonIsStoredCell(source, index)) return false;
    if ((old->FlagsOf(index) | source->FlagsOf(index)) & ITBField::kDataField) return false;
    const ITBFieldDefinition* sourceDefinition = source->DefinitionOf(index);
    if (sourceDefinition && sourceDefinition->IsCustomField()) return false;
    // Fields left out of the synchronisation or of its marks, picture choices and tables go
    // through their objects.
    const ITBFieldDefinition* definition = old->DefinitionOf(index);
    if (definition && (definition->GetExcludeFromSynchronize() || definition->GetExcludeFromStatusFlagging() ||
                       definition->HasPictureSettings() || definition->GetType() == ITBFieldDefinition::kTabular))
        return false;
    const TBTextArena::Text content = source->StoredContentOf(index);
    if (old->StoredContentOf(index).Equals(content)) return false;
    old->SetStoredContentOf(index, content.Units());
    old->SetFlagsOf(index, static_cast<ITBField::Flags>((old->FlagsOf(index) & ~ITBField::kUpdatedByUser) |
                                                        ITBField::kUpdatedBySync));
    return true;
}

// ComparisonMergedUnchangedCells, else ComparisonMergedChangedCells, of fields 0, 1, ... of
// two records that both hold cells alone, their flags and contents read from their stores
// straight: up to the first field either leaves to the merge through the objects, whose number
// it answers (`count` when there is none). Asked of the records, each cell of a changed record
// took a dozen checks and calls, more than the reads of its cells.
int32 ComparisonMergedCellsOfRecords(TBRecord* old, TBRecord* source, int32 count, bool& changed)
{
    if (!old || !source || !old->HoldsOnlyCells() || !source->HoldsOnlyCells()) return 0;
    const TBValueStore* oldStore = old->GetStore();
    const TBValueStore* sourceStore = source->GetStore();
    if (!oldStore || !sourceStore) return 0;
    const int32 cells = std::min({count, oldStore->CountColumns(), sourceStore->CountColumns()});
    const uint32 oldRow = old->GetRow();
    const uint32 sourceRow = source->GetRow();
    for (int32 k = 0; k < cells; ++k) {
        const ITBField::Flags flags = oldStore->GetFlags(oldRow, k);
        if ((flags ^ sourceStore->GetFlags(sourceRow, k)) & ITBField::kDataField) return k;
        if (oldStore->GetContent(oldRow, k).Equals(sourceStore->GetContent(sourceRow, k))) {
            if (flags & (ITBField::kUpdatedBySync | ITBField::kUpdatedByUser))
                ComparisonClearMarksOfUnchangedCell(old, source, k);
            continue;
        }
        if (!ComparisonMergedChangedCells(old, source, k)) return k;
        changed = true;
    }
    return cells;
}

// The user chose one of several images of the field: the choice survives the new content.
bool KeepsSelectedImage(ITBField* old)
{
    ITBFieldDefinition* definition = old->GetFieldDefinition();
    return definition && definition->HasPictureSettings() && old->HasSelectedImage() && old->UpdatedByUser();
}

// The line the log gets for a field the synchronisation changes.
void ComparisonLogUpdate(ITBDebugUtils* log, const ITBField* old, const ITBField* source)
{
    if (!log || !old || !source) return;
    log->SuperLog(ITBDebugUtils::kLogNormal, "Field updated from '%s' to '%s'\r\n",
                  old->GetContent().GetUTF8String().c_str(), source->GetContent().GetUTF8String().c_str());
}

// The comparison of one field through its objects: the user's picture choice goes to the source,
// and a changed content marks the source updated. True when it is marked.
bool ComparisonFlaggedUpdate(ITBField* old, ITBRecord* fresh, ITBField* source, ITBDebugUtils* log)
{
    if (!old || !source) return false;
    ITBFieldDefinition* definition = old->GetFieldDefinition();
    if (KeepsSelectedImage(old)) source->SetSelectedImage(old->GetSelectedImage(), fresh);
    if (definition && definition->GetExcludeFromStatusFlagging()) return false;
    if (old->GetContent() == source->GetContent()) return false;
    ComparisonLogUpdate(log, old, source);
    source->SetUpdatedBySync(kTrue);
    return true;
}

// `known` as a plain record of `count` fields in a store, which the comparison would leave as
// it is but for its marks where a row holds its cells; nil when it is not.
const TBRecord* ComparisonKnownRecordOfCells(const ITBRecord* known, int32 count)
{
    const TBRecord* old = TBRecord::PlainOf(known);
    if (!old) return nullptr;
    const ITBRecord::eSynchroniseStatus status = old->GetSynchroniseStatus();
    if (status != ITBRecord::kUnchanged && status != ITBRecord::kUpdated && status != ITBRecord::kInserted)
        return nullptr;
    if (old->GetNumberOfFields() != count) return nullptr;
    const TBValueStore* store = old->GetStore();
    return store && store->CountColumns() >= count ? old : nullptr;
}

// `fresh`, a row just read, holds the cells of `known` where both are still cells, and the
// comparison would leave `known` as it is but for its marks: it need not be kept.
bool RowIsUnchanged(const ITBRecord* known, const TBRecord* fresh)
{
    if (!fresh) return false;
    const int32 count = fresh->GetNumberOfFields();
    const TBRecord* old = ComparisonKnownRecordOfCells(known, count);
    if (!old) return false;
    // Read straight from both stores: every field must still be a cell of its store.
    const TBValueStore* oldStore = old->GetStore();
    const TBValueStore* freshStore = fresh->GetStore();
    if (!freshStore || freshStore->CountColumns() < count) return false;
    const uint32 oldRow = old->GetRow();
    const uint32 freshRow = fresh->GetRow();
    for (int32 i = 0; i < count; ++i) {
        if (old->GetFieldObject(i) || fresh->GetFieldObject(i)) return false;
        if ((oldStore->GetFlags(oldRow, i) ^ freshStore->GetFlags(freshRow, i)) & ITBField::kDataField) return false;
        if (!oldStore->GetContent(oldRow, i).Equals(freshStore->GetContent(freshRow, i))) return false;
    }
    return true;
}

uint64 ComparisonLoad8(const uint8* at)
{
    uint64 word = 0;
    std::memcpy(&word, at, 8);
    return word;
}

uint64 ComparisonLoad4(const uint8* at)
{
    uint32 word = 0;
    std::memcpy(&word, at, 4);
    return word;
}

// All `count` (below eight) bytes at `at` in one word, padded with spaces; a byte taken twice
// changes nothing the scan below tells.
uint64 ComparisonShortWord(const uint8* at, size_t count)
{
    if (count >= 4) return ComparisonLoad4(at) | ComparisonLoad4(at + count - 4) << 32;
    constexpr uint64 kSpaces = 0x2020202020202020ull;
    if (count == 0) return kSpaces;
    return (kSpaces & ~uint64{0xFFFFFF}) | at[0] | uint64{at[count / 2]} << 8 | uint64{at[count - 1]} << 16;
}

// What UTF-8 bytes hold, read eight at a time: kBelowSpace for a byte below 0x20 (the control
// character that cleansing removes), kHighBit for one of 0x80 or more (a text that is not ASCII);
// with `narrow`, the bytes of a narrow text as long, kDiffers where they are not the same.
constexpr uint32 kBelowSpace = 1;
constexpr uint32 kHighBit = 2;
constexpr uint32 kDiffers = 4;
uint32 ComparisonScanBytes(std::string_view cell, const uint8* narrow = nullptr)
{
    constexpr uint64 kOnes = 0x0101010101010101ull;
    constexpr uint64 kHigh = 0x8080808080808080ull;
    const auto* bytes = reinterpret_cast<const uint8*>(cell.data());
    const size_t count = cell.size();
    uint64 below = 0;
    uint64 high = 0;
    uint64 differs = 0;
    const auto take = [&](uint64 mine, uint64 theirs) {
        // Non-zero exactly when some byte of the word is below 0x20.
        below |= (mine - kOnes * 0x20) & ~mine & kHigh;
        high |= mine & kHigh;
        differs |= mine ^ theirs;
    };
    if (count < 8) {
        const uint64 mine = ComparisonShortWord(bytes, count);
        take(mine, narrow ? ComparisonShortWord(narrow, count) : mine);
    } else {
        size_t at = 0;
        for (; at + 8 <= count; at += 8) {
            const uint64 mine = ComparisonLoad8(bytes + at);
            take(mine, narrow ? ComparisonLoad8(narrow + at) : mine);
        }
        // The last bytes as one word that overlaps the one before.
        if (at < count) {
            const uint64 mine = ComparisonLoad8(bytes + count - 8);
            take(mine, narrow ? ComparisonLoad8(narrow + count - 8) : mine);
        }
    }
    return (below ? kBelowSpace : 0) | (high ? kHighBit : 0) | (differs ? kDiffers : 0);
}

// Whether the cell `cell` of a row read holds `content`, and no control character: its bytes
// compared with a narrow content as they lie where both are ASCII; Text::EqualsUTF8 for any other.
bool ComparisonCellHolds(const TBTextArena::Text& content, std::string_view cell)
{
    if (!content.IsWide() && content.Length() == cell.size()) {
        const uint32 found = ComparisonScanBytes(cell, content.Bytes());
        if (found & kBelowSpace) return false;
        if (!(found & kHighBit)) return !(found & kDiffers);
        return content.EqualsUTF8(cell);
    }
    const uint32 found = ComparisonScanBytes(cell);
    if (found & kBelowSpace) return false;
    // An ASCII cell is as many units as bytes.
    if (!(found & kHighBit) && content.Length() != cell.size()) return false;
    return content.EqualsUTF8(cell);
}

// The same for the UTF-8 cells of a row not yet made a record; false too where a cell holds a
// control character, which cleansing would remove, and where the row is blank, which the
// record made of it settles.
bool ComparisonCellsAreUnchanged(const ITBRecord* known, const std::vector<std::string_view>& cells)
{
    const auto count = static_cast<int32>(cells.size());
    const TBRecord* old = ComparisonKnownRecordOfCells(known, count);
    if (!old) return false;
    const TBValueStore* store = old->GetStore();
    const uint32 row = old->GetRow();
    const bool onlyCells = old->HoldsOnlyCells();
    bool blank = true;
    for (int32 i = 0; i < count; ++i) {
        // A cell just read is no data field.
        if ((!onlyCells && old->GetFieldObject(i)) || (store->GetFlags(row, i) & ITBField::kDataField)) return false;
        const TBTextArena::Text content = store->GetContent(row, i);
        if (!ComparisonCellHolds(content, cells[static_cast<size_t>(i)])) return false;
        // A cell beginning with a visible character of the first 128 is no white space, without
        // the character tables.
        if (blank && ((content.Length() > 0 && static_cast<uint32>(content.At(0)) - 0x21u < 0x5Eu) ||
                      !content.IsAllWhiteSpace()))
            blank = false;
    }
    return !blank;
}

// Appends the UTF-16 units AddUTF8 stores for `utf8`, whose bytes are all ASCII when `ascii`.
void ComparisonAppendUnitsOfUTF8(std::string_view utf8, bool ascii, std::u16string& units)
{
    if (!ascii) {
        units += UnicodeUtils::UTF8ToUTF16(utf8);
        return;
    }
    const size_t at = units.size();
    units.resize(at + utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) units[at + i] = static_cast<unsigned char>(utf8[i]);
}

}  // namespace

TBSynchroniseRows::TBSynchroniseRows(const TBRecordKeyIndex& project, ITBFieldDefinitionList* definitions,
                                     const TBDeliveredRowHashes& known)
    : fProject(project), fDefinitions(definitions), fKnownHashes(known), fRows(project)
{
}

bool TBSynchroniseRows::Start(const std::vector<ITBFieldDefinition*>& columns)
{
    fStarted = false;
    fByHash = false;
    fSettledHashes.Clear();
    fRows.clear();
    fNext = 0;
    fLooked = Looked{};
    fPutOff.clear();
    fPutOffTaken = 0;
    fHashedStore = fUnhashedStore = nullptr;
    fColumns = columns.size();
    fKeyColumns.clear();
    if (!fDefinitions || static_cast<size_t>(fDefinitions->Length()) != columns.size()) return false;
    bool keyed = false;
    for (size_t i = 0; i < columns.size(); ++i) {
        const ITBFieldDefinition* known = fDefinitions->GetByIndex(static_cast<uint32>(i));
        const ITBFieldDefinition* column = columns[i];
        if (!known || !column || !(known->GetName() == column->GetName())) return false;
        if (known->IsKeyField() != column->IsKeyField() || known->IsCustomField() || column->IsCustomField() ||
            known->IsCreated() != column->IsCreated() || known->GetFillDownOnSynchronize())
            return false;
        if (known->IsKeyField()) {
            keyed = true;
            fKeyColumns.push_back(i);
        }
    }
    if (!keyed) return false;
    fRows.reserve(fProject.Size());
    // The next record is the one a row's key finds only while every key is once.
    fByHash = fKnownHashes.Holds(fKeyColumns) && !fProject.HasRepeatedKeys();
    if (fByHash) fSettledHashes.Over(fKnownHashes);
    fStarted = true;
    return true;
}

bool TBSynchroniseRows::Keep(ITBRecord* record)
{
    const Looked looked = std::exchange(fLooked, Looked{});
    auto* fresh = dynamic_cast<TBRecord*>(record);
    if (!fresh) {
        fRows.push_back({record, TBSynchronisedRow::kNoPlace, false});
        return true;
    }
    // As the whole set goes: cleansed, then blank records dropped, then compared.
    bool cleansed = false;
    const int32 count = fresh->GetNumberOfFields();
    for (int32 i = 0; i < count; ++i)
        if (fresh->CleanseContentOf(i) == 1) cleansed = true;
    if (cleansed) {
        fCleansed = true;
        fresh->BuildUniqueIdentifier();
    }
    if (fresh->AllFieldsContainWhitespace()) return false;
    // A source mostly delivers its rows in the order the project read them last time. The
    // cells this record was made of were looked up by the same key just before, unless their
    // cleansing changed it.
    TBTextArena::Text key;
    const int64 at = !cleansed && looked.fValid && looked.fGuess == fNext && fresh->GetStoredKey(key) &&
                             key.Equals(std::u16string_view(fKey))
                         ? looked.fAt
                         : fProject.PositionOf(fresh, fNext);
    if (at >= 0) fNext = static_cast<size_t>(at) + 1;
    if (at >= 0 && RowIsUnchanged(fProject.RecordAt(static_cast<size_t>(at)), fresh)) {
        fRows.push_back({fProject.RecordAt(static_cast<size_t>(at)), static_cast<uint32>(at), true});
        return false;
    }
    fRows.push_back({record, at >= 0 ? static_cast<uint32>(at) : TBSynchronisedRow::kNoPlace, false});
    return true;
}

bool TBSynchroniseRows::SettleCells(const std::vector<std::string_view>& cells)
{
    return Settle(cells, nullptr);
}

bool TBSynchroniseRows::SettleCellsOfRow(const std::vector<std::string_view>& cells, const TBDeliveredRowBytes& row)
{
    return Settle(cells, row.Known() ? &row : nullptr);
}

inline bool TBSynchroniseRows::SettleBytes(std::string_view bytes, char delimiter)
{
    // A hash of bytes is noted only for bytes whose cells would have one: those settle as the
    // cells would, without being read. The bytes stay as they were handed over: a row made of
    // them on the stack and read back whole waited on its own stores, every row.
    if (!fStarted || !fByHash || delimiter == 0) return false;
    const uint64 hash = TBDeliveredRowHashes::OfRow(bytes, delimiter);
    if (hash && SettledByHash(hash)) {
        fOffered.Clear();
        return true;
    }
    fOffered.Take(bytes, delimiter, hash);
    // The row is split into cells next and then most likely compared with the project's next
    // record, whose key and cells had not been asked for: a row in a hundred waited for each.
    // Their references are asked for now, their texts once the row is split (Settle).
    if (const TBRecord* plain = TBRecord::PlainOf(fProject.RecordAt(fNext)); plain && plain->GetStore())
        plain->GetStore()->PrefetchRow(plain->GetRow());
    return false;
}

bool TBSynchroniseRows::SettleRowOf(void* filter, std::string_view bytes, char delimiter)
{
    return static_cast<TBSynchroniseRows*>(static_cast<ITBDeliveredRowFilter*>(filter))
        ->SettleBytes(bytes, delimiter);
}

bool TBSynchroniseRows::SettleRow(const TBDeliveredRowBytes& row)
{
    return SettleBytes(row.fBytes, row.fDelimiter);
}

bool TBSynchroniseRows::Settle(const std::vector<std::string_view>& cells, const TBDeliveredRowBytes* row)
{
    // Only what Keep would settle without changing the record: a row to cleanse goes there.
    // Every cell is compared below, and one that holds a control character is not settled.
    fLooked.fValid = false;
    if (!fStarted || cells.size() != fColumns) return false;
    // The bytes offered before they were read may have ended at a line break inside a field.
    const uint64 hash =
        row ? TBDeliveredRowHashes::OfRead(cells, *row, fOffered.TakeFor(*row)) : TBDeliveredRowHashes::Of(cells);
    if (hash && fByHash && SettledByHash(hash)) return true;
    if (const TBRecord* plain = TBRecord::PlainOf(fProject.RecordAt(fNext)); plain && plain->GetStore())
        plain->GetStore()->PrefetchRowTexts(plain->GetRow());
    PrefetchAhead();
    // The key as the record made of the row would build it.
    fKey.clear();
    for (size_t k = 0; k < fKeyColumns.size(); ++k) {
        if (k > 0) fKey += u"||";
        const std::string_view cell = cells[fKeyColumns[k]];
        ComparisonAppendUnitsOfUTF8(cell, !(ComparisonScanBytes(cell) & kHighBit), fKey);
    }
    const int64 at = fProject.PositionOf(std::u16string_view(fKey), fNext);
    fLooked = Looked{true, fNext, at};
    if (at < 0) return false;
    ITBRecord* known = fProject.RecordAt(static_cast<size_t>(at));
    if (!ComparisonCellsAreUnchanged(known, cells)) return false;
    fLooked.fValid = false;
    fNext = static_cast<size_t>(at) + 1;
    fRows.push_back({known, static_cast<uint32>(at), true});
    if (hash) fSettledHashes.Note(*TBRecord::PlainOf(known), hash);
    return true;
}

bool TBSynchroniseRows::SettledByHash(uint64 hash)
{
    // Cells equal to the record's hold its key too: with every key once, the row's key finds
    // the record, as a look-up by it would.
    constexpr size_t kRecordsAhead = 16;
    const std::span<ITBRecord* const> records = fProject.Records();
    if (fNext >= records.size()) return false;
    if (fNext + kRecordsAhead < records.size()) TBPrefetch(records[fNext + kRecordsAhead]);
    // The record must still be one the comparison of its cells would read
    // (ComparisonKnownRecordOfCells), all its fields cells: then it has as many as its store
    // has columns, which tells its count without a call.
    const TBRecord* old = TBRecord::PlainOf(records[fNext]);
    if (!old || !old->HoldsOnlyCells()) return false;
    const TBValueStore* store = old->GetStore();
    if (store != fHashedStore) {
        if (store == fUnhashedStore) return false;
        TBDeliveredRowHashes::RowsOf rows;
        if (store->CountColumns() == static_cast<int32>(fColumns)) rows = fKnownHashes.RowsOfStore(*store);
        if (!rows.Any()) {
            fUnhashedStore = store;
            return false;
        }
        fHashedStore = store;
        fHashedRows = rows;
    }
    const ITBRecord::eSynchroniseStatus status = old->TBRecord::GetSynchroniseStatus();
    if (status != ITBRecord::kUnchanged && status != ITBRecord::kUpdated && status != ITBRecord::kInserted)
        return false;
    const uint32 row = old->GetRow();
    if (fHashedRows.At(row) != hash) return false;
    fRows.push_back_known(static_cast<uint32>(fNext));
    fSettledHashes.NoteFound(*old, store, row, hash);
    ++fNext;
    return true;
}

TBDeliveredRowHashes TBSynchroniseRows::TakeSettledHashes(TBDeliveredRowHashes& known)
{
    fSettledHashes.Stamp(fKeyColumns);
    if (&known == &fKnownHashes) fSettledHashes.TakeListOf(known);
    return std::move(fSettledHashes);
}

void TBSynchroniseRows::PrefetchAhead() const
{
    // A row costs little next to waiting for the project's record it is compared with.
    constexpr size_t kRecordsAhead = 24;
    constexpr size_t kCellsAhead = 8;
    constexpr size_t kTextsAhead = 2;
    const std::span<ITBRecord* const> records = fProject.Records();
    if (fNext + kRecordsAhead < records.size()) __builtin_prefetch(records[fNext + kRecordsAhead]);
    const auto plainAt = [&records](size_t at) -> const TBRecord* {
        if (at >= records.size()) return nullptr;
        const TBRecord* plain = TBRecord::PlainOf(records[at]);
        return plain && plain->GetStore() ? plain : nullptr;
    };
    if (const TBRecord* plain = plainAt(fNext + kCellsAhead)) plain->GetStore()->PrefetchRow(plain->GetRow());
    if (const TBRecord* plain = plainAt(fNext + kTextsAhead)) plain->GetStore()->PrefetchRowTexts(plain->GetRow());
}

bool TBSynchroniseRows::PutOffKeep(const std::vector<std::string_view>& cells)
{
    // Keep, offered the record made of these cells now, would cleanse none of them (no byte
    // below 0x20), find it not blank (a cell begins with a character no rule of white space
    // takes) and take the place Settle found for its key, which is the key the record builds.
    const Looked looked = fLooked;
    if (!fStarted || !looked.fValid || looked.fGuess != fNext || cells.size() != fColumns) return false;
    bool visible = false;
    for (const std::string_view cell : cells) {
        if (ComparisonScanBytes(cell) & kBelowSpace) return false;
        if (!visible && !cell.empty()) visible = static_cast<unsigned char>(cell.front()) - 0x21u < 0x5Eu;
    }
    if (!visible) return false;
    fLooked = Looked{};
    if (looked.fAt >= 0) fNext = static_cast<size_t>(looked.fAt) + 1;
    if (fPutOffTaken == fPutOff.size()) {
        fPutOff.clear();
        fPutOffTaken = 0;
    }
    fPutOff.push_back({fRows.push_back_later(), looked.fAt});
    return true;
}

bool TBSynchroniseRows::KeepPutOff(ITBRecord* record)
{
    if (fPutOffTaken == fPutOff.size()) return Keep(record);
    const PutOff putOff = fPutOff[fPutOffTaken++];
    // As Keep's end, the record's cells being clean and not blank. Settle found them unlike the
    // cells of the record at its key's place, by what Keep's own comparison would tell
    // (ComparisonCellHolds is Text::Equals for a cell without a control character): that record's
    // cells are not read again.
    fRows.SetLater(putOff.fLater,
                   {record, putOff.fAt >= 0 ? static_cast<uint32>(putOff.fAt) : TBSynchronisedRow::kNoPlace, false});
    return true;
}

ITBRecord* TBDeliveredKeys::First(const TBSynchronisedRow& row, int64& at) const
{
    // A row kept has its key built again since it was read: it is looked up now, first where
    // it stood then.
    at = row.fKnown ? int64{row.fAt} : fProject.PositionOf(row.fRecord, row.fAt);
    if (at < 0) return fOthers.Find(row.fRecord);
    const auto position = static_cast<size_t>(at);
    if (!Taken(position)) return nullptr;
    const auto other = fFirstOthers.find(position);
    return other != fFirstOthers.end() ? other->second : fProject.RecordAt(position);
}

void TBDeliveredKeys::Add(ITBRecord* row, int64 at)
{
    if (at < 0) {
        fOthers.Add(row);
        return;
    }
    const auto position = static_cast<size_t>(at);
    const bool mine = row == fProject.RecordAt(position);
    if (Taken(position)) {
        if (mine)
            fFirstOthers.erase(position);
        else
            fFirstOthers.insert_or_assign(position, row);
        return;
    }
    MarkTaken(position);
    if (!mine) fFirstOthers.emplace(position, row);
}

bool TBDeliveredKeys::Has(const ITBRecord* record, size_t position) const
{
    // The list and its index usually hold the same records in the same order.
    const std::span<ITBRecord* const> indexed = fProject.Records();
    if (position < indexed.size() && indexed[position] == record && Taken(position)) return true;
    const int64 at = fProject.PositionOf(record);
    return at >= 0 ? Taken(static_cast<size_t>(at)) : fOthers.Find(record) != nullptr;
}

ITBRecord* TBProject::FindInIndex(const ITBRecord* like) const
{
    return fRecordIndex.Find(like);
}

ITBRecord* TBProject::FindLowerBound(const PMString& key) const
{
    // Asked rarely: one walk instead of keeping the records sorted by key as well.
    ITBRecord* least = nullptr;
    for (ITBRecord* record : fRecordIndex.Records()) {
        const PMString& candidate = record->GetUniqueIdentifier();
        if (candidate < key) continue;
        if (!least || candidate < least->GetUniqueIdentifier()) least = record;
    }
    return least;
}

namespace {

// The passes over every record read each one, and records lie anywhere in memory: the record
// this far ahead is asked for while the current one is worked on.
constexpr ptrdiff_t kRecordsAhead = 16;

// The synchronise status a record of the project is merged from: where the statuses were left
// as they were before the synchronisation, their form before it.
ITBRecord::eSynchroniseStatus StatusBeforeMerge(const ITBRecord* record, bool asBefore)
{
    const ITBRecord::eSynchroniseStatus status = record->GetSynchroniseStatus();
    return asBefore ? PreSynchroniseStatus(status) : status;
}

// The store of a record met, noted once (TBSynchroniseCounts::fStores): most records of a
// project share one, asked against the last alone.
template <typename Counts>
void NoteStore(Counts& counts, const TBValueStore* store)
{
    if (!store || store == counts.fLastStore) return;
    counts.fLastStore = store;
    counts.fStores.insert(store);
}

}  // namespace

void TBProject::_SetPreSynchroniseStates(ITBRecordList* records)
{
    if (!records) return;
    ITBRecord* const* last = records->end();
    for (ITBRecord* const* at = records->begin(); at != last; ++at) {
        if (last - at > kRecordsAhead) TBPrefetch(at[kRecordsAhead]);
        if (ITBRecord* record = *at) record->SetSynchroniseStatus(PreSynchroniseStatus(record->GetSynchroniseStatus()));
    }
}

void TBProject::_ResetUpdatedByUserFlag(ITBRecordList* records)
{
    if (!records) return;
    for (ITBRecord* record : *records) {
        auto* plain = dynamic_cast<TBRecord*>(record);
        if (!plain) {
            for (ITBField* field : *record)
                if (field) field->SetUpdatedByUser(kFalse);
            continue;
        }
        // Cells lose the mark where they lie: no field objects are made for it.
        for (int32 i = 0; i < plain->GetNumberOfFields(); ++i) {
            if (ComparisonIsStoredCell(plain, i))
                plain->SetFlagsOf(i, static_cast<ITBField::Flags>(plain->FlagsOf(i) & ~ITBField::kUpdatedByUser));
            else if (ITBField* field = plain->GetFieldObject(i))
                field->SetUpdatedByUser(kFalse);
        }
    }
}

void TBProject::UpdateRecordSynchronizeStatus(ITBRecordList* projectRecords, ITBRecordList* newRecords,
                                              uint32& unchanged, uint32& newCount, uint32& updated, uint32& deleted)
{
    if (!projectRecords || !newRecords) throw TBError(__FILE__, __LINE__);
    TBSynchroniseCounts counts{unchanged, newCount, updated, deleted, 0,       nullptr, {},
                               true,      {},       false,   false,   nullptr, {}};
    for (ITBRecord* fresh : *newRecords)
        if (fresh) _MergeDeliveredRecord(projectRecords, fresh, counts);
    _MarkUndeliveredAsDeleted(projectRecords, counts);
}

void TBProject::_MergeDeliveredRecord(ITBRecordList* projectRecords, ITBRecord* fresh, TBSynchroniseCounts& counts,
                                     size_t guess)
{
    uint32& unchanged = counts.fUnchanged;
    uint32& newCount = counts.fNew;
    uint32& updated = counts.fUpdated;
    int32& index = counts.fIndex;
    // The index stands as it was before the comparison: records appended are not in it.
    {
        const int64 at = fRecordIndex.PositionOf(fresh, guess);
        ITBRecord* known = at < 0 ? nullptr : fRecordIndex.RecordAt(static_cast<size_t>(at));
        if (!known) {
            fresh->SetIndex(index++);
            fresh->SetSynchroniseStatus(GetSynchroniseCount() == 0 ? ITBRecord::kUnchanged : ITBRecord::kInserted);
            ++newCount;
            projectRecords->Append(fresh);
            return;
        }
        known->SetIndex(index++);
        bool changed = false;
        auto* knownPlain = dynamic_cast<TBRecord*>(known);
        auto* freshPlain = dynamic_cast<TBRecord*>(fresh);
        if (counts.fNoteStores && knownPlain) NoteStore(counts, knownPlain->GetStore());
        const int32 fieldCount = known->GetNumberOfFields();
        const int32 firstOfObjects = ComparisonMergedCellsOfRecords(knownPlain, freshPlain, fieldCount, changed);
        for (int32 k = firstOfObjects; k < fieldCount; ++k) {
            if (ComparisonMergedUnchangedCells(knownPlain, freshPlain, k)) continue;
            if (ComparisonMergedChangedCells(knownPlain, freshPlain, k)) {
                changed = true;
                continue;
            }
            ITBField* old = known->GetFieldAt(static_cast<int16>(k));
            ITBField* source = fresh->GetFieldByIndex(static_cast<int16>(k));
            if (!old || !source || source->IsCustom()) continue;
            ITBFieldDefinition* definition = old->GetFieldDefinition();
            if (definition && definition->GetExcludeFromSynchronize()) {
                old->SetUpdatedBySync(kFalse);
                continue;
            }
            if (old->IsDataField() != source->IsDataField()) {
                source->SetUpdatedByUser(kFalse);
                source->SetUpdatedBySync(kTrue);
                known->Replace(old, source);
                changed = true;
                continue;
            }
            if (old->ContentIsSame(source)) {
                old->SetUpdatedByUser(kFalse);
                old->SetUpdatedBySync(kFalse);
                continue;
            }
            if (definition && definition->GetExcludeFromStatusFlagging()) {
                old->SetUpdatedByUser(kFalse);
                old->SetUpdatedBySync(kFalse);
                old->CopyContent(source);
                continue;
            }
            if (KeepsSelectedImage(old)) {
                // The source's content with the user's choice applied: when that is what
                // the field holds, nothing changed for the user.
                const PMString selected = old->GetSelectedImage();
                source->SetSelectedImage(selected, fresh);
                const bool differs = !old->ContentIsSame(source);
                old->SetUpdatedBySync(differs ? kTrue : kFalse);
                if (differs) changed = true;
                old->CopyContent(source);
                old->SetSelectedImage(selected, known);
                continue;
            }
            old->SetUpdatedByUser(kFalse);
            old->SetUpdatedBySync(kTrue);
            old->CopyContent(source);
            changed = true;
        }
        if (StatusBeforeMerge(known, counts.fStatusesAsBefore) == ITBRecord::eSyncWasDeleted) {
            known->SetSynchroniseStatus(ITBRecord::kInserted);
            known->SetTimeStamp(fresh->GetTimeStamp());
            ++newCount;
        } else if (changed) {
            known->SetSynchroniseStatus(ITBRecord::kUpdated);
            known->SetTimeStamp(fresh->GetTimeStamp());
            ++updated;
        } else {
            known->SetSynchroniseStatus(ITBRecord::kUnchanged);
            ++unchanged;
        }
    }
}

void TBProject::_MergeUnchangedRecord(ITBRecordList* projectRecords, ITBRecord* known, TBSynchroniseCounts& counts)
{
    // The merge of the record with a row of its own cells: each cell as unchanged, the record
    // too. Anything else the row's comparison did not look at takes the whole merge.
    TBRecord* plain = TBRecord::PlainOf(known);
    const ITBRecord::eSynchroniseStatus status = StatusBeforeMerge(known, counts.fStatusesAsBefore);
    bool cells = plain && (status == ITBRecord::eSyncWasUnchanged || status == ITBRecord::eSyncWasUpdated ||
                           status == ITBRecord::eSyncWasNew);
    const int32 count = known->GetNumberOfFields();
    for (int32 k = 0; cells && !plain->HoldsOnlyCells() && k < count; ++k) cells = ComparisonIsStoredCell(plain, k);
    if (!cells) {
        _MergeDeliveredRecord(projectRecords, known, counts);
        return;
    }
    known->SetIndex(counts.fIndex++);
    // Every field is a cell: its definition is its column's, and over a large project asking
    // each cell's definition again took more than the rest of the merge.
    TBValueStore* store = plain->GetStore();
    if (counts.fNoteStores) NoteStore(counts, store);
    if (counts.fMarksStore != store || counts.fClearedMarks.size() < static_cast<size_t>(count)) {
        std::vector<ITBField::Flags>& marks = counts.fMarksOf[store];
        if (marks.size() < static_cast<size_t>(count)) {
            marks.assign(static_cast<size_t>(count), 0);
            for (int32 k = 0; k < count; ++k) {
                const ITBFieldDefinition* definition = store->GetDefinition(k);
                ITBField::Flags cleared = ComparisonMarksClearedBy(definition, definition);
                // A column none of whose cells holds the marks as the merge begins has none to
                // clear in an unchanged record: the merge of a record changes that record's
                // cells alone, and each record once. Reading every cell's flags of every
                // unchanged record took most of its merge.
                if (cleared && !store->AnyCellFlagged(k, cleared)) cleared = 0;
                marks[static_cast<size_t>(k)] = cleared;
            }
        }
        counts.fMarksStore = store;
        counts.fClearedMarks = marks;
        counts.fAnyMarks = std::any_of(marks.begin(), marks.end(), [](ITBField::Flags m) { return m != 0; });
    }
    // Most cells have no mark to clear: they are left unwritten.
    const uint32 row = plain->GetRow();
    for (int32 k = 0; counts.fAnyMarks && k < count; ++k) {
        const ITBField::Flags cleared = counts.fClearedMarks[static_cast<size_t>(k)];
        const ITBField::Flags flags = store->GetFlags(row, k);
        if (flags & cleared) store->SetFlags(row, k, static_cast<ITBField::Flags>(flags & ~cleared));
    }
    known->SetSynchroniseStatus(ITBRecord::kUnchanged);
    ++counts.fUnchanged;
}

namespace {

// _MergeUnchangedRecord of a common record of cells whose store's marks are worked out already,
// in line: false, nothing done, for any other record, which takes the call. Nearly every row
// of a synchronisation is such a record, and the calls through the record's interface for
// each took as long as the stores' work.
template <typename Counts>
[[gnu::always_inline]] inline bool MergedUnchangedCells(ITBRecord* known, Counts& counts)
{
    if (!known || typeid(*known) != typeid(TBRecord)) return false;
    auto* plain = static_cast<TBRecord*>(known);
    TBValueStore* store = plain->GetStore();
    if (!store || store != counts.fMarksStore || !plain->HoldsOnlyCells()) return false;
    // Holding cells alone, the record has as many fields as its store has columns.
    const int32 count = store->CountColumns();
    if (counts.fClearedMarks.size() < static_cast<size_t>(count)) return false;
    const ITBRecord::eSynchroniseStatus before = plain->TBRecord::GetSynchroniseStatus();
    const ITBRecord::eSynchroniseStatus status = counts.fStatusesAsBefore ? PreSynchroniseStatus(before) : before;
    if (status != ITBRecord::eSyncWasUnchanged && status != ITBRecord::eSyncWasUpdated &&
        status != ITBRecord::eSyncWasNew)
        return false;
    plain->TBRecord::SetIndex(counts.fIndex++);
    if (counts.fNoteStores) NoteStore(counts, store);
    const uint32 row = plain->GetRow();
    for (int32 k = 0; counts.fAnyMarks && k < count; ++k) {
        const ITBField::Flags cleared = counts.fClearedMarks[static_cast<size_t>(k)];
        const ITBField::Flags flags = store->GetFlags(row, k);
        if (flags & cleared) store->SetFlags(row, k, static_cast<ITBField::Flags>(flags & ~cleared));
    }
    plain->TBRecord::SetSynchroniseStatus(ITBRecord::kUnchanged);
    ++counts.fUnchanged;
    return true;
}

}  // namespace

void TBProject::_MergeTakenRows(ITBRecordList* projectRecords, const TBSynchronisedRows& taken,
                                TBSynchroniseCounts& counts)
{
    // The records are read in the rows' order, anywhere in memory: asked for a few rows ahead.
    // A row kept is compared cell by cell with the project's record under its key, whose cells
    // lie anywhere in the project's columns: waiting for each in turn took most of the merge.
    // That record (where its key stood when the row was read) is asked for with the row, and
    // its cells are read some rows ahead, all at once, their loads finishing while the rows
    // before it are merged. A row that stands for its record is told by its place alone, with
    // neither the row nor the record made for it.
    constexpr size_t kRecordsAhead = 16;
    constexpr size_t kCellsAhead = 8;
    constexpr size_t kBlockRows = TBSynchronisedRows::kBlockRows;
    const size_t rows = taken.size();
    // The merge appends to the list the index reads, which may then move: asked again after
    // every merge that may append.
    std::span<ITBRecord* const> indexed = fRecordIndex.Records();
    const auto recordAhead = [&](size_t r) {
        uint32 position = 0;
        if (r + kRecordsAhead >= rows) return;
        if (taken.IsKnownAt(r + kRecordsAhead, position)) {
            if (position < indexed.size()) TBPrefetch(indexed[position]);
            return;
        }
        const TBSynchronisedRow ahead = taken[r + kRecordsAhead];
        TBPrefetch(ahead.fRecord);
        if (!ahead.fKnown && ahead.fAt < indexed.size()) TBPrefetch(indexed[ahead.fAt]);
    };
    const auto cellsAhead = [&](size_t r) {
        uint32 position = 0;
        if (r + kCellsAhead >= rows || taken.IsKnownAt(r + kCellsAhead, position)) return;
        const TBSynchronisedRow ahead = taken[r + kCellsAhead];
        const TBRecord* stored =
            ahead.fKnown || ahead.fAt >= indexed.size() ? nullptr : TBRecord::PlainOf(indexed[ahead.fAt]);
        if (stored && stored->GetStore()) {
            // Read from the store straight where every field is a cell: asked of the record, each
            // cell's checks and calls left too few of the cells' loads under way at once.
            const TBValueStore* store = stored->GetStore();
            const int32 columns = store->CountColumns();
            if (stored->HoldsOnlyCells()) {
                const uint32 row = stored->GetRow();
                for (int32 k = 0; k < columns; ++k) TBKeepRead(store->GetContent(row, k).Length());
            } else {
                for (int32 k = 0; k < columns; ++k) TBKeepRead(stored->StoredContentOf(k).Length());
            }
        }
    };
    for (size_t block = 0; block < rows; block += kBlockRows) {
        // Nearly every row of a block stands for the record at its number moved by the block's
        // shift: those rows' places are counted on from the block's bits, not read a row at a
        // time, which took as long as their records' merge.
        int64 shift = 0;
        const uint64 same = taken.KnownBitsOfBlockAt(block, shift);
        const size_t end = std::min(rows, block + kBlockRows);
        for (size_t r = block; r < end; ++r) {
            const size_t i = r - block;
            if (i + kRecordsAhead < kBlockRows && (same >> (i + kRecordsAhead) & 1)) {
                const auto position = static_cast<size_t>(static_cast<int64>(r + kRecordsAhead) + shift);
                if (position < indexed.size()) TBPrefetch(indexed[position]);
            } else {
                recordAhead(r);
            }
            if (!(i + kCellsAhead < kBlockRows && (same >> (i + kCellsAhead) & 1))) cellsAhead(r);
            const auto place = static_cast<size_t>(static_cast<int64>(r) + shift);
            uint32 position = 0;
            if ((same >> i & 1) && place < indexed.size()) {
                position = static_cast<uint32>(place);
            } else if (!taken.IsKnownAt(r, position) || position >= indexed.size()) {
                const TBSynchronisedRow row = taken[r];
                if (row.fKnown)
                    _MergeUnchangedRecord(projectRecords, row.fRecord, counts);
                else
                    _MergeDeliveredRecord(projectRecords, row.fRecord, counts, row.fAt);
                indexed = fRecordIndex.Records();
                continue;
            }
            ITBRecord* known = indexed[position];
            if (!MergedUnchangedCells(known, counts)) {
                _MergeUnchangedRecord(projectRecords, known, counts);
                indexed = fRecordIndex.Records();
            }
        }
    }
}

void TBProject::_MarkUndeliveredAsDeleted(ITBRecordList* projectRecords, TBSynchroniseCounts& counts,
                                          bool leaveSparseStores)
{
    ITBRecord* const* last = projectRecords->end();
    for (ITBRecord* const* at = projectRecords->begin(); at != last; ++at) {
        if (last - at > kRecordsAhead) TBPrefetch(at[kRecordsAhead]);
        ITBRecord* record = *at;
        const ITBRecord::eSynchroniseStatus status = record->GetSynchroniseStatus();
        if (status >= ITBRecord::eSyncWasUnchanged) {
            record->SetIndex(counts.fIndex++);
            record->SetSynchroniseStatus(ITBRecord::kDeleted);
            record->ResetAllFieldsUpdatedStatus();
            if (status != ITBRecord::eSyncWasDeleted) ++counts.fDeleted;
        }
        // A pass of its own over a million records read each one again.
        if (leaveSparseStores) TBRecord::LeaveSparseStores(at, at + 1);
    }
}

void TBProject::_MarkUntakenAsDeleted(ITBRecordList* projectRecords, TBSynchroniseCounts& counts,
                                      const std::vector<uint64>& taken, size_t indexed)
{
    ITBRecord* const* const first = projectRecords->begin();
    const size_t count = std::min(indexed, static_cast<size_t>(projectRecords->end() - first));
    // Every other record of these was merged: its status is set, and its store noted. Reading
    // each of a million records for the few not delivered took a pass of its own.
    for (size_t word = 0; word * 64 < count && word < taken.size(); ++word) {
        uint64 untaken = ~taken[word];
        if (count - word * 64 < 64) untaken &= (uint64{1} << (count - word * 64)) - 1;
        for (; untaken; untaken &= untaken - 1) {
            ITBRecord* record = first[word * 64 + static_cast<size_t>(__builtin_ctzll(untaken))];
            if (!record) continue;
            const ITBRecord::eSynchroniseStatus before = PreSynchroniseStatus(record->GetSynchroniseStatus());
            record->SetIndex(counts.fIndex++);
            record->SetSynchroniseStatus(ITBRecord::kDeleted);
            record->ResetAllFieldsUpdatedStatus();
            if (before != ITBRecord::eSyncWasDeleted) ++counts.fDeleted;
            if (const TBRecord* plain = TBRecord::PlainOf(record)) NoteStore(counts, plain->GetStore());
        }
    }
    // A store of these goes sparse only where it was so before the synchronisation (nothing
    // here lets a record of theirs go): the pass over them is taken only then. The stores are
    // asked before any record leaves, while the records hold them.
    const bool anySparse = std::any_of(counts.fStores.begin(), counts.fStores.end(), [](const TBValueStore* store) {
        return store && TBRecord::StoreIsSparse(*store);
    });
    if (anySparse) TBRecord::LeaveSparseStores(first, first + count);
    TBRecord::LeaveSparseStores(first + count, projectRecords->end());
}

void TBProject::_CompareRecordSets(ITBRecordList* newRecords, ITBFieldDefinitionList* newDefinitions, uint32& unchanged,
                                   uint32& newCount, uint32& updated, uint32& deleted)
{
    unchanged = newCount = updated = deleted = 0;
    if (!newRecords || !newDefinitions) throw TBError(__FILE__, __LINE__);
    Utils<ITBDebugUtils> log;
    const bool logging = log && log->IsLogging();
    TBRecordKeyIndex delivered;
    delivered.Reserve(static_cast<size_t>(newRecords->Length()));
    const int32 readCount = newRecords->Length();
    TBFieldNameLookup knownFields;
    TBFieldNameLookup knownPositions;
    for (int32 r = 0; r < readCount; ++r) {
        ITBRecord* fresh = newRecords->GetAt(r);
        fresh->BuildUniqueIdentifier();
        delivered.Add(fresh);
        ITBRecord::eSynchroniseStatus status = ITBRecord::kUnchanged;
        ITBRecord* known = FindInIndex(fresh);
        if (!known) {
            status = ITBRecord::kInserted;
        } else {
            // Fields are compared where they lie; objects are made only for a field whose
            // content changed or whose picture choice carries over.
            const int32 fieldCount = fresh->GetNumberOfFields();
            for (int32 i = 0; i < fieldCount; ++i) {
                const ITBFieldDefinition* sourceDefinition = TBRecord::DefinitionAt(fresh, i);
                ITBDebugUtils* logTo = logging ? log.get() : nullptr;
                if (!sourceDefinition) {
                    // A field without a definition is looked up by its own name, as an object.
                    ITBField* source = fresh->GetFieldByIndex(static_cast<int16>(i));
                    if (source && !source->IsCustom() &&
                        ComparisonFlaggedUpdate(knownFields.Find(known, source->GetName()), fresh, source, logTo))
                        status = ITBRecord::kUpdated;
                    continue;
                }
                if (sourceDefinition->IsCustomField()) continue;
                const int32 at = knownPositions.FindIndex(known, sourceDefinition->GetName());
                if (at < 0) continue;
                const ITBFieldDefinition* definition = TBRecord::DefinitionAt(known, at);
                if (definition && definition->HasPictureSettings()) {
                    if (ComparisonFlaggedUpdate(known->GetFieldByIndex(static_cast<int16>(at)), fresh,
                                                fresh->GetFieldByIndex(static_cast<int16>(i)), logTo))
                        status = ITBRecord::kUpdated;
                    continue;
                }
                if (definition && definition->GetExcludeFromStatusFlagging()) continue;
                if (TBRecord::SameContentAt(known, at, fresh, i)) continue;
                if (logTo)
                    ComparisonLogUpdate(logTo, known->GetFieldByIndex(static_cast<int16>(at)),
                                        fresh->GetFieldByIndex(static_cast<int16>(i)));
                TBRecord::SetFlagsAt(
                    fresh, i, static_cast<ITBField::Flags>(TBRecord::FlagsAt(fresh, i) | ITBField::kUpdatedBySync));
                status = ITBRecord::kUpdated;
            }
        }
        if (status == ITBRecord::kUnchanged)
            ++unchanged;
        else if (status == ITBRecord::kUpdated)
            ++updated;
        else
            ++newCount;
        fresh->SetSynchroniseStatus(status);
    }

    Utils<ITBClassFactory> factory;
    if (!factory) return;
    // The records not delivered, in the order of their keys.
    std::vector<ITBRecord*> missing;
    for (ITBRecord* record : fRecordIndex.Records())
        if (!delivered.Find(record)) missing.push_back(record);
    std::sort(missing.begin(), missing.end(), [](const ITBRecord* a, const ITBRecord* b) {
        return a->GetUniqueIdentifier() < b->GetUniqueIdentifier();
    });
    for (ITBRecord* known : missing) {
        ITBRecord* gone = factory->NewRecord();
        if (!gone) return;
        gone->SetSynchroniseStatus(ITBRecord::kDeleted);
        for (int32 i = 0; i < newDefinitions->Length(); ++i) {
            ITBFieldDefinition* definition = newDefinitions->GetByIndex(static_cast<uint32>(i));
            ITBField* field = factory->NewField();
            field->SetFieldDefinition(definition);
            if (ITBField* old = knownFields.Find(known, definition->GetName())) field->CopyContent(old);
            gone->AddField(field);
        }
        gone->BuildUniqueIdentifier();
        gone->SetIndex(newRecords->Length());
        newRecords->Append(gone);
        ++deleted;
    }
}

void TBProject::_ConfirmDeletions(ITBRecordList* newRecords, eSynchronizeType type, const TBRecordKeyIndex* delivered)
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records || !newRecords) throw TBError(__FILE__, __LINE__);
    // Keys compared where the stores hold them: no string is made for either side's records.
    TBRecordKeyIndex made;
    if (!delivered || delivered->Size() != static_cast<size_t>(newRecords->Length())) {
        made.Reserve(static_cast<size_t>(newRecords->Length()));
        for (ITBRecord* record : *newRecords) made.Add(record);
        delivered = &made;
    }
    _ConfirmDeletionsOf(newRecords->Length() == 0, type,
                        [delivered](const ITBRecord* record, size_t) { return delivered->Find(record) != nullptr; });
}

void TBProject::_ConfirmDeletionsOf(bool noneRead, eSynchronizeType type,
                                    const std::function<bool(const ITBRecord*, size_t)>& delivered)
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records) throw TBError(__FILE__, __LINE__);
    int64 held = 0;
    int64 gone = 0;
    ITBRecord* const* const first = records->begin();
    ITBRecord* const* const last = records->end();
    for (ITBRecord* const* it = first; it != last; ++it) {
        const auto at = static_cast<size_t>(it - first);
        if (last - it > kRecordsAhead) TBPrefetch(it[kRecordsAhead]);
        ITBRecord* record = *it;
        if (!record || record->GetSynchroniseStatus() == ITBRecord::kDeleted) continue;
        ++held;
        if (!delivered(record, at)) ++gone;
    }
    _AskToConfirmDeletions(noneRead, type, held, gone);
}

void TBProject::_ConfirmDeletionsOfUntaken(bool noneRead, eSynchronizeType type, const std::vector<uint64>& taken)
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records) throw TBError(__FILE__, __LINE__);
    ITBRecord* const* const first = records->begin();
    const auto count = static_cast<size_t>(records->end() - first);
    auto held = [](const ITBRecord* record) { return record && record->GetSynchroniseStatus() != ITBRecord::kDeleted; };
    // The records that would go are those at the positions no row was taken under.
    int64 gone = 0;
    for (size_t word = 0; word * 64 < count; ++word) {
        uint64 untaken = word < taken.size() ? ~taken[word] : ~uint64{0};
        if (count - word * 64 < 64) untaken &= (uint64{1} << (count - word * 64)) - 1;
        for (; untaken; untaken &= untaken - 1)
            if (held(first[word * 64 + static_cast<size_t>(__builtin_ctzll(untaken))])) ++gone;
    }
    if (gone == 0) return;
    // The records held are counted only as far as the answer needs: the deletions are
    // confirmed without a question once that many are held; the question names them all.
    const int32 limit = DeletionLimitPercent();
    int64 kept = 0;
    for (ITBRecord* const* it = first; it != first + count; ++it) {
        if (first + count - it > kRecordsAhead) TBPrefetch(it[kRecordsAhead]);
        if (!held(*it)) continue;
        ++kept;
        if (!noneRead && gone * 100 <= kept * limit) return;
    }
    _AskToConfirmDeletions(noneRead, type, kept, gone);
}

void TBProject::_AskToConfirmDeletions(bool noneRead, eSynchronizeType type, int64 held, int64 gone)
{
    const int32 limit = DeletionLimitPercent();
    if (gone == 0 || (!noneRead && gone * 100 <= held * limit)) return;

    const std::string project = "\"" + fName.GetUTF8String() + "\"";
    const std::string what = noneRead ? "The data source delivered no record: this synchronisation would delete all " +
                                            std::to_string(gone) + " records of " + project + "."
                                      : "This synchronisation would delete " + std::to_string(gone) + " of the " +
                                            std::to_string(held) + " records of " + project + ", more than " +
                                            std::to_string(limit) + "%.";
    const PMString refused = Untranslatable(PMString((what + " Nothing was changed.").c_str()));
    if (type == eSilent) throw TBError(kTBMessageErr, refused, kTrue);
    const PMString question = Untranslatable(PMString((what + " Delete them?").c_str()));
    const int16 answer =
        CAlert::ModalAlert(question, PMString("Yes"), PMString("No"), PMString(), 2, CAlert::kWarningIcon);
    if (answer != 1) throw TBError(kCancel, refused, kTrue);
}

void TBProject::_PurgeEmptyRecords(ITBRecordList* records)
{
    if (!records) return;
    // Every position counts, the first one too: a blank first row is as empty as any other.
    for (int32 i = records->Length() - 1; i >= 0; --i) {
        ITBRecord* record = records->GetAt(i);
        if (record && record->AllFieldsContainWhitespace()) records->Remove(i);
    }
}

void TBProject::_TimeStampAsNow(ITBRecordList* records)
{
    if (!records) return;
    // The host's clock, as each record's own stamp takes it (TBRecord::SetTimeStampAsNow).
    const auto now = static_cast<uint32>(HostClock::Now().GetUnixTime());
    for (ITBRecord* record : *records)
        if (record) record->SetTimeStamp(now);
}

void TBProject::_FillDownFields(ITBFieldDefinitionList* definitions, ITBRecordList* records) const
{
    if (!definitions || !records) return;
    std::vector<int16> positions;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (definition && definition->GetFillDownOnSynchronize()) positions.push_back(static_cast<int16>(i));
    }
    if (positions.empty()) return;
    std::vector<PMString> last(positions.size());
    for (ITBRecord* record : *records) {
        for (size_t p = 0; p < positions.size(); ++p) {
            ITBField* field = record->GetFieldByIndex(positions[p]);
            if (!field) continue;
            if (field->GetContent().IsEmpty())
                field->SetContent(last[p], ITBField::kContentSourceDefault, record);
            else
                last[p] = field->GetContent();
        }
    }
}

int32 TBProject::QuickCompare(const ITBRecord* lhs, const ITBRecord* rhs)
{
    const int32 count = std::min(lhs->GetNumberOfFields(), rhs->GetNumberOfFields());
    for (int32 i = 0; i < count; ++i) {
        const int32 order = TBRecord::CompareContentAt(lhs, rhs, i);
        if (order != 0) return order < 0 ? -1 : 1;
    }
    return 0;
}

int32 TBProject::_RemoveDuplicates(ITBRecordList* list, TBRefCountedList<ITBRecord>* removed)
{
    if (!list) throw TBError(__FILE__, __LINE__);
    const int32 n = list->Length();
    if (n < 2) return 0;
    // Records equal over their common fields hash alike over the fields every record has: only
    // records of one hash are compared, each with the earlier ones in list order, so the first
    // of each group stays.
    int32 fields = list->GetAt(0)->GetNumberOfFields();
    for (ITBRecord* record : *list) fields = std::min(fields, record->GetNumberOfFields());
    std::vector<std::pair<size_t, int32>> hashed;
    hashed.reserve(static_cast<size_t>(n));
    for (int32 at = 0; at < n; ++at) {
        const ITBRecord* record = list->GetAt(at);
        const auto* plain = dynamic_cast<const TBRecord*>(record);
        size_t hash = 0;
        for (int32 i = 0; i < fields; ++i) {
            const size_t cell = plain ? plain->HashContentOf(i) : TBRecord::HashContentAt(record, i);
            hash = (hash ^ cell) * 0x100000001b3ull;
        }
        hashed.emplace_back(hash, at);
    }
    std::sort(hashed.begin(), hashed.end());
    // Which records go is decided first; the list is then rebuilt once instead of searched
    // and shifted for every removal.
    std::vector<bool> doomed(static_cast<size_t>(n), false);
    bool any = false;
    for (size_t first = 0; first < hashed.size();) {
        size_t end = first + 1;
        while (end < hashed.size() && hashed[end].first == hashed[first].first) ++end;
        for (size_t j = first + 1; j < end; ++j) {
            const ITBRecord* candidate = list->GetAt(hashed[j].second);
            for (size_t k = first; k < j; ++k) {
                if (doomed[static_cast<size_t>(hashed[k].second)]) continue;
                if (QuickCompare(list->GetAt(hashed[k].second), candidate) != 0) continue;
                doomed[static_cast<size_t>(hashed[j].second)] = true;
                any = true;
                break;
            }
        }
        first = end;
    }
    if (!any) return 0;
    TBRefCountedList<ITBRecord> kept;
    int32 count = 0;
    for (int32 at = 0; at < n; ++at) {
        ITBRecord* record = list->GetAt(at);
        if (!doomed[static_cast<size_t>(at)]) {
            kept.Append(record);
            continue;
        }
        if (removed) removed->Append(record);
        ++count;
    }
    list->Copy(kept);
    return count;
}

void TBProject::_HandleRemoveDuplicates(ITBRecordList* records)
{
    Utils<ITBDebugUtils> log;
    const bool logging = log && log->IsLogging();
    TBRefCountedList<ITBRecord> removed;
    const int32 count = _RemoveDuplicates(records, logging ? &removed : nullptr);
    if (count <= 0) return;
    _ReportRemovedDuplicates(removed.begin(), removed.end());
}

void TBProject::_ReportRemovedDuplicates(ITBRecord* const* first, ITBRecord* const* last)
{
    Utils<ITBDebugUtils> log;
    if (log && log->IsLogging())
        for (ITBRecord* const* at = first; at != last; ++at)
            log->SuperLog("Removed Duplicate Record  = %s\n", (*at)->GetUniqueIdentifier().GetUTF8String().c_str());
    CAlert::WarningAlertWithDontShowAgain(PMString("0x53500kTBDuplicatesFoundAndRemovedStringKey"), 0x5350b);
}

bool TBProject::_TakeDeliveredRows(const TBSynchronisedRows& rows, TBDeliveredKeys& delivered,
                                   TBSynchronisedRows& taken)
{
    // Equal rows have equal keys: a row is compared only with the distinct rows of its key
    // before it, which finds the same duplicates and the same repeated keys as the whole set's
    // passes, the first of each group staying. The rows are copied only from the first
    // duplicate on: most deliveries have none, and a million rows copied took as long as the
    // rest of the pass.
    taken.clear();
    bool all = true;
    std::unordered_map<const ITBRecord*, std::vector<ITBRecord*>> others;  // under a repeated key
    std::vector<ITBRecord*> removed;
    std::vector<PMString> repeated;
    for (size_t r = 0; r < rows.size(); ++r) {
        // Almost every row: the project's record, first under its key, told by its place alone
        // while no row was taken out.
        uint32 position = 0;
        // Most blocks of 64 rows are records in their order, each first under its key.
        if (all && rows.IsKnownBlockAt(r, position) && delivered.AddFirstBlockAt(position)) {
            r += 63;
            continue;
        }
        if (all && rows.IsKnownAt(r, position) && delivered.AddFirstAt(position)) continue;
        const TBSynchronisedRow read = rows[r];
        if (delivered.AddFirstKnown(read)) {
            if (!all) taken.push_back(read);
            continue;
        }
        ITBRecord* row = read.fRecord;
        int64 at = -1;
        ITBRecord* first = delivered.First(read, at);
        if (!first) {
            delivered.Add(row, at);
            if (!all) taken.push_back(read);
            continue;
        }
        std::vector<ITBRecord*>& distinct = others[first];
        bool duplicate = QuickCompare(first, row) == 0;
        for (size_t i = 0; i < distinct.size() && !duplicate; ++i) duplicate = QuickCompare(distinct[i], row) == 0;
        if (duplicate) {
            if (all) {
                taken.AssignFirst(rows, r);
                all = false;
            }
            removed.push_back(row);
            continue;
        }
        distinct.push_back(row);
        if (!all) taken.push_back(read);
        repeated.push_back(row->GetUniqueIdentifier());
    }
    if (!removed.empty()) _ReportRemovedDuplicates(removed.data(), removed.data() + removed.size());
    if (!repeated.empty()) _ThrowRepeatedIdentifiers(repeated);
    return all;
}
