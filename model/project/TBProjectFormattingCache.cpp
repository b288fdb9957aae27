// The formatted content cache, "SnapshotFormatting.dat": the formatted content of every
// field of every record, written beside the snapshot so that a load need not rebuild it.
// It fits only the records of the snapshot it was written with.

#include "TBProject.h"

#include "ITBField.h"
#include "ITBPreferenceManager.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBError.h"
#include "TBRecord.h"
#include "TBRowHash.h"
#include "TBStoredChangeBlocks.h"
#include "TBStreamBlocks.h"
#include "TBValueStore.h"

#include "base/FileReplacer.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/FileStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

#include <filesystem>
#include <system_error>
#include <unordered_set>

namespace {

constexpr int32 kFormattingCacheVersion = 11;
// The column form (TBRecord::WriteFormattedColumns), for plain records of the same fields.
constexpr int32 kFormattingCacheColumnVersion = 12;
// The column form with changes, written wherever the column form would be: the column form's
// bytes, then, at a multiple of eight bytes from the start, the commit field (an int64: the
// cache's length that counts), then the change blocks appended since up to that length
// (TBStoredChanges.h). Each block holds the synchronise count, the record count, the runs
// that make the list of the entries before it and its own, and its entries in the column form.
// The blocks after the entries (tabular data, external sources) are the whole write's.
constexpr int32 kFormattingCacheChangesVersion = 13;
// The column form with changes whose texts aside have their repeats named (TBColumnTexts.h):
// a reopen takes them without a look-up each. Written wherever the form with changes would be.
constexpr int32 kFormattingCacheNamedVersion = 14;
// The named form whose columns each begin with their form's byte: a column whose entries are
// all the content itself or nothing, their flags alike, is written in a few bytes instead of two
// a record (TBRecord::FormattedEntries::ReadColumnForms). Written wherever the named form would be.
constexpr int32 kFormattingCacheFormsVersion = 15;

bool StreamIsGood(IPMStream* stream)
{
    return stream->GetStreamState() == IPMStream::kStreamStateGood;
}

// The blocks after the entries, read aside: the persisted tabular data and the names of the
// external data sources used.
bool ReadFormattedContentTail(IPMStream* stream, TBTabularDataCacheMap& persisted, K2Vector<PMString>& names)
{
    if (!persisted.Read(stream)) return false;
    int32 blockVersion = 0;
    int32 externalCount = 0;
    stream->XferInt32(blockVersion);
    stream->XferInt32(externalCount);
    return TBProject::ReadExternalDataSourceNames(stream, externalCount, names) && StreamIsGood(stream);
}

}  // namespace

bool16 TBProject::ShouldCacheFormattedData()
{
    // Decided once per process, the first time the preference store can answer.
    static bool decided = false;
    static bool16 answer = kTrue;
    if (decided) return answer;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBPreferenceManager> preferences(workspace, IID_ITBPREFERENCEMANAGER);
    if (!preferences) return kTrue;
    bool16 value = kTrue;
    PMString key("CacheFormattedData", PMString::kDontTranslateDuringCall);
    PMString scope("Tabrova", PMString::kDontTranslateDuringCall);
    if (preferences->GetKeyValueAsBool(key, value, scope)) answer = value;
    decided = true;
    return answer;
}

void TBProject::_WriteFormattedContent()
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) throw TBError(__FILE__, __LINE__);
    IDFile file;
    PMString path;
    manager->GetPathToFile(fName, ITBProjectManager::eSnapshotFormattingFile, &path, &file);
    if (path.IsEmpty()) return;
    std::error_code ignored;
    std::filesystem::create_directories(file.GetPath().parent_path(), ignored);
    // The old cache stays whole until the new one is complete; a cache that cannot be
    // written costs only the time of rebuilding it at the next load.
    if (_AppendFormattedChanges(file)) {
        ++fFormattedContentWrites;
        return;
    }
    fCacheChanges.Forget();
    FileReplacer replacer(file);
    IPMStream* stream = replacer.GetStream();
    if (!stream) return;
    TBSharedDigests digests;
    _WriteFormattedContent_ToStream(stream, &path, &digests);
    if (!StreamIsGood(stream) || replacer.Commit() != kSuccess) return;
    ++fFormattedContentWrites;
    // Written whole in the column form, the file takes the changes of the next saves.
    if (!fCacheWrittenInColumns) return;
    fCacheTail = fCacheWrittenTail;
    fCacheChanges.Written(file.GetPath(), fCacheCommitAt, fCacheCommitted, std::move(digests));
    // What a whole write keeps for the next save waits for it out of memory.
    fCacheDigestMemo.Spill();
}

std::vector<uint8> TBProject::_FormattedContentTail()
{
    InterfacePtr<MemoryStream> tail(StreamUtil::CreateMemoryStreamWrite());
    if (!tail) throw TBError(__FILE__, __LINE__);
    ReadWritePersistedTabularData(tail.get());
    ReadWriteExternalDataSourcesUsed(tail.get());
    return tail->GetBytes();
}

bool TBProject::_AppendFormattedChanges(const IDFile& file)
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records || records->Length() == 0) return false;
    TBStoredChanges::Planner planned(fCacheChanges, file.GetPath());
    if (!planned.Good()) return false;
    const std::vector<uint8> tail = _FormattedContentTail();
    TBRowHash tailHash;
    tailHash.AddBytes(tail.data(), tail.size());
    if (tailHash.Value() != fCacheTail) return false;
    // Whether the records still take the column form is asked on the digests' own pass: a pass
    // of its own over a million records cost a fifth of the append. Each block of digests is
    // planned as it comes, and the pass stops once too much changed: a list of every record's
    // digest was 8 MB of fresh memory at each save.
    // Where the records lie was told by the snapshot's append of this save, where it made one:
    // a million records are then not read again.
    bool fit = false;
    const TBRecordStoreRuns* places =
        fRecordPlacesOfSave.Knows(records->begin(), static_cast<size_t>(records->Length())) ? &fRecordPlacesOfSave
                                                                                            : nullptr;
    if (!TBRecord::FormattedColumnDigestBlocks(
            records->begin(), records->end(), &fCacheDigestMemo, &fit,
            [&planned](const uint64* digests, size_t count) { return planned.Take(digests, count); }, places) ||
        !fit)
        return false;
    const std::vector<TBStoredChanges::Run>& runs = planned.Runs();
    const std::vector<int32>& fresh = planned.Fresh();
    std::vector<ITBRecord*> written;
    written.reserve(fresh.size());
    for (int32 at : fresh) written.push_back(records->GetAt(at));
    const auto write = [&](IPMStream* block) {
        TBStreamBlockWriter writer(block);
        writer.Int32(static_cast<int32>(fSynchroniseCount));
        writer.Int32(records->Length());
        TBStoredChangeBlocks::Write(writer, runs, fresh.size());
        TBRecord::WriteFormattedColumns(written.data(), written.data() + written.size(), writer);
    };
    return fCacheChanges.Append(file.GetPath(), write, planned);
}

int16 TBProject::_WriteFormattedContent_ToStream(IPMStream* stream, const PMString* path, TBSharedDigests* digests)
{
    const PMString where = path ? *path : PMString();
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records) throw TBError(kTBErrorWritingStorageErr, fName, where);
    fCacheWrittenInColumns = false;
    const int64 start = stream->GetPosition();
    const bool columns = TBRecord::FormattedEntries::ColumnsFit(records->begin(), records->end());
    int32 version = columns ? kFormattingCacheFormsVersion : kFormattingCacheVersion;
    int32 synchroniseCount = static_cast<int32>(fSynchroniseCount);
    stream->XferInt32(version);
    stream->XferInt32(synchroniseCount);
    if (!StreamIsGood(stream)) throw TBError(kTBErrorWritingStorageErr, fName, where);
    int32 count = records->Length();
    stream->XferInt32(count);
    {
        TBStreamBlockWriter writer(stream);
        if (columns)
            TBRecord::WriteFormattedColumns(records->begin(), records->end(), writer, digests,
                                            digests ? &fCacheDigestMemo : nullptr);
        else
            for (ITBRecord* record : *records) TBRecord::Write_V5(record, writer, stream);
    }
    if (!columns) {
        ReadWritePersistedTabularData(stream);
        ReadWriteExternalDataSourcesUsed(stream);
        return 0;
    }
    std::vector<uint8> tail = _FormattedContentTail();
    if (!tail.empty()) stream->XferBytes(tail.data(), static_cast<int32>(tail.size()));
    TBRowHash tailHash;
    tailHash.AddBytes(tail.data(), tail.size());
    fCacheWrittenTail = tailHash.Value();
    fCacheCommitAt = TBStoredChangeBlocks::WriteCommit(stream, start);
    fCacheCommitted = fCacheCommitAt + 8;
    fCacheWrittenInColumns = StreamIsGood(stream);
    return 0;
}

bool16 TBProject::_ReadFormattedContent()
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) throw TBError(__FILE__, __LINE__);
    IDFile file;
    manager->GetPathToFile(fName, ITBProjectManager::eSnapshotFormattingFile, nullptr, &file);
    // The cache is optional: whatever keeps it from being read leaves the content unformatted.
    // It is read a buffer at a time, as it is nearly as large as the formatted texts.
    InterfacePtr<IPMStream> stream(FileStream::OpenForBufferedRead(file.GetPath()));
    if (!stream) return kFalse;
    return _ReadFormattedContent_Stream(this, stream);
}

bool16 TBProject::_ReadFormattedContent_Stream(ITBProject* project, IPMStream* stream)
{
    const int64 start = stream->GetPosition();
    int32 version = 0;
    int32 synchroniseCount = 0;
    stream->XferInt32(version);
    if (!StreamIsGood(stream) || (version != kFormattingCacheVersion && version != kFormattingCacheColumnVersion &&
                                  version != kFormattingCacheChangesVersion && version != kFormattingCacheNamedVersion &&
                                  version != kFormattingCacheFormsVersion))
        return kFalse;
    stream->XferInt32(synchroniseCount);
    if (version == kFormattingCacheChangesVersion || version == kFormattingCacheNamedVersion ||
        version == kFormattingCacheFormsVersion)
        return _ReadFormattedChanges(project, stream, start, synchroniseCount, version != kFormattingCacheChangesVersion,
                                     version == kFormattingCacheFormsVersion);
    if (!StreamIsGood(stream) || static_cast<uint32>(synchroniseCount) != fSynchroniseCount) return kFalse;
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    if (!records) return kFalse;
    int32 count = 0;
    stream->XferInt32(count);
    if (!StreamIsGood(stream) || count != records->Length()) return kFalse;

    // The form keeps no field count: a cache cut short, or written for records with other
    // fields, shows as a stream that ends early or holds bytes past its blocks. Until the
    // whole form is accepted the records keep what they had. Records whose fields are all
    // cells of one store read their entries once, aside, and take them with the whole form;
    // for any others the entries are read twice: once to check the form, then again to apply
    // them.
    const bool aside = TBRecord::FormattedEntries::Fits(records->begin(), records->end());
    const bool columns = version == kFormattingCacheColumnVersion;
    TBRecord::FormattedEntries read;
    const int64 entries = stream->GetPosition();
    if (columns) {
        TBStreamBlockReader reader(stream);
        if (!read.ReadColumns(reader, records->begin(), records->end())) return kFalse;
    } else if (aside) {
        TBStreamBlockReader reader(stream);
        if (!read.Read(reader, records->begin(), records->end())) return kFalse;
    } else {
        // The check passes over each text by its length: reading it would cost as much as the
        // second pass does.
        TBStreamBlockReader reader(stream);
        for (ITBRecord* record : *records) {
            // Asked once a record: a call per field was a thirtieth of the load.
            const int32 fields = record->GetNumberOfFields();
            for (int32 i = 0; i < fields && reader.Good(); ++i) {
                reader.SkipText();
                reader.Skip(8 + 1);  // the number and the flag byte
            }
            if (!reader.Good()) return kFalse;
        }
    }
    // The two blocks are read aside and taken only with the whole form.
    TBTabularDataCacheMap persisted;
    K2Vector<PMString> externalNames;
    if (!ReadFormattedContentTail(stream, persisted, externalNames)) return kFalse;
    const int64 end = stream->GetPosition();
    if (!StreamIsGood(stream) || stream->Seek(0, IPMStream::kSeekFromEnd) != end) return kFalse;
    auto* target = dynamic_cast<TBProject*>(project);
    if (!target) return kFalse;

    if (aside || columns) {
        read.Apply();
        target->fPersistedTabularData.Swap(persisted);
        target->fExternalDataSourcesUsed = externalNames;
        return kTrue;
    }
    if (stream->Seek(entries, IPMStream::kSeekFromStart) != entries) return kFalse;
    TBStreamBlockReader reader(stream);
    PMString text;
    for (ITBRecord* record : *records) {
        // A plain record reads its entries into its cells or objects itself.
        if (TBRecord* plain = TBRecord::PlainOf(record)) {
            plain->Read_V5(reader);
            if (!reader.Good()) return kFalse;
            continue;
        }
        for (int32 i = 0; i < record->GetNumberOfFields(); ++i) {
            // The form was read whole a moment ago, so this only fails when the file changed
            // underneath; the load then builds every formatted text anew over what was set.
            reader.Text(text.Units());
            const double real = reader.Real();
            const uchar flag = reader.Byte();
            if (!reader.Good()) return kFalse;
            ITBField* field = record->GetFieldByIndex(static_cast<int16>(i));
            text.SetTranslatable(kFalse);
            field->SetFormattedContent(text);
            field->SetFormattedRealContent(PMReal(real));
            // The kind bits belong to the field object, not to the file.
            constexpr ITBField::Flags kKindBits = ITBField::kComplexField | ITBField::kDataField;
            const ITBField::Flags own = field->IsComplexField() ? ITBField::kComplexField : 0;
            const ITBField::Flags data = field->IsDataField() ? ITBField::kDataField : 0;
            field->SetFormattedFlags(static_cast<ITBField::Flags>((flag & ~kKindBits) | own | data));
        }
    }
    target->fPersistedTabularData.Swap(persisted);
    target->fExternalDataSourcesUsed = externalNames;
    return kTrue;
}

bool16 TBProject::_ReadFormattedChanges(ITBProject* project, IPMStream* stream, int64 start, int32 wholeCount,
                                        bool namedTexts, bool columnForms)
{
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    auto* target = dynamic_cast<TBProject*>(project);
    if (!records || !target) return kFalse;
    int32 stored = 0;
    stream->XferInt32(stored);
    if (!StreamIsGood(stream) || stored < 0) return kFalse;
    // Every table's entries are read aside for the records as they are now; each record then
    // takes the one the last block names for its place. Until the whole form is read, the
    // records keep what they had.
    TBRecord::FormattedEntries read;
    if (!read.BindColumns(records->begin(), records->end())) return kFalse;
    if (namedTexts) read.ReadNamedTexts();
    if (columnForms) read.ReadColumnForms();
    {
        TBStreamBlockReader reader(stream);
        if (!read.ReadColumnEntries(reader, static_cast<size_t>(stored))) return kFalse;
    }
    // Each record's entry by its number among those read; while no block follows the whole
    // write, each is its own (a million numbers made for a cache without changes).
    std::vector<uint32> entries;
    bool ownEntries = true;
    const auto entryCount = [&] { return ownEntries ? static_cast<size_t>(stored) : entries.size(); };
    TBTabularDataCacheMap persisted;
    K2Vector<PMString> externalNames;
    if (!ReadFormattedContentTail(stream, persisted, externalNames)) return kFalse;
    // The whole write's, unless a block follows it.
    auto synchroniseCount = static_cast<uint32>(wholeCount);
    {
        TBStreamBlockReader reader(stream);
        int64 end = 0;
        if (!TBStoredChangeBlocks::ReadCommit(reader, start, end)) return kFalse;
        while (reader.Position() < end) {
            synchroniseCount = static_cast<uint32>(reader.Int32());
            const int32 count = reader.Int32();
            std::vector<TBStoredChanges::Run> runs;
            int32 freshCount = 0;
            if (!TBStoredChangeBlocks::Read(reader, count, entryCount(), runs, freshCount)) return kFalse;
            if (ownEntries) {
                entries.resize(static_cast<size_t>(stored));
                for (size_t p = 0; p < entries.size(); ++p) entries[p] = static_cast<uint32>(p);
                ownEntries = false;
            }
            const auto firstFresh = static_cast<uint32>(read.CountEntries());
            if (!read.ReadColumnEntries(reader, static_cast<size_t>(freshCount))) return kFalse;
            std::vector<uint32> now;
            now.reserve(static_cast<size_t>(count));
            TBStoredChangeBlocks::ForEachRow(
                runs, [&](bool before, uint32 at) { now.push_back(before ? entries[at] : firstFresh + at); });
            if (reader.Position() > end) return kFalse;
            entries.swap(now);
        }
        if (!reader.Good() || reader.Position() != end) return kFalse;
    }
    if (synchroniseCount != fSynchroniseCount || entryCount() != static_cast<size_t>(records->Length()))
        return kFalse;
    if (!ownEntries) read.Select(entries);
    read.Apply();
    target->fPersistedTabularData.Swap(persisted);
    target->fExternalDataSourcesUsed = externalNames;
    return kTrue;
}

void TBProject::RecreateFormattedContentForErroneousFields()
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records) return;
    // A field in error after a cached load may owe it to a program that could not run then:
    // its definition is built again for every record, every custom program with it.
    TBRefCountedList<ITBFieldDefinition> erroneous;
    std::unordered_set<const ITBFieldDefinition*> seen;
    // The flags of records whose fields are all cells of a store whose every row is a record's
    // (as after a reopen) are looked for in the store's columns, a store once: a record asked a
    // cell at a time took a twentieth of a reopen. Other cells are asked where they lie.
    const TBValueStore* lastStore = nullptr;
    std::unordered_set<const TBValueStore*> stores;
    for (ITBRecord* record : *records) {
        const TBRecord* plain = TBRecord::PlainOf(record);
        const TBValueStore* store = plain && plain->HoldsOnlyCells() ? plain->GetStore() : nullptr;
        if (store && store->CountLiveRows() == store->CountRows()) {
            if (store == lastStore || !stores.insert(store).second) continue;
            lastStore = store;
            for (int32 i = 0; i < store->CountColumns(); ++i) {
                ITBFieldDefinition* definition = store->GetDefinition(i);
                if (definition && !seen.count(definition) && store->AnyCellFlagged(i, ITBField::kErroneous)) {
                    seen.insert(definition);
                    erroneous.Append(definition);
                }
            }
            continue;
        }
        if (store) {
            for (int32 i = 0; i < store->CountColumns(); ++i) {
                if (!(store->GetFlags(plain->GetRow(), i) & ITBField::kErroneous)) continue;
                ITBFieldDefinition* definition = store->GetDefinition(i);
                if (definition && seen.insert(definition).second) erroneous.Append(definition);
            }
            continue;
        }
        const int32 count = record->GetNumberOfFields();
        for (int32 i = 0; i < count; ++i) {
            const ITBField::Flags flags = plain ? plain->FlagsOf(i) : TBRecord::FlagsAt(record, i);
            if (!(flags & ITBField::kErroneous)) continue;
            ITBFieldDefinition* definition = plain ? plain->DefinitionOf(i) : TBRecord::DefinitionAt(record, i);
            if (definition && seen.insert(definition).second) erroneous.Append(definition);
        }
    }
    if (erroneous.Length() == 0) return;
    CreateFormattedContentForTheseFields(erroneous, records->begin(), records->end(), kFalse, kTrue, kFalse, 0x100);
}
