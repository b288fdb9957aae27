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
#include "TBStreamBlocks.h"

#include "base/FileReplacer.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/FileStream.h"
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

bool StreamIsGood(IPMStream* stream)
{
    return stream->GetStreamState() == IPMStream::kStreamStateGood;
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
    FileReplacer replacer(file);
    IPMStream* stream = replacer.GetStream();
    if (!stream) return;
    _WriteFormattedContent_ToStream(stream, &path);
    if (StreamIsGood(stream) && replacer.Commit() == kSuccess) ++fFormattedContentWrites;
}

int16 TBProject::_WriteFormattedContent_ToStream(IPMStream* stream, const PMString* path)
{
    const PMString where = path ? *path : PMString();
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records) throw TBError(kTBErrorWritingStorageErr, fName, where);
    const bool columns = TBRecord::FormattedEntries::ColumnsFit(records->begin(), records->end());
    int32 version = columns ? kFormattingCacheColumnVersion : kFormattingCacheVersion;
    int32 synchroniseCount = static_cast<int32>(fSynchroniseCount);
    stream->XferInt32(version);
    stream->XferInt32(synchroniseCount);
    if (!StreamIsGood(stream)) throw TBError(kTBErrorWritingStorageErr, fName, where);
    int32 count = records->Length();
    stream->XferInt32(count);
    {
        TBStreamBlockWriter writer(stream);
        if (columns)
            TBRecord::WriteFormattedColumns(records->begin(), records->end(), writer);
        else
            for (ITBRecord* record : *records) TBRecord::Write_V5(record, writer, stream);
    }
    ReadWritePersistedTabularData(stream);
    ReadWriteExternalDataSourcesUsed(stream);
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
    int32 version = 0;
    int32 synchroniseCount = 0;
    stream->XferInt32(version);
    if (!StreamIsGood(stream) || (version != kFormattingCacheVersion && version != kFormattingCacheColumnVersion))
        return kFalse;
    stream->XferInt32(synchroniseCount);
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
    if (!persisted.Read(stream)) return kFalse;
    int32 blockVersion = 0;
    int32 externalCount = 0;
    stream->XferInt32(blockVersion);
    stream->XferInt32(externalCount);
    K2Vector<PMString> externalNames;
    if (!ReadExternalDataSourceNames(stream, externalCount, externalNames)) return kFalse;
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

void TBProject::RecreateFormattedContentForErroneousFields()
{
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records) return;
    // A field in error after a cached load may owe it to a program that could not run then:
    // its definition is built again for every record, every custom program with it.
    TBRefCountedList<ITBFieldDefinition> erroneous;
    std::unordered_set<const ITBFieldDefinition*> seen;
    for (ITBRecord* record : *records) {
        const TBRecord* plain = TBRecord::PlainOf(record);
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
