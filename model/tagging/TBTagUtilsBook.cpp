// The tag toolbox's book runs: each is the framework's book run of the same job, run once.

#include "TBTagUtils.h"

#include "ITBBookRuns.h"
#include "ITBDSVUtilities.h"
#include "ITBProjectManager.h"
#include "ITBReports.h"
#include "TBError.h"

#include "layout/DocumentManager.h"
#include "layout/ILayoutUIUtils.h"
#include "links/IBook.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

namespace {

// The book's own choice, set from the book panel, of re-applying rule sets and rules.
bool16 BookUpdatesRuleSets(IBook* book)
{
    // The option is an interface on the book itself, so each book carries its own choice. The
    // whole && test is decided before the ?: is, so a book without the interface gives kFalse, a
    // stored 0 gives kFalse, and a stored 2 gives kTrue.
    InterfacePtr<IIntData> option(book, IID_ITBBOOKUPDATERULESETS);
    return option && option->Get() != 0 ? kTrue : kFalse;
}

}  // namespace

void TBTagUtils::UpdatePagePositionsForBook(IBook* book, const Documents& documents, const UIDRef& dsv,
                                            ITBProductGroupWrapper* wrapper, const PMString& x, const PMString& y,
                                            const PMString& width, const PMString& height, eOccuranceType occurrence,
                                            eTagType tagType, const PMString& countedField, eTagOrigin origin) const
{
    // Tested before BookRuns() is called, since that throws when the service is missing; a null
    // book is simply no work.
    if (!book) return;
    BookRuns()->UpdatePagePositions(book, documents, dsv, wrapper, x, y, width, height, occurrence, tagType,
                                    countedField, origin);
}

void TBTagUtils::UpdatePagePositionsForBook(IBook* book, const Documents& documents, const UIDRef& dsv,
                                            const Keys& keys, const PMString& x, const PMString& y,
                                            const PMString& width, const PMString& height, eOccuranceType occurrence,
                                            eTagType tagType, const PMString& countedField, eTagOrigin origin) const
{
    if (!book) return;
    BookRuns()->UpdatePagePositions(book, documents, dsv, keys, x, y, width, height, occurrence, tagType, countedField,
                                    origin);
}

// The unnamed UIDRef keeps the signature the interface asks for; its value is not read, and the
// run gets UIDRef() as its last argument.
void TBTagUtils::UpdatePageNumbersFromBook(bool16 allowEmpty, bool16 collate, const UIDRef&, IBook* book,
                                           const Documents& documents, ITBProductGroupWrapper* wrapper,
                                           const PMString& pageNumberField, eOccuranceType occurrence,
                                           eTagType tagType, const PMString& countedField)
{
    if (!book) return;
    BookRuns()->UpdatePageNumbers(allowEmpty, collate, book, documents, wrapper, pageNumberField, occurrence, tagType,
                                  countedField, UIDRef());
}

void TBTagUtils::UpdatePageNumbersFromBook(bool16 allowEmpty, bool16 collate, const UIDRef& dsv, IBook* book,
                                           const Documents& documents, const Keys& keys,
                                           const PMString& pageNumberField, eOccuranceType occurrence,
                                           eTagType tagType, const PMString& countedField)
{
    if (!book) return;
    // The order changes on the way: dsv, third in this method, goes last in the run's call.
    BookRuns()->UpdatePageNumbers(allowEmpty, collate, book, documents, keys, pageNumberField, occurrence, tagType,
                                  countedField, dsv);
}

void TBTagUtils::UpdateBook(IBook* book, const Documents& documents, PMString& message)
{
    // Cleared before the book is tested, so that a null book cannot leave the text of an earlier
    // run to be shown again.
    message.clear();
    if (!book) return;
    // The option is read anew on each call, so a change made in the book panel counts from the
    // next update.
    BookRuns()->UpdateBook(book, documents, BookUpdatesRuleSets(book), message);
}

void TBTagUtils::UpdateBookPanelSelection(ITBProductGroupWrapper* wrapper, IBook* book, const Documents& documents,
                                          PMString& message)
{
    message.clear();
    if (!book) return;
    // The wrapper in third place selects the other UpdateBook overload of the service; the book's
    // rule set option is not read on this path.
    BookRuns()->UpdateBook(book, documents, wrapper, message);
}

void TBTagUtils::ReplaceFieldsForBook(IBook* book, ITBProject* project, const Keys& oldFieldNames,
                                      const Keys& newFieldNames, const Documents& documents, PMString& info)
{
    if (!book) return;
    // The assignment comes after the run has returned, so an exception from it leaves info
    // unchanged.
    info = BookRuns()->ReplaceFields(book, documents, project, oldFieldNames, newFieldNames);
}

void TBTagUtils::UpdateFurnitureForBook(IBook* book, const Documents& documents, const bool16* removeOverridden)
{
    if (!book) return;
    BookRuns()->UpdateFurniture(book, documents, removeOverridden);
}

void TBTagUtils::AdoptForBook(IBook* book, const Documents& documents, ITBProject* project, bool16 first,
                              bool16 second)
{
    if (!book) return;
    // Both flags are passed on in the order they came; keep it, as the compiler cannot tell one
    // bool16 from the other.
    BookRuns()->AdoptFields(book, documents, project, first, second);
}

void TBTagUtils::ReportForBook(IBook* book)
{
    if (!book) return;
    Utils<ITBReports> reports;
    // Only the report service is required. The manager and the views below are follow-up work, and
    // are skipped when absent.
    if (!reports) throw TBError(__FILE__, __LINE__);
    reports->ReportBookTags(book);

    // The query returns a reference already counted for the caller; InterfacePtr takes it over and
    // releases it at the end of the method.
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    // Runs after the report and before the views are rebuilt, so that the rebuild comes when the
    // statuses are already refreshed.
    if (manager) manager->RefreshProductPlacedStatuses(DocumentManager::Get().GetFrontDocument());
    if (Utils<ITBDSVUtilities> views; views) views->RebuildDSVsAfterDocFocusChange();
}

void TBTagUtils::SpaceUsageReportForBook(IBook* book)
{
    if (!book) return;
    BookRuns()->SpaceUsageReport(book);
}

void TBTagUtils::SynchronizeFormattingRules(IBook* book)
{
    if (!book) return;
    BookRuns()->SynchronizeFormattingRules(book);
}

void TBTagUtils::UpdatePanelForBook(IBook* book, const Documents& documents, const UIDRef&, const Keys& names) const
{
    if (!book) return;
    // The run comes first, so the step below works with the documents as the run left them.
    BookRuns()->UpdatePanel(book, documents, names);
    Utils<ILayoutUIUtils> layout;
    const UIDRef front = DocumentManager::Get().GetFrontDocument();
    // The layout utilities are only tested for, not called: without them, or with no front
    // document, the run above still stands and just this step is left out.
    if (layout && front.GetDataBase()) DoSynchroniseAllProjects(front);
}

void TBTagUtils::RemoveFieldMarkersForBook(IBook* book, const Documents& documents, ITBProductGroupWrapper* wrapper)
{
    if (!book) return;
    BookRuns()->RemoveFieldMarkers(book, documents, wrapper);
}
