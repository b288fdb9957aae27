// Master spreads and overrides: new master spread, applying masters, overriding master items
// on pages, removing local overrides.

#include "LayoutStructure.h"
#include "PageItemDeleter.h"
#include "SpreadBuilder.h"
#include "layout/HierarchyUtils.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMasterItemUtils.h"
#include "layout/IMasterOverrideList.h"
#include "layout/IMasterPage.h"
#include "layout/IMasterSpreadList.h"
#include "layout/INewMasterSpreadCmdData.h"
#include "layout/IOverrideMasterPageItemCmdData.h"
#include "layout/ISpread.h"
#include "layout/ITransform.h"
#include "layout/NewDocumentSettings.h"
#include "layout/PageItemContentHooks.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <algorithm>
#include <vector>

namespace {

// Gives kInvalidUID for an object without a hierarchy, so the interface lookups made with the
// result find nothing.
UID SpreadOf(const UIDRef& object)
{
    InterfacePtr<IHierarchy> hierarchy(object, IID_IHIERARCHY);
    return hierarchy ? hierarchy->GetSpreadUID() : kInvalidUID;
}

// Carries the arguments of NewMasterSpreadCmd. The caller fills it through Set before the command
// runs, and it checks nothing itself: the command's Do judges the values.
class NewMasterSpreadCmdData : public CPMUnknown<INewMasterSpreadCmdData> {
public:
    explicit NewMasterSpreadCmdData(IPMUnknown* boss) : CPMUnknown<INewMasterSpreadCmdData>(boss) {}

    void Set(const UIDRef& document, int32 pageCount, int32 at, int32 basedOn, const PMString& prefix,
             const PMString& baseName, int32 reserved) override
    {
        fDocument = document;
        fPageCount = pageCount;
        fAt = at;
        fBasedOn = basedOn;
        fPrefix = prefix;
        fBaseName = baseName;
        fReserved = reserved;
    }
    UIDRef GetDocument() const override { return fDocument; }
    int32 GetPageCount() const override { return fPageCount; }
    int32 GetPosition() const override { return fAt; }
    int32 GetBasedOn() const override { return fBasedOn; }
    PMString GetPrefix() const override { return fPrefix; }
    PMString GetBaseName() const override { return fBaseName; }
    int32 GetReserved() const override { return fReserved; }

private:
    UIDRef fDocument;
    int32 fPageCount = 1;
    int32 fAt = -1;
    // An index into the document's list of master spreads, not a UID. A negative value means the
    // new master is based on no other.
    int32 fBasedOn = -1;
    PMString fPrefix;
    PMString fBaseName;
    int32 fReserved = 0;
};

// Gives every page of `spread` the master page at its own index of `master`, or the last one.
void ApplyMasterToSpread(IDataBase* db, UID spread, UID master)
{
    InterfacePtr<ISpread> pages(db, spread, IID_ISPREAD);
    InterfacePtr<ISpread> masterPages(db, master, IID_ISPREAD);
    // If either object is not a spread, or the master has no pages, nothing is changed. The page
    // count test also keeps the index below from becoming -1.
    for (int32 i = 0; pages && masterPages && masterPages->GetNumPages() > 0 && i < pages->GetNumPages(); ++i) {
        InterfacePtr<IMasterPage> masterPage(db, pages->GetNthPageUID(i), IID_IMASTERPAGE);
        // Three pages on a master of two get the master pages 0, 1 and 1.
        if (masterPage) masterPage->SetMasterPage(master, std::min(i, masterPages->GetNumPages() - 1));
    }
}

// Creates a master spread and, if asked, bases its pages on an existing one. The new spread
// becomes the command's item list, which is where the caller finds it.
class NewMasterSpreadCmd : public Command {
public:
    explicit NewMasterSpreadCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    // The flag marks the text as a literal name and not as a key to be looked up for translation.
    PMString CreateName() override { return PMString("New Master", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<INewMasterSpreadCmdData> data(this, IID_INEWMASTERSPREADCMDDATA);
        IDataBase* db = data ? data->GetDocument().GetDataBase() : nullptr;
        InterfacePtr<IMasterSpreadList> masters(db, db ? db->GetRootUID() : kInvalidUID, IID_IMASTERSPREADLIST);
        // Missing data leaves the database null, and that leaves the master list null, so testing
        // the list covers all three.
        if (!masters || data->GetPageCount() < 1) return Fail();
        UID basedOn;
        if (data->GetBasedOn() >= 0) {
            basedOn = masters->GetNthMasterSpreadUID(data->GetBasedOn());
            // The base is looked up before anything is created, so a wrong index fails with the
            // document unchanged.
            if (!basedOn.IsValid()) return Fail();
        }
        const UID master =
            SpreadBuilder::CreateMasterSpread(db, data->GetPosition(), data->GetPageCount(),
                                              SpreadBuilder::GetPageSetup(db), data->GetPrefix(), data->GetBaseName());
        if (!master.IsValid()) return Fail();
        // The pages to be based on the other master exist only now, after the spread has been
        // created.
        if (basedOn.IsValid()) ApplyMasterToSpread(db, master, basedOn);
        SetItemList(UIDList(UIDRef(db, master)));
    }
};

// Applies one master spread to the pages in the item list, or takes their master away when the
// IUIDData holds no valid reference. Do checks every page before Apply changes the first one.
class ApplyMasterSpreadCmd : public Command {
public:
    explicit ApplyMasterSpreadCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Apply Master", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList& pages = GetItemListReference();
        IDataBase* db = pages.GetDataBase();
        InterfacePtr<IUIDData> data(this, IID_IUIDDATA);
        if (!db || !data) return Fail();
        const UIDRef given = data->Get();
        const UID master = given.GetDataBase() && given.GetUID().IsValid() ? given.GetUID() : kInvalidUID;
        // A valid master has to be a master spread in the same database as the pages, since the
        // pages refer to it by UID alone.
        if (master.IsValid() && (given.GetDataBase() != db || !LayoutStructure::IsMasterSpread(given))) return Fail();
        for (int32 i = 0; i < pages.Length(); ++i) {
            if (!LayoutStructure::IsPage(pages.GetRef(i))) return Fail();
            // Refuses a circle of masters. If A is based on B, A cannot be applied to a page of B,
            // nor can a master be applied to its own pages.
            if (master.IsValid() && Reaches(db, master, SpreadOf(pages.GetRef(i)))) return Fail();
        }
        // All pages have passed the checks by now, so a wrong page late in the list cannot leave
        // the earlier ones changed.
        for (int32 i = 0; i < pages.Length(); ++i) Apply(pages.GetRef(i), master);
    }

private:
    // Whether the master spread is `spread` or is based, through its pages' masters, on it.
    static bool Reaches(IDataBase* db, UID master, UID spread)
    {
        // Searches with a list of open spreads instead of recursion. `seen` makes the search end
        // even if the stored masters already form a circle.
        std::vector<UID> seen;
        std::vector<UID> open{master};
        while (!open.empty()) {
            const UID current = open.back();
            open.pop_back();
            // If A's pages use B and B's pages use C, the search for C from A opens A, B and C and
            // then answers true. Starting at the spread itself answers true at once.
            if (current == spread) return true;
            if (std::find(seen.begin(), seen.end(), current) != seen.end()) continue;
            seen.push_back(current);
            InterfacePtr<ISpread> pages(db, current, IID_ISPREAD);
            for (int32 p = 0; pages && p < pages->GetNumPages(); ++p) {
                InterfacePtr<IMasterPage> masterPage(db, pages->GetNthPageUID(p), IID_IMASTERPAGE);
                if (masterPage && masterPage->GetMasterSpreadUID().IsValid())
                    open.push_back(masterPage->GetMasterSpreadUID());
            }
        }
        return false;
    }

    // Sets the page's master first and then drops the override pairs that no longer fit it.
    static void Apply(const UIDRef& page, UID master)
    {
        IDataBase* db = page.GetDataBase();
        InterfacePtr<IMasterPage> masterPage(page, IID_IMASTERPAGE);
        InterfacePtr<ISpread> spread(db, SpreadOf(page), IID_ISPREAD);
        // An invalid master gives no ISpread here, which leads to the branch that clears the
        // page's master.
        InterfacePtr<ISpread> masterPages(db, master, IID_ISPREAD);
        if (!masterPage || !spread) return;
        if (masterPages && masterPages->GetNumPages() > 0) {
            // Pages are matched by their place on the spread: the page at index 2 takes the last
            // page, 1, of a master with two.
            masterPage->SetMasterPage(master,
                                      std::min(spread->GetPageIndex(page.GetUID()), masterPages->GetNumPages() - 1));
        } else {
            masterPage->SetMasterPage(kInvalidUID, 0);
        }
        // Overrides of items the new master page does not hold are overrides of nothing now.
        InterfacePtr<IMasterOverrideList> overrides(page, IID_IMASTEROVERRIDELIST);
        Utils<IMasterItemUtils> masterItems;
        if (!overrides || !masterItems) return;
        // Has to be asked after SetMasterPage, because it must list the items of the new master
        // page, not of the former one.
        const UIDList shown = masterItems->GetMasterItems(page, kTrue);
        // Counts down because removing an entry moves the later ones forward; counting up would
        // skip the entry after each one removed.
        for (int32 n = overrides->GetOverrideCount() - 1; n >= 0; --n) {
            const UID item = overrides->GetNthMasterItem(n);
            // Only the pair is given up here. Apply does not delete the override item itself.
            if (shown.Location(item) < 0) overrides->RemoveOverride(item);
        }
    }
};

// Carries two lists: the requests, filled by the caller before the command runs, and the results,
// filled by the command. An index out of range gives a null reference, an invalid UID or the
// identity matrix.
class OverrideMasterPageItemCmdData : public CPMUnknown<IOverrideMasterPageItemCmdData> {
public:
    explicit OverrideMasterPageItemCmdData(IPMUnknown* boss) : CPMUnknown<IOverrideMasterPageItemCmdData>(boss) {}

    void AddItem(const UIDRef& masterItem, UID page, const PMMatrix& masterToPage) override
    {
        fItems.push_back(Entry{masterItem, page, masterToPage});
    }
    int32 GetItemCount() const override { return static_cast<int32>(fItems.size()); }
    UIDRef GetNthItem(int32 n) const override { return InItems(n) ? fItems[n].fItem : UIDRef::gNull; }
    UID GetNthPage(int32 n) const override { return InItems(n) ? fItems[n].fPage : kInvalidUID; }
    PMMatrix GetNthTransform(int32 n) const override { return InItems(n) ? fItems[n].fTransform : PMMatrix(); }

    int32 GetResultCount() const override { return static_cast<int32>(fResults.size()); }
    // Null is accepted for values the caller does not want. Out of range, the others are set to
    // kInvalidUID and not left as they were.
    void GetNthResult(int32 n, UID* masterItem, UID* overrideItem, UID* page) const override
    {
        const bool in = n >= 0 && n < GetResultCount();
        if (masterItem) *masterItem = in ? fResults[n].fMaster : kInvalidUID;
        if (overrideItem) *overrideItem = in ? fResults[n].fOverride : kInvalidUID;
        if (page) *page = in ? fResults[n].fPage : kInvalidUID;
    }
    void AddResult(UID masterItem, UID overrideItem, UID page) override
    {
        fResults.push_back(Result{masterItem, overrideItem, page});
    }
    void ClearResults() override { fResults.clear(); }

private:
    struct Entry {
        UIDRef fItem;
        UID fPage;
        PMMatrix fTransform;
    };
    // Plain UIDs are enough here, because the command accepts requests from one database only.
    struct Result {
        UID fMaster;
        UID fOverride;
        UID fPage;
    };
    bool InItems(int32 n) const { return n >= 0 && n < GetItemCount(); }

    std::vector<Entry> fItems;
    std::vector<Result> fResults;
};

// Makes local copies of master items on pages. The first pass over the requests only checks them;
// the second copies and records one result per request, in the order of the requests.
class OverrideMasterPageItemCmd : public Command {
public:
    explicit OverrideMasterPageItemCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Override Master Page Item", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<IOverrideMasterPageItemCmdData> data(this, IID_IOVERRIDEMASTERPAGEITEMCMDDATA);
        Utils<IMasterItemUtils> masterItems;
        if (!data || !masterItems) return Fail();
        // Results of an earlier run would otherwise stand in front of the new ones and no longer
        // match the requests by index.
        data->ClearResults();
        // The first request sets the database for all. Without requests it comes from the item
        // list, and the command ends with an empty list of copies.
        IDataBase* db =
            data->GetItemCount() > 0 ? data->GetNthItem(0).GetDataBase() : GetItemListReference().GetDataBase();
        for (int32 n = 0; n < data->GetItemCount(); ++n) {
            const UIDRef item = data->GetNthItem(n);
            const UIDRef page(item.GetDataBase(), data->GetNthPage(n));
            // The page is given as a UID only and is read in its item's database, so that database
            // must be the common one before the second pass uses `db` for every page.
            if (item.GetDataBase() != db || !LayoutStructure::IsPage(page)) return Fail();
            // An item can be overridden only on a page whose master shows it.
            if (masterItems->GetMasterItems(page, kTrue).Location(item.GetUID()) < 0) return Fail();
        }
        UIDList made(db);
        for (int32 n = 0; n < data->GetItemCount(); ++n) {
            const UIDRef page(db, data->GetNthPage(n));
            const UID existing = Override(data->GetNthItem(n), page, data->GetNthTransform(n), made);
            if (!existing.IsValid()) return Fail();
            // An override that was already there is reported as a result too, whereas `made`
            // receives only new copies.
            data->AddResult(data->GetNthItem(n).GetUID(), existing, page.GetUID());
        }
        SetItemList(made);
    }

    void DoNotify() override { HierarchyUtils::NotifyItemsAdded(this); }

private:
    // The page's override of the master item: the one it has, or a new copy.
    static UID Override(const UIDRef& masterItem, const UIDRef& page, const PMMatrix& masterToPage, UIDList& made)
    {
        IDataBase* db = page.GetDataBase();
        InterfacePtr<IMasterOverrideList> overrides(page, IID_IMASTEROVERRIDELIST);
        if (!overrides) return kInvalidUID;
        // Three cases follow. A pair with a living override item returns that item. A pair without
        // one, as for a hidden master item, gets a new copy. With no pair at all, a copy and a
        // pair are made.
        const int32 entry = overrides->FindMasterItem(masterItem.GetUID());
        const UID existing = entry >= 0 ? overrides->GetNthOverrideItem(entry) : kInvalidUID;
        // The stored UID may name an object that is gone, so the database is asked as well.
        if (existing.IsValid() && db->IsValidUID(existing)) return existing;

        // The copy goes to the same document layer as the master item, but on the page's own
        // spread. If either lookup fails, the layer is kInvalidUID and `target` is null.
        const UID layer =
            LayoutStructure::GetSpreadLayer(UIDRef(db, SpreadOf(page)), LayoutStructure::GetDocLayer(masterItem));
        InterfacePtr<IHierarchy> target(db, layer, IID_IHIERARCHY);
        const UIDList copies = PageItemContentHooks::Copy(UIDList(masterItem), db);
        // One item was given, so exactly one valid copy must come back.
        if (!target || copies.Length() != 1 || !copies[0].IsValid()) return kInvalidUID;
        const UID copy = copies[0];
        target->AddChild(copy);
        InterfacePtr<ITransform> transform(db, copy, IID_ITRANSFORM);
        // From left to right: the master item's space to its master spread, by masterToPage to the
        // page's spread, then into the target layer. With plain offsets, an item at 50, a shift of
        // 600 and a layer at 0 give 650.
        if (transform)
            transform->SetInnerToParentMatrix(LayoutStructure::GetInnerToSpread(masterItem) * masterToPage *
                                              LayoutStructure::GetInnerToSpread(UIDRef(db, layer)).Inverse());
        // An existing pair is filled again instead of adding a second one, so the master item
        // keeps a single entry on the page.
        if (entry >= 0) {
            overrides->SetNthOverrideItem(entry, copy);
        } else {
            overrides->AddOverride(masterItem.GetUID(), copy);
        }
        made.Append(copy);
        return copy;
    }
};

// Removes the given overrides from their pages so that the master items show again. It collects
// and checks all pairs first, then drops them from the override lists, and deletes the override
// items last.
class RemoveLocalOverridesCmd : public Command {
public:
    explicit RemoveLocalOverridesCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Remove Local Overrides", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        IDataBase* db = items.GetDataBase();
        Utils<IMasterItemUtils> masterItems;
        // An empty list counts as success. The test comes before the database test, which an empty
        // list without a database would fail.
        if (items.IsEmpty()) return;
        if (!db || !masterItems) return Fail();
        std::vector<std::pair<UID, UID>> pairs;  // (page, master item) per item
        for (int32 i = 0; i < items.Length(); ++i) {
            UID page;
            const UID master = masterItems->GetOverriddenMasterItem(items.GetRef(i), &page);
            // One item that overrides nothing fails the whole command, while all the lists are
            // still untouched.
            if (!master.IsValid()) return Fail();
            pairs.emplace_back(page, master);
        }
        // The pairs must go before the items are deleted. ForgetOverridesOf keeps a pair whose
        // override item goes away, with no item in it, and that would leave the master item
        // hidden.
        for (const auto& [page, master] : pairs) {
            InterfacePtr<IMasterOverrideList> overrides(db, page, IID_IMASTEROVERRIDELIST);
            overrides->RemoveOverride(master);
        }
        PageItemDeleter::Delete(PageItemDeleter::GetTopMost(items));
    }
};

}  // namespace

// None of these classes has a ReadWrite, so they use the plain registration and not the persistent
// one.
REGISTER_HOST_IMPLEMENTATION(NewMasterSpreadCmdData, kNewMasterSpreadCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(NewMasterSpreadCmd, kNewMasterSpreadCmdImpl)
REGISTER_HOST_IMPLEMENTATION(ApplyMasterSpreadCmd, kApplyMasterSpreadCmdImpl)
REGISTER_HOST_IMPLEMENTATION(OverrideMasterPageItemCmdData, kOverrideMasterPageItemCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(OverrideMasterPageItemCmd, kOverrideMasterPageItemCmdImpl)
REGISTER_HOST_IMPLEMENTATION(RemoveLocalOverridesCmd, kRemoveLocalOverridesCmdImpl)
