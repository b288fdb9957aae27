/*
 * Finds out what an object is and where it lies, from its class in the database and its place in
 * the hierarchy, and changes that place or the override lists when asked. The class tests share
 * ClassOf, so a null reference answers false to them. The matrix functions rest on
 * GetInnerToPasteboard, which MoveUnder uses to keep an item in place while its parent changes.
 */
#include "LayoutStructure.h"

#include "PageMasterIndex.h"
#include "layout/AncestorWalk.h"
#include "layout/IHierarchy.h"
#include "layout/IMasterOverrideList.h"
#include "layout/IPageList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadLayer.h"
#include "layout/ITransform.h"
#include "layout/LayoutIDs.h"

#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// Without a database or a valid UID the result is kInvalidClass, which matches none of the classes
// the callers compare it with.
ClassID ClassOf(const UIDRef& object)
{
    IDataBase* db = object.GetDataBase();
    return db && object.GetUID().IsValid() ? db->GetClass(object.GetUID()) : kInvalidClass;
}

}  // namespace

namespace LayoutStructure {

bool IsPageItem(const UIDRef& object)
{
    const ClassID cls = ClassOf(object);
    // This list names what is not a page item. Another class with a hierarchy passes, so a new
    // structural class has to be added here.
    if (!cls.IsValid() || cls == kSpreadBoss || cls == kMasterPagesBoss || cls == kSpreadLayerBoss ||
        cls == kPageBoss || cls == kMultiColumnItemBoss)
        return false;
    InterfacePtr<IHierarchy> hierarchy(object, IID_IHIERARCHY);
    if (!hierarchy) return false;
    // The columns inside a frame's text content, and what their text owns (the anchors of
    // inline and anchored items), are the text's, not page items; what such an anchor holds
    // (an anchored frame and what lies inside it) is a page item again.
    int32 depth = 0;
    // The walk starts at the parent, so depth 1 is the parent. A column has the
    // kMultiColumnItemBoss at depth 1 and an anchor in its text at depth 2, and both give false; a
    // frame held by that anchor has it at depth 3 and gives true. The nearest such ancestor
    // decides.
    for (AncestorWalk up(hierarchy); up; up.Next()) {
        ++depth;
        if (::GetClass(up.Get()) == kMultiColumnItemBoss) return depth > 2;
    }
    return true;
}

bool IsSpread(const UIDRef& object)
{
    const ClassID cls = ClassOf(object);
    return cls == kSpreadBoss || cls == kMasterPagesBoss;
}

bool IsMasterSpread(const UIDRef& object)
{
    return ClassOf(object) == kMasterPagesBoss;
}

bool IsPage(const UIDRef& object)
{
    return ClassOf(object) == kPageBoss;
}

bool IsDocumentPage(const UIDRef& page)
{
    IDataBase* db = page.GetDataBase();
    // This test must come before the page list is looked up: it turns away a null database, which
    // the next line dereferences.
    if (!IsPage(page)) return false;
    InterfacePtr<IPageList> pages(db, db->GetRootUID(), IID_IPAGELIST);
    return pages && pages->GetPageIndex(page.GetUID()) >= 0;
}

UIDList GetTopLevelItems(const UIDRef& spread)
{
    UIDList items(spread.GetDataBase());
    InterfacePtr<IHierarchy> hierarchy(spread, IID_IHIERARCHY);
    for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i) {
        InterfacePtr<IHierarchy> layer(hierarchy->QueryChild(i));
        InterfacePtr<ISpreadLayer> layerData(layer, IID_ISPREADLAYER);
        // A child without spread layer data is skipped as well, which also covers a child that
        // could not be queried.
        if (!layerData || layerData->IsPagesLayer()) continue;
        for (int32 c = 0; c < layer->GetChildCount(); ++c) items.Append(layer->GetChildUID(c));
    }
    return items;
}

UID GetSpreadLayer(const UIDRef& spread, UID docLayer)
{
    InterfacePtr<ISpread> spreadData(spread, IID_ISPREAD);
    return spreadData ? spreadData->GetSpreadLayerUID(docLayer) : kInvalidUID;
}

UID GetDocLayer(const UIDRef& item)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    // An object without a hierarchy asks for the layer with kInvalidUID, finds none and so ends in
    // kInvalidUID.
    InterfacePtr<ISpreadLayer> layer(item.GetDataBase(), hierarchy ? hierarchy->GetLayerUID() : kInvalidUID,
                                     IID_ISPREADLAYER);
    return layer ? layer->GetDocLayerUID() : kInvalidUID;
}

PMMatrix GetInnerToPasteboard(const UIDRef& object)
{
    // The first object on the way up that has a transform decides. Text content without one thus
    // gets the matrix of the frame around it.
    for (AncestorWalk up(object, AncestorWalk::kFromItself); up; up.Next()) {
        InterfacePtr<ITransform> transform(up.Get(), IID_ITRANSFORM);
        if (transform) return transform->GetInnerToPasteboardMatrix();
    }
    return PMMatrix();
}

PMMatrix GetInnerToSpread(const UIDRef& object)
{
    InterfacePtr<IHierarchy> hierarchy(object, IID_IHIERARCHY);
    const UID spread = hierarchy ? hierarchy->GetSpreadUID() : kInvalidUID;
    // The spread itself gets the identity; an object on no spread falls back to its pasteboard
    // matrix.
    if (!spread.IsValid() || spread == object.GetUID())
        return spread.IsValid() ? PMMatrix() : GetInnerToPasteboard(object);
    // The left matrix applies first: up to the pasteboard, then down into the spread. An item 950
    // down the pasteboard, on a spread that starts at 900, comes out at 50.
    return GetInnerToPasteboard(object) * GetInnerToPasteboard(UIDRef(object.GetDataBase(), spread)).Inverse();
}

void MoveUnder(const UIDRef& item, const UIDRef& parent, int32 at)
{
    InterfacePtr<IHierarchy> parentHierarchy(parent, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> itemHierarchy(item, IID_IHIERARCHY);
    if (!parentHierarchy || !itemHierarchy) return;
    // An item without a parent lies where its own matrix puts it.
    const PMMatrix onSpread = GetInnerToPasteboard(item);
    // The old position was measured above, while the former parents still counted. Removing before
    // adding also means that `at` counts the children without the item: moving A in A, B, C to 1
    // gives B, A, C.
    InterfacePtr<IHierarchy> formerParent(itemHierarchy->QueryParent());
    if (formerParent) formerParent->RemoveChild(formerParent->GetChildIndex(item.GetUID()));
    parentHierarchy->AddChild(item.GetUID(), at);
    InterfacePtr<ITransform> transform(item, IID_ITRANSFORM);
    // With plain offsets, an item at 300 put under a parent at 250 gets 50, so it still lies at
    // 300.
    if (transform) transform->SetInnerToParentMatrix(onSpread * GetInnerToPasteboard(parent).Inverse());
}

std::vector<int32> GetStackingPath(const UIDRef& item)
{
    std::vector<int32> path;
    UID child = item.GetUID();
    for (AncestorWalk up(item); up; up.Next()) {
        // The walk goes upwards, so each index goes in at the front. Child 2 of a group that is
        // child 0 of layer 3 gives 3, 0, 2, which std::vector compares from the layer down.
        path.insert(path.begin(), up.Get()->GetChildIndex(child));
        child = up.GetUID();
    }
    return path;
}

void ForgetOverridesOf(IDataBase* db, UID object)
{
    for (UID page : PageMasterIndex::GetPagesWithOverrides(db)) {
        InterfacePtr<IMasterOverrideList> overrides(db, page, IID_IMASTEROVERRIDELIST);
        if (!overrides || overrides->GetOverrideCount() == 0) continue;
        // Both roles are handled on every page, because an object can be the master item in one
        // pair and the override in another.
        overrides->RemoveOverride(object);
        const int32 n = overrides->FindOverrideItem(object);
        if (n >= 0) overrides->SetNthOverrideItem(n, kInvalidUID);
    }
}

}  // namespace LayoutStructure
