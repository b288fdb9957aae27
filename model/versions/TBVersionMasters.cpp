// Slots and pages: the parts of a slot name, the document page a slot's page number names,
// and the masters the data gives each page through the companion pagination module.

#include "TBVersionData.h"

#include "ITBField.h"
#include "ITBPaginationUtils.h"
#include "TBError.h"
#include "TBStringUtils.h"

#include "layout/IDocument.h"
#include "layout/IPageList.h"
#include "layout/ISectionList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <memory>
#include <set>

// Turns the text of a slot name into numbers and page numbers into document pages, then uses both
// to put masters on pages. ApplyMasters drives the chain: each slot name with records yields a
// page number, ConvertPageIndexToActualPageIndex finds the page that bears it, and the companion
// module applies the master named by the slot's first record. Page numbers are those the sections
// show, while indexes count from 0 and -1 means not found.
bool16 TBVersionData::GetPageAndPositionIndexForSlot(const PMString& slotName, int32& page, int32& position,
                                                     PMString* pageText, PMString* positionText)
{
    page = position = -1;
    PMString pagePart, positionPart;
    if (!GetPartOfSlotName(slotName, fPositionField, positionPart)) return kFalse;
    if (!GetPartOfSlotName(slotName, fPageField, pagePart)) return kFalse;
    if (pageText) *pageText = pagePart;
    if (positionText) *positionText = positionPart;
    bool failed = false;
    const int32 positionNumber = positionPart.GetAsNumber(&failed);
    if (failed) return kFalse;
    // Written before the page is parsed, so a slot with a bad page number returns kFalse with the
    // position already set; callers go by the result.
    position = positionNumber;
    const int32 pageNumber = pagePart.GetAsNumber(&failed);
    if (failed) return kFalse;
    page = pageNumber;
    return kTrue;
}

// Where sections repeat a page number, the first page bearing it wins. A missing interface ends in
// the same -1 as an unknown number, since the throw is caught here.
int32 TBVersionData::ConvertPageIndexToActualPageIndex(int32 pageNumber)
{
    try {
        const UIDRef document = GetDocumentRef();
        InterfacePtr<IDocument> documentObject(document, IID_IDOCUMENT);
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        InterfacePtr<ISectionList> sections(document, IID_ISECTIONLIST);
        if (!documentObject || !pages || !sections) throw TBError(__FILE__, __LINE__);
        for (int32 i = 0; i < pages->GetPageCount(); ++i)
            if (sections->GetPageNumber(pages->GetNthPageUID(i)) == pageNumber) return i;
    } catch (...) {
    }
    return -1;
}

UID TBVersionData::GetPageUID(int32 pageNumber)
{
    InterfacePtr<IPageList> pages(GetDocumentRef(), IID_IPAGELIST);
    if (!pages) return kInvalidUID;
    const int32 index = ConvertPageIndexToActualPageIndex(pageNumber);
    if (index >= 0) return pages->GetNthPageUID(index);
    // No page bears the number, so it is taken as a place in the document: with four pages
    // numbered from 10, number 2 gives the second page, index 1.
    if (pageNumber >= 1 && pageNumber <= pages->GetPageCount()) return pages->GetNthPageUID(pageNumber - 1);
    return kInvalidUID;
}

bool16 TBVersionData::ApplyMasterToPage(int32 pagePosition, const PMString& masterName)
{
    Utils<ITBPaginationUtils> module;
    if (!module) return kFalse;
    const UIDRef document = GetDocumentRef();
    if (!InterfacePtr<IDocument>(document, IID_IDOCUMENT)) return kTrue;
    return module->ApplyMasterToPage(document, pagePosition, masterName) == kSuccess ? kTrue : kFalse;
}

bool16 TBVersionData::ApplyMasters()
{
    if (fMasterField.IsEmpty()) return kTrue;
    K2Vector<PMString> versions;
    GetVersionNames(versions, kTrue);
    std::set<int32> pagesDone;
    for (const PMString& slotName : fSlotNames) {
        for (const PMString& version : versions) {
            TBRefCountedList<ITBRecord> records;
            if (!GetSlotRecords(VersionSlot(version, slotName), records)) continue;
            int32 page = -1, position = -1;
            if (!GetPageAndPositionIndexForSlot(slotName, page, position, nullptr, nullptr)) continue;
            // The first slot met on a page decides its master.
            if (!pagesDone.insert(page).second) continue;
            const int32 index = ConvertPageIndexToActualPageIndex(page);
            if (index < 0) continue;
            ITBField* master = records.GetAt(0)->GetFieldByName(fMasterField);
            if (!master) continue;
            // The module is given a position counted from 1: in a document numbered from 5, page 7
            // has index 2 and is passed as 3.
            ApplyMasterToPage(index + 1, master->GetFormattedContent());
        }
    }
    return kTrue;
}
