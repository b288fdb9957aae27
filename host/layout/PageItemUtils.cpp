/*
 * Creates new page items and answers where an item belongs and where it lies. CreateSplineItem
 * processes the command that CreateNewPageItemCmd builds and reads the new item from the command's
 * item list. GetPageItemParent goes from a page to its spread and on to the spread layer that can
 * serve as parent. The remaining functions convert rectangles with the matrix to the spread.
 */
#include "layout/PageItemUtils.h"

#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/INewPageItemCmdData.h"
#include "layout/ISpread.h"
#include "layout/ITransform.h"
#include "layout/LayoutIDs.h"
#include "layout/TransformUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"

namespace PageItemUtils {

ICommand* CreateNewPageItemCmd(const UIDRef& parent, const PMRect& boundsInParent, UID story, int32 threadIndex)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewPageItemCmdBoss));
    InterfacePtr<INewPageItemCmdData> data(command, IID_INEWPAGEITEMCMDDATA);
    if (!data) return nullptr;
    data->Set(parent, boundsInParent, story, threadIndex);
    // The list holds the parent until the command has an item to put there; CreateSplineItem
    // depends on this to tell whether one was made.
    command->SetItemList(UIDList(parent));
    return command.forget();
}

UIDRef CreateSplineItem(const UIDRef& parent, const PMRect& boundsInParent, UID story, int32 threadIndex)
{
    InterfacePtr<ICommand> command(CreateNewPageItemCmd(parent, boundsInParent, story, threadIndex));
    if (!command || CmdUtils::ProcessCommand(command) != kSuccess) return UIDRef::gNull;
    const UIDList* items = command->GetItemList();
    // A list that still names the parent means no item was made. With parent 40, a list of 40
    // gives gNull and a list of 57 gives item 57; without this test the parent would be returned
    // as the new item.
    if (!items || items->Length() != 1 || items->At(0) == parent.GetUID()) return UIDRef::gNull;
    return items->GetRef(0);
}

UIDRef GetPageItemParent(const UIDRef& page, UID docLayer)
{
    IDataBase* db = page.GetDataBase();
    InterfacePtr<IHierarchy> pageHierarchy(page, IID_IHIERARCHY);
    if (!pageHierarchy) return UIDRef::gNull;
    // An invalid docLayer means the active layer, taken from the layer list on the database's root
    // object.
    if (!docLayer.IsValid()) {
        InterfacePtr<ILayerList> layers(db, db->GetRootUID(), IID_ILAYERLIST);
        if (!layers) return UIDRef::gNull;
        docLayer = layers->GetActiveLayerUID();
    }
    InterfacePtr<ISpread> spread(db, pageHierarchy->GetSpreadUID(), IID_ISPREAD);
    if (!spread) return UIDRef::gNull;
    const UID layer = spread->GetSpreadLayerUID(docLayer);
    // The spread may have no layer for this document layer; the caller then gets gNull rather than
    // a reference with an invalid UID.
    return layer.IsValid() ? UIDRef(db, layer) : UIDRef::gNull;
}

// Spreads lie one below the other on the pasteboard: these answers are in the spread's own space.
PMRect PageToSpread(const UIDRef& page, const PMRect& rect)
{
    InterfacePtr<IPMUnknown> object(page, IID_IBOSS);
    // If the page gives no object, the rectangle comes back unconverted, not empty.
    return object ? InnerToSpreadMatrix(object).Transform(rect) : rect;
}

// Bounds of items on different spreads cannot be compared directly, since each spread has its own
// space. An item without geometry gives an empty rectangle.
PMRect GetPasteboardBounds(const UIDRef& item)
{
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    if (!geometry) return PMRect();
    return geometry->GetPathBoundingBox(InnerToSpreadMatrix(geometry));
}

}  // namespace PageItemUtils
