// Bringing the rules and rule sets of a document file into a document: the file is opened
// for the import alone, without user interface, and closed again unless the user had it open.

#include "TBFormattingRulesMgr.h"

#include "ITBFormattingRuleSetMgr.h"
#include "TBError.h"
#include "TBID.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IDocumentCommands.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <filesystem>
#include <system_error>

namespace {

// Files are compared on disk, so two spellings of one path match; a comparison that fails counts
// as not equal, through the error code, instead of throwing.
bool16 IsOpen(const IDFile& file)
{
    DocumentManager& documents = DocumentManager::Get();
    std::error_code failed;
    for (int32 i = 0; i < documents.GetDocumentCount(); ++i) {
        IDataBase* db = documents.GetNthDocument(i).GetDataBase();
        if (db && db->HasFile() && std::filesystem::equivalent(db->GetFile(), file.GetPath(), failed)) return kTrue;
    }
    return kFalse;
}

}  // namespace

// Failures inside are thrown as TBError and turned into the error text and return code in one
// place, so the closing step at the end is reached after a failed import too.
ErrorCode TBFormattingRulesMgr::ImportDocumentRules(const UIDRef& target, const IDFile& document, PMString& error)
{
    ErrorCode result = kFailure;
    const PMString path = FileUtils::SysFileToPMString(document);
    Utils<IDocumentCommands> documents;
    bool16 openBefore = kFalse;
    UIDRef opened;
    try {
        InterfacePtr<ITBFormattingRulesMgr> rules(target, IID_ITBFORMATTINGRULESMGR);
        InterfacePtr<ITBFormattingRuleSetMgr> sets(target, IID_ITBFORMATTINGRULESETMGR);
        if (!rules || !sets || !documents) throw TBError(__FILE__, __LINE__);
        // Asked before Open, because afterwards the document would be found in the list either way
        // and never be closed again.
        openBefore = IsOpen(document);
        if (documents->Open(&opened, document) != kSuccess || !opened.GetDataBase()) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            // An emptied reference keeps the closing step from acting on a document that did not
            // open.
            opened = UIDRef();
            throw TBError(kTBFileNotFoundErr, path);
        }
        if (sets->ImportFormattingRules(opened, kFalse) != kSuccess) throw TBError(kFailure, error, kTrue);
        result = kSuccess;
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        result = failure.GetErrorCode();
    }
    // A document the user already had open stays open; only one this call opened is closed.
    if (!openBefore && opened.GetDataBase() && documents) documents->Close(opened);
    return result;
}
