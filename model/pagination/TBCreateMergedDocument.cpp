#include "TBCreateMergedDocument.h"

#include "ITBProductGroupWrapper.h"
#include "database/IDataBase.h"
#include "drawing/StringUtils.h"
#include "user/CAlert.h"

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

bool16 TBCreateMergedDocument::Unavailable(const UIDRef& templateDocument, const UIDRef& source) const
{
    const auto valid = [](const UIDRef& ref) { return ref.GetDataBase() && ref.GetUID() != kInvalidUID; };
    if (!valid(templateDocument) || !valid(source)) return kFalse;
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
    return Unavailable(templateDocument, source);
}
