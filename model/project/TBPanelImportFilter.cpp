#include "TBPanelImportFilter.h"

#include "ITBProjectUtils.h"
#include "TBUntranslatable.h"
#include "TBViewFile.h"
#include "ITBClassFactory.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLParser.h"
#include "TBDisableUndoSupportContext.h"
#include "TBError.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "TBXMLClassMapper.h"
#include "base/FileStream.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "links/IFormatType.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/CAlert.h"

#include <cstring>
#include <filesystem>

REGISTER_IMPLEMENTATION(TBPanelImportFilter, kTBPanelImportFilterImpl)

namespace {

PMString Translated(const char* key)
{
    PMString text(key);
    text.Translate();
    return Untranslatable(text);
}

void Alert(const PMString& message)
{
    CAlert::ErrorAlert(Untranslatable(message));
}

}  // namespace

int32 TBPanelImportFilter::CanImportThisType(const IFormatType& type)
{
    if (type.GetFileTypeCode() == kFileType) return kCanImport;
    return !type.GetFileExtension().IsEmpty() && type.GetFileExtension() == Translated(kFileExtensionKey)
               ? kCanImport
               : kCannotImport;
}

int32 TBPanelImportFilter::CanImportThisStream(IPMStream* stream)
{
    if (!stream || !stream->IsReading()) return kCannotImport;
    stream->Seek(0, IPMStream::kSeekFromStart);
    // The last byte stays zero, so the buffer is always a terminated text.
    char buffer[512] = {};
    stream->XferBytes(buffer, 511);
    const size_t length = std::strlen(kMagicToken);
    if (std::memcmp(buffer, kMagicToken, length) != 0) return kCannotImport;
    return std::strstr(buffer, "tabrova") ? kCanImport : kCannotImport;
}

PMString TBPanelImportFilter::GetFormatName(IPMStream*)
{
    return Translated("0x53500kTBPanelFormatNameKey");
}

ErrorCode TBPanelImportFilter::LoadProjectNameFromXML(const IDFile& file, PMString& name, PMString& errorText)
{
    errorText.clear();
    try {
        const PMString path = Untranslatable(FileUtils::SysFileToPMString(file));
        if (!std::filesystem::is_regular_file(file.GetPath())) throw TBError(kTBFileNotFoundErr, path);
        InterfacePtr<ITBXMLParser> parser(
            static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        Utils<ITBClassFactory> factory;
        if (!parser || !factory) throw TBError(__FILE__, __LINE__);
        // Never decrypted: a panel file is written in the clear.
        if (!parser->ParseFile(file, 0, nullptr, kFalse, nullptr)) {
            PMString reason;
            parser->GetErrorString(reason);
            throw TBError(kTBErrorReadingXMLErr, path, Untranslatable(reason));
        }
        PMString read;
        try {
            TBRefCountedPtr<ITBXMLClassMapper> mapper(
                factory->NewXMLClassMapper(parser, PMString("datasource", PMString::kDontTranslateDuringCall),
                                           ITBXMLClassMapper::eRead),
                kTrue);
            mapper->ReadWriteAttribute(PMString("name", PMString::kDontTranslateDuringCall), read, kTrue);
        } catch (const TBXMLClassMapper::RuleViolationException& violation) {
            throw TBError(kTBErrorReadingXMLErr, path, Untranslatable(PMString(violation.GetMessage())));
        }
        name = Untranslatable(read);
        return kSuccess;
    } catch (const TBError& failure) {
        errorText = failure.GetErrorText();
        return failure.GetErrorCode();
    }
}

void TBPanelImportFilter::OpenPanel(IPMStream* stream)
{
    IDFile file;
    if (!FileStream::GetFile(stream, file)) return;
    PMString projectName, error;
    if (LoadProjectNameFromXML(file, projectName, error) != kSuccess) return Alert(error);

    ISession* session = GetExecutionContextSession();
    IDataBase* workspaceDB = session ? session->GetWorkspaceDataBase() : nullptr;
    if (!workspaceDB) return;
    // Opening the project and its panel is no step the user could undo.
    TBDisableUndoSupportContext noUndo(UIDRef(workspaceDB, workspaceDB->GetRootUID()));
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return;
    InterfacePtr<ITBProject> project(manager->QueryProjectByName(projectName, 1));
    if (!project) {
        PMString message = Translated("0x53500kTBMissingProjectString");
        TBStringUtils::Replace(message, PMString("^1", PMString::kDontTranslateDuringCall), projectName);
        return Alert(message);
    }
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    if (!utils) return;
    const UIDRef view =
        utils->NewDSV(Untranslatable(PMString(file.GetPath().stem().string().c_str())), kFalse, 1);
    if (view == UIDRef::gNull) return;
    if (TBViewFile::Load(view, file, error, kTrue) != kSuccess) Alert(error);
}

ErrorCode TBPanelImportFilter::ImportThis(IDataBase*, IPMStream* stream, K2::UIFlags, UIDRef* imported, bool16* linkable)
{
    OpenPanel(stream);
    if (imported) *imported = UIDRef::gNull;
    if (linkable) *linkable = kFalse;
    // The host places and opens nothing itself: what the file opened is the whole result.
    ErrorUtils::PMSetGlobalErrorCode(kFailure);
    return kFailure;
}
