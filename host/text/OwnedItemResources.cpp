// The classes of owned items (inlines) and their commands, the story's owned-item strand
// and frame-list companion, and text frame auto-sizing, registered beside the text
// module's own.

#include "text/TextIDs.h"

#include "commands/CommandsIDs.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

namespace {

// Builds the table once, at the first call, and hands out the same object afterwards; the
// registration at the end passes this function rather than the table.
const PlugInResources& OwnedItemResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host text owned items";
        // Each entry names a boss, its parent (none here) and its interfaces. A command's data
        // interfaces must match what its Do asks for: without IID_IRANGEDATA or IID_IUIDDATA, for
        // one, ChangeILGCmd fails at once.
        r.fClasses = {
            {kInlineBoss,
             kInvalidClass,
             {{IID_IHIERARCHY, kInlineHierarchyImpl},
              {IID_IOWNEDITEM, kOwnedItemImpl},
              {IID_IANCHOREDOBJECTDATA, kAnchoredObjectDataImpl},
              {IID_ITRANSFORM, kInlineTransformImpl}}},
            {kChangeILGCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kChangeILGCmdImpl}, {IID_IRANGEDATA, kRangeDataImpl}, {IID_IUIDDATA, kUIDDataImpl}}},
            {kChangeAnchoredObjectDataCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kChangeAnchoredObjectDataCmdImpl},
              {IID_IANCHOREDOBJECTDATA, kAnchoredObjectDataImpl},
              {IID_IINTDATA, kIntDataImpl}}},
            {kSetAutoSizingTypeCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kSetAutoSizingTypeCmdImpl}, {IID_IINTDATA, kIntDataImpl}}},
            {kSetAutoSizingShrinksCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kSetAutoSizingShrinksCmdImpl}, {IID_IBOOLDATA, kBoolDataImpl}}},
            {kSetAutoSizingReferencePointCmdBoss,
             kInvalidClass,
             {{IID_ICOMMAND, kSetAutoSizingReferencePointCmdImpl}, {IID_IINTDATA, kIntDataImpl}}},
        };
        // These add interfaces to bosses that this table does not define. The item strand has to
        // be on the story's boss itself, because OwnedItem::GetTextIndex queries the story for it
        // directly.
        r.fAddIns = {
            {kTextStoryBoss, {{IID_IITEMSTRAND, kItemStrandImpl}, {IID_IFRAMELISTCOMPANION, kFrameListCompanionImpl}}},
            {kMultiColumnItemBoss, {{IID_ITEXTFRAMEAUTOSIZING, kTextFrameAutoSizingImpl}}},
        };
        return r;
    }();
    return resources;
}

}  // namespace

// The variable exists for its initialiser, which adds the table during static initialisation.
[[maybe_unused]] static const bool gOwnedItemResourcesAdded = AddHostResources(&OwnedItemResources);
