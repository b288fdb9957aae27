// The project's configuration files: one interface of the project moved between memory and
// its XML file in the project's "Data" folder. A file is replaced only when its content
// changes, and then through a file beside it that takes its place whole, so a failed write
// never leaves half a configuration behind.

#include "TBProject.h"

#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVFilter.h"
#include "ITBDSVFilterList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVSortOptions.h"
#include "TBUntranslatable.h"
#include "TBXMLHelpers.h"

#include "ITBClassFactory.h"
#include "ITBDataProvider.h"
#include "ITBDynamicData.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPaginationOptions.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "ITBSecuritySettings.h"
#include "ITBTextTagCollection.h"
#include "ITBUserDataProviderData.h"
#include "ITBXMLParser.h"
#include "TBError.h"
#include "TBRefCountedPtr.h"
#include "TBTabrovaSettings.h"
#include "TBXMLClassMapper.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The result is null when the session preferences give no project manager, so each caller tests it
// and throws before asking for a path.
InterfacePtr<ITBProjectManager> QueryManager()
{
    return InterfacePtr<ITBProjectManager>(QuerySessionPreferences<ITBProjectManager>());
}

std::string ReadBytes(const fs::path& path)
{
    // Binary mode matters because _StageXML compares two files byte for byte: in text mode some
    // platforms translate line ends, and files that differ only there would pass as equal. A file
    // that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The project boss carries every configuration interface; a view carries its own.
template <class I>
InterfacePtr<I> QueryPart(IPMUnknown* object)
{
    // Asks the object for the interface under its default ID. An object that does not carry the
    // part ends in an exception here, so callers use the result without a null check.
    InterfacePtr<I> part(object, I::kDefaultIID);
    if (!part) throw TBError(__FILE__, __LINE__);
    return part;
}

// The provider's element starts with its name, so that a folder can be tasted without
// asking the provider; what is read back is not used.
void ReadWriteProviderName(ITBXMLClassMapper* mapper, ITBDataProvider* provider)
{
    PMString name = Untranslatable(provider->GetName());
    mapper->ReadWriteAttribute(Untranslatable("provider"), name, kTrue);
}

// The general case hands over to the part itself. The same ReadWriteXML call serves both
// directions, and the mode given to the mapper decides which way the values move.
template <class I>
void ReadWritePart(ITBXMLClassMapper* mapper, I* part)
{
    part->ReadWriteXML(mapper);
}

// Chosen at compile time when the template argument is exactly ITBDataProvider. It has to stay
// above the first use with that type, since a specialization declared after an implicit
// instantiation is ill-formed.
template <>
void ReadWritePart<ITBDataProvider>(ITBXMLClassMapper* mapper, ITBDataProvider* part)
{
    ReadWriteProviderName(mapper, part);
    part->ReadWriteXML(mapper);
}

}  // namespace

// Gives the time that _SetXMLTimestampFromFile stores in a part. The count starts at the epoch of
// the file system's own clock, which need not be that of the system clock, so compare it only with
// values obtained the same way.
uint64 TBProject::FileModificationTime(const IDFile& file)
{
    std::error_code error;
    // The overload with an error code does not throw for a missing or unreadable file; that case
    // comes back as 0 below.
    const auto time = fs::last_write_time(file.GetPath(), error);
    if (error) return 0;
    // Counts whole nanoseconds: a file time 1.5 seconds after the epoch becomes 1500000000.
    return static_cast<uint64>(std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count());
}

// Without preferences the workspace counts as single-user, and _ShouldWriteXML then answers yes
// for every part.
bool16 TBProject::_IsMultiUserWorkspace() const
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    return preferences && preferences->GetIsMultiUserWorkspace() ? kTrue : kFalse;
}

PMString TBProject::ConfigurationKey() const
{
    return ConfigurationKeyFor(fName);
}

// The key is looked up by project name in the session's security settings. Where the settings are
// absent or leave the key empty, the default key takes its place, so reading and writing under one
// name reach the same key as long as the settings stay the same.
PMString TBProject::ConfigurationKeyFor(const PMString& projectName)
{
    PMString key;
    // The security settings sit on the session, not on its workspace.
    InterfacePtr<ITBSecuritySettings> security(GetExecutionContextSession(), IID_ITBSECURITYSETTINGS);
    if (security) security->GetEncryptionKey(projectName, key);
    // A data source without a key of its own is still kept encrypted when asked: with the
    // default key, never silently in plain text.
    if (key.IsEmpty()) key = TBTabrovaSettings::GetDefaultEncryptionKey();
    return key;
}

// Finds the file behind the selector for this project's name and parses it. The caller owns the
// returned reference and puts it straight into an InterfacePtr, as _ReadXML does. Failure is
// reported by exception, never by a null result.
ITBXMLParser* TBProject::_QueryParsedXML(ITBProjectManager::eFileSelector selector, bool16 decrypt,
                                         bool16* wasEncrypted) const
{
    InterfacePtr<ITBProjectManager> manager(QueryManager());
    if (!manager) throw TBError(__FILE__, __LINE__);
    IDFile file;
    PMString path;
    manager->GetPathToFile(fName, selector, &path, &file);
    if (path.IsEmpty()) throw TBError(kTBFileNotFoundErr, path);
    return _QueryParsedXMLFile(file, decrypt, wasEncrypted);
}

ITBXMLParser* TBProject::_QueryParsedXMLFile(const IDFile& file, bool16 decrypt, bool16* wasEncrypted) const
{
    const PMString path = FileUtils::SysFileToPMString(file);
    // A folder or a missing file is told apart here from a file with bad content: the first gives
    // a "not found" error, the second the parser's own reason further down.
    if (!fs::is_regular_file(file.GetPath())) throw TBError(kTBFileNotFoundErr, path);
    InterfacePtr<ITBXMLParser> parser(NewParser());
    if (!parser) throw TBError(__FILE__, __LINE__);
    // The key is handed over whether or not decryption is asked for; the decrypt argument carries
    // that choice, and wasEncrypted brings back what the parser found.
    PMString key = ConfigurationKey();
    if (!parser->ParseFile(file, 0, &key, decrypt, wasEncrypted)) {
        // The reason has to be fetched while the parser is still held, because throwing releases
        // it.
        PMString reason;
        parser->GetErrorString(reason);
        throw TBError(kTBErrorReadingXMLErr, path, Untranslatable(reason));
    }
    // Gives up the smart pointer's reference without releasing it, so the parser outlives this
    // method and belongs to the caller.
    return parser.forget();
}

// Fills one interface of the object from the named element of a document that is already parsed.
// The file name serves only the error messages, so the XML may just as well come from an archive
// or a template.
template <class I>
void TBProject::_ReadInterfaceFromXML(ITBXMLParser* parser, IPMUnknown* object, const char* nodeName,
                                      const PMString& fileName)
{
    // The lookups of the part and the factory stand outside the try block. A missing interface or
    // factory therefore keeps its own error instead of being reported as a faulty XML file.
    InterfacePtr<I> part = QueryPart<I>(object);
    Utils<ITBClassFactory> factory;
    if (!factory) throw TBError(__FILE__, __LINE__);
    try {
        TBRefCountedPtr<ITBXMLClassMapper> mapper(
            factory->NewXMLClassMapper(parser, Untranslatable(nodeName), ITBXMLClassMapper::eRead), kTrue);
        ReadWritePart<I>(mapper.get(), part.get());
    } catch (const TBXMLClassMapper::RuleViolationException& violation) {
        // A broken mapping rule carries a message worth showing, so it is passed on beside the
        // file name.
        throw TBError(kTBErrorReadingXMLErr, fileName, Untranslatable(violation.GetMessage()));
    } catch (...) {
        // Whatever else is thrown while reading, a TBError included, becomes a read error naming
        // the file. Writing differs: there a TBError passes through unchanged.
        throw TBError(kTBErrorReadingXMLErr, fileName);
    }
}

// Puts one interface of the object into the parser's document under the named element. Nothing
// reaches the disk here; _StageXML writes the document out afterwards, and other callers can put
// several sections into one document.
template <class I>
void TBProject::_WriteInterfaceToXML(ITBXMLParser* parser, IPMUnknown* object, const char* nodeName)
{
    InterfacePtr<I> part = QueryPart<I>(object);
    Utils<ITBClassFactory> factory;
    if (!factory) throw TBError(__FILE__, __LINE__);
    try {
        TBRefCountedPtr<ITBXMLClassMapper> mapper(
            factory->NewXMLClassMapper(parser, Untranslatable(nodeName), ITBXMLClassMapper::eWrite), kTrue);
        ReadWritePart<I>(mapper.get(), part.get());
    } catch (const TBXMLClassMapper::RuleViolationException& violation) {
        throw TBError(kTBMessageErr, Untranslatable(violation.GetMessage()), kTrue);
    } catch (const TBError&) {
        // This handler must stand before the catch-all, which would otherwise replace the error's
        // own code and text with a general one.
        throw;
    } catch (...) {
        throw TBError(__FILE__, __LINE__);
    }
}

// Marks the part with the time of the file it now agrees with. It has to run after the file is
// read or replaced: run earlier, it would record the time of the file that is about to go.
template <class I>
void TBProject::_SetXMLTimestampFromFile(IPMUnknown* object, ITBProjectManager::eFileSelector selector)
{
    InterfacePtr<ITBProjectManager> manager(QueryManager());
    if (!manager) throw TBError(__FILE__, __LINE__);
    IDFile file;
    PMString path;
    manager->GetPathToFile(fName, selector, &path, &file);
    if (path.IsEmpty() || !fs::exists(file.GetPath())) throw TBError(kTBFileNotFoundErr, path);
    QueryPart<I>(object)->SetXMLConfigurationTimestamp(FileModificationTime(file));
}

// Parses the file, fills the part, then takes over the file's time. An exception in either of the
// first two steps leaves the part's timestamp as it was. The result tells whether the file was
// encrypted.
template <class I>
bool16 TBProject::_ReadXML(IPMUnknown* object, const char* nodeName, ITBProjectManager::eFileSelector selector)
{
    bool16 wasEncrypted = kFalse;
    InterfacePtr<ITBXMLParser> parser(_QueryParsedXML(selector, kTrue, &wasEncrypted));
    InterfacePtr<ITBProjectManager> manager(QueryManager());
    if (!manager) throw TBError(__FILE__, __LINE__);
    _ReadInterfaceFromXML<I>(parser, object, nodeName, Untranslatable(manager->FileSelectorToFileName(selector)));
    _SetXMLTimestampFromFile<I>(object, selector);
    return wasEncrypted;
}

// In a single-user workspace the answer is always yes, and the comparison in _StageXML spares
// files that did not change. In a multi-user one a part that is not dirty is left alone unless its
// file is gone: clean with the file present gives kFalse, clean with the file deleted gives kTrue.
template <class I>
bool16 TBProject::_ShouldWriteXML(ITBProjectManager::eFileSelector selector)
{
    if (!_IsMultiUserWorkspace()) return kTrue;
    // The part is taken from the project itself, so this question cannot be asked about a view or
    // a separate provider object.
    InterfacePtr<I> part = QueryPart<I>(this);
    if (part->GetDirty()) return kTrue;
    InterfacePtr<ITBProjectManager> manager(QueryManager());
    if (!manager) throw TBError(__FILE__, __LINE__);
    PMString path;
    manager->GetPathToFile(fName, selector, &path, nullptr);
    IDFile file;
    manager->GetPathToFile(fName, selector, nullptr, &file);
    return path.IsEmpty() || !fs::exists(file.GetPath()) ? kTrue : kFalse;
}

// Writes the part to the staged path and tells whether it should replace the target. On kTrue the
// staged file is left waiting, and the caller has to finish with _ReplaceByStagedFile. On kFalse
// the target already holds the same bytes and the staged file is removed. With force the answer is
// kTrue whenever the write succeeds.
template <class I>
bool16 TBProject::_StageXML(IPMUnknown* object, const char* nodeName, ITBProjectManager::eFileSelector selector,
                            bool16 encrypt, bool16 force)
{
    InterfacePtr<ITBProjectManager> manager(QueryManager());
    InterfacePtr<ITBXMLParser> parser(NewParser());
    if (!manager || !parser) throw TBError(__FILE__, __LINE__);
    IDFile file;
    PMString path;
    manager->GetPathToFile(fName, selector, &path, &file);
    if (path.IsEmpty()) throw TBError(kTBErrorWritingStorageErr, fName, path);

    // The document is completed in memory before the disk is touched, so a rule violation throws
    // with no folder or staged file made.
    _WriteInterfaceToXML<I>(parser, object, nodeName);
    // The new content goes beside the file first: an unchanged file keeps its time, and a
    // changed one is replaced whole or not at all.
    const fs::path target = file.GetPath();
    const fs::path written = StagedPathOf(target);
    PMString key = ConfigurationKey();
    std::error_code error;
    // The error is not looked at here: where the folder cannot be made, the write that follows
    // fails and reports it.
    fs::create_directories(target.parent_path(), error);
    if (!parser->WriteToFile(IDFile(written), encrypt && !key.IsEmpty() ? &key : nullptr)) {
        // Cleaning up with an error code keeps a failing removal from throwing in place of the
        // write error below.
        fs::remove(written, error);
        throw TBError(kTBErrorWritingStorageErr, fName, path);
    }
    // The files are compared as they lie on disk, after any encryption, so going from plain text
    // to encrypted counts as a change even with equal settings. With force, or with no target yet,
    // the comparison is skipped and the staged file is kept.
    const bool same = !force && fs::is_regular_file(target, error) && ReadBytes(written) == ReadBytes(target);
    if (!same) return kTrue;
    fs::remove(written, error);
    return kFalse;
}

// The whole sequence for one part: stage, replace if needed, then stamp. The stamp is taken even
// when the file stayed as it was, so the part ends up with the time of the file that is really
// there.
template <class I>
void TBProject::_WriteXML(IPMUnknown* object, const char* nodeName, ITBProjectManager::eFileSelector selector,
                          bool16 encrypt, bool16 force)
{
    if (_StageXML<I>(object, nodeName, selector, encrypt, force)) _ReplaceByStagedFile(selector);
    _SetXMLTimestampFromFile<I>(object, selector);
}

// The configuration parts a project reads and writes.
template bool16 TBProject::_ReadXML<ITBDataProvider>(IPMUnknown*, const char*, ITBProjectManager::eFileSelector);
// The member templates are defined in this source file, so other source files can link only to the
// combinations instantiated here. Using a further part from elsewhere needs its own line, or the
// program fails to link.
template bool16 TBProject::_ReadXML<ITBFieldDefinitionList>(IPMUnknown*, const char*, ITBProjectManager::eFileSelector);
template void TBProject::_WriteXML<ITBDataProvider>(IPMUnknown*, const char*, ITBProjectManager::eFileSelector, bool16,
                                                    bool16);
template void TBProject::_WriteXML<ITBFieldDefinitionList>(IPMUnknown*, const char*, ITBProjectManager::eFileSelector,
                                                           bool16, bool16);
// Staging and stamping are also available separately for the field definitions, so a caller can
// put other work between staging the file and letting it take its place. It then has to replace
// and stamp in the order _WriteXML uses.
template bool16 TBProject::_StageXML<ITBFieldDefinitionList>(IPMUnknown*, const char*, ITBProjectManager::eFileSelector,
                                                             bool16, bool16);
template void TBProject::_SetXMLTimestampFromFile<ITBFieldDefinitionList>(IPMUnknown*,
                                                                          ITBProjectManager::eFileSelector);
template bool16 TBProject::_ShouldWriteXML<ITBDataProvider>(ITBProjectManager::eFileSelector);
template bool16 TBProject::_ShouldWriteXML<ITBFieldDefinitionList>(ITBProjectManager::eFileSelector);
template void TBProject::_WriteXML<ITBDynamicData>(IPMUnknown*, const char*, ITBProjectManager::eFileSelector, bool16,
                                                   bool16);
template bool16 TBProject::_ReadXML<ITBTextTagCollection>(IPMUnknown*, const char*, ITBProjectManager::eFileSelector);
template bool16 TBProject::_ReadXML<ITBPaginationOptions>(IPMUnknown*, const char*, ITBProjectManager::eFileSelector);
template void TBProject::_WriteXML<ITBTextTagCollection>(IPMUnknown*, const char*, ITBProjectManager::eFileSelector,
                                                         bool16, bool16);
template void TBProject::_WriteXML<ITBPaginationOptions>(IPMUnknown*, const char*, ITBProjectManager::eFileSelector,
                                                         bool16, bool16);
template bool16 TBProject::_ReadXML<ITBUserDataProviderData>(IPMUnknown*, const char*,
                                                             ITBProjectManager::eFileSelector);
template void TBProject::_WriteXML<ITBUserDataProviderData>(IPMUnknown*, const char*,
                                                            ITBProjectManager::eFileSelector, bool16, bool16);

// The view option sections of a view preset are read by the view comparison.
template void TBProject::_ReadInterfaceFromXML<ITBDSVGroupOptions>(ITBXMLParser*, IPMUnknown*, const char*,
                                                                  const PMString&);
template void TBProject::_ReadInterfaceFromXML<ITBDSVFieldViewList>(ITBXMLParser*, IPMUnknown*, const char*,
                                                                   const PMString&);
template void TBProject::_ReadInterfaceFromXML<ITBDSVFilter>(ITBXMLParser*, IPMUnknown*, const char*, const PMString&);
template void TBProject::_ReadInterfaceFromXML<ITBDSVAdvancedFilterOptions>(ITBXMLParser*, IPMUnknown*, const char*,
                                                                           const PMString&);
template void TBProject::_ReadInterfaceFromXML<ITBDSVSortOptions>(ITBXMLParser*, IPMUnknown*, const char*,
                                                                 const PMString&);
// _ReadXML already uses this reader for the field definitions, but its explicit instantiation lets
// other source files call it with a parser of their own, without a selector or a timestamp.
template void TBProject::_ReadInterfaceFromXML<ITBFieldDefinitionList>(ITBXMLParser*, IPMUnknown*, const char*,
                                                                      const PMString&);
template void TBProject::_ReadInterfaceFromXML<ITBTextTagCollection>(ITBXMLParser*, IPMUnknown*, const char*,
                                                                    const PMString&);
template void TBProject::_ReadInterfaceFromXML<ITBPaginationOptions>(ITBXMLParser*, IPMUnknown*, const char*,
                                                                    const PMString&);
// A template's data source configuration is read into a new provider object.
template void TBProject::_ReadInterfaceFromXML<ITBDataProvider>(ITBXMLParser*, IPMUnknown*, const char*,
                                                               const PMString&);
// An archive carries the field definitions as XML of their own.
template void TBProject::_WriteInterfaceToXML<ITBFieldDefinitionList>(ITBXMLParser*, IPMUnknown*, const char*);
// View files carry the project's name and any of the view's sections.
template void TBProject::_WriteInterfaceToXML<ITBProject>(ITBXMLParser*, IPMUnknown*, const char*);
template void TBProject::_ReadInterfaceFromXML<ITBProject>(ITBXMLParser*, IPMUnknown*, const char*, const PMString&);
// For these sections the object passed in is the view, not the project; QueryPart throws if it
// lacks the section's interface.
template void TBProject::_WriteInterfaceToXML<ITBDSVFieldViewList>(ITBXMLParser*, IPMUnknown*, const char*);
template void TBProject::_WriteInterfaceToXML<ITBDSVSortOptions>(ITBXMLParser*, IPMUnknown*, const char*);
template void TBProject::_WriteInterfaceToXML<ITBDSVGroupOptions>(ITBXMLParser*, IPMUnknown*, const char*);
template void TBProject::_WriteInterfaceToXML<ITBDSVFilter>(ITBXMLParser*, IPMUnknown*, const char*);
template void TBProject::_WriteInterfaceToXML<ITBDSVAdvancedFilterOptions>(ITBXMLParser*, IPMUnknown*, const char*);
template void TBProject::_WriteInterfaceToXML<ITBDSVFilterList>(ITBXMLParser*, IPMUnknown*, const char*);
template void TBProject::_WriteInterfaceToXML<ITBTextTagCollection>(ITBXMLParser*, IPMUnknown*, const char*);
template void TBProject::_WriteInterfaceToXML<ITBPaginationOptions>(ITBXMLParser*, IPMUnknown*, const char*);
template void TBProject::_ReadInterfaceFromXML<ITBDSVFilterList>(ITBXMLParser*, IPMUnknown*, const char*,
                                                                const PMString&);
