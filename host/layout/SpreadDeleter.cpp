/*
 * Deletes pages and spreads in an order that leaves the sections, lists and master links in
 * agreement. Sections are moved first, while the doomed pages still have a place in the page list;
 * then page items go, and then the page or spread objects. DeletePages ends by deleting the
 * spreads it has emptied, and DeleteSpreads gathers the pages of all its document spreads so that
 * sections are settled in one pass.
 */
#include "SpreadDeleter.h"

#include "LayoutStructure.h"
#include "PageItemDeleter.h"
#include "PageMasterIndex.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMasterPage.h"
#include "layout/IMasterSpreadList.h"
#include "layout/IPageList.h"
#include "layout/ISection.h"
#include "layout/ISectionList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"

#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <algorithm>

namespace {

bool Contains(const std::vector<UID>& uids, UID uid)
{
    return std::find(uids.begin(), uids.end(), uid) != uids.end();
}

void DeleteSection(IDataBase* db, ISectionList* sections, UID section)
{
    // Taken off the list before the object goes, so the list never names a deleted section.
    sections->RemoveSection(section);
    db->DeleteUID(section);
}

// A section whose first page goes starts at the next page that is left, unless a section
// starts there already. Later sections are settled first: the pages after a deleted first
// page were theirs.
void MoveSections(IDataBase* db, const std::vector<UID>& deleted)
{
    InterfacePtr<ISectionList> sections(db, db->GetRootUID(), IID_ISECTIONLIST);
    InterfacePtr<IPageList> pages(db, db->GetRootUID(), IID_IPAGELIST);
    if (!sections || !pages) return;
    std::vector<UID> ordered;
    // Copied out first, because moving or deleting a section changes what GetNthSectionUID
    // answers.
    for (int32 i = 0; i < sections->GetSectionCount(); ++i) ordered.push_back(sections->GetNthSectionUID(i));
    // With pages A, B, C and sections starting at A and B, deleting A and B moves the section of B
    // to C first; the section of A then finds C taken and is deleted.
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        InterfacePtr<ISection> section(db, *it, IID_ISECTION);
        if (!section || !Contains(deleted, section->GetStartPageUID())) continue;
        UID next;
        // Searches forward only, from the old start page, and passes over pages that are about to
        // go as well.
        for (int32 p = pages->GetPageIndex(section->GetStartPageUID()); p < pages->GetPageCount(); ++p) {
            if (!Contains(deleted, pages->GetNthPageUID(p))) {
                next = pages->GetNthPageUID(p);
                break;
            }
        }
        const UID taken = next.IsValid() ? sections->GetSectionStartingAt(next) : kInvalidUID;
        // Let go here because the section may be deleted next; if it is kept, it is opened again
        // to be moved.
        section.reset();
        // With no page left up to the end of the document, the section has nothing to start at and
        // goes too.
        if (!next.IsValid() || (taken.IsValid() && taken != *it)) {
            DeleteSection(db, sections, *it);
            continue;
        }
        InterfacePtr<ISection>(db, *it, IID_ISECTION)->SetStartPageUID(next);
    }
}

void DeletePageObject(IDataBase* db, UID page)
{
    InterfacePtr<IHierarchy> pageHierarchy(db, page, IID_IHIERARCHY);
    // The spread is found through the page's hierarchy, so this has to come before the page is
    // removed from its layer.
    InterfacePtr<ISpread> spread(db, pageHierarchy ? pageHierarchy->GetSpreadUID() : kInvalidUID, IID_ISPREAD);
    if (spread) spread->RemovePage(spread->GetPageIndex(page));
    InterfacePtr<IHierarchy> layer(pageHierarchy ? pageHierarchy->QueryParent() : nullptr);
    if (layer) layer->RemoveChild(layer->GetChildIndex(page));
    pageHierarchy.reset();
    db->DeleteUID(page);
}

// Items hang under the spread's layers and not under the page, so the spread's top-level items are
// each asked for their owner page. The page must still be in its spread for this.
UIDList ItemsOwnedBy(IDataBase* db, UID page)
{
    UIDList owned(db);
    Utils<ILayoutUtils> layoutUtils;
    InterfacePtr<IHierarchy> pageHierarchy(db, page, IID_IHIERARCHY);
    if (!layoutUtils || !pageHierarchy) return owned;
    const UIDList items = LayoutStructure::GetTopLevelItems(UIDRef(db, pageHierarchy->GetSpreadUID()));
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<IHierarchy> item(items.GetRef(i), IID_IHIERARCHY);
        if (item && layoutUtils->GetOwnerPageUID(item) == page) owned.Append(items[i]);
    }
    return owned;
}

void ForgetMaster(IDataBase* db, UID masterSpread)
{
    // The pages themselves stay; only their link to the master spread is cleared.
    for (UID page : PageMasterIndex::GetPagesBasedOn(db, masterSpread))
        InterfacePtr<IMasterPage>(db, page, IID_IMASTERPAGE)->SetMasterPage(kInvalidUID, 0);
}

// The spread and all it holds; its pages' sections are settled by the caller.
void DeleteSpreadObject(IDataBase* db, UID spread)
{
    const UIDRef ref(db, spread);
    // Page items go first through their own deleter, while the spread's hierarchy is still whole.
    PageItemDeleter::Delete(LayoutStructure::GetTopLevelItems(ref));
    if (LayoutStructure::IsMasterSpread(ref)) {
        InterfacePtr<IMasterSpreadList> masters(db, db->GetRootUID(), IID_IMASTERSPREADLIST);
        if (masters) masters->RemoveMasterSpread(masters->GetMasterSpreadIndex(spread));
        ForgetMaster(db, spread);
    } else {
        InterfacePtr<ISpreadList> spreads(db, db->GetRootUID(), IID_ISPREADLIST);
        if (spreads) spreads->RemoveSpread(spreads->GetSpreadIndex(spread));
    }
    // Gathered in full before anything is deleted, since the deletions take apart the very tree
    // the list is read from.
    UIDList objects(db);
    InterfacePtr<IHierarchy> hierarchy(ref, IID_IHIERARCHY);
    if (hierarchy) hierarchy->GetDescendents(&objects, IID_IHIERARCHY, kTrue);
    hierarchy.reset();
    // Runs from the end of the list; an object that is already gone by its turn is skipped.
    for (int32 i = objects.Length() - 1; i >= 0; --i)
        if (db->IsValidUID(objects[i])) db->DeleteUID(objects[i]);
}

// Returns a copy, so callers can delete pages while going through it. A UID without ISpread gives
// an empty list.
std::vector<UID> PagesOf(IDataBase* db, UID spread)
{
    std::vector<UID> pages;
    InterfacePtr<ISpread> spreadData(db, spread, IID_ISPREAD);
    for (int32 i = 0; spreadData && i < spreadData->GetNumPages(); ++i) pages.push_back(spreadData->GetNthPageUID(i));
    return pages;
}

}  // namespace

namespace SpreadDeleter {

void DeletePages(IDataBase* db, const std::vector<UID>& pages)
{
    // Has to come first: the search for the next page starts at the index of the page being
    // deleted.
    MoveSections(db, pages);
    std::vector<UID> spreads;
    for (UID page : pages) {
        InterfacePtr<IHierarchy> hierarchy(db, page, IID_IHIERARCHY);
        if (!hierarchy) continue;
        // Noted now, because the page can no longer name its spread once it is deleted.
        const UID spread = hierarchy->GetSpreadUID();
        if (!Contains(spreads, spread)) spreads.push_back(spread);
        hierarchy.reset();
        PageItemDeleter::Delete(ItemsOwnedBy(db, page));
        DeletePageObject(db, page);
    }
    // Tested only after all the pages are gone, so a spread that loses its pages one by one is
    // deleted once, at the end.
    for (UID spread : spreads)
        if (PagesOf(db, spread).empty()) DeleteSpreadObject(db, spread);
}

void DeleteSpreads(IDataBase* db, const std::vector<UID>& spreads)
{
    std::vector<UID> pages;
    for (UID spread : spreads) {
        // The pages of master spreads are not document pages, so no section has to move for them.
        if (LayoutStructure::IsMasterSpread(UIDRef(db, spread))) continue;
        for (UID page : PagesOf(db, spread)) pages.push_back(page);
    }
    // Called once with the pages of all the spreads; spread by spread, a section could move to a
    // page that is deleted next.
    MoveSections(db, pages);
    // The validity check passes over a spread that is listed twice and already gone.
    for (UID spread : spreads)
        if (db->IsValidUID(spread)) DeleteSpreadObject(db, spread);
}

}  // namespace SpreadDeleter
