#include "TBCreateMergedDocument.h"

#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "TBID.h"
#include "database/IDataBase.h"
#include "drawing/StringUtils.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "user/CAlert.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

namespace {

bool IsValid(const UIDRef& ref)
{
    return ref.GetDataBase() && ref.GetUID() != kInvalidUID;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool IsOpenDocumentName(const std::string& candidate)
{
    DocumentManager& manager = DocumentManager::Get();
    const std::string wanted = Lower(candidate);
    for (int32 i = 0; i < manager.GetDocumentCount(); ++i) {
        InterfacePtr<IDocument> document(manager.GetNthDocument(i), IID_IDOCUMENT);
        if (document && Lower(document->GetName().GetUTF8String()) == wanted) return true;
    }
    return false;
}

}  // namespace

TBCreateMergedDocument::~TBCreateMergedDocument()
{
    Clean();
}

void TBCreateMergedDocument::SetProductGroupWrapper(ITBProductGroupWrapper* wrapper)
{
    Clean();
    fWrapper = wrapper;
}

void TBCreateMergedDocument::Clean()
{
    if (fWrapper) fWrapper->Release();
    fWrapper = nullptr;
}

bool16 TBCreateMergedDocument::GetUniqueDocumentName(PMString& name, const std::filesystem::path& folder)
{
    const std::string given = name.GetUTF8String();
    std::string stem = given;
    std::string tail;
    int32 next = 1;
    const size_t extension = given.find(kDocumentExtension);
    if (extension != std::string::npos) {
        stem = given.substr(0, extension);
        tail = given.substr(extension);
    } else {
        // An untitled document's own number counts on from itself.
        const size_t dash = given.rfind('-');
        const std::string digits = dash == std::string::npos ? std::string() : given.substr(dash + 1);
        if (!digits.empty() && digits.size() < 9 &&
            std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) {
            stem = given.substr(0, dash);
            next = std::stoi(digits) + 1;
        }
    }
    for (int32 pass = 0; pass < 100; ++pass, ++next) {
        const std::string candidate = stem + "-" + std::to_string(next) + tail;
        std::error_code error;
        if (IsOpenDocumentName(candidate) || std::filesystem::exists(folder / candidate, error)) continue;
        name = PMString(candidate.c_str(), PMString::kDontTranslateDuringCall);
        return kTrue;
    }
    return kFalse;
}

int32 TBCreateMergedDocument::ObtainRecordListSource(const UIDRef& source) const
{
    if (!IsValid(source)) return 0;
    InterfacePtr<ITBProject> project(source, IID_ITBPROJECT);
    if (!project) return 0;
    if (fWrapper) return fWrapper->Length();
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    return records ? records->Length() : 0;
}

bool16 TBCreateMergedDocument::Unavailable(const UIDRef& templateDocument, const UIDRef& source) const
{
    // Nothing is laid out without a template and records to lay out.
    if (!IsValid(templateDocument) || ObtainRecordListSource(source) <= 0) return kFalse;
    PMString message("0x53500kTBCmdNotAvailableYetErrKey");
    message.Translate();
    PMString what("0x53500kTBCreateMergedDocumentDlgTitleTextKey");
    what.Translate();
    StringUtils::ReplaceStringParameters(&message, what);
    CAlert::ErrorAlert(message);
    return kFalse;
}

bool16 TBCreateMergedDocument::Paginate(UIDRef& templateDocument, const UIDRef& source)
{
    return Unavailable(templateDocument, source);
}

bool16 TBCreateMergedDocument::ShowPreview(UIDRef& templateDocument, const UIDRef& source, int32)
{
    return Unavailable(templateDocument, source);
}

int32 TBCreateMergedDocument::GetLastPaginatePage(UIDRef& templateDocument, const UIDRef& source)
{
    if (!IsValid(templateDocument) || !IsValid(source)) return 1;
    const int32 count = ObtainRecordListSource(source);
    if (count <= 0) return 1;
    // Outside the grid every record takes a preview page of its own.
    if (fRecordsPagination != kMultipleItemsPerPage) return count;
    return Unavailable(templateDocument, source);
}
