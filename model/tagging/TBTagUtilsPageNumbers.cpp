// Page-number and page-position fields filled from where each record's content lies.

#include "TBTagUtils.h"

#include "TBFrameProcessorManager.h"
#include "TBTextUtils.h"
#include "TBUpdatePageNumbersTagProcessor.h"

#include "database/IDataBase.h"

namespace {

void CollectAndWritePages(const UIDRef& document, TBUpdatePageNumbersTagProcessor& processor, const UIDRef& dsv,
                          bool16 collate, bool16 allowEmpty)
{
    processor.SetDSVReference(dsv);
    processor.SetCollateInGroups(collate);
    processor.SetAllowUpdateWithEmpty(allowEmpty);
    TBTextUtils::ProcessAllDocumentStories(document, &processor);
    TBFrameProcessorManager(document).ProcessFrames(&processor);
    processor.PopulatePageNumberFields();
}

void CollectAndWritePositions(const UIDRef& document, TBUpdatePageNumbersTagProcessor& processor,
                              const UIDRef& dsv, const PMString& x, const PMString& y, const PMString& width,
                              const PMString& height, ITBTagUtils::eTagOrigin origin)
{
    processor.SetTagOrigin(origin);
    processor.SetDSVReference(dsv);
    processor.SetPagePositionFieldNames(x, y, width, height);
    TBTextUtils::ProcessAllDocumentStories(document, &processor);
    TBFrameProcessorManager(document).ProcessFrames(&processor);
    processor.PopulatePagePositionFields(document);
}

}  // namespace

void TBTagUtils::UpdatePageNumbers(bool16 allowEmpty, bool16 collate, const UIDRef& dsv, const UIDRef& document,
                                   ITBProductGroupWrapper* wrapper, const PMString& pageNumberField,
                                   eOccuranceType occurrence, eTagType tagType, const PMString& countedField)
{
    if (!IsUsableDocument(document)) return;
    TBUpdatePageNumbersTagProcessor processor(wrapper, pageNumberField, occurrence, tagType, countedField);
    CollectAndWritePages(document, processor, dsv, collate, allowEmpty);
}

void TBTagUtils::UpdatePageNumbers(bool16 allowEmpty, bool16 collate, const UIDRef& dsv, const UIDRef& document,
                                   const Keys& dataSourceNames, const PMString& pageNumberField,
                                   eOccuranceType occurrence, eTagType tagType, const PMString& countedField)
{
    if (!IsUsableDocument(document)) return;
    TBUpdatePageNumbersTagProcessor processor(dataSourceNames, pageNumberField, occurrence, tagType, countedField);
    CollectAndWritePages(document, processor, dsv, collate, allowEmpty);
}

void TBTagUtils::UpdatePagePositions(const UIDRef& dsv, const UIDRef& document, ITBProductGroupWrapper* wrapper,
                                     const PMString& x, const PMString& y, const PMString& width,
                                     const PMString& height, eOccuranceType occurrence, eTagType tagType,
                                     const PMString& countedField, eTagOrigin origin)
{
    if (!IsUsableDocument(document)) return;
    TBUpdatePageNumbersTagProcessor processor(wrapper, PMString(), occurrence, tagType, countedField);
    CollectAndWritePositions(document, processor, dsv, x, y, width, height, origin);
}

void TBTagUtils::UpdatePagePositions(const UIDRef& dsv, const UIDRef& document, const Keys& dataSourceNames,
                                     const PMString& x, const PMString& y, const PMString& width,
                                     const PMString& height, eOccuranceType occurrence, eTagType tagType,
                                     const PMString& countedField, eTagOrigin origin)
{
    if (!IsUsableDocument(document)) return;
    TBUpdatePageNumbersTagProcessor processor(dataSourceNames, PMString(), occurrence, tagType, countedField);
    CollectAndWritePositions(document, processor, dsv, x, y, width, height, origin);
}
