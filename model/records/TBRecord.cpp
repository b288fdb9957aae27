#include "TBRecord.h"

#include "TBColumnTexts.h"
#include "TBRowHash.h"

#include "ITBExternalDataManager.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBXMLNode.h"
#include "TBColumnWorkers.h"
#include "TBDataField.h"
#include "TBError.h"
#include "TBField.h"
#include "TBID.h"
#include "TBPlaceHolderField.h"
#include "TBPrefetch.h"
#include "TBRecordFieldUtils.h"
#include "TBRecordNumbers.h"
#include "TBRecordSlabs.h"
#include "TBStreamBlocks.h"
#include "TBRefCountedPtr.h"
#include "TBScratchText.h"
#include "TBStringUtils.h"
#include "TBValueStore.h"

#include "base/HostClock.h"
#include "base/IPMStream.h"
#include "base/SmallObjectPool.h"
#include "base/WideString.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Bits a reader clears so that the formatted content and the real value get rebuilt.
constexpr ITBField::Flags kValidBits = ITBField::kFormattedValid | ITBField::kRealValid;

PMString Stripped(const PMString& name)
{
    PMString stripped(name);
    stripped.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
    return stripped;
}

PMString Lowered(const PMString& name)
{
    PMString lowered(name);
    lowered.ToLower();
    return lowered;
}

const PMString kRecordNoName;

// What GetFormattedContent answers for a cell without an object.
TBTextArena::Text RecordShownText(const TBValueStore& store, uint32 row, int32 column)
{
    const ITBField::Flags flags = store.GetFlags(row, column);
    if (flags & ITBField::kErroneous) return TBTextArena::Text();
    return (flags & ITBField::kFormattedValid) ? store.GetFormattedText(row, column) : store.GetContent(row, column);
}

// A fresh row whose stream entries do not fill its columns: the record leaves the store with no
// fields, and the entries become its objects, as for a new record of objects.
template <typename StoreRef>
void RecordLeaveStoreEmpty(StoreRef& store, uint32 row)
{
    TBValueStore* left = store;
    store = nullptr;
    left->ReleaseRow(row);
    left->Release();
}

// The document state in the four bytes at `bytes`, in the stream's byte order.
ITBField::eDocState RecordDocStateAt(IPMStream* stream, const uint8* bytes)
{
    const bool swapped = stream->GetSwapping() != kFalse;
    uint32 state = 0;
    for (int32 b = 0; b < 4; ++b) state |= uint32{bytes[b]} << (8 * (swapped ? b : 3 - b));
    return static_cast<ITBField::eDocState>(state);
}

// Reads the stream form of PMString into `units` as PMString::ReadWrite does, a block of units
// at a time: the stored length sizes nothing before the bytes are there, and a stream that
// gives out ends the text (a unit cut in half reads as 0, as a short XferInt16 does).
void ReadRecordStoredText(IPMStream* stream, std::u16string& units)
{
    constexpr int32 kRecordTextBlockUnits = 1 << 15;
    int32 length = 0;
    stream->XferInt32(length);
    units.clear();
    const bool swapped = stream->GetSwapping() != kFalse;
    uint8 bytes[2 * kRecordTextBlockUnits];
    while (length > 0 && stream->GetStreamState() == IPMStream::kStreamStateGood) {
        const int32 block = std::min(length, kRecordTextBlockUnits);
        const int32 read = stream->XferBytes(bytes, 2 * block);
        if (stream->GetStreamState() == IPMStream::kStreamStateFailure) return;
        const int32 whole = std::max(read, 0) / 2;
        const size_t at = units.size();
        units.resize(at + static_cast<size_t>(whole));
        char16_t* out = units.data() + at;
        const int32 high = swapped ? 1 : 0;
        for (int32 i = 0; i < whole; ++i)
            out[i] = static_cast<char16_t>((bytes[2 * i + high] << 8) | bytes[2 * i + 1 - high]);
        if (whole < block) {
            units.push_back(u'\0');
            return;
        }
        length -= block;
    }
}

// Room for the texts of the records being read, one per thread: a cell's text goes into its
// store at once, so the room serves every cell after it.
std::u16string& RecordReadBuffer()
{
    thread_local std::u16string units;
    return units;
}

// Sorts, formatting passes and key look-ups ask every record: the exact type of the common
// record is checked before a cast through the hierarchy.
const TBRecord* PlainRecordOf(const ITBRecord* record)
{
    if (!record) return nullptr;
    if (typeid(*record) == typeid(TBRecord)) return static_cast<const TBRecord*>(record);
    return dynamic_cast<const TBRecord*>(record);
}

TBRecord* PlainRecordOf(ITBRecord* record)
{
    return const_cast<TBRecord*>(PlainRecordOf(static_cast<const ITBRecord*>(record)));
}

}  // namespace

TBRecord::TBRecord(const PMString& key)
{
    MakeExtra().fKey.emplace(key);
}

namespace {

// The plain records' slabs, never destroyed: records still held when the plug-in is unloaded
// keep their blocks.
union RecordSlabs {
    constexpr RecordSlabs() : fSlabs(sizeof(TBRecord)) {}
    ~RecordSlabs() {}
    TBRecordSlabs fSlabs;
};
constinit RecordSlabs gRecordSlabs;

}  // namespace

// The slabs carve blocks of one size: a class made from TBRecord with members of its own (a
// proxy record) takes its memory from the small-object pool.
void* TBRecord::operator new(std::size_t size)
{
    return size == sizeof(TBRecord) ? gRecordSlabs.fSlabs.Allocate() : SmallObjectPool::Allocate(size);
}

void* TBRecord::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void TBRecord::operator delete(void* memory, std::size_t size) noexcept
{
    if (size == sizeof(TBRecord))
        gRecordSlabs.fSlabs.Free(memory);
    else
        SmallObjectPool::Free(memory, size);
}

const TBRecordSlabs& TBRecord::Slabs()
{
    return gRecordSlabs.fSlabs;
}

void TBRecord::PrepareRecords(size_t count)
{
    gRecordSlabs.fSlabs.PrepareAhead(count);
}

void TBRecord::DropPreparedRecords() noexcept
{
    gRecordSlabs.fSlabs.DropPrepared();
}

const TBRefCountedList<ITBField> TBRecord::kNoFields;

namespace {

std::atomic<uint32> gSideBlocks{0};

}  // namespace

TBRecord::Extra& TBRecord::StoreWord::MakeExtra()
{
    if (Extra* extra = GetExtra()) return *extra;
    auto extra = std::make_unique<Extra>();
    const std::uint64_t address = AddressBits(extra.get());
    extra->fStore = Store();
    extra->fFlags = Flags();
    fBits = (fBits & ~(kAddressBits | kFlagsBits)) | address | kExtraBit;
    gSideBlocks.fetch_add(1, std::memory_order_relaxed);
    return *extra.release();
}

void TBRecord::StoreWord::DropExtraBlock() noexcept
{
    Extra* extra = GetExtra();
    fBits = (fBits & ~(kAddressBits | kExtraBit)) | reinterpret_cast<std::uintptr_t>(extra->fStore) |
            FlagsBits(extra->fFlags);
    delete extra;
    gSideBlocks.fetch_sub(1, std::memory_order_relaxed);
}

uint32 TBRecord::CountSideBlocks()
{
    return gSideBlocks.load(std::memory_order_relaxed);
}

void TBRecord::SetStatusAside(eSynchroniseStatus status)
{
    Extra& extra = MakeExtra();
    extra.fStatus = status;
    extra.fStatusAside = true;
}

PMString& TBRecord::MakeKeyString() const
{
    Extra& extra = MakeExtra();
    if (!extra.fKey) extra.fKey.emplace();
    return *extra.fKey;
}

const TBRecord* TBRecord::PlainOfAny(const ITBRecord* record)
{
    return PlainRecordOf(record);
}

static_assert(sizeof(void*) != 8 || sizeof(TBRecord) <= 32, "a record of a store grew: see the order of its members");

TBRecord::TBRecord(TBValueStore* store, uint32 row) : fStore(store), fRow(row)
{
    if (fStore) fStore->AddRef();
}

TBRecord::~TBRecord()
{
    // The field objects go before the row they may have been made from.
    TBValueStore* store = fStore.Clear();
    if (!store) return;
    store->ReleaseRow(fRow);
    store->Release();
}

// The store.

ITBField* TBRecord::Materialize(int32 index) const
{
    if (index < 0) return nullptr;
    if (ITBField* made = GetFieldObject(index)) return made;
    if (!IsStoredCell(index)) return nullptr;
    TBRefCountedList<ITBField>& fields = FieldObjects();
    while (fields.Length() < fStore->CountColumns()) fields.Append(nullptr);
    auto* field = new TBField;
    field->LoadFromStore(*fStore, fRow, index);
    fields.Replace(static_cast<uint32>(index), field);
    fStore->SetHeldByObject(fRow, index);
    return field;
}

void TBRecord::MaterializeAll() const
{
    if (!fStore) return;
    const int32 count = GetNumberOfFields();
    for (int32 i = 0; i < count; ++i) Materialize(i);
}

void TBRecord::LeaveStore()
{
    if (!fStore) return;
    MaterializeAll();
    GetUniqueIdentifier();
    TBValueStore* store = fStore;
    fStore = nullptr;
    store->ReleaseRow(fRow);
    store->Release();
}

bool TBRecord::StoreIsSparse(const TBValueStore& store)
{
    // A row as field objects takes about eight times the memory of a row of a store: below
    // one row in eight still held, the objects cost less than the store they keep.
    constexpr uint32 kSparseRowShare = 8;
    return uint64{store.CountLiveRows()} * kSparseRowShare < store.CountRows();
}

void TBRecord::LeaveSparseStores(ITBRecord* const* first, ITBRecord* const* last)
{
    // Each record is read, and they lie anywhere in memory: asked for a few ahead.
    constexpr ptrdiff_t kRecordsAhead = 16;
    for (ITBRecord* const* at = first; at != last; ++at) {
        if (last - at > kRecordsAhead) TBPrefetch(at[kRecordsAhead]);
        TBRecord* plain = PlainRecordOf(*at);
        if (plain && plain->fStore && StoreIsSparse(*plain->fStore)) plain->LeaveStore();
    }
}

void TBRecord::AppendContentOf(int32 index, std::u16string& out) const
{
    if (const ITBField* field = GetFieldObject(index)) {
        out += field->GetContent().Units();
        return;
    }
    if (IsStoredCell(index)) fStore->GetContent(fRow, index).AppendTo(out);
}

ITBFieldDefinition* TBRecord::DefinitionOf(int32 index) const
{
    if (const ITBField* field = GetFieldObject(index)) return field->GetFieldDefinition();
    return IsStoredCell(index) ? fStore->GetDefinition(index) : nullptr;
}


ITBField::Flags TBRecord::ObjectFlagsOf(const ITBField* field)
{
    return TBRecordFieldUtils::FlagsOf(field);
}

void TBRecord::SetFlagsOf(int32 index, ITBField::Flags flags)
{
    if (ITBField* field = GetFieldObject(index)) return field->SetFormattedFlags(flags);
    if (IsStoredCell(index)) fStore->SetFlags(fRow, index, flags);
}

bool TBRecord::SetStoredContentOf(int32 index, std::u16string_view content)
{
    if (!IsStoredCell(index)) return false;
    if (fStore->GetContent(fRow, index).Equals(content)) return true;
    // The old text stays where it lies, so the formatted text keeps it by its reference.
    if (fStore->GetFormattedState(fRow, index) == TBValueStore::kFormattedIsContent)
        fStore->SetFormattedState(fRow, index, TBValueStore::kFormattedAside, fStore->GetContentRef(fRow, index));
    fStore->SetContent(fRow, index, content);
    fStore->SetFlags(fRow, index, static_cast<ITBField::Flags>(fStore->GetFlags(fRow, index) & ~ITBField::kFormattedValid));
    return true;
}

// Keys.

const PMString& TBRecord::GetUniqueIdentifier() const
{
    if (const PMString* key = KeyString()) return *key;
    PMString& key = MakeKeyString();
    if (fStore) fStore->GetKey(fRow).AssignTo(key);
    return key;
}

bool TBRecord::GetStoredKey(TBTextArena::Text& key) const
{
    if (!fStore) return false;
    key = fStore->GetKey(fRow);
    return true;
}

namespace {

std::atomic<uint64> gKeyChanges{0};

void NoteKeyChange()
{
    gKeyChanges.fetch_add(1, std::memory_order_relaxed);
}

// The row's key made the cell of `column` where it lies; true when that changed it. The
// references tell most rows without a text read: a key that is the cell's text already, and a
// row read from a file without one (counted as a change even for an empty content).
bool StoredKeyToContent(TBValueStore& store, uint32 row, int32 column)
{
    if (store.KeyIsContent(row, column) ||
        (!store.HasNoKey(row) && store.GetKey(row).Equals(store.GetContent(row, column))))
        return false;
    store.SetKeyToContent(row, column);
    return true;
}

// Each of the stores has as many columns as `definitions` and each column linked to its
// definition: a record of only cells there is linked to the list.
bool StoresLinkedWhole(const std::unordered_map<TBValueStore*, std::vector<bool>>& stores,
                       const std::vector<ITBFieldDefinition*>& definitions)
{
    for (const auto& entry : stores) {
        const TBValueStore& store = *entry.first;
        if (store.CountColumns() != static_cast<int32>(definitions.size())) return false;
        for (int32 c = 0; c < store.CountColumns(); ++c)
            if (store.GetDefinition(c) != definitions[static_cast<size_t>(c)]) return false;
    }
    return true;
}

}  // namespace

uint64 TBRecord::CountKeyChanges()
{
    return gKeyChanges.load(std::memory_order_relaxed);
}

void TBRecord::SetUniqueIdentifier(const PMString& key)
{
    if (fStore && !fStore->GetKey(fRow).Equals(key.Units())) {
        fStore->SetKey(fRow, key.Units());
        NoteKeyChange();
    }
    if (PMString* made = KeyString()) {
        if (!fStore && made->Units() != key.Units()) NoteKeyChange();
        *made = key;
    } else if (!fStore) {
        if (!key.Units().empty()) NoteKeyChange();
        MakeKeyString() = key;
    }
}

void TBRecord::SetKey(std::u16string_view key)
{
    if (fStore) {
        // A key built again the same is not stored again: the arena keeps every text it got.
        if (!fStore->GetKey(fRow).Equals(key)) {
            fStore->SetKey(fRow, key);
            NoteKeyChange();
        }
        if (PMString* made = KeyString()) fStore->GetKey(fRow).AssignTo(*made);
        return;
    }
    const PMString* made = KeyString();
    if (made ? made->Units() != key : !key.empty()) NoteKeyChange();
    // As a key built up from an empty string.
    PMString built;
    built.Units().assign(key);
    MakeKeyString() = built;
}

void TBRecord::BuildUniqueIdentifier()
{
    thread_local std::vector<int32> columns;
    columns.clear();
    const int32 count = GetNumberOfFields();
    for (int32 i = 0; i < count; ++i) {
        ITBFieldDefinition* definition = DefinitionOf(i);
        if (definition && definition->IsKeyField()) columns.push_back(i);
    }
    BuildKeyOf(columns);
}

void TBRecord::BuildKeyOf(const std::vector<int32>& columns, bool* keyChanged)
{
    // A key of one field that is a cell is the cell's text, taken where it lies.
    if (columns.size() == 1 && IsStoredCell(columns[0])) {
        if (StoredKeyToContent(*GetStore(), fRow, columns[0])) {
            if (keyChanged)
                *keyChanged = true;
            else
                NoteKeyChange();
        }
        if (PMString* made = KeyString()) fStore->GetKey(fRow).AssignTo(*made);
        return;
    }
    // One buffer per thread: the key goes into the store or the record's own string at once.
    thread_local std::u16string key;
    key.clear();
    for (size_t c = 0; c < columns.size(); ++c) {
        if (c > 0) key += u"||";
        AppendContentOf(columns[c], key);
    }
    SetKey(key);
}

void TBRecord::ReserveFields(int32 count)
{
    if (!fStore) FieldObjects().Reserve(count);
}

int32 TBRecord::GetNumberOfFields() const
{
    if (!fStore) return Fields().Length();
    return std::max(fStore->CountColumns(), Fields().Length());
}

ITBRecord::FieldIterator TBRecord::begin() const
{
    MaterializeAll();
    return Fields().begin();
}

ITBRecord::FieldIterator TBRecord::end() const
{
    MaterializeAll();
    return Fields().end();
}

TBRefCountedList<ITBField>& TBRecord::GetFieldList()
{
    LeaveStore();
    return FieldObjects();
}

const PMString& TBRecord::NameOf(int32 index) const
{
    if (const ITBField* field = GetFieldObject(index)) return field->GetName();
    const ITBFieldDefinition* definition = IsStoredCell(index) ? fStore->GetDefinition(index) : nullptr;
    return definition ? definition->GetName() : kRecordNoName;
}

// Fields by position. Indices are compared as unsigned numbers: a negative one never matches.

ITBField* TBRecord::QueryFieldByIndex(int16 index) const
{
    ITBField* field = GetFieldByIndex(index);
    if (field) field->AddRef();
    return field;
}

ITBField* TBRecord::GetFieldByIndex(int16 index) const
{
    if (fStore) return Materialize(index);
    return Fields().GetAt(static_cast<uint32>(static_cast<int32>(index)));
}

ITBField* TBRecord::GetFieldAt(int16 index) const
{
    if (fStore) return Materialize(index);
    return *(Fields().begin() + index);
}

// Fields by name.

ITBField* TBRecord::QueryFieldByName(const PMString& name) const
{
    ITBField* field = GetFieldByName(name);
    if (field) field->AddRef();
    return field;
}

ITBField* TBRecord::GetFieldByName(const PMString& name) const
{
    const int32 index = GetFieldIndexByName(name);
    return index < 0 ? nullptr : GetFieldByIndex(static_cast<int16>(index));
}

ITBField* TBRecord::GetFieldByNameCaseSensitive(const PMString& name) const
{
    const int32 count = GetNumberOfFields();
    for (int32 i = 0; i < count; ++i)
        if (NameOf(i) == name && (GetFieldObject(i) || IsStoredCell(i))) return GetFieldByIndex(static_cast<int16>(i));
    return nullptr;
}

ITBField* TBRecord::GetFieldByNameIgnoringWhiteSpace(const PMString& name) const
{
    const int32 index = GetFieldIndexByNameIgnoringWhiteSpace(name);
    return index < 0 ? nullptr : GetFieldByIndex(static_cast<int16>(index));
}

ITBField* TBRecord::GetFieldBySTDNameIgnoringWhiteSpace(std::string name) const
{
    const int32 index = GetFieldIndexBySTDNameIgnoringWhiteSpace(std::move(name));
    return index < 0 ? nullptr : GetFieldByIndex(static_cast<int16>(index));
}

int32 TBRecord::GetFieldIndexByNameIgnoringWhiteSpace(const PMString& name) const
{
    // The requested name once, stripped and lower-cased; each field name stripped.
    const PMString wanted = Lowered(Stripped(name));
    const int32 count = GetNumberOfFields();
    for (int32 i = 0; i < count; ++i) {
        if (!GetFieldObject(i) && !IsStoredCell(i)) continue;
        if (TBStringUtils::CompareFieldName_FirstIsLowerCase(wanted, Stripped(NameOf(i)))) return i;
    }
    return -1;
}

int32 TBRecord::GetFieldIndexBySTDNameIgnoringWhiteSpace(std::string name) const
{
    const int32 count = GetNumberOfFields();
    for (int32 i = 0; i < count; ++i) {
        if (const ITBField* field = GetFieldObject(i)) {
            if (field->GetNameSTD() == name) return i;
            continue;
        }
        const ITBFieldDefinition* definition = IsStoredCell(i) ? fStore->GetDefinition(i) : nullptr;
        if (definition && definition->GetNameSTD() == name) return i;
    }
    PMString text;
    TBStringUtils::SetUTF8String(text, name.c_str());
    return GetFieldIndexByNameIgnoringWhiteSpace(text);
}

int32 TBRecord::GetFieldIndexByName(const PMString& name) const
{
    // Records are searched in tight loops: a name spelled as asked matches without lowering
    // either, and the asked name is lowered once, when a name of another spelling is met.
    std::optional<PMString> wanted;
    const int32 count = GetNumberOfFields();
    for (int32 i = 0; i < count; ++i) {
        if (!GetFieldObject(i) && !IsStoredCell(i)) continue;
        const PMString& other = NameOf(i);
        if (other.Units() == name.Units()) return i;
        if (!wanted) wanted = Lowered(name);
        if (TBStringUtils::CompareFieldName_FirstIsLowerCase(*wanted, other)) return i;
    }
    return -1;
}

ITBField* TBRecord::QueryFieldByNameIgnoringWhiteSpace(const PMString& name) const
{
    ITBField* field = GetFieldByNameIgnoringWhiteSpace(name);
    if (field) field->AddRef();
    return field;
}

// Changing the fields: a stored record leaves its store first.

void TBRecord::Replace(ITBField* oldField, ITBField* newField)
{
    LeaveStore();
    TBRefCountedList<ITBField>& fields = FieldObjects();
    for (int32 i = 0; i < fields.Length(); ++i) {
        if (fields.GetAt(static_cast<uint32>(i)) != oldField) continue;
        fields.Replace(static_cast<uint32>(i), newField);
        return;
    }
}

void TBRecord::AddField(ITBField* field)
{
    LeaveStore();
    FieldObjects().Append(field);
}

ITBField* TBRecord::AddNewField()
{
    ITBField* field = new TBField;
    AddField(field);
    return field;
}

void TBRecord::RemoveFieldByIndex(int16 index)
{
    LeaveStore();
    FieldObjects().Remove(static_cast<uint32>(static_cast<int32>(index)));
}

// Placed and updated state. A cell of the store is never placed and never differs from the
// document (see TBValueStore.h), so only field objects are asked.

void TBRecord::ResetAllFieldsPlacedStatus()
{
    for (ITBField* field : Fields())
        if (field) field->ResetPlacedStatus();
}

void TBRecord::ResetAllFieldsUpdatedStatus()
{
    const int32 count = GetNumberOfFields();
    for (int32 i = 0; i < count; ++i) {
        if (ITBField* field = GetFieldObject(i))
            field->SetUpdatedBySync(kFalse);
        else if (IsStoredCell(i))
            fStore->SetFlags(fRow, i, static_cast<ITBField::Flags>(FlagsOf(i) & ~ITBField::kUpdatedBySync));
    }
}

void TBRecord::ResetAllFieldsContentDiffersStatus()
{
    for (ITBField* field : Fields())
        if (field) field->SetDocState(ITBField::kDocStateNotPlaced);
}

bool16 TBRecord::AnyFieldsPlaced() const
{
    for (ITBField* field : Fields())
        if (field && field->IsPlaced()) return kTrue;
    return kFalse;
}

bool16 TBRecord::AnyFieldsPlacedMultiple() const
{
    for (ITBField* field : Fields())
        if (field && field->GetPlacedCount() > 1) return kTrue;
    return kFalse;
}

namespace {

// Placed content of a deleted record always differs from the data, which no longer has it.
bool Differs(const ITBField* field, ITBRecord::eSynchroniseStatus status)
{
    if (field->GetDocState() == ITBField::kDocStateContentDiffers) return true;
    return field->IsPlaced() && status == ITBRecord::kDeleted;
}

}  // namespace

void TBRecord::AnyFieldsXXX(int16& anyPlaced, int16& anyContentDiffers) const
{
    anyPlaced = 0;
    anyContentDiffers = 0;
    for (ITBField* field : Fields()) {
        if (!field) continue;
        if (Differs(field, GetSynchroniseStatus())) anyContentDiffers = 1;
        if (field->IsPlaced()) anyPlaced = 1;
    }
}

bool16 TBRecord::AnyFieldsContentDiffers() const
{
    for (ITBField* field : Fields())
        if (field && Differs(field, GetSynchroniseStatus())) return kTrue;
    return kFalse;
}

bool16 TBRecord::AnyFieldHasFlag(ITBField::Flags flag) const
{
    const int32 count = GetNumberOfFields();
    for (int32 i = 0; i < count; ++i)
        if (FlagsOf(i) & flag) return kTrue;
    return kFalse;
}

bool16 TBRecord::AnyFieldsUpdatedByUser() const
{
    return AnyFieldHasFlag(ITBField::kUpdatedByUser);
}

bool16 TBRecord::AnyFieldsUpdatedBySync() const
{
    return AnyFieldHasFlag(ITBField::kUpdatedBySync);
}

void TBRecord::CreateRegularFieldsFormattedContent()
{
    // Fields computed by custom-field functions are left to the project, which builds them in
    // dependency order once the regular ones are done. A cell of the store is formatted by one
    // field object that takes each cell's value in turn, so that no object stays behind.
    TBRefCountedPtr<TBField> scratch(fStore ? new TBField : nullptr, kTrue);
    const int32 count = GetNumberOfFields();
    for (int32 i = 0; i < count; ++i) {
        ITBField* field = GetFieldObject(i);
        const bool stored = !field && IsStoredCell(i);
        if (!field && !stored) continue;
        ITBFieldDefinition* definition = DefinitionOf(i);
        if (definition && definition->UsesCustomFieldFunctions(nullptr)) continue;
        if (stored) {
            scratch->LoadFromStore(*fStore, fRow, i);
            field = scratch.get();
        }
        field->SetErroneous(kFalse);
        field->CreateFormattedContent(this);
        // The formatting may have asked for the field by name and made its object meanwhile.
        if (stored && IsStoredCell(i)) scratch->SaveToStore(*fStore, fRow, i);
    }
}

// State.

void TBRecord::SetHasGeometry(int16 hasGeometry)
{
    if (hasGeometry == 1)
        TBRecord::SetProductStateFlags(static_cast<int16>(TBRecord::GetProductStateFlags() | kHasGeometryFlag));
    else
        TBRecord::SetProductStateFlags(static_cast<int16>(TBRecord::GetProductStateFlags() & ~kHasGeometryFlag));
}

bool16 TBRecord::AllFieldsContainWhitespace() const
{
    const int32 count = GetNumberOfFields();
    for (int32 i = 0; i < count; ++i) {
        if (!GetFieldObject(i) && !IsStoredCell(i)) continue;
        if (!FieldContainsOnlyWhitespace(static_cast<int16>(i))) return kFalse;
    }
    return kTrue;
}

bool16 TBRecord::FieldContainsOnlyWhitespace(int16 index) const
{
    if (const ITBField* field = GetFieldObject(index)) return field->ContainsOnlyWhitespace();
    if (IsStoredCell(index)) {
        const TBTextArena::Text content = fStore->GetContent(fRow, index);
        // Most cells begin with a visible character of the first 128, which no rule of white
        // space takes: asking the character tables of every record read was most of the
        // look for blank records.
        if (content.Length() > 0) {
            const char16_t unit = content.At(0);
            if (unit > u' ' && unit < u'\x7f') return kFalse;
        }
        return content.IsAllWhiteSpace() ? kTrue : kFalse;
    }
    return kFalse;
}

bool16 TBRecord::DoesContentMatch(ITBRecord* other) const
{
    if (!other || other->GetNumberOfFields() != GetNumberOfFields()) return kFalse;
    const int32 count = GetNumberOfFields();
    for (int32 i = 0; i < count; ++i) {
        const ITBField* field = GetFieldObject(i);
        if (!field && !IsStoredCell(i)) return kFalse;
        ITBField* match = other->GetFieldByName(NameOf(i));
        if (!match) return kFalse;
        if (field ? !(match->GetContent() == field->GetContent())
                  : !fStore->GetContent(fRow, i).Equals(match->GetContent().Units()))
            return kFalse;
    }
    return kTrue;
}

bool16 TBRecord::HasTabularFields() const
{
    const int32 count = GetNumberOfFields();
    for (int32 i = 0; i < count; ++i) {
        ITBFieldDefinition* definition = DefinitionOf(i);
        if (definition && definition->GetType() == ITBFieldDefinition::kTabular) return kTrue;
    }
    return kFalse;
}

void TBRecord::SetTimeStampAsNow()
{
    SetTimeStamp(static_cast<uint32>(HostClock::Now().GetUnixTime()));
}

bool TBRecord::IsDataFieldAt(int32 index) const
{
    if (const ITBField* field = GetFieldObject(index)) return field->IsDataField() != kFalse;
    return (FlagsOf(index) & ITBField::kDataField) != 0;
}

ITBField* TBRecord::NewFieldOf(int32 index) const
{
    if (const ITBField* field = GetFieldObject(index)) return field->Duplicate();
    if (!IsStoredCell(index)) return nullptr;
    auto* field = new TBField;
    field->LoadFromStore(*fStore, fRow, index);
    return field;
}

ITBRecord* TBRecord::Clone() const
{
    auto* clone = new TBRecord(GetUniqueIdentifier());
    const int32 count = GetNumberOfFields();
    clone->ReserveFields(count);
    for (int32 i = 0; i < count; ++i)
        if (ITBField* field = NewFieldOf(i)) clone->AddField(field);
    return clone;
}

// Definitions.

void TBRecord::CheckDefinitionCount(const K2Vector<ITBFieldDefinition*>& definitions) const
{
    // A list that no longer matches the records would hand fields the wrong definitions (or
    // read past the vector): refuse before anything changes.
    if (static_cast<int32>(definitions.size()) == GetNumberOfFields()) return;
    PMString message("The record \"");
    message.Append(GetUniqueIdentifier());
    message.Append("\" has ");
    message.AppendNumber(GetNumberOfFields());
    message.Append(" fields but there are ");
    message.AppendNumber(static_cast<int32>(definitions.size()));
    message.Append(" field definitions.");
    throw TBError(kTBUnexpectedErr, message);
}

ITBField* TBRecord::FieldForDefinition(int32 index, ITBFieldDefinition* definition)
{
    if (ITBField* field = GetFieldObject(index)) return field;
    if (!IsStoredCell(index)) return nullptr;
    // A cell takes its column's definition. A column read without one takes the first it is
    // given, for every row (the rows of a store are linked to one list of definitions); any
    // other makes the field an object.
    ITBFieldDefinition* column = fStore->GetDefinition(index);
    if (!column) fStore->SetDefinition(index, definition);
    if (!column || column == definition) return nullptr;
    return Materialize(index);
}

bool TBRecord::SetDefinitionsAndBuildKeys(ITBRecord* const* first, ITBRecord* const* last,
                                          const std::vector<ITBFieldDefinition*>& definitions, bool refuseMismatched)
{
    // The rows of each store met, each once. Records of one store mostly follow each other.
    // The fields are counted in the same walk: a walk of its own over a million records was
    // as long as this one.
    std::unordered_map<TBValueStore*, std::vector<bool>> rows;
    TBValueStore* lastStore = nullptr;
    std::vector<bool>* lastSeen = nullptr;
    const auto expected = static_cast<int32>(definitions.size());
    // Every record (but nulls) is a plain one whose every field is a cell, without a string of
    // its key to keep in step.
    bool onlyPlainRows = true;
    for (ITBRecord* const* at = first; at != last; ++at) {
        ITBRecord* record = *at;
        if (!record) {
            if (refuseMismatched) return false;
            continue;
        }
        // The common record's type told once: its field count then asked without a virtual call.
        const bool common = typeid(*record) == typeid(TBRecord);
        TBRecord* plain = common ? static_cast<TBRecord*>(record) : PlainRecordOf(record);
        if (refuseMismatched &&
            (common ? plain->TBRecord::GetNumberOfFields() : record->GetNumberOfFields()) != expected)
            return false;
        onlyPlainRows = onlyPlainRows && common && plain->HoldsOnlyCells() && !plain->KeyString();
        if (!plain || !plain->fStore) continue;
        if (plain->fStore != lastStore) {
            lastStore = plain->fStore;
            lastSeen = &rows[lastStore];
            lastSeen->resize(lastStore->CountRows());
        }
        (*lastSeen)[plain->fRow] = true;
    }
    for (auto& [store, seen] : rows) {
        if (static_cast<uint32>(std::count(seen.begin(), seen.end(), true)) != store->CountLiveRows()) continue;
        const int32 columns = std::min(store->CountColumns(), static_cast<int32>(definitions.size()));
        for (int32 c = 0; c < columns; ++c) store->SetDefinition(c, definitions[static_cast<size_t>(c)]);
    }
    // The key fields of the list, asked once: asked of every field of every record, they were
    // a call per cell. A stored record without field objects linked to the whole list has its
    // key fields where the list has them.
    std::vector<int32> keyColumns;
    for (size_t c = 0; c < definitions.size(); ++c)
        if (definitions[c] && definitions[c]->IsKeyField()) keyColumns.push_back(static_cast<int32>(c));
    const auto linkedWhole = static_cast<int32>(definitions.size());
    // A key field past the columns a key reference can name has its texts copied into the
    // keys' own texts, which are then added in the order of the records, as before.
    if (onlyPlainRows && keyColumns.size() == 1 && keyColumns[0] < UINT8_MAX && StoresLinkedWhole(rows, definitions)) {
        // Then each record's fields are linked already and its key is the key field's cell: the
        // keys are set row by row in the stores, without a second walk over the records (a
        // million objects read again, a tenth of a reopen's linking and keys).
        bool keyChanged = false;
        for (auto& [store, seen] : rows)
            for (uint32 row = 0; row < seen.size(); ++row)
                if (seen[row] && StoredKeyToContent(*store, row, keyColumns[0])) keyChanged = true;
        if (keyChanged) NoteKeyChange();
        return true;
    }
    // A row without field objects in a store whose every column has the definition given
    // keeps its cells as they are: FieldForDefinition would answer nil for each.
    const TBValueStore* checkedStore = nullptr;
    bool storeLinked = false;
    // The keys a million rows take are one change, counted once: each counted in turn was a
    // fortieth of a reopen.
    bool keyChanged = false;
    for (ITBRecord* const* at = first; at != last; ++at) {
        ITBRecord* record = *at;
        if (!record) continue;
        TBRecord* plain = PlainRecordOf(record);
        const int32 fields = record->GetNumberOfFields();
        const int32 count = std::min(fields, linkedWhole);
        const bool cellsOnly = plain && plain->HoldsOnlyCells();
        if (cellsOnly && plain->fStore != checkedStore) {
            checkedStore = plain->fStore;
            storeLinked = true;
            for (int32 c = 0; c < count && storeLinked; ++c)
                storeLinked = checkedStore->GetDefinition(c) == definitions[static_cast<size_t>(c)];
        }
        for (int32 i = 0; i < count && !(cellsOnly && storeLinked); ++i) {
            ITBFieldDefinition* definition = definitions[static_cast<size_t>(i)];
            if (!plain) {
                SetDefinitionAt(record, i, definition);
            } else if (ITBField* field = plain->FieldForDefinition(i, definition)) {
                field->SetFieldDefinition(definition);
            }
        }
        // A kind of record of its own may build its key its own way.
        if (plain && plain->HoldsOnlyCells() && fields == linkedWhole &&
            typeid(*record) == typeid(TBRecord))
            plain->BuildKeyOf(keyColumns, &keyChanged);
        else
            record->BuildUniqueIdentifier();
    }
    if (keyChanged) NoteKeyChange();
    return true;
}

bool16 TBRecord::CleanseContentAt(ITBRecord* record, int32 index)
{
    if (auto* plain = dynamic_cast<TBRecord*>(record)) return plain->CleanseContentOf(index);
    ITBField* field = record ? record->GetFieldByIndex(static_cast<int16>(index)) : nullptr;
    if (!field) throw TBError(__FILE__, __LINE__);
    return field->CleanseContent();
}

bool16 TBRecord::CleanseContentOf(int32 index)
{
    if (IsStoredCell(index)) {
        // A column read from a file is known clean without reading its every cell again.
        if (!fStore->MayHoldControlUnits(index) || !fStore->GetContent(fRow, index).HasControlUnit()) return kFalse;
    }
    ITBField* field = GetFieldByIndex(static_cast<int16>(index));
    if (!field) throw TBError(__FILE__, __LINE__);
    return field->CleanseContent();
}

bool TBRecord::CleanseContents(ITBRecord* record)
{
    auto* plain = dynamic_cast<TBRecord*>(record);
    const int32 count = record->GetNumberOfFields();
    bool cleansed = false;
    // The cells of columns known clean are not looked at: a synchronisation cleanses every
    // field of every record read.
    const bool cellsOnly = plain && plain->HoldsOnlyCells();
    for (int32 i = 0; i < count; ++i) {
        if (cellsOnly && !plain->fStore->MayHoldControlUnits(i)) continue;
        if ((plain ? plain->CleanseContentOf(i) : CleanseContentAt(record, i)) == 1) cleansed = true;
    }
    return cleansed;
}

bool TBRecord::CleanseAndTellBlank(ITBRecord* record, bool& cleansed, int32& fields)
{
    auto* plain = typeid(*record) == typeid(TBRecord) ? static_cast<TBRecord*>(record) : nullptr;
    if (!plain || !plain->HoldsOnlyCells()) {
        if (CleanseContents(record)) cleansed = true;
        const bool blank = record->AllFieldsContainWhitespace();
        fields = record->GetNumberOfFields();
        return blank;
    }
    const TBValueStore& store = *plain->fStore;
    const int32 count = plain->TBRecord::GetNumberOfFields();
    for (int32 i = 0; i < count; ++i)
        if (store.MayHoldControlUnits(i) && plain->CleanseContentOf(i) == 1) cleansed = true;
    bool blank = true;
    if (!plain->HoldsOnlyCells()) {
        // A cell cleansed has its object now, which tells its white space itself.
        blank = plain->TBRecord::AllFieldsContainWhitespace();
    } else {
        // Every field is a stored cell: as FieldContainsOnlyWhitespace tells each.
        for (int32 i = 0; i < count && blank; ++i) {
            const TBTextArena::Text content = store.GetContent(plain->fRow, i);
            if (content.Length() > 0) {
                const char16_t unit = content.At(0);
                if (unit > u' ' && unit < u'\x7f') blank = false;
            }
            if (blank && !content.IsAllWhiteSpace()) blank = false;
        }
    }
    fields = plain->TBRecord::GetNumberOfFields();
    return blank;
}

int32 TBRecord::ContentLengthAt(const ITBRecord* record, int32 index)
{
    const auto* plain = dynamic_cast<const TBRecord*>(record);
    if (plain && plain->IsStoredCell(index))
        return static_cast<int32>(plain->fStore->GetContent(plain->fRow, index).Length());
    const ITBField* field = record ? record->GetFieldByIndex(static_cast<int16>(index)) : nullptr;
    return field ? field->GetContent().CharCount() : 0;
}

int64 TBRecord::ContentUnitsOf(const ITBRecord* record, bool formatted)
{
    if (!record) return 0;
    const TBRecord* plain = PlainRecordOf(record);
    const int32 fields = record->GetNumberOfFields();
    int64 units = 0;
    for (int32 i = 0; i < fields; ++i) {
        if (plain && plain->IsStoredCell(i)) {
            const TBValueStore& store = *plain->fStore;
            units += formatted ? RecordShownText(store, plain->fRow, i).Length()
                               : store.GetContent(plain->fRow, i).Length();
        } else if (const ITBField* field = record->GetFieldByIndex(static_cast<int16>(i))) {
            units += (formatted ? field->GetFormattedContent() : field->GetContent()).CharCount();
        }
    }
    return units;
}

bool TBRecord::IsDataFieldIn(const ITBRecord* record, int32 index)
{
    if (const auto* plain = dynamic_cast<const TBRecord*>(record)) return plain->IsDataFieldAt(index);
    const ITBField* field = record ? record->GetFieldByIndex(static_cast<int16>(index)) : nullptr;
    return field && field->IsDataField();
}

int32 TBRecord::CompareContentAt(const ITBRecord* lhs, const ITBRecord* rhs, int32 index)
{
    const auto* a = dynamic_cast<const TBRecord*>(lhs);
    const auto* b = dynamic_cast<const TBRecord*>(rhs);
    if (a && b && a->IsStoredCell(index) && b->IsStoredCell(index))
        return a->fStore->GetContent(a->fRow, index).Compare(b->fStore->GetContent(b->fRow, index));
    const PMString& left = lhs->GetFieldAt(static_cast<int16>(index))->GetContent();
    const PMString& right = rhs->GetFieldAt(static_cast<int16>(index))->GetContent();
    if (left == right) return 0;
    return left < right ? -1 : 1;
}

size_t TBRecord::HashContentAt(const ITBRecord* record, int32 index)
{
    if (const auto* plain = dynamic_cast<const TBRecord*>(record)) return plain->HashContentOf(index);
    const ITBField* field = record->GetFieldAt(static_cast<int16>(index));
    return TBTextArena::HashUnits(field ? std::u16string_view(field->GetContent().Units()) : std::u16string_view());
}

size_t TBRecord::HashContentOf(int32 index) const
{
    if (IsStoredCell(index)) return fStore->GetContent(fRow, index).Hash();
    const ITBField* field = GetFieldAt(static_cast<int16>(index));
    return TBTextArena::HashUnits(field ? std::u16string_view(field->GetContent().Units()) : std::u16string_view());
}

bool TBRecord::SameContentAt(const ITBRecord* lhs, int32 leftIndex, const ITBRecord* rhs, int32 rightIndex)
{
    const auto* a = dynamic_cast<const TBRecord*>(lhs);
    const auto* b = dynamic_cast<const TBRecord*>(rhs);
    const bool leftCell = a && a->IsStoredCell(leftIndex);
    const bool rightCell = b && b->IsStoredCell(rightIndex);
    if (leftCell && rightCell)
        return a->fStore->GetContent(a->fRow, leftIndex).Equals(b->fStore->GetContent(b->fRow, rightIndex));
    const ITBField* right = rightCell ? nullptr : rhs->GetFieldByIndex(static_cast<int16>(rightIndex));
    if (leftCell) return right && a->fStore->GetContent(a->fRow, leftIndex).Equals(right->GetContent().Units());
    const ITBField* left = lhs->GetFieldByIndex(static_cast<int16>(leftIndex));
    if (rightCell) return left && b->fStore->GetContent(b->fRow, rightIndex).Equals(left->GetContent().Units());
    return left && right && left->GetContent() == right->GetContent();
}

TBRecord::FormattingScratch::~FormattingScratch()
{
    if (fField) fField->Release();
}

void TBRecord::CreateFormattedContentAt(ITBRecord* record, int32 index)
{
    FormattingScratch scratch;
    CreateFormattedContentAt(record, index, scratch);
}

void TBRecord::FormatCellAsItsContent(int32 index)
{
    // What CreateFormattedContent and SetErroneous(kFalse) leave in the field's object, whose
    // formatting gives the content back as it is (TBField::FormatsAsItsContent).
    const ITBField::Flags flags = fStore->GetFlags(fRow, index);
    const TBTextArena::Text content = fStore->GetContent(fRow, index);
    if (flags & ITBField::kFormattedBuilt) {
        bool sameText = false;
        switch (fStore->GetFormattedState(fRow, index)) {
            case TBValueStore::kFormattedIsContent:
                sameText = true;
                break;
            case TBValueStore::kFormattedAside:
                sameText = fStore->GetFormattedText(fRow, index).Equals(content);
                break;
            default:
                sameText = content.IsEmpty();
                break;
        }
        if ((flags & kValidBits) != ITBField::kFormattedValid || !sameText) SetTimeStampAsNow();
    }
    fStore->SetFormattedState(fRow, index,
                              content.IsEmpty() ? TBValueStore::kFormattedNone : TBValueStore::kFormattedIsContent,
                              TBTextArena::kEmpty);
    fStore->SetFlags(fRow, index,
                     static_cast<ITBField::Flags>((flags & ~(kValidBits | ITBField::kErroneous)) |
                                                  ITBField::kFormattedBuilt | ITBField::kFormattedValid));
}

const TBRecord::FormattingScratch::Way& TBRecord::FormattingScratch::WayOf(const ITBFieldDefinition* definition)
{
    const int32 revision = definition ? definition->GetRevisionNumber() : 0;
    if (definition != fDefinition || revision != fRevision || !definition) {
        fDefinition = definition;
        fRevision = revision;
        Decide(definition, fWay);
    }
    return fWay;
}

void TBRecord::FormattingScratch::Decide(const ITBFieldDefinition* definition, Way& way)
{
    way.fAsContent = TBField::FormatsAsItsContentUnlessKeys(definition, way.fKeys);
    way.fWithoutObject = TBField::FormatsWithoutObject(definition);
    way.fFromContentAlone = TBField::FormatsFromContentAlone(definition);
}

namespace {

// Whether `key` occurs in `text`, searched where the text lies when it takes a byte a unit.
bool TextHolds(const TBTextArena::Text& text, std::u16string_view key)
{
    if (key.size() > text.Length()) return false;
    if (text.IsWide()) return text.Units().find(key) != std::u16string::npos;
    // A unit beyond a byte occurs in no narrow text.
    char narrow[64];
    if (key.size() > sizeof narrow) return text.Units().find(key) != std::u16string::npos;
    for (size_t i = 0; i < key.size(); ++i) {
        if (key[i] > 0xFF) return false;
        narrow[i] = static_cast<char>(key[i]);
    }
    const std::string_view units(reinterpret_cast<const char*>(text.Bytes()), text.Length());
    return units.find(std::string_view(narrow, key.size())) != std::string_view::npos;
}

bool TextHoldsAnyOf(const TBTextArena::Text& text, const std::vector<std::u16string>& keys)
{
    for (const std::u16string& key : keys)
        if (TextHolds(text, key)) return true;
    return false;
}

// The look-ups of a table of what earlier cells of a column gave, counted a window at a time.
// In a column whose values do not repeat (names, prices, article numbers) such a table finds
// nothing and only costs its misses, each a read of a table too large for the cache, and its
// copies: a window that found little tells such a column.
class LookUpWindow {
public:
    static constexpr uint32 kWindow = 4096;
    static constexpr uint32 kFewestFound = kWindow / 8;

    // Counts a look-up; false when it ended a window that found fewer than kFewestFound.
    bool Looked(bool found)
    {
        fFound += found ? 1 : 0;
        if (++fLooked < kWindow) return true;
        const bool worth = fFound >= kFewestFound;
        fLooked = fFound = 0;
        return worth;
    }

private:
    uint32 fLooked = 0;
    uint32 fFound = 0;
};

}  // namespace

// FormatValue of a definition that formats from the content alone gives the same text and
// valid bits for the same content, and the same number where the definition sets one (numbers
// and dates; other texts keep the cell's): a few of the latest contents of a column each
// keep what it gave. A date's text without an input format is read from the content unless the
// cell is in error, so that mark is part of what is kept for.
//
// The cells of a column read from a file or a snapshot share the reference of a repeated text
// (TBTextArena.h): an entry is found by the content's store and reference where a cell of
// that text found it before, without the text's hash and comparison, for as long as the entry
// holds what it held then (its generation).
struct TBRecord::FormattingMemo {
    explicit FormattingMemo(const ITBFieldDefinition* definition) : fSetsNumber(SetsNumber(definition)) {}
    static bool SetsNumber(const ITBFieldDefinition* definition)
    {
        return definition && (definition->GetType() == ITBFieldDefinition::kNumeric ||
                              definition->GetType() == ITBFieldDefinition::kDateTime);
    }
    struct Entry {
        bool fUsed = false;
        bool fErroneous = false;
        bool fAside = false;  // the text is neither empty nor the content: the cell keeps it aside
        std::u16string fContent;
        std::u16string fFormatted;
        ITBField::Flags fValid = 0;
        double fReal = 0;
        // The text aside as the arena of column fColumn of the store numbered fStore (Serial)
        // holds it, for the next cell there to take rather than a copy: a text never changes
        // where it lies. 0: none yet.
        uint64 fStore = 0;
        int32 fColumn = -1;
        TBTextArena::Ref fRef = TBTextArena::kEmpty;
        uint32 fGeneration = 0;  // counts the contents the entry took
    };
    // The entry for `content`, the text of reference `ref` in the store numbered `store`;
    // `holds` tells whether it keeps what that content gave, else the caller fills it.
    Entry& SlotOf(uint64 store, TBTextArena::Ref ref, const TBTextArena::Text& content, bool erroneous, bool& holds)
    {
        // Made with the first cell that is formatted: many columns format as their content.
        if (fSlots.empty()) {
            fSlots.resize(kSlots);
            fByRef.resize(kRefSlots);
        }
        Known& known = fByRef[KnownAt(store, ref, erroneous)];
        if (known.fStore == store && known.fRef == ref && known.fErroneous == erroneous &&
            fSlots[known.fSlot].fGeneration == known.fGeneration) {
            holds = true;
            return fSlots[known.fSlot];
        }
        const auto at = static_cast<uint32>((content.Hash() ^ (erroneous ? 0x9E3779B9u : 0u)) % kSlots);
        Entry& entry = fSlots[at];
        holds = entry.fUsed && entry.fErroneous == erroneous && content.Equals(entry.fContent);
        if (!holds) ++entry.fGeneration;
        known = {store, ref, at, entry.fGeneration, erroneous};
        if (!fWindow.Looked(holds)) fUseful = false;
        return entry;
    }
    // False once the memo found too few of the contents it was asked for: the column's
    // formatting goes on without it.
    bool Useful() const { return fUseful; }

    static constexpr size_t kSlots = 4093;
    static constexpr uint32 kRefSlotBits = 13;
    static constexpr size_t kRefSlots = size_t{1} << kRefSlotBits;
    struct Known {
        uint64 fStore = 0;  // no store has serial 0
        TBTextArena::Ref fRef = TBTextArena::kEmpty;
        uint32 fSlot = 0;
        uint32 fGeneration = 0;
        bool fErroneous = false;
    };
    static size_t KnownAt(uint64 store, TBTextArena::Ref ref, bool erroneous)
    {
        const uint64 mixed = (store * 0x9E3779B97F4A7C15ull) ^ (uint64{ref} << 1 | (erroneous ? 1 : 0));
        return static_cast<size_t>((mixed * 0xFF51AFD7ED558CCDull) >> (64 - kRefSlotBits));
    }

    const bool fSetsNumber;
    std::vector<Entry> fSlots;
    std::vector<Known> fByRef;
    LookUpWindow fWindow;
    bool fUseful = true;
};

void TBRecord::FormatCell(ITBRecord* record, int32 index, PMString& content, PMString& formatted,
                          FormattingMemo* memo)
{
    // What loading a field object with the cell, CreateFormattedContent, SetErroneous(kFalse)
    // and SaveToStore did; the object's load and save were a sixth of the first load's
    // formatting. The content stays as it is: nothing that may change it runs.
    TBValueStore& store = *fStore;
    const ITBFieldDefinition& definition = *store.GetDefinition(index);
    const TBTextArena::Text text = store.GetContent(fRow, index);
    const ITBField::Flags before = store.GetFlags(fRow, index);
    ITBField::Flags flags = static_cast<ITBField::Flags>((before & ~kValidBits) | ITBField::kFormattedBuilt);
    PMReal real = store.GetReal(fRow, index);
    const bool erroneous = (before & ITBField::kErroneous) != 0;
    bool held = false;
    FormattingMemo::Entry* slot =
        memo ? &memo->SlotOf(store.Serial(), store.GetContentRef(fRow, index), text, erroneous, held) : nullptr;
    std::u16string_view built;
    if (held) {
        built = slot->fFormatted;
        flags = static_cast<ITBField::Flags>(flags | slot->fValid);
        if (memo->fSetsNumber) real = slot->fReal;
    } else {
        text.AssignTo(content);
        formatted.clear();
        TBField::Formatting value{definition, content, record, nullptr, flags, real};
        TBField::FormatValue(value, formatted);
        built = formatted.Units();
        if (slot) {
            slot->fUsed = true;
            slot->fErroneous = erroneous;
            slot->fAside = !built.empty() && !text.Equals(built);
            slot->fContent = content.Units();
            slot->fFormatted = formatted.Units();
            slot->fValid = static_cast<ITBField::Flags>(flags & kValidBits);
            slot->fReal = ToDouble(real);
            slot->fStore = 0;
        }
    }
    const TBTextArena::Text earlier = store.GetFormattedText(fRow, index);
    if (record && (before & ITBField::kFormattedBuilt) &&
        ((flags & kValidBits) != (before & kValidBits) || !earlier.Equals(built)))
        record->SetTimeStampAsNow();
    // The formatting may have asked for the field by name and made its object meanwhile.
    if (!IsStoredCell(index)) return;
    if (slot && slot->fAside) {
        // As SetFormattedText, the text shared with the cells of the column that have it.
        const bool kept = store.GetFormattedState(fRow, index) == TBValueStore::kFormattedAside && earlier.Equals(built);
        if (!kept) {
            if (slot->fStore != store.Serial() || slot->fColumn != index) {
                slot->fRef = store.Texts(index).Add(built);
                slot->fStore = store.Serial();
                slot->fColumn = index;
            }
            store.SetFormattedState(fRow, index, TBValueStore::kFormattedAside, slot->fRef);
        }
    } else {
        store.SetFormattedText(fRow, index, built);
    }
    store.SetFlags(fRow, index, static_cast<ITBField::Flags>(flags & ~ITBField::kErroneous));
    store.SetReal(fRow, index, ToDouble(real));
}

bool TBRecord::FormatCellWithoutObject(ITBRecord* record, int32 index, const FormattingScratch::Way& way,
                                       int32 revision, bool keepCurrent, PMString* content, PMString* formatted,
                                       FormattingMemo* memo)
{
    TBValueStore& store = *fStore;
    const bool alone = way.fFromContentAlone;
    if (alone && keepCurrent && store.IsFormatCurrent(fRow, index, revision)) return true;
    if (way.fAsContent != TBField::kNotAsContent) {
        const TBTextArena::Text text = store.GetContent(fRow, index);
        if (TBField::FormatsAsItsContent(way.fAsContent, text) && !TextHoldsAnyOf(text, way.fKeys)) {
            FormatCellAsItsContent(index);
            if (alone) store.MarkFormatCurrent(fRow, index, revision);
            return true;
        }
    }
    if (!way.fWithoutObject) return false;
    if (content && formatted) {
        FormatCell(record, index, *content, *formatted, alone ? memo : nullptr);
    } else {
        // A formatting may format another cell on the way: each borrows texts of its own.
        TBScratchText texts(2);
        FormatCell(record, index, texts.Text(0), texts.Text(1));
    }
    if (alone && IsStoredCell(index)) store.MarkFormatCurrent(fRow, index, revision);
    return true;
}

// What the fresh cells of one column of a store were formatted as, told by their content's
// reference in the column's arena: a text never changes where it lies, and the cells of a file's
// column share the reference of a repeated text, so each text is looked into and formatted once
// for the column rather than once a cell.
//
// Whether a content formats as itself, and is empty, is kept for the latest few references. What
// a formatting made of a content (FormattingMemo: the same text, valid bits and, where the
// definition sets one, number for the same content and mark of error) is kept for every content
// up to kMostOutcomes of them, the text by its reference in the same arena.
struct TBRecord::ContentsSeen {
    struct Way {
        TBTextArena::Ref fRef = TBTextArena::kEmpty;
        bool fKnown = false;
        bool fAsContent = false;
        bool fEmpty = false;
    };
    struct Outcome {
        uint64 fKey = 0;  // 0: a free slot
        TBTextArena::Ref fAside = TBTextArena::kEmpty;
        TBValueStore::eFormatted fState = TBValueStore::kFormattedNone;
        ITBField::Flags fValid = 0;
        double fReal = 0;
    };
    static constexpr uint32 kWayBits = 8;
    static constexpr size_t kMostOutcomes = size_t{1} << 16;

    explicit ContentsSeen(bool setsNumber) : fSetsNumber(setsNumber) {}

    Way& WayOf(TBTextArena::Ref ref)
    {
        if (fWays.empty()) fWays.resize(size_t{1} << kWayBits);
        return fWays[(ref * 0x9E3779B1u) >> (32 - kWayBits)];
    }
    // Nil as well once too few of the references asked for were found: the outcomes go then.
    const Outcome* Find(TBTextArena::Ref ref, bool erroneous)
    {
        if (fStopped) return nullptr;
        const Outcome* found = Look(ref, erroneous);
        if (!fWindow.Looked(found != nullptr)) {
            fStopped = true;
            std::vector<Outcome>().swap(fOutcomes);
            return nullptr;
        }
        return found;
    }
    // The cell given the outcome, as FormatCell of the same content gives it.
    void Apply(TBValueStore& store, uint32 row, int32 index, const Outcome& outcome, ITBField::Flags before,
               int32 revision) const
    {
        store.SetFormattedCell(
            row, index, outcome.fState, outcome.fAside,
            static_cast<ITBField::Flags>(((before & ~kValidBits) | ITBField::kFormattedBuilt | outcome.fValid) &
                                         ~ITBField::kErroneous),
            fSetsNumber ? &outcome.fReal : nullptr, revision);
    }
    // Whether Keep keeps another outcome.
    bool KeepsMore() const { return !fStopped && fKept < kMostOutcomes; }
    void Keep(const Outcome& outcome, TBTextArena::Ref ref, bool erroneous)
    {
        if (fStopped || fKept == kMostOutcomes) return;
        if (2 * (fKept + 1) > fOutcomes.size()) Grow();
        Outcome& slot = Place(KeyOf(ref, erroneous));
        if (slot.fKey != 0) return;
        slot = outcome;
        slot.fKey = KeyOf(ref, erroneous);
        ++fKept;
    }

    const bool fSetsNumber;

private:
    const Outcome* Look(TBTextArena::Ref ref, bool erroneous) const
    {
        if (fOutcomes.empty()) return nullptr;
        const uint64 key = KeyOf(ref, erroneous);
        for (size_t i = SlotOf(key);; i = (i + 1) & (fOutcomes.size() - 1)) {
            if (fOutcomes[i].fKey == key) return &fOutcomes[i];
            if (fOutcomes[i].fKey == 0) return nullptr;
        }
    }
    static uint64 KeyOf(TBTextArena::Ref ref, bool erroneous) { return (uint64{ref} << 1 | (erroneous ? 1 : 0)) + 1; }
    size_t SlotOf(uint64 key) const
    {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(fOutcomes.size())));
    }
    Outcome& Place(uint64 key)
    {
        size_t i = SlotOf(key);
        while (fOutcomes[i].fKey != 0 && fOutcomes[i].fKey != key) i = (i + 1) & (fOutcomes.size() - 1);
        return fOutcomes[i];
    }
    void Grow()
    {
        std::vector<Outcome> kept(std::max<size_t>(64, 2 * fOutcomes.size()));
        kept.swap(fOutcomes);
        for (const Outcome& outcome : kept)
            if (outcome.fKey != 0) Place(outcome.fKey) = outcome;
    }

    std::vector<Way> fWays;
    std::vector<Outcome> fOutcomes;
    size_t fKept = 0;
    LookUpWindow fWindow;
    bool fStopped = false;
};

bool TBRecord::FormatFreshCellFromStore(TBValueStore& store, uint32 row, int32 index,
                                        const FormattingScratch::Way& way, int32 revision, ContentsSeen& seen)
{
    // A cell built before may need its record's time stamp, one held by an object its object.
    const ITBField::Flags before = store.GetFlags(row, index);
    if ((before & ITBField::kFormattedBuilt) || store.IsHeldByObject(row, index) ||
        store.GetFormattedState(row, index) != TBValueStore::kFormattedNone)
        return false;
    if (FormatFreshCellAsItsContent(store, row, index, way, revision, seen, before)) return true;
    if (!way.fWithoutObject) return false;
    const ContentsSeen::Outcome* outcome =
        seen.Find(store.GetContentRef(row, index), (before & ITBField::kErroneous) != 0);
    if (!outcome) return false;
    // As FormatCell of the same content, the cell holding no formatted text before.
    seen.Apply(store, row, index, *outcome, before, revision);
    return true;
}

bool TBRecord::FormatFreshCellAsItsContent(TBValueStore& store, uint32 row, int32 index,
                                           const FormattingScratch::Way& way, int32 revision, ContentsSeen& seen,
                                           ITBField::Flags before)
{
    bool asContent = false;
    bool empty = false;
    if (way.fAsContent == TBField::kAsContent && way.fKeys.empty()) {
        asContent = true;
        empty = store.ContentIsEmpty(row, index);
    } else if (way.fAsContent != TBField::kNotAsContent) {
        const TBTextArena::Ref ref = store.GetContentRef(row, index);
        ContentsSeen::Way& known = seen.WayOf(ref);
        if (!known.fKnown || known.fRef != ref) {
            const TBTextArena::Text text = store.GetContent(row, index);
            known = {ref, true, TBField::FormatsAsItsContent(way.fAsContent, text) && !TextHoldsAnyOf(text, way.fKeys),
                     text.IsEmpty()};
        }
        asContent = known.fAsContent;
        empty = known.fEmpty;
    }
    if (asContent) {
        // As FormatCellAsItsContent of a cell never built.
        store.SetFormattedCell(row, index, empty ? TBValueStore::kFormattedNone : TBValueStore::kFormattedIsContent,
                               TBTextArena::kEmpty,
                               static_cast<ITBField::Flags>((before & ~(kValidBits | ITBField::kErroneous)) |
                                                            ITBField::kFormattedBuilt | ITBField::kFormattedValid),
                               nullptr, revision);
        return true;
    }
    return false;
}

bool TBRecord::FormatColumnsAsTheirContent(TBValueStore& store, uint32 rows, const std::vector<int32>& columns,
                                           bool keepCurrent, std::vector<std::vector<uint64>>& done)
{
    // Too few rows are done sooner than threads are started; a row stamped on a change would be
    // written from every thread.
    constexpr uint32 kFewestRows = 1u << 14;
    if (rows < kFewestRows || columns.size() < 2 || !store.RowsAllMadeSinceMark()) return false;
    struct Column {
        int32 fIndex = 0;
        FormattingScratch::Way fWay;
        int32 fRevision = 0;
        std::vector<uint64>* fDone = nullptr;
    };
    // Each column's way decided here, as the pass decides it from the same definition.
    std::vector<Column> taken;
    done.assign(columns.size(), {});
    for (size_t k = 0; k < columns.size(); ++k) {
        const int32 index = columns[k];
        const ITBFieldDefinition* definition = store.GetDefinition(index);
        if (!definition) continue;
        // A column given twice is formatted by the pass alone.
        if (std::count(columns.begin(), columns.end(), index) != 1) continue;
        Column column;
        column.fIndex = index;
        FormattingScratch::Decide(definition, column.fWay);
        if (!column.fWay.fFromContentAlone || column.fWay.fAsContent == TBField::kNotAsContent) continue;
        column.fRevision = definition->GetRevisionNumber();
        done[k].assign((size_t{rows} + 63) / 64, 0);
        column.fDone = &done[k];
        taken.push_back(std::move(column));
    }
    if (taken.size() < 2) return false;
    TBColumnWorkers workers(TBColumnWorkers::Beside(taken.size() - 1));
    workers.Run(taken.size(), [&](size_t t) {
        const Column& column = taken[t];
        ContentsSeen seen(false);
        std::vector<uint64>& bits = *column.fDone;
        if (column.fWay.fKeys.empty()) {
            // As FormatFreshCellAsItsContent of each cell, the column's cells taken at once, the
            // first row's too: the pass decides the column's way by the first cell it formats,
            // which a row it passes over does not need. Either way formats a text without white
            // space at its ends as itself.
            const TBField::eAsContent way = column.fWay.fAsContent;
            const auto asContent = [way](const TBTextArena::Text& text) {
                return way == TBField::kAsContent || TBField::FormatsAsItsContent(way, text);
            };
            store.FormatFreshCellsAsContent(column.fIndex, 0, rows, kValidBits | ITBField::kErroneous,
                                            ITBField::kFormattedBuilt | ITBField::kFormattedValid, column.fRevision,
                                            keepCurrent, bits.data(), asContent, true);
            return;
        }
        // The first row is formatted by the pass, which decides the column's way by it.
        for (uint32 row = 1; row < rows; ++row) {
            if (keepCurrent && store.IsFormatCurrent(row, column.fIndex, column.fRevision)) {
                bits[row / 64] |= uint64{1} << (row % 64);
                continue;
            }
            const ITBField::Flags before = store.GetFlags(row, column.fIndex);
            if ((before & ITBField::kFormattedBuilt) || store.IsHeldByObject(row, column.fIndex) ||
                store.GetFormattedState(row, column.fIndex) != TBValueStore::kFormattedNone)
                continue;
            if (FormatFreshCellAsItsContent(store, row, column.fIndex, column.fWay, column.fRevision, seen, before))
                bits[row / 64] |= uint64{1} << (row % 64);
        }
    });
    return true;
}

bool TBRecord::FormatBuiltCellFromStore(TBValueStore& store, uint32 row, int32 index,
                                        const FormattingScratch::Way& way, int32 revision, ContentsSeen& seen,
                                        ITBRecord* record)
{
    const ITBField::Flags before = store.GetFlags(row, index);
    if (!(before & ITBField::kFormattedBuilt) || store.IsHeldByObject(row, index) || !way.fWithoutObject ||
        way.fAsContent != TBField::kNotAsContent)
        return false;
    const ContentsSeen::Outcome* outcome =
        seen.Find(store.GetContentRef(row, index), (before & ITBField::kErroneous) != 0);
    if (!outcome) return false;
    // As FormatCell of the same content over the text the cell showed.
    const TBTextArena::Text shown = outcome->fState == TBValueStore::kFormattedAside ? store.Texts(index).Get(outcome->fAside)
                                    : outcome->fState == TBValueStore::kFormattedIsContent ? store.GetContent(row, index)
                                                                                          : TBTextArena::Text();
    if (record && ((before & kValidBits) != outcome->fValid || !store.GetFormattedText(row, index).Equals(shown)))
        record->SetTimeStampAsNow();
    seen.Apply(store, row, index, *outcome, before, revision);
    return true;
}

void TBRecord::KeepFreshCellOutcome(const TBValueStore& store, uint32 row, int32 index, ITBField::Flags before,
                                    int32 revision, ContentsSeen& seen)
{
    // A cell left current was formatted from its content alone, without an object.
    if (!seen.KeepsMore() || !store.IsFormatCurrent(row, index, revision)) return;
    ContentsSeen::Outcome outcome;
    outcome.fState = store.GetFormattedState(row, index);
    outcome.fAside = outcome.fState == TBValueStore::kFormattedAside ? store.GetFormattedRef(row, index)
                                                                     : TBTextArena::kEmpty;
    outcome.fValid = static_cast<ITBField::Flags>(store.GetFlags(row, index) & kValidBits);
    outcome.fReal = store.GetReal(row, index);
    seen.Keep(outcome, store.GetContentRef(row, index), (before & ITBField::kErroneous) != 0);
}

TBValueStore* TBRecord::StoreOfRowsInOrder(ITBRecord* const* first, ITBRecord* const* last,
                                           const std::vector<int32>& columns)
{
    if (first == last) return nullptr;
    const TBRecord* opening = PlainRecordOf(*first);
    TBValueStore* store = opening ? opening->fStore.Store() : nullptr;
    if (!store || opening->fRow != 0) return nullptr;
    for (int32 index : columns)
        if (index < 0 || index >= store->CountColumns()) return nullptr;
    uint32 row = 0;
    for (ITBRecord* const* at = first; at != last; ++at, ++row) {
        const TBRecord* plain = PlainRecordOf(*at);
        if (!plain || plain->fStore != store || plain->fRow != row || !plain->HoldsOnlyCells()) return nullptr;
    }
    return store;
}

void TBRecord::CreateFormattedContentAt(ITBRecord* record, int32 index, FormattingScratch& scratch)
{
    TBRecord* plain = PlainRecordOf(record);
    if (plain && plain->IsStoredCell(index)) {
        const FormattingScratch::Way& way = scratch.WayOf(plain->fStore->GetDefinition(index));
        if (plain->FormatCellWithoutObject(record, index, way, scratch.fRevision, scratch.fKeepCurrent, nullptr,
                                           nullptr))
            return;
    }
    if (plain && plain->IsStoredCell(index)) {
        // The scratch's object is used again unless a formatting under way has it (one cell's
        // formatting may build another's) or someone else kept a reference to it.
        const bool outer = !scratch.fBusy;
        const bool reuse = outer && scratch.fField && scratch.fField->GetRefCount() == 1;
        TBRefCountedPtr<TBField> field(reuse ? scratch.fField : new TBField, kTrue);
        scratch.fBusy = true;
        field->LoadFromStore(*plain->fStore, plain->fRow, index);
        field->CreateFormattedContent(record);
        field->SetErroneous(kFalse);
        // The formatting may have asked for the field by name and made its object meanwhile.
        if (plain->IsStoredCell(index)) field->SaveToStore(*plain->fStore, plain->fRow, index);
        if (!outer) return;
        scratch.fBusy = false;
        // A reference taken during the formatting keeps the object as it is, definition and all.
        if (field->GetRefCount() != (reuse ? 2 : 1)) return;
        field->UnloadFromStore();
        if (reuse) return;
        if (scratch.fField) scratch.fField->Release();
        scratch.fField = field.get();
        scratch.fField->AddRef();
        return;
    }
    ITBField* field = record ? record->GetFieldByIndex(static_cast<int16>(index)) : nullptr;
    if (!field) return;
    field->CreateFormattedContent(record);
    field->SetErroneous(kFalse);
}

std::vector<size_t> TBRecord::ColumnsFormattedApart(const TBValueStore& store, uint32 rows,
                                                    const std::vector<int32>& columns)
{
    std::vector<size_t> apart;
    // Too few rows are done sooner than threads are started; a row stamped on a change, a
    // record's time stamp on a text that changed or a cell read through its object would be
    // written from every thread: only cells never formatted, of rows all made since the mark.
    constexpr uint32 kFewestRows = 1u << 14;
    if (rows < kFewestRows || columns.size() < 2 || !store.RowsAllMadeSinceMark()) return apart;
    for (size_t k = 0; k < columns.size(); ++k) {
        const int32 index = columns[k];
        const ITBFieldDefinition* definition = store.GetDefinition(index);
        if (!definition || std::count(columns.begin(), columns.end(), index) != 1) continue;
        FormattingScratch::Way way;
        FormattingScratch::Decide(definition, way);
        if (!way.fFromContentAlone || !way.fWithoutObject) continue;
        if (store.AnyCellFlagged(index, ITBField::kFormattedBuilt) || store.AnyCellHeldByObject(index)) continue;
        apart.push_back(k);
    }
    return apart;
}

void TBRecord::CreateFormattedContentOfRecords(ITBRecord* const* first, ITBRecord* const* last,
                                               const std::vector<int32>& columns, FormattingScratch& scratch)
{
    // Each column's way, decided once for the pass: these definitions change with no cell's
    // formatting.
    struct Column {
        const ITBFieldDefinition* fDefinition = nullptr;
        int32 fRevision = 0;
        FormattingScratch::Way fWay;
        std::unique_ptr<FormattingMemo> fMemo;
    };
    std::vector<Column> decided(columns.size());
    // A few records are formatted sooner than a memo is made.
    constexpr std::ptrdiff_t kMemoizedFrom = 256;
    const bool memoize = last - first >= kMemoizedFrom;
    // Formatting from the content alone formats no other cell on the way: one room serves a
    // thread's cells.
    struct Rooms {
        PMString fContent;
        PMString fFormatted;
    };
    Rooms rooms;
    const auto format = [&](ITBRecord* record, TBRecord* plain, size_t k, Column& column, FormattingScratch& cells,
                            Rooms& room) {
        const int32 index = columns[k];
        if (!plain || !plain->IsStoredCell(index)) return CreateFormattedContentAt(record, index, cells);
        const ITBFieldDefinition* definition = plain->fStore->GetDefinition(index);
        if (definition != column.fDefinition || !definition) {
            column.fDefinition = definition;
            column.fRevision = definition ? definition->GetRevisionNumber() : 0;
            FormattingScratch::Decide(definition, column.fWay);
            column.fMemo.reset();
            if (memoize && column.fWay.fFromContentAlone && column.fWay.fWithoutObject)
                column.fMemo = std::make_unique<FormattingMemo>(definition);
        }
        // A synchronise leaves most cells current: told here, without a call.
        if (cells.fKeepCurrent && column.fWay.fFromContentAlone &&
            plain->fStore->IsFormatCurrent(plain->fRow, index, column.fRevision))
            return;
        // A memo that finds too little goes for the rest of the pass.
        if (column.fMemo && !column.fMemo->Useful()) column.fMemo.reset();
        if (!column.fWay.fFromContentAlone ||
            !plain->FormatCellWithoutObject(record, index, column.fWay, column.fRevision, cells.fKeepCurrent,
                                            &room.fContent, &room.fFormatted, column.fMemo.get()))
            CreateFormattedContentAt(record, index, cells);
    };
    // The rows of one store in order, as a first load leaves them: a column at a time over all
    // of them, from the store's arrays, the records read only for the cells that need them. The
    // remembered values of one column stay in the cache for the whole column.
    if (TBValueStore* store = StoreOfRowsInOrder(first, last, columns)) {
        const auto rows = static_cast<uint32>(last - first);
        // The cells that format as their content, each column on a thread of its own: what the
        // pass below would make of them, which it then passes over.
        std::vector<std::vector<uint64>> done;
        if (!FormatColumnsAsTheirContent(*store, rows, columns, scratch.fKeepCurrent, done)) done.clear();
        const auto formatColumn = [&](size_t k, Column& decidedColumn, FormattingScratch& cells, Rooms& room) {
            const int32 index = columns[k];
            ContentsSeen seen(FormattingMemo::SetsNumber(store->GetDefinition(index)));
            const uint64* doneBits = k < done.size() && !done[k].empty() ? done[k].data() : nullptr;
            for (uint32 row = 0; row < rows; ++row) {
                if (doneBits && (doneBits[row / 64] >> (row % 64) & 1)) {
                    // A word of rows done (never a row past the last) is passed over at once.
                    if (row % 64 == 0 && doneBits[row / 64] == ~uint64{0}) row += 63;
                    continue;
                }
                // The column's way is decided by its first cell, formatted through its record.
                const Column& column = decidedColumn;
                const bool alone = column.fDefinition && column.fDefinition == store->GetDefinition(index) &&
                                   column.fWay.fFromContentAlone;
                if (alone) {
                    if (cells.fKeepCurrent && store->IsFormatCurrent(row, index, column.fRevision)) continue;
                    if (FormatFreshCellFromStore(*store, row, index, column.fWay, column.fRevision, seen)) continue;
                    if (FormatBuiltCellFromStore(*store, row, index, column.fWay, column.fRevision, seen, first[row]))
                        continue;
                }
                const ITBField::Flags before = store->GetFlags(row, index);
                // A cell formatted again keeps what it came to as well, where FormatBuiltCellFromStore takes it.
                const bool built = (before & ITBField::kFormattedBuilt) && column.fWay.fAsContent == TBField::kNotAsContent;
                const bool fresh = alone && column.fWay.fWithoutObject && !store->IsHeldByObject(row, index) &&
                                   (built || (!(before & ITBField::kFormattedBuilt) &&
                                              store->GetFormattedState(row, index) == TBValueStore::kFormattedNone));
                ITBRecord* record = first[row];
                format(record, PlainRecordOf(record), k, decidedColumn, cells, room);
                if (fresh) KeepFreshCellOutcome(*store, row, index, before, column.fRevision, seen);
            }
            // The column is done: what its memo holds is needed no more.
            decidedColumn.fMemo.reset();
            store->ShareEqualCells(index);
        };
        // The columns whose every cell is formatted within the column, each on a thread of its
        // own, before the others in turn.
        std::vector<size_t> apart = ColumnsFormattedApart(*store, rows, columns);
        if (apart.size() >= 2) {
            TBColumnWorkers workers(TBColumnWorkers::Beside(apart.size() - 1));
            workers.Run(apart.size(), [&](size_t t) {
                FormattingScratch cells;
                if (scratch.fKeepCurrent) cells.KeepCurrentCells();
                Rooms room;
                formatColumn(apart[t], decided[apart[t]], cells, room);
            });
        } else {
            apart.clear();
        }
        for (size_t k = 0; k < columns.size(); ++k)
            if (std::find(apart.begin(), apart.end(), k) == apart.end()) formatColumn(k, decided[k], scratch, rooms);
        return;
    }
    // A block of records at a time, a column at a time in it: the block's records stay in the
    // cache from one column to the next, and the column's cells are read in turn rather than
    // every column's at once.
    constexpr std::ptrdiff_t kBlock = 512;
    TBRecord* plains[kBlock];
    for (ITBRecord* const* block = first; block != last;) {
        const std::ptrdiff_t count = std::min(kBlock, last - block);
        for (std::ptrdiff_t i = 0; i < count; ++i) plains[i] = block[i] ? PlainRecordOf(block[i]) : nullptr;
        for (size_t k = 0; k < columns.size(); ++k)
            for (std::ptrdiff_t i = 0; i < count; ++i)
                if (block[i]) format(block[i], plains[i], k, decided[k], scratch, rooms);
        block += count;
    }
}

namespace {


const ITBField* FieldAtIndex(const ITBRecord* record, int32 index)
{
    if (!record || index < 0 || index > std::numeric_limits<int16>::max()) return nullptr;
    return record->GetFieldByIndex(static_cast<int16>(index));
}

}  // namespace

double TBRecord::ContentAsRealAt(const ITBRecord* record, int32 index)
{
    return TBRecordNumbers::ContentAsReal(record, CellAt(record, index), index);
}

bool TBRecord::FormattedContentIsEmptyAt(const ITBRecord* record, int32 index)
{
    return TBRecordNumbers::FormattedContentIsEmpty(record, CellAt(record, index), index);
}

TBRecordNumbers::Cell TBRecord::CellAt(const ITBRecord* record, int32 index)
{
    const TBRecord* plain = PlainRecordOf(record);
    if (plain && plain->IsStoredCell(index)) return {plain->fStore, plain->fRow};
    return {};
}

void TBRecord::PrefetchCellAt(const ITBRecord* record, int32 index)
{
    const TBRecord* plain = PlainRecordOf(record);
    const Extra* extra = plain ? plain->fStore.GetExtra() : nullptr;
    if (!extra) return;
    const TBRefCountedList<ITBField>& fields = extra->fFields;
    if (index >= 0 && index < fields.Length()) TBPrefetch(fields.begin() + index);
}

double TBRecordNumbers::ContentAsReal(const ITBRecord* record, int32 index)
{
    return TBRecord::ContentAsRealAt(record, index);
}

bool TBRecordNumbers::FormattedContentIsEmpty(const ITBRecord* record, int32 index)
{
    return TBRecord::FormattedContentIsEmptyAt(record, index);
}

TBRecordNumbers::Cell TBRecordNumbers::CellOf(const ITBRecord* record, int32 index)
{
    return TBRecord::CellAt(record, index);
}

double TBRecordNumbers::ContentAsReal(const ITBRecord* record, const Cell& cell, int32 index)
{
    if (cell.fStore) {
        // As a field object loaded with the cell answers (TBField::GetContentAsReal).
        const bool valid = (cell.fStore->GetFlags(cell.fRow, index) & ITBField::kRealValid) != 0;
        return valid ? cell.fStore->GetReal(cell.fRow, index) : 0.0;
    }
    const ITBField* field = FieldAtIndex(record, index);
    return field ? field->GetContentAsReal().GetValue() : 0.0;
}

bool TBRecordNumbers::FormattedContentIsEmpty(const ITBRecord* record, const Cell& cell, int32 index)
{
    if (cell.fStore) {
        // As TBField::GetFormattedContent chooses between the formatted text and the content.
        const TBValueStore& store = *cell.fStore;
        const ITBField::Flags flags = store.GetFlags(cell.fRow, index);
        if (flags & ITBField::kErroneous) return true;
        if (!(flags & ITBField::kFormattedValid)) return store.GetContent(cell.fRow, index).Length() == 0;
        switch (store.GetFormattedState(cell.fRow, index)) {
            case TBValueStore::kFormattedIsContent: return store.GetContent(cell.fRow, index).Length() == 0;
            case TBValueStore::kFormattedAside: return store.GetFormattedText(cell.fRow, index).Length() == 0;
            default: return true;
        }
    }
    const ITBField* field = FieldAtIndex(record, index);
    return !field || field->GetFormattedContent().IsEmpty();
}

void TBRecordNumbers::AppendFormattedContent(const ITBRecord* record, const Cell& cell, int32 index,
                                             std::u16string& units)
{
    if (cell.fStore) {
        RecordShownText(*cell.fStore, cell.fRow, index).AppendTo(units);
        return;
    }
    if (const ITBField* field = FieldAtIndex(record, index)) units += field->GetFormattedContent().Units();
}

TBRecordNumbers::Units TBRecordNumbers::StoredFormattedContent(const Cell& cell, int32 index)
{
    const TBTextArena::Text text = RecordShownText(*cell.fStore, cell.fRow, index);
    return {text.Bytes(), text.Length(), text.IsWide()};
}

void TBRecordNumbers::PrefetchRecord(const ITBRecord* record)
{
    // CellOf reads the record's type, its side block, store and row, which lie on one cache
    // line where the record comes from its slab (32 bytes after a header of 64), else on two.
    if (!record) return;
    const auto at = reinterpret_cast<uintptr_t>(record);
    for (uintptr_t line = at & ~uintptr_t{63}; line < at + sizeof(TBRecord); line += 64)
        TBPrefetch(reinterpret_cast<const void*>(line));
}

void TBRecordNumbers::PrefetchFieldObject(const ITBRecord* record, int32 index)
{
    // A field's number lies behind its texts, apart from its flags at the start.
    const TBRecord* plain = PlainRecordOf(record);
    if (const ITBField* field = plain ? plain->GetFieldObject(index) : nullptr) TBPrefetchBytes(field, sizeof(TBField));
}

void TBRecordNumbers::PrefetchCellOf(const ITBRecord* record, int32 index)
{
    // A record whose fields have been asked for holds a list of objects, on a heap block of
    // its own that no prefetch of the record reaches: after a text sort had made the objects
    // of one field, reading the list took half of a sort by a number.
    TBRecord::PrefetchCellAt(record, index);
}

void TBRecordNumbers::PrefetchNumber(const Cell& cell, int32 index)
{
    if (cell.fStore) cell.fStore->PrefetchNumber(cell.fRow, index);
}

void TBRecordNumbers::FindFields(ITBRecord* const* records, size_t count, int32 index, bool withTexts, Cell* cells,
                                 const ITBField** fields)
{
    constexpr size_t kBlock = kBlockRecords;
    for (size_t start = 0; start < count; start += kBlock)
        TBRecord::FindFieldsOf(records + start, std::min(kBlock, count - start), index, withTexts, cells + start,
                               fields + start);
}

void TBRecord::FindFieldsOf(ITBRecord* const* records, size_t count, int32 index, bool withTexts,
                            TBRecordNumbers::Cell* cells, const ITBField** fields)
{
    // A record of exactly this class answers from its members; any other (a class made from
    // it among them) through its own GetFieldByIndex.
    const TBRecord* plains[TBRecordNumbers::kBlockRecords];
    for (size_t i = 0; i < count; ++i) TBRecordNumbers::PrefetchRecord(records[i]);
    // The list of a record's field objects lies in its side block, apart from the record:
    // read unasked, every record's list waited for its block in turn.
    for (size_t i = 0; i < count; ++i) {
        const ITBRecord* record = records[i];
        plains[i] = record && typeid(*record) == typeid(TBRecord) ? static_cast<const TBRecord*>(record) : nullptr;
        if (plains[i] && plains[i]->fStore.GetExtra()) TBPrefetch(plains[i]->fStore.GetExtra());
    }
    for (size_t i = 0; i < count; ++i) {
        if (plains[i]) {
            const TBRefCountedList<ITBField>& objects = plains[i]->Fields();
            if (index >= 0 && index < objects.Length()) TBPrefetch(objects.begin() + index);
            continue;
        }
        TBRecordNumbers::PrefetchCellOf(records[i], index);
    }
    for (size_t i = 0; i < count; ++i) {
        const TBRecord* plain = plains[i];
        const ITBField* field = nullptr;
        if (!plain) {
            cells[i] = CellAt(records[i], index);
            if (!cells[i].fStore) field = FieldAtIndex(records[i], index);
        } else if (plain->IsStoredCell(index)) {
            cells[i] = {plain->fStore, plain->fRow};
        } else {
            // The object GetFieldByIndex answers for a field that is no cell.
            cells[i] = {};
            if (index <= std::numeric_limits<int16>::max()) field = plain->GetFieldObject(index);
        }
        fields[i] = field;
        // A number lies behind the texts, apart from the flags at the start.
        if (field) TBPrefetchBytes(field, withTexts ? TBField::kBytesOfContentRead : sizeof(TBField));
    }
    if (!withTexts) return;
    // A text may cross into the next cache line, which its copy would otherwise wait for.
    constexpr size_t kMostBytes = 256;
    for (size_t i = 0; i < count; ++i) {
        if (!fields[i]) continue;
        const std::u16string& text = fields[i]->GetFormattedContent().Units();
        const size_t bytes = std::min(kMostBytes, (text.size() + 1) * sizeof(char16_t));
        TBPrefetchBytes(text.data(), static_cast<unsigned>(bytes));
    }
}

ITBField::Flags TBRecord::FlagsAt(const ITBRecord* record, int32 index)
{
    if (const auto* plain = dynamic_cast<const TBRecord*>(record)) return plain->FlagsOf(index);
    const ITBField* field = record ? record->GetFieldByIndex(static_cast<int16>(index)) : nullptr;
    return field ? TBRecordFieldUtils::FlagsOf(field) : ITBField::Flags{0};
}

void TBRecord::SetFlagsAt(ITBRecord* record, int32 index, ITBField::Flags flags)
{
    if (auto* plain = dynamic_cast<TBRecord*>(record)) return plain->SetFlagsOf(index, flags);
    if (ITBField* field = record ? record->GetFieldByIndex(static_cast<int16>(index)) : nullptr)
        field->SetFormattedFlags(flags);
}

ITBFieldDefinition* TBRecord::DefinitionAt(const ITBRecord* record, int32 index)
{
    if (const auto* plain = dynamic_cast<const TBRecord*>(record)) return plain->DefinitionOf(index);
    const ITBField* field = record ? record->GetFieldByIndex(static_cast<int16>(index)) : nullptr;
    return field ? field->GetFieldDefinition() : nullptr;
}

void TBRecord::SetDefinitionAt(ITBRecord* record, int32 index, ITBFieldDefinition* definition)
{
    ITBField* field = nullptr;
    if (auto* plain = dynamic_cast<TBRecord*>(record))
        field = plain->FieldForDefinition(index, definition);
    else if (record)
        field = record->GetFieldByIndex(static_cast<int16>(index));
    if (field) field->SetFieldDefinition(definition);
}

void TBRecord::AssociateDefinitionsandResetFormattedContent(K2Vector<ITBFieldDefinition*>& definitions)
{
    CheckDefinitionCount(definitions);
    constexpr ITBField::Flags kCleared = kValidBits | ITBField::kFormattedBuilt;
    const int32 count = GetNumberOfFields();
    for (int32 i = 0; i < count; ++i) {
        ITBField* field = FieldForDefinition(i, definitions[static_cast<size_t>(i)]);
        if (!field) {
            if (IsStoredCell(i)) fStore->SetFlags(fRow, i, static_cast<ITBField::Flags>(FlagsOf(i) & ~kCleared));
            continue;
        }
        field->SetFieldDefinition(definitions[static_cast<size_t>(i)]);
        field->SetFormattedFlags(static_cast<ITBField::Flags>(TBRecordFieldUtils::FlagsOf(field) & ~kCleared));
    }
}

void TBRecord::AssociateDefinitionsandResetFormattedContentAndBuildKey(K2Vector<ITBFieldDefinition*>& definitions,
                                                                       int16 invalidate)
{
    CheckDefinitionCount(definitions);
    std::u16string key;
    bool first = true;
    const int32 count = GetNumberOfFields();
    for (int32 i = 0; i < count; ++i) {
        ITBFieldDefinition* definition = definitions[static_cast<size_t>(i)];
        ITBField* field = FieldForDefinition(i, definition);
        if (field) {
            if (field->GetFieldDefinition() != definition) field->SetFieldDefinition(definition);
            if (invalidate)
                field->SetFormattedFlags(
                    static_cast<ITBField::Flags>(TBRecordFieldUtils::FlagsOf(field) & ~kValidBits));
        } else if (!IsStoredCell(i)) {
            continue;
        } else if (invalidate) {
            fStore->SetFlags(fRow, i, static_cast<ITBField::Flags>(FlagsOf(i) & ~kValidBits));
        }
        if (!definition || !definition->IsKeyField()) continue;
        if (!first) key += u"||";
        AppendContentOf(i, key);
        first = false;
    }
    SetKey(key);
}

// Stream forms. The layouts are fixed by the snapshot and formatted-content files; see the
// class comment of each reader for the damaged-stream rules.

namespace {

// Kinds of a version-10 entry.
enum eV10Kind : int16 { kV10Plain = 0, kV10DataField = 1, kV10PlaceHolder = 2 };

// The smallest number of bytes an entry of each form can take, used to bound stored counts.
constexpr int32 kMinV2FieldBytes = 2 + 1 + 4 + 4;  // version, flag byte, document state, text length
constexpr int32 kMinEntryBytes = 2 + 4 + 4;        // flag bytes, document state, text length
constexpr int32 kMinV10EntryBytes = 2;             // a kind without data (place-holder)

[[noreturn]] void ThrowDamaged(IPMStream* stream)
{
    stream->SetStreamState(IPMStream::kStreamStateFailure);
    throw TBError(kTBBadFileFormatErr);
}

// The TBField stream form, also for data fields, whose own form carries their tabular data.
void WritePlainFieldForm(IPMStream* stream, ITBField* field)
{
    if (auto* plain = dynamic_cast<TBField*>(field))
        plain->TBField::ReadWrite(stream);
    else
        field->ReadWrite(stream);
}

}  // namespace

int32 TBRecord::ReadFieldCount(TBStreamBlockReader& reader, int32 minimumEntryBytes)
{
    const int32 count = reader.Int32();
    // A count larger than the rest of the stream can hold comes from a damaged file.
    if (count < 0 || int64{count} * minimumEntryBytes > reader.Remaining()) {
        reader.Detach();
        ThrowDamaged(reader.Stream());
    }
    return count;
}

int32 TBRecord::ReadFieldCount(IPMStream* stream, int32 minimumEntryBytes)
{
    int32 count = 0;
    stream->XferInt32(count);
    if (count < 0) ThrowDamaged(stream);
    // A count larger than the rest of the stream can hold comes from a damaged file; allocating
    // for it blindly could exhaust memory. Streams that cannot tell their end are not bounded.
    const IPMStream::StreamState state = stream->GetStreamState();
    const int64 position = stream->GetPosition();
    const int64 end = stream->Seek(0, IPMStream::kSeekFromEnd);
    stream->Seek(position, IPMStream::kSeekFromStart);
    stream->SetStreamState(state);
    if (end >= position && int64{count} * minimumEntryBytes > end - position) ThrowDamaged(stream);
    return count;
}

void TBRecord::ReadHeader(TBStreamBlockReader& reader)
{
    SetSynchroniseStatus(static_cast<eSynchroniseStatus>(reader.Int32()));
    TBRecord::SetProductStateFlags(reader.Int16());
    fTimeStamp = static_cast<uint32>(reader.Int32());
    fIndex = reader.Int32();
}

void TBRecord::WriteHeader(TBStreamBlockWriter& writer) const
{
    writer.Int32(GetSynchroniseStatus());
    writer.Int16(TBRecord::GetProductStateFlags());
    writer.Int32(static_cast<int32>(fTimeStamp));
    writer.Int32(fIndex);
}

void TBRecord::ReadHeader(IPMStream* stream)
{
    int32 status = 0;
    int16 flags = 0;
    int32 stamp = 0;
    int32 index = -1;
    stream->XferInt32(status);
    stream->XferInt16(flags);
    stream->XferInt32(stamp);
    stream->XferInt32(index);
    SetSynchroniseStatus(static_cast<eSynchroniseStatus>(status));
    TBRecord::SetProductStateFlags(flags);
    fTimeStamp = static_cast<uint32>(stamp);
    fIndex = index;
}

void TBRecord::WriteHeader(IPMStream* stream)
{
    int32 status = GetSynchroniseStatus();
    int16 flags = TBRecord::GetProductStateFlags();
    int32 stamp = static_cast<int32>(fTimeStamp);
    int32 index = fIndex;
    stream->XferInt32(status);
    stream->XferInt16(flags);
    stream->XferInt32(stamp);
    stream->XferInt32(index);
}

void TBRecord::ReadFieldEntry(TBStreamBlockReader& reader, ITBField* field, bool16 keepValidBits)
{
    uchar flags = reader.Byte();
    reader.Byte();  // reserved
    const int32 state = reader.Int32();
    PMString content;
    reader.Text(content.Units());
    if (!keepValidBits) flags = static_cast<uchar>(flags & ~kValidBits);
    field->SetContent_Raw(content);
    field->SetDocState(static_cast<ITBField::eDocState>(state));
    field->SetFormattedFlags(flags);
}

void TBRecord::ReadFieldEntry(IPMStream* stream, ITBField* field, bool16 keepValidBits)
{
    TBStreamBlockReader reader(stream);
    ReadFieldEntry(reader, field, keepValidBits);
}

void TBRecord::WriteFieldEntry(TBStreamBlockWriter& writer, const ITBField* field)
{
    writer.Byte(TBRecordFieldUtils::FlagsOf(field));
    writer.Byte(0);  // reserved
    writer.Int32(field->GetDocState());
    writer.Text(std::u16string_view(field->GetContent().Units()));
}

void TBRecord::WriteFieldEntry(IPMStream* stream, const ITBField* field)
{
    TBStreamBlockWriter writer(stream);
    WriteFieldEntry(writer, field);
}

void TBRecord::WriteEntryOf(TBStreamBlockWriter& writer, int32 index) const
{
    if (const ITBField* field = GetFieldObject(index)) return WriteFieldEntry(writer, field);
    writer.Byte(FlagsOf(index));
    writer.Byte(0);  // reserved
    writer.Int32(ITBField::kDocStateNotPlaced);
    writer.Text(StoredContentOf(index));
}

void TBRecord::WriteDataFieldForm(IPMStream* stream, ITBField* field)
{
    if (auto* data = dynamic_cast<TBDataField*>(field)) {
        data->ReadWrite(stream);
        return;
    }
    int32 format = 0;
    int32 extra = 0;
    int32 length = 0;
    stream->XferInt32(format);
    stream->XferInt32(extra);
    stream->XferInt32(length);
}

void TBRecord::ReadWrite(IPMStream* stream)
{
    if (stream->IsWriting()) {
        TBStreamBlockWriter writer(stream);
        WriteEntries_V2(writer, stream);
        return;
    }
    int16 version = fDataVersNo;
    int32 status = GetSynchroniseStatus();
    int16 flags = TBRecord::GetProductStateFlags();
    stream->XferInt16(version);
    stream->XferInt32(status);
    stream->XferInt16(flags);
    const bool intoCells = HoldsOnlyCells();
    if (!intoCells) LeaveStore();
    SetSynchroniseStatus(static_cast<eSynchroniseStatus>(status));
    TBRecord::SetProductStateFlags(flags);
    const int32 count = ReadFieldCount(stream, kMinV2FieldBytes);
    if (intoCells && count == fStore->CountColumns()) {
        // TBField's own form: the formatted state is built again, as TBField::ReadWrite says.
        constexpr ITBField::Flags kRebuilt = kValidBits | ITBField::kFormattedBuilt | ITBField::kDataField;
        std::u16string units;
        for (int32 i = 0; i < count; ++i) {
            uint8 head[7] = {};  // version, flag byte, document state
            stream->XferBytes(head, sizeof head);
            ReadRecordStoredText(stream, units);
            fStore->SetContent(fRow, i, units);
            fStore->SetFlags(fRow, i, static_cast<ITBField::Flags>(head[2] & ~kRebuilt));
            if ((head[3] | head[4] | head[5] | head[6]) == 0) continue;
            if (ITBField* field = Materialize(i)) field->SetDocState(RecordDocStateAt(stream, head + 3));
        }
        if (version >= 2) stream->XferInt32(fIndex);
        return;
    }
    if (intoCells) RecordLeaveStoreEmpty(fStore, fRow);
    FieldObjects().Reserve(count);
    for (int32 i = 0; i < count; ++i) {
        ITBField* field = new TBField;
        field->ReadWrite(stream);
        AddField(field);
    }
    if (version >= 2) stream->XferInt32(fIndex);
}

void TBRecord::Read_V2(TBStreamBlockReader& reader)
{
    const int16 version = reader.Int16();
    const int32 status = reader.Int32();
    const int16 flags = reader.Int16();
    const bool intoCells = HoldsOnlyCells();
    if (!intoCells) LeaveStore();
    SetSynchroniseStatus(static_cast<eSynchroniseStatus>(status));
    TBRecord::SetProductStateFlags(flags);
    const int32 count = ReadFieldCount(reader, kMinV2FieldBytes);
    if (intoCells && count == fStore->CountColumns()) {
        // As ReadWrite reads TBField's own form: the formatted state is built again.
        constexpr ITBField::Flags kRebuilt = kValidBits | ITBField::kFormattedBuilt | ITBField::kDataField;
        std::u16string& units = RecordReadBuffer();
        for (int32 i = 0; i < count; ++i) {
            reader.Int16();  // the field's version
            const uint8 flag = reader.Byte();
            const int32 state = reader.Int32();
            fStore->SetContentRef(fRow, i, reader.Text(fStore->Texts(i), units));
            fStore->SetFlags(fRow, i, static_cast<ITBField::Flags>(flag & ~kRebuilt));
            if (state == 0) continue;
            if (ITBField* field = Materialize(i)) field->SetDocState(static_cast<ITBField::eDocState>(state));
        }
        if (version >= 2) fIndex = reader.Int32();
        return;
    }
    // Entries that are field objects read themselves from the stream.
    reader.Detach();
    IPMStream* stream = reader.Stream();
    if (intoCells) RecordLeaveStoreEmpty(fStore, fRow);
    FieldObjects().Reserve(count);
    for (int32 i = 0; i < count; ++i) {
        ITBField* field = new TBField;
        field->ReadWrite(stream);
        AddField(field);
    }
    if (version >= 2) stream->XferInt32(fIndex);
}

void TBRecord::Write_V2(ITBRecord* record, TBStreamBlockWriter& writer, IPMStream* stream)
{
    // Records of other kinds, those derived from this one too, write themselves.
    if (record && typeid(*record) == typeid(TBRecord))
        return static_cast<TBRecord*>(record)->WriteEntries_V2(writer, stream);
    writer.Flush();
    record->ReadWrite(stream);
}

void TBRecord::WriteEntries_V2(TBStreamBlockWriter& writer, IPMStream* stream)
{
    writer.Int16(fDataVersNo);
    writer.Int32(GetSynchroniseStatus());
    writer.Int16(TBRecord::GetProductStateFlags());
    const int32 count = GetNumberOfFields();
    writer.Int32(count);
    for (int32 i = 0; i < count; ++i) {
        if (ITBField* field = GetFieldObject(i)) {
            writer.Flush();
            WritePlainFieldForm(stream, field);
            continue;
        }
        if (!IsStoredCell(i)) continue;
        // TBField's own form, as the field's object would write it.
        writer.Int16(TBField::kStreamVersion);
        writer.Byte(FlagsOf(i));
        writer.Int32(ITBField::kDocStateNotPlaced);
        writer.Text(StoredContentOf(i));
    }
    writer.Int32(fIndex);
}

void TBRecord::Write_V3(IPMStream* stream, int32 recordPosition, DataFieldPositions& dataFields)
{
    TBStreamBlockWriter writer(stream);
    WriteSnapshotEntries(writer, recordPosition, dataFields);
}

void TBRecord::Write_V3(ITBRecord* record, TBStreamBlockWriter& writer, IPMStream* stream, int32 recordPosition,
                        DataFieldPositions& dataFields)
{
    if (TBRecord* plain = PlainRecordOf(record)) return plain->WriteSnapshotEntries(writer, recordPosition, dataFields);
    writer.Flush();
    record->Write_V3(stream, recordPosition, dataFields);
}

void TBRecord::WriteSnapshotEntries(TBStreamBlockWriter& writer, int32 recordPosition, DataFieldPositions& dataFields)
{
    WriteHeader(writer);
    const int32 count = GetNumberOfFields();
    writer.Int32(count);
    for (int32 i = 0; i < count; ++i) {
        WriteEntryOf(writer, i);
        if (IsDataFieldAt(i)) dataFields.emplace_back(recordPosition, i);
    }
}

void TBRecord::ReadFieldsPlain(TBStreamBlockReader& reader, bool16 keepValidBits)
{
    // A fresh row of a store takes the entries into its cells when they fill its columns.
    const bool intoCells = HoldsOnlyCells();
    if (!intoCells) LeaveStore();
    ReadHeader(reader);
    const int32 count = ReadFieldCount(reader, kMinEntryBytes);
    if (intoCells && count == fStore->CountColumns()) {
        std::u16string& units = RecordReadBuffer();
        for (int32 i = 0; i < count; ++i) ReadStoredEntry(reader, i, keepValidBits, units);
        return;
    }
    if (intoCells) RecordLeaveStoreEmpty(fStore, fRow);
    FieldObjects().Reserve(count);
    for (int32 i = 0; i < count; ++i) {
        ITBField* field = new TBField;
        AddField(field);
        ReadFieldEntry(reader, field, keepValidBits);
    }
}

void TBRecord::ReadStoredEntry(TBStreamBlockReader& reader, int32 index, bool16 keepValidBits, std::u16string& units)
{
    uchar flags = reader.Byte();
    reader.Byte();  // reserved
    const int32 state = reader.Int32();
    const TBTextArena::Ref content = reader.Text(fStore->Texts(index), units);
    if (!keepValidBits) flags = static_cast<uchar>(flags & ~kValidBits);
    fStore->SetContentRef(fRow, index, content);
    fStore->SetFlags(fRow, index, flags);
    if (state == 0) return;
    // A placed state is kept by the field's object, as a cell has none.
    if (ITBField* field = Materialize(index)) field->SetDocState(static_cast<ITBField::eDocState>(state));
}

void TBRecord::Read_V3(IPMStream* stream)
{
    TBStreamBlockReader reader(stream);
    ReadFieldsPlain(reader, kFalse);
}

void TBRecord::Read_V3(TBStreamBlockReader& reader)
{
    ReadFieldsPlain(reader, kFalse);
}

void TBRecord::Read_V3X(IPMStream* stream)
{
    TBStreamBlockReader reader(stream);
    ReadFieldsPlain(reader, kTrue);
}

void TBRecord::Write_V5(IPMStream* stream)
{
    TBStreamBlockWriter writer(stream);
    WriteFormattedEntries(writer);
}

void TBRecord::Write_V5(ITBRecord* record, TBStreamBlockWriter& writer, IPMStream* stream)
{
    if (TBRecord* plain = PlainRecordOf(record)) return plain->WriteFormattedEntries(writer);
    writer.Flush();
    record->Write_V5(stream);
}

void TBRecord::WriteFormattedEntries(TBStreamBlockWriter& writer)
{
    const int32 count = GetNumberOfFields();
    for (int32 i = 0; i < count; ++i) {
        const ITBField* field = GetFieldObject(i);
        if (!field && !IsStoredCell(i)) continue;
        double real = 0.0;
        const uchar flags = FlagsOf(i);
        if (field) {
            writer.Text(std::u16string_view(field->GetFormattedContent().Units()));
            real = ::ToDouble(field->GetContentAsReal());
        } else {
            writer.Text(RecordShownText(*fStore, fRow, i));
            if (flags & ITBField::kRealValid) real = fStore->GetReal(fRow, i);
        }
        writer.Real(real);
        writer.Byte(flags);
    }
}

void TBRecord::Read_V5(IPMStream* stream)
{
    TBStreamBlockReader reader(stream);
    Read_V5(reader);
}

void TBRecord::Read_V5(TBStreamBlockReader& reader)
{
    // The kind bits belong to the field object, not to the file: a file that no longer matches
    // the record would otherwise turn a data field plain and lose its table.
    constexpr ITBField::Flags kKindBits = ITBField::kComplexField | ITBField::kDataField;
    const int32 count = GetNumberOfFields();
    std::u16string& units = RecordReadBuffer();
    for (int32 i = 0; i < count; ++i) {
        ITBField* field = GetFieldObject(i);
        const bool stored = !field && IsStoredCell(i);
        if (!field && !stored) continue;
        // A tabular cell notes the change of its text through its object.
        ITBFieldDefinition* definition = stored ? fStore->GetDefinition(i) : nullptr;
        if (definition && definition->GetType() == ITBFieldDefinition::kTabular) {
            field = Materialize(i);
            if (!field) continue;
        }
        // Most formatted texts are their content: those are compared where they lie, not read.
        const TBTextArena::Text content = field ? TBTextArena::Text() : fStore->GetContent(fRow, i);
        const bool asContent = !content.IsEmpty() && reader.TextMatches(content);
        if (!asContent) reader.Text(units);
        const double real = reader.Real();
        const uchar flags = reader.Byte();
        if (field) {
            PMString text;
            text.Units() = units;
            text.SetTranslatable(kFalse);
            field->SetFormattedContent(text);
            field->SetFormattedRealContent(PMReal(real));
            field->SetFormattedFlags(
                static_cast<ITBField::Flags>((flags & ~kKindBits) | (TBRecordFieldUtils::FlagsOf(field) & kKindBits)));
            continue;
        }
        if (asContent)
            fStore->SetFormattedState(fRow, i, TBValueStore::kFormattedIsContent, TBTextArena::kEmpty);
        else
            fStore->SetFormattedText(fRow, i, units);
        fStore->SetReal(fRow, i, real);
        fStore->SetFlags(fRow, i, static_cast<ITBField::Flags>((flags & ~kKindBits) | (FlagsOf(i) & kKindBits)));
    }
}

namespace {

// A store none of whose columns is tabular: a tabular cell notes the change of its text through
// its object.
bool FormattedEntriesStoreFits(const TBValueStore& store)
{
    for (int32 c = 0; c < store.CountColumns(); ++c) {
        const ITBFieldDefinition* definition = store.GetDefinition(c);
        if (definition && definition->GetType() == ITBFieldDefinition::kTabular) return false;
    }
    return true;
}

}  // namespace

bool TBRecord::FormattedEntries::Fits(ITBRecord* const* first, ITBRecord* const* last)
{
    const TBValueStore* store = nullptr;
    for (ITBRecord* const* at = first; at != last; ++at) {
        const TBRecord* plain = PlainOf(*at);
        if (!plain || !plain->HoldsOnlyCells()) return false;
        if (!store) store = plain->fStore;
        if (plain->fStore != store) return false;
    }
    return store && FormattedEntriesStoreFits(*store);
}

bool TBRecord::FormattedEntries::Read(TBStreamBlockReader& reader, ITBRecord* const* first, ITBRecord* const* last)
{
    const auto count = static_cast<size_t>(last - first);
    if (count == 0) return true;
    fStore = PlainOf(*first)->fStore;
    const int32 columns = fStore->CountColumns();
    fRows.reserve(count);
    fColumns.resize(static_cast<size_t>(columns));
    for (int32 c = 0; c < columns; ++c) {
        Column& column = fColumns[static_cast<size_t>(c)];
        column.fMark = fStore->Texts(c).GetMark();
        column.fState.resize(count, TBValueStore::kFormattedNone);
        column.fFlags.resize(count, 0);
    }
    std::u16string& units = RecordReadBuffer();
    for (size_t p = 0; p < count; ++p) {
        const uint32 row = PlainOf(first[p])->fRow;
        fRows.push_back(row);
        for (int32 c = 0; c < columns; ++c) {
            Column& column = fColumns[static_cast<size_t>(c)];
            TBTextArena& texts = fStore->Texts(c);
            // Most formatted texts are their content: those are compared where they lie, not read.
            const TBTextArena::Text content = fStore->GetContent(row, c);
            if (!content.IsEmpty() && reader.TextMatches(content)) {
                column.fState[p] = TBValueStore::kFormattedIsContent;
            } else {
                const TBTextArena::Ref ref = reader.Text(texts, units);
                const TBTextArena::Text text = texts.Get(ref);
                if (text.IsEmpty()) {
                    column.fState[p] = TBValueStore::kFormattedNone;
                } else if (text.Equals(content)) {
                    column.fState[p] = TBValueStore::kFormattedIsContent;
                } else {
                    if (column.fFormatted.empty()) column.fFormatted.resize(count, TBTextArena::kEmpty);
                    column.fFormatted[p] = ref;
                    column.fState[p] = TBValueStore::kFormattedAside;
                }
            }
            const double real = reader.Real();
            if (real != 0.0 && column.fReal.empty()) column.fReal.resize(count, 0.0);
            if (!column.fReal.empty()) column.fReal[p] = real;
            column.fFlags[p] = reader.Byte();
        }
        if (!reader.Good()) return false;
    }
    return true;
}

bool TBRecord::FormattedEntries::ColumnFields(const TBRecord& plain, int32 fields)
{
    // The common record, asked field by field, took most of a save's check.
    if (plain.HoldsOnlyCells() && plain.fStore->CountColumns() == fields) return true;
    if (plain.GetNumberOfFields() != fields) return false;
    for (int32 i = 0; i < fields; ++i)
        if (!plain.GetFieldObject(i) && !plain.IsStoredCell(i)) return false;
    return true;
}

bool TBRecord::FormattedEntries::ColumnsFit(ITBRecord* const* first, ITBRecord* const* last)
{
    if (first == last) return false;
    const int32 fields = (*first)->GetNumberOfFields();
    for (ITBRecord* const* at = first; at != last; ++at) {
        const TBRecord* plain = PlainOf(*at);
        if (!plain || !ColumnFields(*plain, fields)) return false;
    }
    return true;
}

bool TBRecord::FormattedEntries::ReadColumns(TBStreamBlockReader& reader, ITBRecord* const* first,
                                             ITBRecord* const* last)
{
    const auto count = static_cast<size_t>(last - first);
    if (count == 0) {
        const int32 stored = reader.Int32();
        return reader.Good() && stored == 0;
    }
    return BindColumns(first, last) && ReadColumnEntries(reader, count);
}

bool TBRecord::FormattedEntries::BindColumns(ITBRecord* const* first, ITBRecord* const* last)
{
    const auto count = static_cast<size_t>(last - first);
    if (count == 0) return true;
    const int32 columns = (*first)->GetNumberOfFields();
    // What ColumnsFit and Fits ask, and the rows, in one pass over the records: a pass for each
    // fetched every record of a large project again.
    std::vector<uint32> rows;
    rows.reserve(count);
    TBValueStore* store = nullptr;
    bool cells = true;
    for (size_t p = 0; p < count; ++p) {
        const TBRecord* plain = PlainOf(first[p]);
        if (!plain || !ColumnFields(*plain, columns)) return false;
        if (!cells) continue;
        if (!store) store = plain->fStore;
        cells = plain->HoldsOnlyCells() && plain->fStore == store;
        rows.push_back(plain->fRow);
    }
    cells = cells && store && FormattedEntriesStoreFits(*store);
    if (cells) {
        fStore = store;
        fRows = std::move(rows);
    } else {
        fRecords.resize(count);
        for (size_t p = 0; p < count; ++p) fRecords[p] = PlainOf(first[p]);
    }
    fColumns.resize(static_cast<size_t>(columns));
    for (int32 c = 0; c < columns; ++c) {
        Column& column = fColumns[static_cast<size_t>(c)];
        if (!cells) column.fScratch = std::make_unique<TBTextArena>();
        column.fMark = (cells ? fStore->Texts(c) : *column.fScratch).GetMark();
    }
    return true;
}

bool TBRecord::FormattedEntries::ReadColumnEntries(TBStreamBlockReader& reader, size_t count)
{
    const int32 stored = reader.Int32();
    if (count == 0) return reader.Good() && stored == 0;
    const auto columns = static_cast<int32>(fColumns.size());
    // A cache of other fields, or one whose arrays cannot be in the rest of the file.
    if (!reader.Good() || columns == 0 || stored != columns ||
        (fColumnForms ? int64{6} * columns : int64{2} * columns * static_cast<int64>(count)) > reader.Remaining())
        return false;
    for (int32 c = 0; c < columns; ++c) {
        Column& column = fColumns[static_cast<size_t>(c)];
        TBTextArena& texts = fStore ? fStore->Texts(c) : *column.fScratch;
        // The entries of earlier tables stay in front.
        const size_t base = column.fState.size() + column.fAlike;
        if (fColumnForms) {
            const uint8 form = reader.Byte();
            if (form == kColumnAsContents) {
                if (!ReadAsContents(reader, column, base, count)) return false;
                continue;
            }
            if (!reader.Good() || form != kColumnInArrays ||
                int64{2} * static_cast<int64>(count) > reader.Remaining())
                return false;
        }
        ReadStatesAndFlags(reader, column, base, count);
        const uint8 numbers = reader.Byte();
        if (!reader.Good() || numbers > 1 || (numbers && int64{8} * static_cast<int64>(count) > reader.Remaining()))
            return false;
        if (numbers) {
            column.fReal.resize(base + count, 0.0);
            reader.Reals(column.fReal.data() + base, count);
        } else if (!column.fReal.empty()) {
            column.fReal.resize(base + count, 0.0);
        }
        if (!column.fFormatted.empty()) column.fFormatted.resize(base + count, TBTextArena::kEmpty);
        const int64 start = reader.Position();
        // The texts of the entries aside are read together, then handed to their entries.
        size_t aside = 0;
        if (column.fAlike > 0) {
            if (!TBValueStore::CountFormattedAside(&column.fAlikeState, 1, aside)) return false;
            aside *= count;
        } else if (!TBValueStore::CountFormattedAside(column.fState.data() + base, count, aside)) {
            return false;
        }
        if (aside > 0) {
            Spread(column);
            std::vector<TBTextArena::Ref> refs(aside);
            if (!fNamedTexts)
                reader.ArenaTexts(texts, refs.data(), aside);
            else if (!TBColumnTexts::Read(reader, texts, refs.data(), aside))
                return false;
            if (column.fFormatted.empty()) column.fFormatted.resize(base + count, TBTextArena::kEmpty);
            size_t next = 0;
            for (size_t p = base; p < base + count; ++p) {
                uint8& state = column.fState[p];
                if (state != TBValueStore::kFormattedAside) continue;
                column.fFormatted[p] = refs[next++];
                if (column.fFormatted[p] == TBTextArena::kEmpty) state = TBValueStore::kFormattedNone;
            }
        }
        // Texts that end elsewhere than the column says belong to another layout.
        const int64 end = reader.Position();
        if (!reader.Good() || reader.Int64() != end - start || !reader.Good()) return false;
    }
    return true;
}

void TBRecord::FormattedEntries::Spread(Column& column)
{
    if (column.fAlike == 0) return;
    column.fState.assign(column.fAlike, column.fAlikeState);
    column.fFlags.assign(column.fAlike, column.fAlikeFlags);
    column.fAlike = 0;
}

void TBRecord::FormattedEntries::ReadStatesAndFlags(TBStreamBlockReader& reader, Column& column, size_t base,
                                                    size_t count)
{
    if (count == 0) return;
    // Entries before held as bytes (or none) may go on so; others are read into their arrays.
    if (column.fAlike != base || !column.fState.empty()) {
        column.fState.resize(base + count);
        column.fFlags.resize(base + count);
        reader.Bytes(column.fState.data() + base, count);
        reader.Bytes(column.fFlags.data() + base, count);
        return;
    }
    constexpr size_t kBlock = size_t{1} << 14;
    uint8 block[kBlock];
    // The `count` bytes a block at a time while each is `value` (the first one's where no entry
    // came before). At the first block that differs the column's entries spread, `spread` (the
    // array the bytes go into) takes the alike ones read, that block and the rest, `other` is
    // made as long, the new entries' bytes as `otherValue`, and false is answered.
    const auto readAlike = [&](uint8& value, auto& spread, auto& other, uint8 otherValue) {
        size_t at = 0;
        while (at < count) {
            const size_t now = std::min(kBlock, count - at);
            reader.Bytes(block, now);
            if (base == 0 && at == 0) value = block[0];
            const uint8 alike = value;
            if (!TBValueStore::BytesAllAre(block, now, alike)) {
                Spread(column);
                spread.resize(base + count, alike);
                std::memcpy(spread.data() + base + at, block, now);
                at += now;
                reader.Bytes(spread.data() + base + at, count - at);
                other.resize(base + count, otherValue);
                return false;
            }
            at += now;
        }
        return true;
    };
    uint8 state = column.fAlikeState;
    if (!readAlike(state, column.fState, column.fFlags, 0)) {
        // The flags follow the states: read into their array.
        reader.Bytes(column.fFlags.data() + base, count);
        return;
    }
    uint8 flags = column.fAlikeFlags;
    column.fAlikeState = state;
    if (!readAlike(flags, column.fFlags, column.fState, state)) return;
    column.fAlikeFlags = static_cast<ITBField::Flags>(flags);
    column.fAlike = base + count;
}

bool TBRecord::FormattedEntries::ReadAsContents(TBStreamBlockReader& reader, Column& column, size_t base,
                                                size_t count)
{
    const auto flags = static_cast<ITBField::Flags>(reader.Byte());
    const auto nothing = static_cast<uint32>(reader.Int32());
    if (!reader.Good() || nothing > count || int64{4} * nothing > reader.Remaining()) return false;
    constexpr auto kContent = static_cast<uint8>(TBValueStore::kFormattedIsContent);
    // Entries before held as bytes (or none) go on so while these are alike with them.
    const bool alikeBefore = column.fAlike == base && column.fState.empty() &&
                             (base == 0 || (column.fAlikeState == kContent && column.fAlikeFlags == flags));
    if (nothing == 0 && alikeBefore) {
        column.fAlikeState = kContent;
        column.fAlikeFlags = flags;
        column.fAlike = base + count;
    } else {
        Spread(column);
        column.fState.resize(base + count, kContent);
        column.fFlags.resize(base + count, flags);
        for (uint32 k = 0; k < nothing; ++k) {
            const auto at = static_cast<uint32>(reader.Int32());
            if (!reader.Good() || at >= count) return false;
            column.fState[base + at] = TBValueStore::kFormattedNone;
        }
    }
    if (!column.fReal.empty()) column.fReal.resize(base + count, 0.0);
    if (!column.fFormatted.empty()) column.fFormatted.resize(base + count, TBTextArena::kEmpty);
    return reader.Good();
}

void TBRecord::FormattedEntries::Select(const std::vector<uint32>& entries)
{
    const size_t count = entries.size();
    // A cache without changes since its whole write picks every entry where it lies.
    bool asRead = count == CountEntries();
    for (size_t p = 0; asRead && p < count; ++p) asRead = entries[p] == p;
    if (asRead) return;
    for (Column& column : fColumns) Spread(column);
    for (Column& column : fColumns) {
        const auto pick = [&](auto& cells, auto empty) {
            if (cells.empty()) return;
            std::remove_reference_t<decltype(cells)> picked(count, empty);
            for (size_t p = 0; p < count; ++p) picked[p] = cells[entries[p]];
            cells.swap(picked);
        };
        pick(column.fState, uint8{0});
        pick(column.fFlags, ITBField::Flags{0});
        pick(column.fFormatted, TBTextArena::kEmpty);
        pick(column.fReal, 0.0);
    }
}

void TBRecord::FormattedEntries::ApplyThroughRecords()
{
    // As Read_V5 takes an entry: into the object, or into the cell, a tabular cell through its object.
    constexpr ITBField::Flags kKindBits = ITBField::kComplexField | ITBField::kDataField;
    PMString text;
    for (Column& column : fColumns) Spread(column);
    for (size_t c = 0; c < fColumns.size(); ++c) {
        const Column& column = fColumns[c];
        const auto index = static_cast<int32>(c);
        for (size_t p = 0; p < fRecords.size(); ++p) {
            TBRecord& record = *fRecords[p];
            const auto state = static_cast<TBValueStore::eFormatted>(column.fState[p]);
            const TBTextArena::Text aside = state == TBValueStore::kFormattedAside
                                                ? column.fScratch->Get(column.fFormatted[p])
                                                : TBTextArena::Text();
            const double real = column.fReal.empty() ? 0.0 : column.fReal[p];
            const uint8 flags = column.fFlags[p];
            ITBField* field = record.GetFieldObject(index);
            const bool tabular = !field && record.fStore && record.fStore->GetDefinition(index) &&
                                 record.fStore->GetDefinition(index)->GetType() == ITBFieldDefinition::kTabular;
            if (tabular) field = record.Materialize(index);
            if (field) {
                if (state == TBValueStore::kFormattedIsContent)
                    text = field->GetContent();
                else
                    aside.AssignTo(text);
                text.SetTranslatable(kFalse);
                field->SetFormattedContent(text);
                field->SetFormattedRealContent(PMReal(real));
                field->SetFormattedFlags(static_cast<ITBField::Flags>(
                    (flags & ~kKindBits) | (TBRecordFieldUtils::FlagsOf(field) & kKindBits)));
                continue;
            }
            TBValueStore& store = *record.fStore;
            if (state == TBValueStore::kFormattedAside) {
                text.Units().clear();
                aside.AppendTo(text.Units());
                store.SetFormattedText(record.fRow, index, text.Units());
            } else {
                store.SetFormattedState(record.fRow, index, state, TBTextArena::kEmpty);
            }
            store.SetReal(record.fRow, index, real);
            store.SetFlags(record.fRow, index,
                           static_cast<ITBField::Flags>((flags & ~kKindBits) | (record.FlagsOf(index) & kKindBits)));
        }
    }
}

void TBRecord::FormattedEntries::Apply()
{
    fApplied = true;
    if (!fRecords.empty()) return ApplyThroughRecords();
    if (!fStore) return;
    // The kind bits belong to the cell, not to the file, as Read_V5 keeps them.
    constexpr ITBField::Flags kKindBits = ITBField::kComplexField | ITBField::kDataField;
    // Every row of the store in its order, as a reopen reads them: the arrays go in whole.
    bool inOrder = fRows.size() == fStore->CountRows();
    for (size_t p = 0; inOrder && p < fRows.size(); ++p) inOrder = fRows[p] == p;
    for (size_t c = 0; c < fColumns.size(); ++c) {
        Column& column = fColumns[c];
        const auto index = static_cast<int32>(c);
        if (inOrder && column.fAlike > 0 &&
            fStore->TakeAlikeFormatting(index, column.fAlikeState, column.fAlikeFlags, column.fAlike, column, kKindBits))
            continue;
        Spread(column);
        if (inOrder && fStore->TakeFormatting(index, column, kKindBits)) continue;
        for (size_t p = 0; p < fRows.size(); ++p) {
            const uint32 row = fRows[p];
            const auto state = static_cast<TBValueStore::eFormatted>(column.fState[p]);
            fStore->SetFormattedState(row, index, state,
                                      state == TBValueStore::kFormattedAside ? column.fFormatted[p] : TBTextArena::kEmpty);
            fStore->SetReal(row, index, column.fReal.empty() ? 0.0 : column.fReal[p]);
            fStore->SetFlags(row, index,
                             static_cast<ITBField::Flags>((column.fFlags[p] & ~kKindBits) |
                                                          (fStore->GetFlags(row, index) & kKindBits)));
        }
    }
}

TBRecord::FormattedEntries::~FormattedEntries()
{
    // Scratch texts go with their columns; only a store's take their room back.
    if (!fStore) return;
    if (!fApplied)
        for (size_t c = 0; c < fColumns.size(); ++c) fStore->Texts(static_cast<int32>(c)).TakeBack(fColumns[c].fMark);
    fStore->ForgetRepeats();
}

void TBRecord::Write_V10(IPMStream* stream)
{
    WriteHeader(stream);
    PMString key = GetUniqueIdentifier();
    key.ReadWrite(stream);
    TBStreamBlockWriter writer(stream);
    const int32 count = GetNumberOfFields();
    writer.Int32(count);
    for (int32 i = 0; i < count; ++i) {
        ITBField* field = GetFieldObject(i);
        const int16 kind = IsDataFieldAt(i)                         ? kV10DataField
                           : (field && field->IsPlaceHolderField()) ? kV10PlaceHolder
                                                                    : kV10Plain;
        writer.Int16(kind);
        if (kind == kV10PlaceHolder) continue;
        WriteEntryOf(writer, i);
        if (kind != kV10DataField) continue;
        // The table's own form goes through the stream, after what was collected.
        writer.Flush();
        WriteDataFieldForm(stream, field);
    }
}

void TBRecord::Read_V10(IPMStream* stream)
{
    LeaveStore();
    ReadHeader(stream);
    PMString key;
    key.ReadWrite(stream);
    SetUniqueIdentifier(key);
    const int32 count = ReadFieldCount(stream, kMinV10EntryBytes);
    FieldObjects().Reserve(count);
    for (int32 i = 0; i < count; ++i) {
        int16 kind = kV10Plain;
        stream->XferInt16(kind);
        if (kind == kV10PlaceHolder) {
            AddField(new TBPlaceHolderField);
            continue;
        }
        ITBField* field = kind == kV10DataField ? static_cast<ITBField*>(new TBDataField) : new TBField;
        AddField(field);
        ReadFieldEntry(stream, field, kFalse);
        if (kind == kV10DataField) field->ReadWrite(stream);
    }
}

// XML forms. Field names become element names only where XML allows them; other names go
// into a "field" element's "name" attribute, so that any name gives well-formed output.

void TBRecord::WriteToXML(ITBXMLNode* parent) const
{
    if (!parent) return;
    ITBXMLNode* record = parent->NewChild("record");
    record->SetAttribute("key", GetUniqueIdentifier());
    for (ITBField* field : *this) {
        if (!field || field->IsCustom()) continue;
        const PMString& name = field->GetName();
        const bool16 named = TBRecordFieldUtils::IsXMLName(name);
        ITBXMLNode* element = record->NewChild(named ? name : PMString("field"));
        if (!named) element->SetAttribute("name", name);
        element->SetContent(field->GetFormattedContent());
    }
}

namespace {

// "<name>" or, for a name XML does not allow, "<fallback attribute=\"name\">".
PMString StartTag(const PMString& name, const char* fallback, const char* attribute)
{
    PMString tag("<");
    if (TBRecordFieldUtils::IsXMLName(name)) {
        tag.Append(name);
    } else {
        tag.Append(fallback);
        tag.Append(" ");
        tag.Append(attribute);
        tag.Append("=\"");
        tag.Append(TBRecordFieldUtils::EscapeXMLText(name));
        tag.Append("\"");
    }
    tag.Append(">");
    return tag;
}

PMString EndTag(const PMString& name, const char* fallback)
{
    PMString tag("</");
    tag.Append(TBRecordFieldUtils::IsXMLName(name) ? name : PMString(fallback));
    tag.Append(">");
    return tag;
}

}  // namespace

void TBRecord::WriteToXML(PMString& text) const
{
    constexpr textchar kCR = u'\r';
    const PMString& key = GetUniqueIdentifier();
    text.Append(StartTag(key, "record", "key"));
    text.AppendW(kCR);
    for (ITBField* field : *this) {
        if (!field || field->IsCustom()) continue;
        const PMString& name = field->GetName();
        text.Append(StartTag(name, "field", "name"));
        text.AppendW(kCR);
        text.Append(TBRecordFieldUtils::EscapeXMLText(field->GetFormattedContent()));
        text.Append(EndTag(name, "field"));
        text.AppendW(kCR);
    }
    text.Append(EndTag(key, "record"));
    text.AppendW(kCR);
}

// A combined project's records name their source in the "datasource" field: empty for the
// main source, whose key uses only the key fields no external source claims; otherwise that
// source's key prefix followed by its own key fields.
void TBRecord::BuildUniqueIdentifier_MultipleSources(ITBExternalDataManager* manager)
{
    ITBField* sourceField = GetFieldByName("datasource");
    if (!manager || !sourceField) {
        BuildUniqueIdentifier();
        return;
    }
    const bool mainSource = sourceField->GetContent().IsEmpty();
    ITBExternalDataManager::SourcePtr source;
    if (!mainSource) {
        source = manager->GetExternalDataSource(sourceField->GetContent());
        if (!source) {
            BuildUniqueIdentifier();
            return;
        }
    }
    std::u16string key = mainSource ? std::u16string() : std::u16string(source->GetKeyPrefix().Units());
    bool first = true;
    const int32 count = GetNumberOfFields();
    for (int32 i = 0; i < count; ++i) {
        ITBFieldDefinition* definition = DefinitionOf(i);
        if (!definition || !definition->IsKeyField()) continue;
        const PMString& name = definition->GetName();
        const bool belongs = mainSource ? !manager->FindDataSourceByFieldName(name)
                                        : TBStringUtils::StartsWith(name, source->GetFieldPrefix(), kTrue) != kFalse;
        if (!belongs) continue;
        if (!first) key += u"||";
        AppendContentOf(i, key);
        first = false;
    }
    SetKey(key);
}
