// Commands on spreads and pages: new spread, delete pages, delete spreads, duplicate spreads.

#include "LayoutStructure.h"
#include "SpreadBuilder.h"
#include "SpreadDeleter.h"
#include "layout/HierarchyUtils.h"
#include "layout/IDocumentLayer.h"
#include "layout/IDuplicateSpreadCmdData.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/IMargins.h"
#include "layout/IMasterOverrideList.h"
#include "layout/IMasterPage.h"
#include "layout/IMasterSpread.h"
#include "layout/IMasterSpreadList.h"
#include "layout/INewSpreadCmdData.h"
#include "layout/IPageList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadLayer.h"
#include "layout/ISpreadList.h"
#include "layout/ITransform.h"
#include "layout/NewDocumentSettings.h"
#include "layout/PageItemContentHooks.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Keeps the first of each UID and the order of the list: A, B, A gives A, B. The delete commands
// compare the size of the result with the document's totals, so a repeated entry must not count
// twice.
std::vector<UID> Distinct(const UIDList& list)
{
    std::vector<UID> uids;
    for (int32 i = 0; i < list.Length(); ++i)
        if (std::find(uids.begin(), uids.end(), list[i]) == uids.end()) uids.push_back(list[i]);
    return uids;
}

// Pages get the master page at their own index, or the master spread's last one.
void ApplyMaster(IDataBase* db, UID spread, UID masterSpread)
{
    InterfacePtr<ISpread> pages(db, spread, IID_ISPREAD);
    InterfacePtr<ISpread> master(db, masterSpread, IID_ISPREAD);
    // A master without pages is skipped; otherwise the last index below would become -1.
    for (int32 i = 0; pages && master && master->GetNumPages() > 0 && i < pages->GetNumPages(); ++i) {
        InterfacePtr<IMasterPage> masterPage(db, pages->GetNthPageUID(i), IID_IMASTERPAGE);
        // With three pages and a master of two, the pages get master pages 0, 1 and 1.
        if (masterPage) masterPage->SetMasterPage(masterSpread, std::min(i, master->GetNumPages() - 1));
    }
}

// Carries the input of NewSpreadCmd. Until Set is called it describes one page at position -1.
class NewSpreadCmdData : public CPMUnknown<INewSpreadCmdData> {
public:
    explicit NewSpreadCmdData(IPMUnknown* boss) : CPMUnknown<INewSpreadCmdData>(boss) {}

    void Set(const UIDRef& document, int32 pageCount, int32 at, UID masterSpread) override
    {
        fDocument = document;
        fPageCount = pageCount;
        fAt = at;
        fMaster = masterSpread;
    }
    UIDRef GetDocument() const override { return fDocument; }
    int32 GetPageCount() const override { return fPageCount; }
    int32 GetPosition() const override { return fAt; }
    UID GetMasterSpread() const override { return fMaster; }

private:
    UIDRef fDocument;
    int32 fPageCount = 1;
    int32 fAt = -1;
    UID fMaster;
};

class NewSpreadCmd : public Command {
public:
    explicit NewSpreadCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("New Spread", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        InterfacePtr<INewSpreadCmdData> data(this, IID_INEWSPREADCMDDATA);
        IDataBase* db = data ? data->GetDocument().GetDataBase() : nullptr;
        // At least one page is required; the position is handed on to CreateSpread as it is.
        if (!db || data->GetPageCount() < 1) return Fail();
        const UID master = data->GetMasterSpread();
        // The master is optional, but a valid UID must name a master spread of the same document.
        // The test comes before the spread is made.
        if (master.IsValid() && !LayoutStructure::IsMasterSpread(UIDRef(db, master))) return Fail();
        // The new pages take their setup from the document they are added to.
        const UID spread =
            SpreadBuilder::CreateSpread(db, data->GetPosition(), data->GetPageCount(), SpreadBuilder::GetPageSetup(db));
        if (!spread.IsValid()) return Fail();
        // Masters are assigned to pages, so the spread and its pages must exist first.
        if (master.IsValid()) ApplyMaster(db, spread, master);
        SetItemList(UIDList(UIDRef(db, spread)));
    }
};

// Deletes the listed pages as one step. A single entry that is not a document page refuses the
// whole list.
class DeletePageCmd : public Command {
public:
    explicit DeletePageCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Delete Pages", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        IDataBase* db = items.GetDataBase();
        // Nothing to delete counts as success, not as an error.
        if (items.IsEmpty()) return;
        for (int32 i = 0; i < items.Length(); ++i)
            if (!LayoutStructure::IsDocumentPage(items.GetRef(i))) return Fail();
        // In a document of two pages the list A, A is one page, so the deletion goes ahead;
        // counted raw it would look like the whole document.
        const std::vector<UID> pages = Distinct(items);
        InterfacePtr<IPageList> pageList(db, db->GetRootUID(), IID_IPAGELIST);
        // A document has pages.
        if (static_cast<int32>(pages.size()) >= pageList->GetPageCount()) return Fail();
        SpreadDeleter::DeletePages(db, pages);
    }
};

// Takes document spreads and master spreads in one list, and guards the last document spread in
// the way DeletePageCmd guards the last page.
class DeleteSpreadCmd : public Command {
public:
    explicit DeleteSpreadCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Delete Spread", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        IDataBase* db = items.GetDataBase();
        if (items.IsEmpty()) return;
        int32 documentSpreads = 0;
        for (int32 i = 0; i < items.Length(); ++i) {
            if (!LayoutStructure::IsSpread(items.GetRef(i))) return Fail();
        }
        const std::vector<UID> spreads = Distinct(items);
        // Masters are left out of the count because the limit below concerns document spreads.
        for (UID spread : spreads)
            if (!LayoutStructure::IsMasterSpread(UIDRef(db, spread))) ++documentSpreads;
        InterfacePtr<ISpreadList> spreadList(db, db->GetRootUID(), IID_ISPREADLIST);
        // With two document spreads, a list of one of them and three masters passes, while a list
        // of both fails whatever else it holds. A list of masters alone is not held back here.
        if (documentSpreads > 0 && documentSpreads >= spreadList->GetSpreadCount()) return Fail();
        SpreadDeleter::DeleteSpreads(db, spreads);
    }
};

// The view is kept as a plain pointer without a reference, so this object does not keep it alive.
// A negative position stands for no particular place and is the default.
class DuplicateSpreadCmdData : public CPMUnknown<IDuplicateSpreadCmdData> {
public:
    explicit DuplicateSpreadCmdData(IPMUnknown* boss) : CPMUnknown<IDuplicateSpreadCmdData>(boss) {}

    void Set(const UIDRef& targetDocument, IPMUnknown* view, int32 at) override
    {
        fTarget = targetDocument;
        fView = view;
        fAt = at;
    }
    UIDRef GetTargetDocument() const override { return fTarget; }
    IPMUnknown* GetView() const override { return fView; }
    int32 GetPosition() const override { return fAt; }

private:
    UIDRef fTarget;
    IPMUnknown* fView = nullptr;
    int32 fAt = -1;
};

// Copies one spread: pages as they are, their masters, the items of every layer, and (in the
// same document) the pages' overrides pointing at the copies.
class SpreadCopier {
public:
    // One copier serves all spreads of a command, so the map from items to their copies grows from
    // one spread to the next. Source and target may be the same database, and several steps depend
    // on whether they are.
    SpreadCopier(IDataBase* source, IDataBase* target) : fSource(source), fTarget(target) {}

    // The order matters: pages are adjusted first, then the items are copied, and overrides come
    // last because they are translated through the map that CopyItems fills. Gives kInvalidUID
    // when the spread cannot be copied.
    UID Copy(UID sourceSpread, int32 at)
    {
        InterfacePtr<ISpread> source(fSource, sourceSpread, IID_ISPREAD);
        if (!source || source->GetNumPages() == 0) return kInvalidUID;
        NewDocumentSettings setup = SpreadBuilder::GetPageSetup(fTarget);
        // The spread is made with the target document's page setup, which CopyPage then replaces
        // page by page with the source's bounds, place and margins.
        const UID spread = SpreadBuilder::CreateSpread(fTarget, at, source->GetNumPages(), setup);
        InterfacePtr<ISpread> copy(fTarget, spread, IID_ISPREAD);
        if (!copy) return kInvalidUID;
        for (int32 i = 0; i < source->GetNumPages(); ++i) CopyPage(source->GetNthPageUID(i), copy->GetNthPageUID(i));
        if (!CopyItems(sourceSpread, spread)) return kInvalidUID;
        // Override entries name master items by UID, and those UIDs mean nothing in another
        // database, so a copy into another document gets no override entries.
        if (fSource == fTarget)
            for (int32 i = 0; i < source->GetNumPages(); ++i)
                CopyOverrides(source->GetNthPageUID(i), copy->GetNthPageUID(i));
        return spread;
    }

private:
    // Each property is copied when both pages carry its interface and is otherwise left as
    // CreateSpread made it.
    void CopyPage(UID from, UID to)
    {
        InterfacePtr<IGeometry> fromGeometry(fSource, from, IID_IGEOMETRY);
        InterfacePtr<IGeometry> toGeometry(fTarget, to, IID_IGEOMETRY);
        if (fromGeometry && toGeometry) toGeometry->SetPathBoundingBox(fromGeometry->GetPathBoundingBox());
        InterfacePtr<ITransform> fromTransform(fSource, from, IID_ITRANSFORM);
        InterfacePtr<ITransform> toTransform(fTarget, to, IID_ITRANSFORM);
        if (fromTransform && toTransform) toTransform->SetInnerToParentMatrix(fromTransform->GetInnerToParentMatrix());
        InterfacePtr<IMargins> fromMargins(fSource, from, IID_IMARGINS);
        InterfacePtr<IMargins> toMargins(fTarget, to, IID_IMARGINS);
        if (fromMargins && toMargins) {
            PMReal left, top, right, bottom;
            fromMargins->GetMargins(&left, &top, &right, &bottom);
            toMargins->SetMargins(left, top, right, bottom);
        }
        InterfacePtr<IMasterPage> fromMaster(fSource, from, IID_IMASTERPAGE);
        InterfacePtr<IMasterPage> toMaster(fTarget, to, IID_IMASTERPAGE);
        // The master spread is translated for the target, while the page index within it is taken
        // over unchanged.
        if (fromMaster && toMaster)
            toMaster->SetMasterPage(TargetMaster(fromMaster->GetMasterSpreadUID()), fromMaster->GetMasterPageIndex());
    }

    // The same master spread, or in another document the one of the same name.
    UID TargetMaster(UID master) const
    {
        // A page without a master stays without one, in the same document or in another.
        if (fSource == fTarget || !master.IsValid()) return master;
        InterfacePtr<IMasterSpread> names(fSource, master, IID_IMASTERSPREAD);
        InterfacePtr<IMasterSpreadList> masters(fTarget, fTarget->GetRootUID(), IID_IMASTERSPREADLIST);
        // Prefix and base name together identify the master. Nothing is made when the target lacks
        // it, unlike the layers below.
        return names && masters ? masters->FindMasterSpread(names->GetPrefix(), names->GetBaseName()) : kInvalidUID;
    }

    // The document layer for `layer` in the target: itself, or the one of its name (made when missing).
    UID TargetLayer(UID layer) const
    {
        if (fSource == fTarget) return layer;
        InterfacePtr<IDocumentLayer> names(fSource, layer, IID_IDOCUMENTLAYER);
        InterfacePtr<ILayerList> layers(fTarget, fTarget->GetRootUID(), IID_ILAYERLIST);
        if (!names || !layers) return kInvalidUID;
        // The first layer of the same name wins.
        for (int32 i = 0; i < layers->GetLayerCount(); ++i) {
            InterfacePtr<IDocumentLayer> candidate(fTarget, layers->GetNthLayerUID(i), IID_IDOCUMENTLAYER);
            if (candidate && candidate->GetName().IsEqual(names->GetName())) return layers->GetNthLayerUID(i);
        }
        // The method is const for the copier but does add to the target document. The next spread
        // that uses this layer finds it by name and does not make a second one.
        return SpreadBuilder::CreateDocLayer(fTarget, names->GetName());
    }

    // Copies the items layer by layer and remembers which copy belongs to which item. Returns
    // false when the target spread has no layer to receive them, and Copy then gives up.
    bool CopyItems(UID sourceSpread, UID spread)
    {
        InterfacePtr<IHierarchy> source(fSource, sourceSpread, IID_IHIERARCHY);
        std::vector<UID> sourceLayers;
        // The layers are noted before the first item is copied, so the walk does not depend on
        // what the copying does to the hierarchy.
        for (int32 i = 0; source && i < source->GetChildCount(); ++i) sourceLayers.push_back(source->GetChildUID(i));
        for (UID sourceLayer : sourceLayers) {
            InterfacePtr<ISpreadLayer> layer(fSource, sourceLayer, IID_ISPREADLAYER);
            InterfacePtr<IHierarchy> layerHierarchy(fSource, sourceLayer, IID_IHIERARCHY);
            // The pages layer is passed over because the pages were already made and adjusted.
            // Passing over empty layers also means that no document layer is created in the target
            // just for them.
            if (!layer || layer->IsPagesLayer() || !layerHierarchy || layerHierarchy->GetChildCount() == 0) continue;
            // Goes from the source's document layer to the matching one in the target, and from
            // there to that layer's part of the new spread.
            const UID targetLayer =
                LayoutStructure::GetSpreadLayer(UIDRef(fTarget, spread), TargetLayer(layer->GetDocLayerUID()));
            InterfacePtr<IHierarchy> target(fTarget, targetLayer, IID_IHIERARCHY);
            if (!target) return false;
            UIDList items(fSource);
            for (int32 c = 0; c < layerHierarchy->GetChildCount(); ++c) items.Append(layerHierarchy->GetChildUID(c));
            // A layer's items are copied in one call, with the result matched to the source by
            // position.
            const UIDList copies = PageItemContentHooks::Copy(items, fTarget);
            for (int32 c = 0; c < items.Length() && c < copies.Length(); ++c) {
                // An invalid entry is an item that was not copied. It gets no place in the map,
                // which CopyOverrides takes into account.
                if (!copies[c].IsValid()) continue;
                // Children are added in source order, so the copies keep their order within the
                // layer.
                target->AddChild(copies[c]);
                fCopies[items[c]] = copies[c];
            }
        }
        return true;
    }

    // If item 40 overrides master item 12 and was copied as 90, the new page records 12 with 90.
    // The master item stays the same because both pages are in one document.
    void CopyOverrides(UID from, UID to)
    {
        InterfacePtr<IMasterOverrideList> source(fSource, from, IID_IMASTEROVERRIDELIST);
        InterfacePtr<IMasterOverrideList> target(fTarget, to, IID_IMASTEROVERRIDELIST);
        for (int32 n = 0; source && target && n < source->GetOverrideCount(); ++n) {
            const auto copy = fCopies.find(source->GetNthOverrideItem(n));
            // An override whose item has no copy is still recorded, with kInvalidUID as the item,
            // so the entry for that master item is not lost.
            target->AddOverride(source->GetNthMasterItem(n), copy == fCopies.end() ? kInvalidUID : copy->second);
        }
    }

    IDataBase* fSource;
    IDataBase* fTarget;
    std::map<UID, UID> fCopies;
};

// Copies document spreads into the target document, which may be their own. Its result is the list
// of new spreads, in the order of the sources.
class DuplicateSpreadCmd : public Command {
public:
    explicit DuplicateSpreadCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Duplicate Spread", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList sources = GetItemListReference();
        InterfacePtr<IDuplicateSpreadCmdData> data(this, IID_IDUPLICATESPREADCMDDATA);
        IDataBase* target = data ? data->GetTargetDocument().GetDataBase() : nullptr;
        InterfacePtr<ISpreadList> targetSpreads(target, target ? target->GetRootUID() : kInvalidUID, IID_ISPREADLIST);
        if (!targetSpreads || !sources.GetDataBase() || sources.IsEmpty()) return Fail();
        for (int32 i = 0; i < sources.Length(); ++i) {
            const UIDRef spread = sources.GetRef(i);
            // All sources are tested before the first copy is made, and master spreads are
            // refused.
            if (!LayoutStructure::IsSpread(spread) || LayoutStructure::IsMasterSpread(spread)) return Fail();
        }
        SpreadCopier copier(sources.GetDataBase(), target);
        UIDList copies(target);
        const int32 at = data->GetPosition();
        for (int32 i = 0; i < sources.Length(); ++i) {
            // From position 2, three sources land at 2, 3 and 4 and so keep their order. A
            // negative position is passed as -1 for every copy; adding the index would turn it
            // into 0 and 1 for the second and third.
            const UID copy = copier.Copy(sources[i], at < 0 ? -1 : at + i);
            if (!copy.IsValid()) return Fail();
            copies.Append(copy);
        }
        SetItemList(copies);
    }

    void DoNotify() override { HierarchyUtils::NotifyItemsAdded(this); }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(NewSpreadCmdData, kNewSpreadCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(NewSpreadCmd, kNewSpreadCmdImpl)
REGISTER_HOST_IMPLEMENTATION(DeletePageCmd, kDeletePageCmdImpl)
REGISTER_HOST_IMPLEMENTATION(DeleteSpreadCmd, kDeleteSpreadCmdImpl)
REGISTER_HOST_IMPLEMENTATION(DuplicateSpreadCmdData, kDuplicateSpreadCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(DuplicateSpreadCmd, kDuplicateSpreadCmdImpl)
