// The record panel's flyout menu "TBUIRecordPanelMenu": its actions, all carried out by the
// record panel's action component, which also sets their states.

#include "TBUIResources.h"

#include "TBUIID.h"
#include "actions/ActionsIDs.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

struct TBUIRecordPanelMenuEntry {
    uint32 fAction;
    const char* fKey;
    double fPosition;
};

// A position ending in 0.5 is a separator after the item before it.
constexpr TBUIRecordPanelMenuEntry kTBUIRecordPanelMenuEntries[] = {
    {0x8ccc6, "0x53500kTBRecordPanelSynchroniseMenuKey", 10},
    {0x8ccc7, "0x53500kTBRecordPanelUpdateDocumentMenuKey", 20},
    {0x8ccca, "0x53500kTBRecordPanelUpdateSelectionMenuKey", 30},
    {0x8cccb, "0x53500kTBRecordPanelInsertFieldMenuKey", 40},
    {0x8cccc, "0x53500kTBRecordPanelCopyAndRepeatMenuKey", 50},
    {0x8ccc8, "0x53500kTBShowMarkersMenuNameKey", 100},
    {0x146c89, "0x53500kTBRecordPanelRemoveMarkersMenuKey", 110},
    {0x146c8a, "0x53500kTBRecordPanelRemoveSelectionMarkersMenuKey", 120},
    {0x146c2a, "0x53500kTBRecordPanelAdoptAllFieldsMenuKey", 200},
    {0x146c2b, "0x53500kTBRecordPanelAdoptFieldsMenuKey", 210},
    {0x8ccc9, "0x53500kTBRecordPanelFieldOptionsMenuKey", 300},
    {0x8cccd, "0x53500kTBRecordPanelDataSourceMenuKey", 310},
    {0x146ca6, "0x53500kTBRecordPanelTaggedDocumentMenuKey", 320},
    {0x146c56, "0x53500kTBRecordPanelAnotherPanelMenuKey", 330},
};

constexpr const char* kTBUIRecordPanelMenuPath = "TBUIRecordPanelMenu";

}  // namespace

std::vector<ClassDeclaration> TBUIRecordPanelMenuClasses()
{
    return {{kTBUIRecordPanelActionComponentBoss,
             kInvalidClass,
             {{IID_IACTIONCOMPONENT, kTBUIRecordPanelActionComponentImpl}}}};
}

std::vector<ActionResource> TBUIRecordPanelMenuActions()
{
    std::vector<ActionResource> actions;
    for (const TBUIRecordPanelMenuEntry& entry : kTBUIRecordPanelMenuEntries)
        actions.push_back({ActionID(entry.fAction), entry.fKey, kTBUIRecordPanelActionComponentBoss, "Tabrova Zodi"});
    return actions;
}

std::vector<MenuItemResource> TBUIRecordPanelMenuItems()
{
    std::vector<MenuItemResource> items;
    for (const TBUIRecordPanelMenuEntry& entry : kTBUIRecordPanelMenuEntries)
        items.push_back({ActionID(entry.fAction), kTBUIRecordPanelMenuPath, entry.fPosition});
    return items;
}
