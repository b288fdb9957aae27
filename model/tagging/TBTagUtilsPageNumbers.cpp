// Page-number and page-position fields filled from where each record's content lies.

#include "TBTagUtils.h"

#include "ITBDocumentRuns.h"

// Checks that the document is usable and hands the work to the document runs, for page numbers and
// for page positions alike. Each of the two comes in two forms, with the records given by a
// wrapper or by data source names. Nothing is returned, so a refused document looks to the caller
// like a finished run.
void TBTagUtils::UpdatePageNumbers(bool16 allowEmpty, bool16 collate, const UIDRef& dsv, const UIDRef& document,
                                   ITBProductGroupWrapper* wrapper, const PMString& pageNumberField,
                                   eOccuranceType occurrence, eTagType tagType, const PMString& countedField)
{
    if (!IsUsableDocument(document)) return;
    // The run takes collate before allowEmpty, the reverse of this method's own order. Both are
    // bool16, so a swap would compile unnoticed.
    DocumentRuns()->UpdatePageNumbers(document, wrapper, pageNumberField, occurrence, tagType, countedField, dsv,
                                      collate, allowEmpty);
}

void TBTagUtils::UpdatePageNumbers(bool16 allowEmpty, bool16 collate, const UIDRef& dsv, const UIDRef& document,
                                   const Keys& dataSourceNames, const PMString& pageNumberField,
                                   eOccuranceType occurrence, eTagType tagType, const PMString& countedField)
{
    if (!IsUsableDocument(document)) return;
    // The names take the wrapper's place; the remaining arguments match the wrapper form and
    // should change together with it.
    DocumentRuns()->UpdatePageNumbers(document, dataSourceNames, pageNumberField, occurrence, tagType, countedField,
                                      dsv, collate, allowEmpty);
}

void TBTagUtils::UpdatePagePositions(const UIDRef& dsv, const UIDRef& document, ITBProductGroupWrapper* wrapper,
                                     const PMString& x, const PMString& y, const PMString& width,
                                     const PMString& height, eOccuranceType occurrence, eTagType tagType,
                                     const PMString& countedField, eTagOrigin origin)
{
    if (!IsUsableDocument(document)) return;
    // The four strings x, y, width and height share one type, so only their order tells the run
    // which value fills which field.
    DocumentRuns()->UpdatePagePositions(document, wrapper, occurrence, tagType, countedField, dsv, x, y, width, height,
                                        origin);
}

void TBTagUtils::UpdatePagePositions(const UIDRef& dsv, const UIDRef& document, const Keys& dataSourceNames,
                                     const PMString& x, const PMString& y, const PMString& width,
                                     const PMString& height, eOccuranceType occurrence, eTagType tagType,
                                     const PMString& countedField, eTagOrigin origin)
{
    if (!IsUsableDocument(document)) return;
    DocumentRuns()->UpdatePagePositions(document, dataSourceNames, occurrence, tagType, countedField, dsv, x, y, width,
                                        height, origin);
}
