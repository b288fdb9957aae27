#pragma once
// The formatting rule dialog's panel list as a tree view: one node under the root per panel
// offered (its payload the panel's index), each row (style 392) showing the panel's name.

#include "ui/CSelectableDialogSwitcher.h"
#include "ui/CTreeViewWidgetMgr.h"
#include "ui/ListTreeViewAdapter.h"

class ITreeViewMgr;

class TBUIFormattingRuleSelDlgTreeViewSwitcher : public CSelectableDialogSwitcher {
public:
    explicit TBUIFormattingRuleSelDlgTreeViewSwitcher(IPMUnknown* boss) : CSelectableDialogSwitcher(boss) {}

    void LoadDialogPanels() override;
    // A withdrawn panel leaves the list at once.
    void ShowDialogPanel(const WidgetID& id, bool16 show) override;
    // The panel's name, translated; empty for an index that names no panel.
    PMString GetListItemName(int32 index) const override;
    int32 GetListItemCount() const override;

    // The indexes of the panels offered, in panel order.
    std::vector<int32> GetOfferedPanels() const;

protected:
    void AddListItem(const PMString& title) override;
    void SelectListItem(int32 index) override;

private:
    void RebuildTree() const;
};

class TBUIFormattingRuleSelDlgTreeViewAdapter : public ListTreeViewAdapter {
public:
    explicit TBUIFormattingRuleSelDlgTreeViewAdapter(IPMUnknown* boss) : ListTreeViewAdapter(boss) {}

protected:
    int32 GetListLength() const override;
    NodeID GetNthListEntry(int32 index) const override;
};

class TBUIFormattingRuleSelDlgTreeViewWidgetMgr : public CTreeViewWidgetMgr {
public:
    explicit TBUIFormattingRuleSelDlgTreeViewWidgetMgr(IPMUnknown* boss) : CTreeViewWidgetMgr(boss, 0) {}

    bool16 ApplyNodeIDToWidget(const NodeID& node, IControlView* row, int32 depth) override;

protected:
    void RegisterStyles() override;
    PMString GetNodeText(const NodeID& node) const override;
};
