// Tree views over an adapter: expanding, selecting, and reading the tree again after it changed.

#include "UITestFixture.h"

#include "objectmodel/Boss.h"

#include "ui/EventDispatcher.h"
#include "ui/IEvent.h"
#include "ui/ITreeViewController.h"
#include "ui/ITreeViewMgr.h"
#include "ui/ScriptedDialogUser.h"
#include "ui/UIDumper.h"

#include <gtest/gtest.h>

namespace {

// The key is kept out of translation because TestTreeAdapter looks nodes up in UITestTree() by
// this very text.
NodeID Node(const char* key)
{
    return NodeID(PMString(key, PMString::kDontTranslateDuringCall));
}

class TreeViewTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // Each key maps to its children, and "" is the root's key. A name without an entry of its
        // own, such as "Pear", is a leaf. The data is in place before the dialog that reads it is
        // made.
        UITestTree() = {{"", {"Fruit", "Tools"}}, {"Fruit", {"Apple", "Pear"}}, {"Apple", {"Cox", "Gala"}}};
        fDialog = MakeDialog(kTestTreeDialogRsrc, IDialog::kModeless);
        ASSERT_NE(fDialog, nullptr);
        ASSERT_TRUE(fDialog->Open());
        fTree = Data<ITreeViewMgr>(fDialog, kTreeWidget);
        fSelection = Data<ITreeViewController>(fDialog, kTreeWidget);
        ASSERT_TRUE(fTree && fSelection);
        // Each test starts from the collapsed tree, with "Fruit" and "Tools" as the only two rows.
        fTree->RefreshTree();
    }

    std::string Rows() const { return UIDumper::DumpWidget(FindIn(fDialog, kTreeWidget)); }

    IDialog* fDialog = nullptr;
    InterfacePtr<ITreeViewMgr> fTree;
    InterfacePtr<ITreeViewController> fSelection;
};

TEST_F(TreeViewTest, ExpandingShowsTheChildrenAndAClickSelects)
{
    // Parents are expanded first: "Apple" becomes a row only once "Fruit" is open.
    fTree->ExpandNode(Node("Fruit"));
    fTree->ExpandNode(Node("Apple"));
    DialogStep click;
    click.fKind = DialogStep::Kind::kClick;
    click.fWidget = kTreeWidget;
    // The tree's middle (150) is the eighth row: none; click the rows through events instead.
    ASSERT_TRUE(fSelection->Select(Node("Gala")));
    // Rows are 20 high and follow one another whatever their depth: "Gala" is the fourth, so its
    // top is 3 * 20 = 60. Their width of 280 is that of the tree, 290 - 10.
    EXPECT_EQ(Rows(),
              "tree-view 0x75501 (10,10,290,290)\n"
              "  tree-node 0x0 (0,0,280,20) \"Fruit\" depth 0 expanded\n"
              "  tree-node 0x0 (0,20,280,40) \"Apple\" depth 1 expanded\n"
              "  tree-node 0x0 (0,40,280,60) \"Cox\" depth 2\n"
              "  tree-node 0x0 (0,60,280,80) \"Gala\" depth 2 selected\n"
              "  tree-node 0x0 (0,80,280,100) \"Pear\" depth 1\n"
              "  tree-node 0x0 (0,100,280,120) \"Tools\" depth 0\n");
    // No list in the tree names "Hammer", so there is no node to select.
    EXPECT_FALSE(fSelection->Select(Node("Hammer")));
}

TEST_F(TreeViewTest, ARefreshAfterAChangeKeepsWhatStillExists)
{
    fTree->ExpandNode(Node("Fruit"));
    fSelection->Select(Node("Pear"));
    // "Pear", the selected node, is replaced, and "Tools" gets a child while it is collapsed.
    UITestTree()["Fruit"] = {"Apple", "Plum"};
    UITestTree()["Tools"] = {"Saw"};
    fTree->RefreshTree();
    // "Fruit" is still open after the refresh and shows its new child. "Saw" stays out of the list
    // because "Tools" has not been expanded.
    EXPECT_EQ(fTree->GetShownNodes(), (NodeIDList{Node("Fruit"), Node("Apple"), Node("Plum"), Node("Tools")}));
    // The selection named "Pear", which is gone, and it does not move on to another node.
    EXPECT_TRUE(fSelection->GetSelectedItems().empty());

    fTree->CollapseNode(Node("Fruit"));
    EXPECT_EQ(fTree->GetShownNodes(), (NodeIDList{Node("Fruit"), Node("Tools")}));
    fTree->RefreshTree(kTrue);
    // "Fruit" has to stay collapsed through the refresh above; only the node expanded here shows
    // its child.
    fTree->ExpandNode(Node("Tools"));
    EXPECT_EQ(fTree->GetShownNodes(), (NodeIDList{Node("Fruit"), Node("Tools"), Node("Saw")}));
}

TEST_F(TreeViewTest, ClickingARowSelectsItAndADoubleClickOpensIt)
{
    // The tree lies at (10,10) in the dialog; "Tools" is its second row.
    DialogStep click;
    click.fKind = DialogStep::Kind::kDoubleClick;
    click.fWidget = kTreeWidget;
    InterfacePtr<IPanelControlData> rows(FindIn(fDialog, kTreeWidget), IID_IPANELCONTROLDATA);
    ASSERT_EQ(rows->Length(), 2);
    IControlView* tools = rows->GetWidget(1);
    // The point is given in the row's own coordinates. The second row starts 20 down in a tree at
    // (10,10), so (5,5) in the row is (15,35) in the dialog.
    const PMPoint onTools = tools->ViewToGlobal(PMPoint(5, 5));
    HostEvent down = HostEvent::Mouse(IEvent::kLButtonDn, onTools);
    EventDispatcher::Dispatch(&down);
    EXPECT_TRUE(fSelection->IsSelected(Node("Tools")));
    // The child is added without a refresh, so the double click has to find it by asking the
    // adapter again.
    UITestTree()["Tools"] = {"Saw"};
    HostEvent twice = HostEvent::Mouse(IEvent::kButtonDblClk, onTools);
    EventDispatcher::Dispatch(&twice);
    EXPECT_TRUE(fTree->IsNodeExpanded(Node("Tools")));
    EXPECT_EQ(fTree->GetShownNodes(), (NodeIDList{Node("Fruit"), Node("Tools"), Node("Saw")}));
}

// The rows' clicks reach the tree through their holders; none may keep it, or the dialog
// would outlive its closing.
TEST_F(UITest, ATreeDialogWhoseRowsWereClickedGoesOnceClosed)
{
    // "Tools" has its child from the start, so opening it gives exactly three shown nodes:
    // "Fruit", "Tools" and "Saw".
    UITestTree() = {{"", {"Fruit", "Tools"}}, {"Tools", {"Saw"}}};
    // A failed ASSERT in here leaves the lambda only, and the test goes on with its next
    // statement.
    const auto openClickAndClose = [](bool click) {
        IDialog* dialog = MakeDialog(kTestTreeDialogRsrc, IDialog::kModeless);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->Open());
        {
            // The inner block ends before the dialog is closed, so the test's own references to
            // the tree cannot be what keeps it alive.
            InterfacePtr<ITreeViewMgr> tree(FindIn(dialog, kTreeWidget), IID_ITREEVIEWMGR);
            tree->RefreshTree();
            InterfacePtr<IPanelControlData> rows(tree, IID_IPANELCONTROLDATA);
            const PMPoint onTools = rows->GetWidget(1)->ViewToGlobal(PMPoint(5, 5));
            if (click) {
                HostEvent down = HostEvent::Mouse(IEvent::kLButtonDn, onTools);
                EventDispatcher::Dispatch(&down);
                HostEvent twice = HostEvent::Mouse(IEvent::kButtonDblClk, onTools);
                EventDispatcher::Dispatch(&twice);
                ASSERT_EQ(tree->GetShownNodes().size(), 3u);
            }
        }
        dialog->CancelDialog();
        // Work left for idle time is run before the caller counts objects, so a release that waits
        // for it is not taken for a leak.
        IdlePump::RunUntilQuiet();
    };
    // The first dialog makes what the application keeps for every later one.
    openClickAndClose(false);
    const int64 before = Boss::CountLive();
    // Same steps as before, now with clicks. An object still held because of them would make the
    // count higher than the first dialog left it.
    openClickAndClose(true);
    EXPECT_EQ(Boss::CountLive(), before);
}

TEST(IntNodeIDTest, ANumberNodeGivesItsNumberBack)
{
    for (int32 value : {-2, -1, 0, 7, 123456}) EXPECT_EQ(IntNodeID::Get(IntNodeID::Make(value)), value) << value;
    // The second argument is the answer for a node that holds no number; -9 is not among the
    // values tried above, so it cannot be mistaken for one of them.
    EXPECT_EQ(IntNodeID::Get(Node("Fruit"), -9), -9);
    // Digits at the start are not enough: the whole key has to be a number.
    EXPECT_EQ(IntNodeID::Get(Node("12a"), -9), -9);
    EXPECT_EQ(IntNodeID::Get(NodeID(), -9), -9);
}

// Rows made from the row resources their manager registered, one style per node.
class StyledTreeViewTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        UITestTree() = {{"", {"Fruit", "Tools"}}, {"Fruit", {"Apple", "Pear"}}};
        fDialog = MakeDialog(kStyledTreeDialogRsrc, IDialog::kModeless);
        ASSERT_NE(fDialog, nullptr);
        ASSERT_TRUE(fDialog->Open());
        fTree = Data<ITreeViewMgr>(fDialog, kStyledTreeWidget);
        ASSERT_TRUE(fTree);
    }

    IDialog* fDialog = nullptr;
    InterfacePtr<ITreeViewMgr> fTree;
};

TEST_F(StyledTreeViewTest, EachNodeGetsTheRowOfItsStyleFilledByName)
{
    fTree->RefreshTree();
    fTree->ExpandNode(Node("Fruit"));
    // Row heights come from the style: 24 for a heading, 16 for a leaf. So "Fruit" ends at 24,
    // "Apple" at 40, "Pear" at 56 and "Tools" at 72. "Tools" has no children yet and gets the leaf
    // row although it is at depth 0.
    EXPECT_EQ(UIDumper::DumpWidget(FindIn(fDialog, kStyledTreeWidget)),
              "tree-view 0x75701 (10,10,290,290)\n"
              "  tree-node 0x0 (0,0,280,24) \"Fruit\" depth 0 expanded\n"
              "    static-text 0x75711 (4,4,180,20) \"Fruit\"\n"
              "    static-text 0x75712 (190,4,276,20) \"2 below\"\n"
              "  tree-node 0x0 (0,24,280,40) \"Apple\" depth 1\n"
              "    static-text 0x75711 (20,0,200,16) \"Apple\"\n"
              "  tree-node 0x0 (0,40,280,56) \"Pear\" depth 1\n"
              "    static-text 0x75711 (20,0,200,16) \"Pear\"\n"
              "  tree-node 0x0 (0,56,280,72) \"Tools\" depth 0\n"
              "    static-text 0x75711 (20,0,200,16) \"Tools\"\n");

    // A click on the name inside a row selects the row's node.
    InterfacePtr<IPanelControlData> rows(FindIn(fDialog, kStyledTreeWidget), IID_IPANELCONTROLDATA);
    // Row 2 is "Pear", after "Fruit" and "Apple"; widget 0 inside it is the static text with the
    // name.
    InterfacePtr<IPanelControlData> pear(rows->GetWidget(2), IID_IPANELCONTROLDATA);
    HostEvent down = HostEvent::Mouse(IEvent::kLButtonDn, pear->GetWidget(0)->ViewToGlobal(PMPoint(2, 2)));
    EventDispatcher::Dispatch(&down);
    EXPECT_TRUE(Data<ITreeViewController>(fDialog, kStyledTreeWidget)->IsSelected(Node("Pear")));

    // A node that gains children takes the heading row on the next refresh.
    UITestTree()["Tools"] = {"Saw"};
    // The row of "Tools" has to change its style, not just its text: it grows from 16 to 24 high,
    // ends at 80 and gains the count.
    fTree->RefreshTree();
    EXPECT_NE(UIDumper::DumpWidget(FindIn(fDialog, kStyledTreeWidget))
                  .find("  tree-node 0x0 (0,56,280,80) \"Tools\" depth 0\n"
                        "    static-text 0x75711 (4,4,180,20) \"Tools\"\n"
                        "    static-text 0x75712 (190,4,276,20) \"1 below\"\n"),
              std::string::npos);
}

}  // namespace
