// Project archives: one file per synchronise with the field definitions, the record
// snapshot and, when it is cached, the formatted content, read back into a free-standing
// project or over this one.
//
// Layout, in the stream's byte order: int32 format 1, uint32 revision, uint32 synchronise
// count, int64 synchronise time, int32 n and n bytes of field definition XML, the record
// snapshot, bool16 whether formatted content follows, and then that content.

#include "TBProject.h"

#include "ITBFieldDefinitionList.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecordList.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBID.h"
#include "base/FileReplacer.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// Leads the file as its first four bytes, so that a reader meets the format number before anything
// else.
constexpr int32 kArchiveFormat = 1;

// Only the failure state counts as bad. The Xfer calls return nothing that is looked at here, so
// callers run a group of them and then ask once.
bool Good(IPMStream* stream)
{
    return stream->GetStreamState() != IPMStream::kStreamStateFailure;
}

// Gives back a bare pointer whose reference the caller takes over. Both callers put it straight
// into an InterfacePtr and test it for null before use.
ITBXMLParser* NewXMLParser()
{
    return static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER));
}

}  // namespace

// The last synchronise time is the only varying part of the name, so saving twice after one
// synchronise aims at the same file, while a new time gives a new file. A time of 1234 gives the
// data folder followed by ":Archive (1234)". Without a data folder the result is empty, which
// _SaveArchiveIfNeeded treats as an error.
PMString TBProject::GetArchivePath() const
{
    const PMString folder = GetDataFolderLocation();
    if (folder.IsEmpty()) return folder;
    char name[64];
    std::snprintf(name, sizeof name, "Archive (%" PRId64 ")", static_cast<int64_t>(fLastSynchroniseTime.GetTime()));
    PMString path(folder);
    path.Append(":");
    path.Append(PMString(name, PMString::kDontTranslateDuringCall));
    path.SetTranslatable(kFalse);
    return path;
}

// A project that was never synchronised is left alone without an error. From there on every
// failure that is tested raises a TBError, so a normal return with a count above zero means that
// the replacer has committed.
void TBProject::_SaveArchiveIfNeeded()
{
    if (fSynchroniseCount == 0) return;
    const PMString path = GetArchivePath();
    IDFile file;
    if (path.IsEmpty() || !FileUtils::PMStringToIDFile(path, file)) throw TBError(__FILE__, __LINE__);
    // The result is dropped on purpose: if the folder is really missing, the checks on the
    // replacer's stream and on Commit are the ones that report it.
    std::error_code ignored;
    std::filesystem::create_directories(file.GetPath().parent_path(), ignored);
    // The archive of the same synchronise is replaced only by a complete new one.
    FileReplacer replacer(file);
    IPMStream* stream = replacer.GetStream();
    if (!stream) throw TBError(__FILE__, __LINE__);
    _ArchiveToStream(path, stream);
    // A throw from _ArchiveToStream skips this call, so a partly written archive is never
    // committed.
    if (replacer.Commit() != kSuccess) throw TBError(kTBErrorWritingStorageErr, fName, path);
}

// Writes the parts in exactly the order in which _QueryArchive reads them; a change to one needs
// the same change in the other. The path does not choose the target, which is the stream; it names
// the file in errors and is handed on to the formatted content writer.
void TBProject::_ArchiveToStream(const PMString& path, IPMStream* stream)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBXMLParser> parser(NewXMLParser());
    if (!definitions || !parser || !stream) throw TBError(__FILE__, __LINE__);
    _WriteInterfaceToXML<ITBFieldDefinitionList>(parser, this, "fielddefinitions");
    // The XML goes to memory first because its byte length has to stand before it in the archive.
    // The InterfacePtr owns the object; the bare pointer is kept only to reach GetBytes and is
    // valid as long as xml lives.
    auto* memory = new MemoryStream();
    InterfacePtr<IPMStream> xml(memory);
    if (!parser->WriteToStream(xml.get(), kFalse) || !Good(xml)) throw TBError(kTBErrorWritingStorageErr, fName, path);

    // The Xfer calls serve both reading and writing and take their value by reference, so the
    // members and the constant are copied into locals first. The const_cast on the XML bytes has
    // the same cause.
    int32 format = kArchiveFormat;
    uint32 revision = fRevisionNumber;
    uint32 synchronised = fSynchroniseCount;
    int64 time = static_cast<int64>(fLastSynchroniseTime.GetTime());
    int32 length = static_cast<int32>(memory->GetBytes().size());
    stream->XferInt32(format);
    stream->XferUInt32(revision);
    stream->XferUInt32(synchronised);
    stream->XferInt64(time);
    stream->XferInt32(length);
    stream->XferBytes(const_cast<uint8*>(memory->GetBytes().data()), length);
    // The snapshot writer reports success as 1; any other result ends the archive with a storage
    // error.
    if (!Good(stream) || _WriteSnapshot_Internal(stream) != 1) throw TBError(kTBErrorWritingStorageErr, fName, path);
    // The flag is written even when it is false, since the reader has no other way to tell whether
    // formatted content follows.
    bool16 formatted = ShouldCacheFormattedData();
    stream->XferBool(formatted);
    if (formatted) _WriteFormattedContent_ToStream(stream, &path);
    if (!Good(stream)) throw TBError(kTBErrorWritingStorageErr, fName, path);
}

// Builds a separate project under this one's name and fills it from the file, in the order of
// _ArchiveToStream. The caller receives a reference and must release it, as _ApplyArchive does
// through its InterfacePtr. On a throw the local pointers release the half-filled project.
ITBProject* TBProject::_QueryArchive(const PMString& path)
{
    IDFile file;
    if (!FileUtils::PMStringToIDFile(path, file)) throw TBError(kTBFileNotFoundErr, path);
    std::vector<uint8> bytes = _ReadWholeFile(file, path);
    // Taken before the vector is moved into the stream, because its size cannot be relied on
    // afterwards.
    const size_t total = bytes.size();
    InterfacePtr<IPMStream> stream(new MemoryStream(std::move(bytes)));

    InterfacePtr<ITBXMLParser> parser(NewXMLParser());
    InterfacePtr<ITBProject> archived(static_cast<ITBProject*>(CreateObject(kTBProjectBoss, IID_ITBPROJECT)));
    auto* project = dynamic_cast<TBProject*>(archived.get());
    if (!parser || !project) throw TBError(__FILE__, __LINE__);
    project->SetProjectName(fName);

    int32 format = 0;
    uint32 revision = 0, synchronised = 0;
    int64 time = 0;
    int32 length = 0;
    stream->XferInt32(format);
    stream->XferUInt32(revision);
    stream->XferUInt32(synchronised);
    stream->XferInt64(time);
    // The header up to and including this length takes 4 + 4 + 4 + 8 + 4 = 24 bytes. In a file of
    // 1000 bytes the XML can therefore be 976 bytes at most; a length of 977 or a negative one is
    // refused before the buffer is allocated.
    stream->XferInt32(length);
    // A damaged length must not make the reader allocate past the file.
    if (!Good(stream) || length < 0 || static_cast<uint64>(length) > total - static_cast<size_t>(stream->GetPosition()))
        throw TBError(kTBErrorReadingStorageErr, fName, path);
    project->fRevisionNumber = revision;
    project->fSynchroniseCount = synchronised;
    project->fLastSynchroniseTime.SetTime(static_cast<uint64>(time));

    std::vector<uint8> xml(static_cast<size_t>(length));
    stream->XferBytes(xml.data(), length);
    parser->ResetRoot();
    if (!Good(stream) || !parser->ParseBuffer(xml.data(), length, 0)) {
        PMString reason;
        parser->GetErrorString(reason);
        reason.SetTranslatable(kFalse);
        throw TBError(kTBErrorReadingXMLErr, path, reason);
    }
    // The definitions have to be in place before the snapshot is read, because their number is
    // passed to the snapshot reader.
    project->_ReadInterfaceFromXML<ITBFieldDefinitionList>(parser, archived, "fielddefinitions", path);
    InterfacePtr<ITBFieldDefinitionList> definitions(archived, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) throw TBError(__FILE__, __LINE__);

    int32 version = 0;
    project->_ReadSnapshot_Internal(stream, definitions->Length(), path, version, kFalse);
    InterfacePtr<ITBRecordList> records(archived, IID_ITBRECORDLIST);
    if (!records) throw TBError(__FILE__, __LINE__);
    project->_ReplaceTBRecordFieldDefinitionsAndBuildKeys(records, definitions);
    project->BuildIndex();
    bool16 formatted = kFalse;
    stream->XferBool(formatted);
    // Failing to read the flag raises no error: the project is then returned without the archived
    // formatted content.
    if (Good(stream) && formatted) _ReadFormattedContent_Stream(archived, stream);
    return archived.forget();
}

// The whole archive is read before this project is touched, so an unreadable one throws and
// changes nothing. Only definitions and records are taken over; the revision, synchronise count
// and synchronise time stay as they are, and formatted content is made anew instead of being
// copied.
void TBProject::_ApplyArchive(const PMString& path)
{
    InterfacePtr<ITBProject> archived(_QueryArchive(path));
    InterfacePtr<ITBFieldDefinitionList> fromDefinitions(archived, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> fromRecords(archived, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!fromDefinitions || !fromRecords || !definitions || !records) throw TBError(__FILE__, __LINE__);
    definitions->Clone(fromDefinitions);
    records->Copy(fromRecords, kFalse);
    // Needs both lists filled, so it follows the two copies, and the index is built after the
    // records have their keys.
    _ReplaceTBRecordFieldDefinitionsAndBuildKeys(records, definitions);
    RecreateFormattedContent(kTrue);
    BuildIndex();
    InterfacePtr<ITBProjectUtils> utils(this, IID_ITBPROJECTUTILS);
    if (!utils) throw TBError(__FILE__, __LINE__);
    utils->RedrawDSVs(0x20);
}

// Takes over the state of a project already in memory. Unlike _ApplyArchive it also carries the
// tabular data, the external sources used and the local updates. These are private members, so the
// source must be a TBProject; that and every interface are checked before the first change.
void TBProject::_RestoreArchive(ITBProject* source)
{
    InterfacePtr<ITBProjectUtils> utils(this, IID_ITBPROJECTUTILS);
    InterfacePtr<ITBFieldDefinitionList> fromDefinitions(source, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> fromRecords(source, IID_ITBRECORDLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    auto* from = dynamic_cast<TBProject*>(source);
    if (!utils || !fromDefinitions || !fromRecords || !definitions || !records || !from)
        throw TBError(__FILE__, __LINE__);
    definitions->Clone(fromDefinitions);
    records->Copy(fromRecords, kFalse);
    // The caches are emptied before the tabular data of the source is copied in, so the flushes
    // cannot reach the new data.
    FlushProductCache();
    ViewCache_Flush();
    FlushTabularDataCache();
    fTransientTabularData.CopyFrom(from->fTransientTabularData);
    fPersistedTabularData.CopyFrom(from->fPersistedTabularData);
    fExternalDataSourcesUsed = from->fExternalDataSourcesUsed;
    fLocalUpdates = from->fLocalUpdates;
    // The index belongs to the local updates that were just replaced, so it is marked as no longer
    // valid.
    fLocalUpdateIndex.fValid = false;
    _ReplaceTBRecordFieldDefinitionsAndBuildKeys(records, definitions);
    if (ShouldCacheFormattedData()) RecreateFormattedContent(kTrue);
    BuildIndex();
    utils->RedrawDSVs(0x20);
}
