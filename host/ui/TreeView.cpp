// Tree views: the rows made from the adapter (ITreeViewMgr), the selection
// (ITreeViewController), the default row manager, the rows' data and their clicks.

#include "WidgetNotice.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "ui/CEventHandler.h"
#include "ui/CTreeViewWidgetMgr.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/ITextControlData.h"
#include "ui/ITreeNodeData.h"
#include "ui/ITreeViewController.h"
#include "ui/ITreeViewHierarchyAdapter.h"
#include "ui/ITreeViewMgr.h"
#include "ui/IWidgetParent.h"
#include "ui/WidgetBuilder.h"
#include "ui/IEvent.h"
#include "user/ModifierKeys.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace {

// A tree of more levels than this is read no deeper: an adapter whose nodes lead back to
// themselves must not hang the tree.
constexpr int32 kDeepestTreeLevel = 256;

// Holds which nodes are expanded and which are shown, and rebuilds all rows whenever that changes.
// Row widgets live only until the next rebuild, so state that must last belongs here or in the
// controller, not in a row.
class TreeViewMgr : public CPMUnknown<ITreeViewMgr> {
public:
    explicit TreeViewMgr(IPMUnknown* boss) : CPMUnknown<ITreeViewMgr>(boss) {}

    void RefreshTree(bool16 collapseAll) override
    {
        if (collapseAll) fExpanded.clear();
        InterfacePtr<ITreeViewHierarchyAdapter> adapter(this, IID_ITREEVIEWHIERARCHYADAPTER);
        InterfacePtr<ITreeViewWidgetMgr> rows(this, IID_ITREEVIEWWIDGETMGR);
        InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        if (!panel || !view) return;
        // The old rows go before the new ones are made; a row that triggered this refresh may be
        // destroyed here, as the double-click handler allows for.
        panel->ReleaseAll(kFalse);
        fShown.clear();
        std::set<NodeID> present;
        // The root itself gets no row: its children are the top rows, at depth 0. Without an
        // adapter the tree ends up empty, and all expansion is forgotten.
        if (adapter) AddRows(adapter, adapter->GetRootNode(), 0, present);
        // Expansion is kept only for nodes the tree still has.
        std::erase_if(fExpanded, [&present](const NodeID& node) { return present.count(node) == 0; });
        PMReal top = 0;
        const PMReal width = view->GetFrame().Width();
        for (const auto& [node, depth] : fShown) {
            InterfacePtr<IControlView> row(rows ? rows->CreateWidgetForNode(node) : nullptr);
            // A node for which the manager makes no row takes up no height, yet it stays among the
            // shown nodes and can be selected.
            if (!row) continue;
            rows->ApplyNodeIDToWidget(node, row, depth);
            // Asked only after the row is created, because CTreeViewWidgetMgr learns a style's
            // height from the first row it builds.
            const PMReal height = rows->GetRowHeight(node);
            // Rows are stacked without gaps: heights of 20, 30 and 20 give tops of 0, 20 and 50.
            row->SetFrame(PMRect(0, top, width, top + height), kFalse);
            top += height;
            panel->AddWidget(row, -1, kFalse);
        }
        view->Invalidate();
        // The selection follows: nodes no longer shown are deselected.
        InterfacePtr<ITreeViewController> selection(this, IID_ITREEVIEWCONTROLLER);
        if (!selection) return;
        const NodeIDList selected = selection->GetSelectedItems();
        const bool stale = std::any_of(selected.begin(), selected.end(), [this](const NodeID& node) {
            return std::none_of(fShown.begin(), fShown.end(),
                                [&node](const auto& shown) { return shown.first == node; });
        });
        // One stale node clears the whole selection, not just itself: with A and B selected,
        // collapsing the parent of B deselects A too. This runs last because it compares against
        // the new fShown and notifies observers, who then see the finished tree.
        if (stale) selection->DeselectAll(kTrue, kTrue);
    }

    void ExpandNode(const NodeID& node) override
    {
        // Expanding an open node returns early, which saves a full rebuild. A valid node that the
        // tree does not have is inserted but dropped again by the refresh.
        if (!node.IsValid() || IsNodeExpanded(node)) return;
        fExpanded.insert(node);
        RefreshTree(kFalse);
    }

    void CollapseNode(const NodeID& node) override
    {
        if (fExpanded.erase(node) > 0) RefreshTree(kFalse);
    }

    bool16 IsNodeExpanded(const NodeID& node) const override { return fExpanded.count(node) != 0; }

    NodeIDList GetShownNodes() const override
    {
        NodeIDList nodes;
        for (const auto& shown : fShown) nodes.push_back(shown.first);
        return nodes;
    }

private:
    // Walks depth first, parent before children, which gives the order of rows from top to bottom.
    // Expanded children are added as rows, while those under a collapsed node are only marked
    // present.
    void AddRows(ITreeViewHierarchyAdapter* adapter, const NodeID& parent, int32 depth, std::set<NodeID>& present)
    {
        // Depths 0 to 255 are read. Repeated nodes are already stopped by the present set; this
        // bound also ends a chain in which each level yields a new node.
        if (depth >= kDeepestTreeLevel) return;
        const int32 count = adapter->GetNumChildren(parent);
        for (int32 i = 0; i < count; ++i) {
            const NodeID child = adapter->GetNthChild(parent, i);
            // A node counts only the first time it is met, so a duplicate or a loop back to an
            // earlier node adds no second row.
            if (!child.IsValid() || !present.insert(child).second) continue;
            fShown.emplace_back(child, depth);
            if (IsNodeExpanded(child))
                AddRows(adapter, child, depth + 1, present);
            else
                MarkPresent(adapter, child, depth + 1, present);
        }
    }

    // The nodes under a collapsed node still count as present: their expansion stays.
    void MarkPresent(ITreeViewHierarchyAdapter* adapter, const NodeID& parent, int32 depth, std::set<NodeID>& present)
    {
        if (depth >= kDeepestTreeLevel) return;
        const int32 count = adapter->GetNumChildren(parent);
        for (int32 i = 0; i < count; ++i) {
            const NodeID child = adapter->GetNthChild(parent, i);
            if (child.IsValid() && present.insert(child).second) MarkPresent(adapter, child, depth + 1, present);
        }
    }

    std::set<NodeID> fExpanded;
    // Each shown node with its depth, in row order.
    std::vector<std::pair<NodeID, int32>> fShown;
};

// Keeps the selected nodes by identity, not by row, so the selection survives a rebuild as long as
// all its nodes are still shown. Only shown nodes can be added to it.
class TreeViewController : public CPMUnknown<ITreeViewController> {
public:
    explicit TreeViewController(IPMUnknown* boss) : CPMUnknown<ITreeViewController>(boss) {}

    bool16 Select(const NodeID& node, bool16 invalidate, bool16 notify) override
    {
        InterfacePtr<ITreeViewMgr> tree(this, IID_ITREEVIEWMGR);
        const NodeIDList shown = tree ? tree->GetShownNodes() : NodeIDList();
        // A node that is not shown, such as one under a collapsed parent, is refused and the
        // present selection stays.
        if (std::find(shown.begin(), shown.end(), node) == shown.end()) return kFalse;
        fSelected = {node};
        // Observers are told even if this node was already the sole selection.
        Changed(invalidate, notify);
        return kTrue;
    }

    bool16 AddToSelection(const NodeID& node, bool16 invalidate, bool16 notify) override
    {
        InterfacePtr<ITreeViewMgr> tree(this, IID_ITREEVIEWMGR);
        const NodeIDList shown = tree ? tree->GetShownNodes() : NodeIDList();
        if (std::find(shown.begin(), shown.end(), node) == shown.end()) return kFalse;
        // Adding a selected node again succeeds without a redraw or a notice.
        if (IsSelected(node)) return kTrue;
        fSelected.push_back(node);
        NodeIDList ordered;
        // Rebuilds the selection in row order, not click order: with A, B, C shown and C selected,
        // adding A gives A, C. Walking the shown nodes also leaves out any selected node that is
        // no longer shown.
        for (const NodeID& candidate : shown)
            if (IsSelected(candidate)) ordered.push_back(candidate);
        fSelected = ordered;
        Changed(invalidate, notify);
        return kTrue;
    }

    void DeselectAll(bool16 invalidate, bool16 notify) override
    {
        fSelected.clear();
        Changed(invalidate, notify);
    }

    NodeIDList GetSelectedItems() const override { return fSelected; }
    bool16 IsSelected(const NodeID& node) const override
    {
        return std::find(fSelected.begin(), fSelected.end(), node) != fSelected.end();
    }

private:
    // Callers update fSelected first, so an observer that asks for the selection during the notice
    // gets the new one.
    void Changed(bool16 invalidate, bool16 notify)
    {
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        if (view && invalidate) view->Invalidate();
        if (notify) TellWidgetObservers(this, kListSelectionChangedMessage, IID_ITREEVIEWCONTROLLER, this);
    }

    NodeIDList fSelected;
};

class TreeNodeData : public CPMUnknown<ITreeNodeData> {
public:
    explicit TreeNodeData(IPMUnknown* boss) : CPMUnknown<ITreeNodeData>(boss) {}

    // The reference points into this row's data, so it must be copied before anything that could
    // rebuild the rows.
    const NodeID& GetNode() const override { return fNode; }
    int32 GetDepth() const override { return fDepth; }
    void SetNode(const NodeID& node, int32 depth) override
    {
        fNode = node;
        fDepth = depth;
    }

private:
    NodeID fNode;
    int32 fDepth = 0;
};

// A click on a row selects its node (a command-click adds it); a double click also opens
// or closes it.
class TreeNodeEventHandler : public CEventHandler {
public:
    explicit TreeNodeEventHandler(IPMUnknown* boss) : CEventHandler(boss) {}

    bool16 LButtonDn(IEvent* event) override
    {
        InterfacePtr<ITreeViewController> selection(QueryTree<ITreeViewController>());
        InterfacePtr<ITreeNodeData> row(this, IID_ITREENODEDATA);
        if (!selection || !row) return kFalse;
        // A missing event counts as a plain click. The click is reported as handled only if the
        // controller accepts the node.
        if (event && (event->GetModifiers() & ModifierKeys::kCommand) != 0) return selection->AddToSelection(row->GetNode());
        return selection->Select(row->GetNode());
    }

    bool16 ButtonDblClk(IEvent*) override
    {
        InterfacePtr<ITreeViewMgr> tree(QueryTree<ITreeViewMgr>());
        InterfacePtr<ITreeNodeData> row(this, IID_ITREENODEDATA);
        if (!tree || !row) return kFalse;
        // Rebuilding the rows lets this one go: keep what is needed first.
        const NodeID node = row->GetNode();
        // The controller is fetched through this row's parent, so it must be held before the
        // rebuild takes the row out of the tree.
        InterfacePtr<ITreeViewController> selection(QueryTree<ITreeViewController>());
        if (tree->IsNodeExpanded(node))
            tree->CollapseNode(node);
        else
            tree->ExpandNode(node);
        // Selecting comes after the toggle, since collapsing may clear the selection: if a child
        // was selected, closing its parent deselects it and the parent is then selected here.
        if (selection) selection->Select(node);
        return kTrue;
    }

private:
    // Typed, so the holder adopts the query's reference: built from a plain IPMUnknown* it
    // would query again and keep the tree (and its dialog) alive for good.
    template <class I>
    I* QueryTree() const
    {
        InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
        // The cast relies on asking for I's own interface id; another id would yield a pointer of
        // the wrong type.
        return parent ? static_cast<I*>(parent->QueryParentFor(I::kDefaultIID)) : nullptr;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(TreeViewMgr, kTreeViewMgrImpl)
REGISTER_HOST_IMPLEMENTATION(TreeViewController, kTreeViewControllerImpl)
REGISTER_HOST_IMPLEMENTATION(CTreeViewWidgetMgr, kTreeViewWidgetMgrImpl)
REGISTER_HOST_IMPLEMENTATION(TreeNodeData, kTreeNodeDataImpl)
REGISTER_HOST_IMPLEMENTATION(TreeNodeEventHandler, kTreeNodeEHImpl)

NodeID IntNodeID::Make(int32 value)
{
    // The number is kept as decimal text, so 7 becomes the key "7", which Get turns back into 7.
    return NodeID(PMString(std::to_string(value), PMString::kDontTranslateDuringCall));
}

int32 IntNodeID::Get(const NodeID& node, int32 fallback)
{
    if (!node.IsValid()) return fallback;
    const std::string key = node.GetKey().GetUTF8String();
    int32 value = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    // The whole key must be a number that fits: "12a" stops before the end and "99999999999" is
    // out of range, so both give the fallback, as does an empty key.
    return error == std::errc() && end == key.data() + key.size() && !key.empty() ? value : fallback;
}

void CTreeViewWidgetMgr::RegisterStyleWidget(int32 style, RsrcID resource, PluginID plugin)
{
    // Registering a style number again replaces its resource.
    fStyles[style] = RsrcSpec("", plugin, kViewRsrcType, resource);
}

void CTreeViewWidgetMgr::RegisterStylesOnce() const
{
    if (fStylesRegistered) return;
    // Set before the call, so that a RegisterStyles which itself leads back here does not start a
    // second round.
    fStylesRegistered = true;
    // Registering is the derived manager's business, not a change of the manager's state.
    const_cast<CTreeViewWidgetMgr*>(this)->RegisterStyles();
}

int32 CTreeViewWidgetMgr::GetWidgetTypeForNode(const NodeID&) const
{
    RegisterStylesOnce();
    // By default every node gets the first style in fStyles, or the plain style if none was
    // registered.
    return fStyles.empty() ? kPlainRowStyle : fStyles.begin()->first;
}

// The caller receives a reference to the new row and must release it; RefreshTree does so by
// putting the row in a holder.
IControlView* CTreeViewWidgetMgr::CreateWidgetForNode(const NodeID& node)
{
    RegisterStylesOnce();
    const int32 style = GetWidgetTypeForNode(node);
    auto found = fStyles.find(style);
    // A style with no registered resource falls back to the plain row widget, and no height is
    // noted for it.
    if (found == fStyles.end()) return static_cast<IControlView*>(CreateObject(kTreeNodeWidgetBoss, IID_ICONTROLVIEW));
    InterfacePtr<IControlView> row(WidgetBuilder::BuildFromResource(found->second));
    // A row that cannot say which node it shows would take no clicks: it is no row.
    InterfacePtr<ITreeNodeData> data(row, IID_ITREENODEDATA);
    if (!data) return nullptr;
    // try_emplace keeps the height of the first row built for the style, so it is the resource's
    // own height, taken before RefreshTree gives the row its frame.
    fStyleHeights.try_emplace(style, row->GetFrame().Height());
    return row.forget();
}

PMReal CTreeViewWidgetMgr::GetRowHeight(const NodeID& node) const
{
    auto found = fStyleHeights.find(GetWidgetTypeForNode(node));
    // The height is 20 for plain rows, and for a registered style until its first row has been
    // built.
    return found == fStyleHeights.end() ? PMReal(20) : found->second;
}

bool16 CTreeViewWidgetMgr::ApplyNodeIDToWidget(const NodeID& node, IControlView* row, int32 depth)
{
    InterfacePtr<ITreeNodeData> data(row, IID_ITREENODEDATA);
    if (!data) return kFalse;
    // The node is stored before the name is set, so a row without a text to fill still knows its
    // node for clicks, although kFalse is returned.
    data->SetNode(node, depth);
    return SetNodeName(row, GetNodeText(node));
}

bool16 CTreeViewWidgetMgr::SetNodeName(IControlView* row, const PMString& name, const WidgetID& nameWidget) const
{
    IControlView* shows = row;
    // With a valid nameWidget the text goes to that part of the row, otherwise to the row itself.
    // If the part is not found, no text is set and the answer is kFalse.
    if (nameWidget.IsValid()) {
        InterfacePtr<IPanelControlData> parts(row, IID_IPANELCONTROLDATA);
        shows = parts ? parts->FindWidget(nameWidget) : nullptr;
    }
    InterfacePtr<ITextControlData> text(shows, IID_ITEXTCONTROLDATA);
    if (!text) return kFalse;
    text->SetString(name, kFalse, kFalse);
    return kTrue;
}
