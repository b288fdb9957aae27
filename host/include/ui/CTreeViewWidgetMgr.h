#pragma once
// Base of tree view widget managers. A row is a tree-node widget: by default one showing
// the node's text (GetNodeText: its key unless a derived manager says), 20 points high. A
// derived manager may register row styles, each a 'VIEW' resource whose root derives from
// the tree-node widget, and give each node its style: the node's row is then made from
// that resource, as high as the resource's root.

#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"
#include "ui/ITreeViewWidgetMgr.h"
#include "ui/RsrcSpec.h"

#include <map>

class CTreeViewWidgetMgr : public CPMUnknown<ITreeViewWidgetMgr> {
public:
    // `options` are kept for the derived manager; the host gives them no meaning.
    explicit CTreeViewWidgetMgr(IPMUnknown* boss, int32 options = 0)
        : CPMUnknown<ITreeViewWidgetMgr>(boss), fOptions(options)
    {
    }

    IControlView* CreateWidgetForNode(const NodeID& node) override;
    // Tells the row its node and depth and shows the node's text in the row itself.
    bool16 ApplyNodeIDToWidget(const NodeID& node, IControlView* row, int32 depth) override;
    PMReal GetRowHeight(const NodeID& node) const override;

    int32 GetOptions() const { return fOptions; }

protected:
    // Called once, before the first row is made: a derived manager registers its styles.
    virtual void RegisterStyles() {}
    // Rows of `style` are made from the 'VIEW' resource `resource` of `plugin`.
    void RegisterStyleWidget(int32 style, RsrcID resource, PluginID plugin);
    // The style of the node's row: the first style registered (the lowest number), or
    // kPlainRowStyle when none is.
    virtual int32 GetWidgetTypeForNode(const NodeID& node) const;
    virtual PMString GetNodeText(const NodeID& node) const { return node.GetKey(); }
    // Shows `name` in the row's widget `nameWidget` (at any depth), or in the row itself
    // when no widget is named; false when the row has no such widget or it shows no text.
    bool16 SetNodeName(IControlView* row, const PMString& name, const WidgetID& nameWidget = WidgetID(0)) const;

    static constexpr int32 kPlainRowStyle = -1;

private:
    void RegisterStylesOnce() const;

    int32 fOptions;
    mutable bool fStylesRegistered = false;
    mutable std::map<int32, RsrcSpec> fStyles;
    // The height of each style's rows, learnt from the first row made.
    mutable std::map<int32, PMReal> fStyleHeights;
};
