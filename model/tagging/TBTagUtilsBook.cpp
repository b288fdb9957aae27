// The tag toolbox's book runs: each builds one run over the book driver, runs it once and
// reads back what it needs.

#include "TBTagUtils.h"

#include "ITBDSVUtilities.h"
#include "ITBProjectManager.h"
#include "ITBReports.h"
#include "TBBookWideRuns.h"
#include "TBError.h"
#include "TBUpdatePageNumbersForBook.h"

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
    InterfacePtr<IIntData> option(book, IID_ITBBOOKUPDATERULESETS);
    return option && option->Get() != 0 ? kTrue : kFalse;
}

}  // namespace

void TBTagUtils::UpdatePagePositionsForBook(IBook* book, const Documents& documents, const UIDRef& dsv,
                                            ITBProductGroupWrapper* wrapper, const PMString& x, const PMString& y,
                                            const PMString& width, const PMString& height, eOccuranceType occurrence,
                                            eTagType tagType, const PMString& countedField, eTagOrigin origin) const
{
    if (!book) return;
    TBUpdatePagePositionsForBook run(book, documents, dsv, wrapper, x, y, width, height, occurrence, tagType,
                                     countedField, origin);
    run.Process();
}

void TBTagUtils::UpdatePagePositionsForBook(IBook* book, const Documents& documents, const UIDRef& dsv,
                                            const Keys& keys, const PMString& x, const PMString& y,
                                            const PMString& width, const PMString& height, eOccuranceType occurrence,
                                            eTagType tagType, const PMString& countedField, eTagOrigin origin) const
{
    if (!book) return;
    TBUpdatePagePositionsForBook run(book, documents, dsv, keys, x, y, width, height, occurrence, tagType,
                                     countedField, origin);
    run.Process();
}

void TBTagUtils::UpdatePageNumbersFromBook(bool16 allowEmpty, bool16 collate, const UIDRef&, IBook* book,
                                           const Documents& documents, ITBProductGroupWrapper* wrapper,
                                           const PMString& pageNumberField, eOccuranceType occurrence,
                                           eTagType tagType, const PMString& countedField)
{
    if (!book) return;
    TBUpdatePageNumbersForBook run(allowEmpty, collate, book, documents, wrapper, pageNumberField, occurrence,
                                   tagType, countedField, UIDRef());
    run.Process();
}

void TBTagUtils::UpdatePageNumbersFromBook(bool16 allowEmpty, bool16 collate, const UIDRef& dsv, IBook* book,
                                           const Documents& documents, const Keys& keys,
                                           const PMString& pageNumberField, eOccuranceType occurrence,
                                           eTagType tagType, const PMString& countedField)
{
    if (!book) return;
    TBUpdatePageNumbersForBook run(allowEmpty, collate, book, documents, keys, pageNumberField, occurrence, tagType,
                                   countedField, dsv);
    run.Process();
}

void TBTagUtils::UpdateBook(IBook* book, const Documents& documents, PMString& message)
{
    message.clear();
    if (!book) return;
    TBUpdateBook run(book, documents, BookUpdatesRuleSets(book));
    run.Process();
    run.GetUpdateMessage(message);
}

void TBTagUtils::UpdateBookPanelSelection(ITBProductGroupWrapper* wrapper, IBook* book, const Documents& documents,
                                          PMString& message)
{
    message.clear();
    if (!book) return;
    TBUpdateBook run(book, documents, wrapper);
    run.Process();
    run.GetUpdateMessage(message);
}

void TBTagUtils::ReplaceFieldsForBook(IBook* book, ITBProject* project, const Keys& oldFieldNames,
                                      const Keys& newFieldNames, const Documents& documents, PMString& info)
{
    if (!book) return;
    TBReplaceFieldForBook run(book, documents, project, oldFieldNames, newFieldNames);
    run.Process();
    info = run.GetInfoString();
}

void TBTagUtils::UpdateFurnitureForBook(IBook* book, const Documents& documents, const bool16* removeOverridden)
{
    if (!book) return;
    TBUpdateFurnitureForBook run(book, documents);
    if (removeOverridden) run.SetRemoveOverriddenFurniture(*removeOverridden);
    run.Process();
}

void TBTagUtils::AdoptForBook(IBook* book, const Documents& documents, ITBProject* project, bool16 first,
                              bool16 second)
{
    if (!book) return;
    TBAdoptForBook run(book, documents, project, first, second);
    run.Process();
}

void TBTagUtils::ReportForBook(IBook* book)
{
    if (!book) return;
    Utils<ITBReports> reports;
    if (!reports) throw TBError(__FILE__, __LINE__);
    reports->ReportBookTags(book);

    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (manager) manager->RefreshProductPlacedStatuses(DocumentManager::Get().GetFrontDocument());
    if (Utils<ITBDSVUtilities> views; views) views->RebuildDSVsAfterDocFocusChange();
}

void TBTagUtils::SpaceUsageReportForBook(IBook* book)
{
    if (!book) return;
    TBSpaceUsageReportForBook run(book);
    run.Process();
}

void TBTagUtils::SynchronizeFormattingRules(IBook* book)
{
    if (!book) return;
    TBSynchronizeFormattingRulesInBook run(book);
    run.Process();
}

void TBTagUtils::UpdatePanelForBook(IBook* book, const Documents& documents, const UIDRef&, const Keys& names) const
{
    if (!book) return;
    {
        TBUpdatePanelForBook run(book, documents, names);
        run.Process();
    }
    Utils<ILayoutUIUtils> layout;
    const UIDRef front = DocumentManager::Get().GetFrontDocument();
    if (layout && front.GetDataBase()) DoSynchroniseAllProjects(front);
}

void TBTagUtils::RemoveFieldMarkersForBook(IBook* book, const Documents& documents, ITBProductGroupWrapper* wrapper)
{
    if (!book) return;
    TBRemoveFieldMarkersForBook run(book, documents, wrapper);
    run.Process();
    run.GetProcessor().ShowResults();
}
