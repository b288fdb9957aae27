/*
 * Answers questions about a page item by walking the layout hierarchy, and changes items through
 * the host's visibility facade or an ungroup command. The methods share no state and can be called
 * in any order. When an interface is missing, each gives up quietly or with a plain failure value.
 */
#include "TBPageItemUtils.h"

#include "ITBCommands.h"

#include "base/PMRect.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/IPageItemTypeUtils.h"
#include "layout/IPageItemVisibilityFacade.h"
#include "layout/ISpread.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

PMReal TBPageItemUtils::GetPageDepthForSpline(const UIDRef& item)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> root(hierarchy ? hierarchy->QueryRoot() : nullptr);
    InterfacePtr<ISpread> spread(root, IID_ISPREAD);
    if (!spread || spread->GetNumPages() < 1) return 0.0;
    // Index 0 is the spread's first page, whichever page the item itself lies on.
    InterfacePtr<IGeometry> page(item.GetDataBase(), spread->GetNthPageUID(0), IID_IGEOMETRY);
    if (!page) return 0.0;
    const PMRect box = page->GetPathBoundingBox();
    // The difference does not depend on where the origin lies: a top of -396 and a bottom of 396
    // give 792.
    return box.Bottom() - box.Top();
}

void TBPageItemUtils::ShowHide(const UIDRef& item, bool16 show)
{
    Utils<IPageItemVisibilityFacade> visibility;
    if (!visibility) return;
    const UIDList items(item);
    if (show && visibility->CanShow(items)) visibility->Show(items);
    if (!show && visibility->CanHide(items)) visibility->Hide(items);
}

void TBPageItemUtils::GetOutermostGroup(UIDRef& item)
{
    Utils<IPageItemTypeUtils> types;
    if (!types) return;
    for (;;) {
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        if (!hierarchy || hierarchy->GetParentUID() == kInvalidUID) return;
        const UIDRef parent(item.GetDataBase(), hierarchy->GetParentUID());
        // The walk ends at the first parent that is not a group. An item in group A, itself in
        // group B on a layer, ends as B; if A sits inside a frame instead, it ends as A, even when
        // that frame is grouped.
        if (types->IsGroup(parent) != kTrue) return;
        item = parent;
    }
}

ErrorCode TBPageItemUtils::DoUngroup(const UIDRef& group, UIDList* released, PMString* error)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> ungroup(CmdUtils::CreateCommand(kUngroupCmdBoss, UIDList(group)));
    if (!ungroup || !commands) return kFailure;
    if (released) {
        *released = UIDList(group.GetDataBase());
        // The members are collected before the command runs, because afterwards the group no
        // longer holds them. The list is therefore filled even when the command then fails, so
        // check the result before using it.
        InterfacePtr<IHierarchy> hierarchy(group, IID_IHIERARCHY);
        if (!hierarchy) return kFailure;
        for (int32 i = 0; i < hierarchy->GetChildCount(); ++i) released->Append(hierarchy->GetChildUID(i));
    }
    return commands->ProcessCommand(ungroup, 0, error);
}
