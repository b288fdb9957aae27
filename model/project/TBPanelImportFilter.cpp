/*
 * Recognises saved panel files for the host by type, extension or leading bytes, and imports one
 * by opening the project it names and loading its panel. The two CanImport checks only look;
 * ImportThis hands the stream to OpenPanel, which reads the project name from the file, finds that
 * project through the session's manager, makes a view and loads the file into it. Each call stands
 * alone, since the class keeps no state of its own between them.
 */
#include "TBPanelImportFilter.h"

#include "ITBProjectUtils.h"
#include "TBUntranslatable.h"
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
    // Marked as finished text, so that later display does not look the translation up as a key
    // again.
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
    // A file without an extension is refused before the comparison, so it cannot match even if the
    // translated extension were empty.
    return !type.GetFileExtension().IsEmpty() && type.GetFileExtension() == Translated(kFileExtensionKey)
               ? kCanImport
               : kCannotImport;
}

int32 TBPanelImportFilter::CanImportThisStream(IPMStream* stream)
{
    if (!stream || !stream->IsReading()) return kCannotImport;
    // The check starts at the first byte wherever an earlier reader left the stream.
    stream->Seek(0, IPMStream::kSeekFromStart);
    // The last byte stays zero, so the buffer is always a terminated text.
    char buffer[512] = {};
    stream->XferBytes(buffer, 511);
    const size_t length = std::strlen(kMagicToken);
    // The comparison is exact and covers 55 bytes, well inside the buffer, so a leading space or
    // byte order mark already refuses the file.
    if (std::memcmp(buffer, kMagicToken, length) != 0) return kCannotImport;
    return std::strstr(buffer, "tabrova") ? kCanImport : kCannotImport;
}

PMString TBPanelImportFilter::GetFormatName(IPMStream*)
{
    return Translated("0x53500kTBPanelFormatNameKey");
}

// Leaves quietly when something the host should supply is absent; a file that cannot be read, an
// unknown project and a failed load are shown to the user.
void TBPanelImportFilter::OpenPanel(IPMStream* stream)
{
    IDFile file;
    if (!FileStream::GetFile(stream, file)) return;
    PMString projectName, error;
    {
        // A project object of no workspace reads the name; it is let go again.
        InterfacePtr<ITBProject> reader(static_cast<ITBProject*>(CreateObject(kTBProjectBoss, IID_ITBPROJECT)));
        if (!reader) return;
        if (reader->LoadProjectNameFromXML(file, error) != kSuccess) return Alert(error);
        projectName = reader->GetProjectName();
    }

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
        // The name replaces the placeholder after translation: "No project ^1" with the name Shop
        // reads "No project Shop".
        TBStringUtils::Replace(message, PMString("^1", PMString::kDontTranslateDuringCall), projectName);
        return Alert(message);
    }
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    if (!utils) return;
    const UIDRef view =
        utils->NewDSV(Untranslatable(PMString(file.GetPath().stem().string().c_str())), kFalse, 1);
    if (view == UIDRef::gNull) return;
    if (project->LoadView(view, file, error, kTrue) != kSuccess) Alert(error);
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
