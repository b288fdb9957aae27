/*
 * Presents the switcher's panels as rows of a tree. The adapter asks the switcher which panels are
 * offered and makes a node of each, and the widget manager asks it for the node's name. A node
 * carries the panel's index, not its row: with panels 0, 2 and 3 offered, row 1 holds node 2.
 * Changes to the offered panels must therefore be followed by RebuildTree.
 */
#include "TBUIFormattingRuleSelDlgTreeViewSwitcher.h"

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"
#include "ui/ITextControlData.h"
#include "ui/ITreeNodeData.h"
#include "ui/ITreeViewController.h"
#include "ui/ITreeViewMgr.h"
#include "ui/IWidgetParent.h"
#include "ui/NodeID.h"

REGISTER_IMPLEMENTATION(TBUIFormattingRuleSelDlgTreeViewSwitcher, kTBUIFormattingRuleSelDlgTreeViewSwitcherImpl)
REGISTER_IMPLEMENTATION(TBUIFormattingRuleSelDlgTreeViewAdapter, kTBUIFormattingRuleSelDlgTreeViewAdapterImpl)
REGISTER_IMPLEMENTATION(TBUIFormattingRuleSelDlgTreeViewWidgetMgr, kTBUIFormattingRuleSelDlgTreeViewWidgetMgrImpl)

namespace {

// The returned pointer carries no reference, as the InterfacePtr gives its own back on return:
// callers must not release or keep it. A switcher of another class gives nil.
TBUIFormattingRuleSelDlgTreeViewSwitcher* RuleDlgSwitcherAbove(const IPMUnknown* widget)
{
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    InterfacePtr<ISelectableDialogSwitcher> switcher(
        parent ? static_cast<ISelectableDialogSwitcher*>(parent->QueryParentFor(IID_ISELECTABLEDIALOGSWITCHER))
               : nullptr);
    return dynamic_cast<TBUIFormattingRuleSelDlgTreeViewSwitcher*>(switcher.get());
}

}  // namespace

void TBUIFormattingRuleSelDlgTreeViewSwitcher::LoadDialogPanels()
{
    // The panels must be loaded before the tree is built, since its rows are counted from them.
    CSelectableDialogSwitcher::LoadDialogPanels();
    RebuildTree();
}

void TBUIFormattingRuleSelDlgTreeViewSwitcher::ShowDialogPanel(const WidgetID& id, bool16 show)
{
    // Taken before the base call changes it, so that a call that alters nothing does not rebuild
    // the tree.
    const bool16 was = IsDialogPanelOffered(id);
    CSelectableDialogSwitcher::ShowDialogPanel(id, show);
    if (was != IsDialogPanelOffered(id)) RebuildTree();
}

std::vector<int32> TBUIFormattingRuleSelDlgTreeViewSwitcher::GetOfferedPanels() const
{
    std::vector<int32> offered;
    for (int32 i = 0; i < GetNumDialogPanels(); ++i)
        if (IsDialogPanelOffered(GetPanelWidgetID(i))) offered.push_back(i);
    return offered;
}

// Takes a panel index, not a row.
PMString TBUIFormattingRuleSelDlgTreeViewSwitcher::GetListItemName(int32 index) const
{
    const WidgetID id = GetPanelWidgetID(index);
    InterfacePtr<ITextControlData> title(id.IsValid() ? GetDialogPanel(id) : nullptr, IID_ITEXTCONTROLDATA);
    if (!title) return PMString();
    PMString name = title->GetString();
    name.Translate();
    return name;
}

// Counts rows, so it is no upper bound for GetListItemName: with panels 0, 2 and 3 offered it
// gives 3, yet 3 is a valid panel index.
int32 TBUIFormattingRuleSelDlgTreeViewSwitcher::GetListItemCount() const
{
    return static_cast<int32>(GetOfferedPanels().size());
}

// The panels are counted by the switcher itself: the tree only needs to be built again.
void TBUIFormattingRuleSelDlgTreeViewSwitcher::AddListItem(const PMString&)
{
    RebuildTree();
}

void TBUIFormattingRuleSelDlgTreeViewSwitcher::SelectListItem(int32 index)
{
    InterfacePtr<ITreeViewController> tree(GetSelectionList(), IID_ITREEVIEWCONTROLLER);
    if (!tree) return;
    // The old selection is cleared first, so that the new node does not join it.
    tree->DeselectAll(kTrue, kFalse);
    // The index goes into the node unchanged and must be a panel index to match the nodes the
    // adapter makes.
    tree->Select(IntNodeID::Make(index), kTrue, kFalse);
}

void TBUIFormattingRuleSelDlgTreeViewSwitcher::RebuildTree() const
{
    InterfacePtr<ITreeViewMgr> tree(GetSelectionList(), IID_ITREEVIEWMGR);
    if (tree) tree->RefreshTree();
}

int32 TBUIFormattingRuleSelDlgTreeViewAdapter::GetListLength() const
{
    TBUIFormattingRuleSelDlgTreeViewSwitcher* switcher = RuleDlgSwitcherAbove(this);
    // Outside a dialog with this switcher the tree is simply empty.
    return switcher ? switcher->GetListItemCount() : 0;
}

NodeID TBUIFormattingRuleSelDlgTreeViewAdapter::GetNthListEntry(int32 index) const
{
    TBUIFormattingRuleSelDlgTreeViewSwitcher* switcher = RuleDlgSwitcherAbove(this);
    if (!switcher) return NodeID();
    // Worked out anew for each call, so a row number holds only until a panel is offered or
    // withdrawn.
    const std::vector<int32> offered = switcher->GetOfferedPanels();
    return index >= 0 && index < static_cast<int32>(offered.size())
               ? IntNodeID::Make(offered[static_cast<size_t>(index)])
               : NodeID();
}

void TBUIFormattingRuleSelDlgTreeViewWidgetMgr::RegisterStyles()
{
    RegisterStyleWidget(kTBUIFormattingRuleSelDlgNodeStyle, kTBUIFormattingRuleSelDlgNodeRsrcID, kTBUIPluginID);
}

PMString TBUIFormattingRuleSelDlgTreeViewWidgetMgr::GetNodeText(const NodeID& node) const
{
    TBUIFormattingRuleSelDlgTreeViewSwitcher* switcher = RuleDlgSwitcherAbove(this);
    return switcher ? switcher->GetListItemName(IntNodeID::Get(node)) : PMString();
}

bool16 TBUIFormattingRuleSelDlgTreeViewWidgetMgr::ApplyNodeIDToWidget(const NodeID& node, IControlView* row,
                                                                      int32 depth)
{
    InterfacePtr<ITreeNodeData> data(row, IID_ITREENODEDATA);
    if (data) data->SetNode(node, depth);
    PMString name = GetNodeText(node);
    // The switcher has already translated the name; marking it keeps it from being translated a
    // second time.
    name.SetTranslatable(kFalse);
    SetNodeName(row, name, kTBUIFormattingRuleNodeNameWidgetID);
    return kTrue;
}
