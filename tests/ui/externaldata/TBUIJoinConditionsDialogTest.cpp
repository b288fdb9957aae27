// The join conditions dialog as the combined data source dialog opens it: the relationship's
// condition tree shown as rows, conditions added, grouped, edited and deleted through the
// condition edit dialog, joining switched on and off, and the tree rebuilt on OK.

#include "FileSource.h"
#include "ITBTableController.h"
#include "ITBUIDialog.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "TBUIExternalDataDialogData.h"
#include "TBUIExternalDataLinksPanelTableRow.h"
#include "TBUIID.h"
#include "TBUIRelationshipCondition.h"
#include "UIHostTest.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"
#include "user/HeadlessUser.h"
#include "user/ModifierKeys.h"
#include "user/PointerStep.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using JoinSources = TBUIExternalDataDialogData::ExternalDataSourceList;
using JoinNode = TBUIRelationshipCondition;
using JoinRow = TBUIExternalDataLinksPanelTableRow;

// The operator and right-side kind are the same for each comparison, so tests tell them apart by
// their two fields alone. The node comes back as a raw pointer that the caller must place; here it
// always goes straight into a JoinGroup child list.
JoinNode* JoinComparison(const char* left, const char* right)
{
    auto* node = new JoinNode();
    node->SetNodeType(JoinNode::kComparison);
    node->SetLeftField(PMString(left));
    node->SetOperator(133);
    node->SetRightKind(1);
    node->SetRightSide(PMString(right));
    return node;
}

// Children are added in the order given, and that order is what the row checks and JoinShape later
// read. The outermost group is handed to a shared_ptr by the tests; inner ones go into another
// group's list.
JoinNode* JoinGroup(int32 type, std::vector<JoinNode*> children)
{
    auto* node = new JoinNode();
    node->SetNodeType(type);
    for (JoinNode* child : children) node->AddChild(child);
    return node;
}

// The tree as text: each node's type (and a comparison's sides), children in brackets.
std::string JoinShape(const JoinNode& node)
{
    // Types print as their numbers: 2 for an And group, 3 for an Or group, 6 for a comparison. An
    // And group holding one comparison reads "2 [6 Specs.SKU~Catalogue.SKU]".
    std::string text = std::to_string(node.GetNodeType());
    if (node.GetNodeType() == JoinNode::kComparison)
        text += " " + node.GetLeftField().GetUTF8String() + "~" + node.GetRightSide().GetUTF8String();
    // A node without children gets no brackets, so an empty And group is just "2".
    if (node.GetChildren().empty()) return text;
    text += " [";
    for (size_t i = 0; i < node.GetChildren().size(); ++i)
        text += (i ? ", " : "") + JoinShape(*node.GetChildren()[i]);
    return text + "]";
}

}  // namespace

// Fixture for tests that script two dialogs at once. Run opens the conditions dialog and calls the
// test's lambda while it is up; inside that lambda, NextCondition queues what happens in the
// condition edit dialog before the step that opens it. Checks on rows and widgets belong inside
// the lambda, checks on the outcome after Run has returned.
class TBUIJoinConditionsDialogTest : public UIHostTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only leaves that function, so the wrapper is needed to
        // stop here as well.
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        // The header rows supply the field names chosen later: "Catalogue.SKU" and
        // "Catalogue.Name" here, "Specs.SKU" and "Specs.Weight" from the next source. Renaming a
        // column means changing the tests' choices and expected trees too.
        ASSERT_TRUE(MakeFileSource(fSandbox, "Catalogue", "SKU,Name\n1,Lamp\n").GetDataBase());
        ASSERT_TRUE(MakeFileSource(fSandbox, "Specs", "SKU,Weight\n1,3\n").GetDataBase());
        // Done after the sources are made, so nothing recorded while making them counts towards a
        // test.
        HeadlessUser::Get().ClearRecord();
        // The opener's list: the joined member first (replaced by the chosen one), its parent after it.
        fHierarchy = std::make_shared<JoinSources>(JoinSources{Member("Specs", "Specs."),
                                                               Member("Catalogue", "Catalogue.")});
    }
    static TBUIExternalDataDialogData::ExternalDataSourceData Member(const char* name, const char* prefix)
    {
        // The prefix, with its trailing dot, fills both the second and the third field; only the
        // first is the plain name that the data source list shows.
        return {PMString(name), PMString(prefix), PMString(prefix)};
    }

    // A view of one open dialog, used for the conditions dialog and the condition edit dialog
    // alike. Both pointers are borrowed from the callback that builds it, so an Open must not be
    // kept after that callback ends.
    struct Open {
        ITBUIUtils* fWidgets = nullptr;
        IDialog* fDialog = nullptr;
        // OK and Cancel steps name no widget and pass the default ID 0. The tests ignore the
        // returned flag and check the dialog's state afterwards instead.
        bool Do(DialogStep::Kind kind, const WidgetID& widget = WidgetID(0), const char* text = "") const
        {
            DialogStep step;
            step.fKind = kind;
            step.fWidget = widget;
            step.fText = PMString(text);
            return ScriptedDialogUser::PerformStep(fDialog, step) != kFalse;
        }
        // A click on the row at `index` of the conditions table.
        void ClickRow(int32 index, uint32 modifiers = 0) const
        {
            DialogStep step;
            step.fKind = DialogStep::Kind::kPointer;
            step.fWidget = kTBUIJoinConditionsTableWidgetID;
            step.fPointer.fKind = PointerStep::Kind::kClick;
            // Assumes rows 20 high, counted from the top of an unscrolled table, and aims 5 into
            // the row: index 3 gives y = 65, inside the band from 60 to 80. A different row height
            // would make clicks land on other rows.
            step.fPointer.fWhere = PMPoint(50, index * 20 + 5);
            step.fPointer.fModifiers = modifiers;
            ScriptedDialogUser::PerformStep(fDialog, step);
        }
        // Looked up afresh on each call, so no table pointer is held across steps that change the
        // dialog.
        InterfacePtr<ITBTableController> Model() const
        {
            InterfacePtr<IControlView> table(fWidgets->QueryWidget(kTBUIJoinConditionsTableWidgetID));
            return InterfacePtr<ITBTableController>(table, IID_ITBTABLECONTROLLER);
        }
        // The cast gives null for a row of another class, and callers use the result directly, so
        // the index must be below Rows().
        JoinRow* Row(int32 index) const { return dynamic_cast<JoinRow*>(Model()->GetRow(index)); }
        int32 Rows() const { return Model()->GetNumberOfRows(); }
        // Each row as "level:type", in table order.
        std::vector<std::string> Shape() const
        {
            // A comparison directly under an And root gives "0:2", "1:6". Level and order together
            // are enough to show the nesting.
            std::vector<std::string> rows;
            for (int32 i = 0; i < Rows(); ++i)
                rows.push_back(std::to_string(Row(i)->fLevel) + ":" + std::to_string(Row(i)->fNodeType));
            return rows;
        }
        // 0 is joining without conditions, 1 joining by conditions.
        int32 Mode() const { return fWidgets->GetSelectedIndex(kTBUIJoinConditionsModeWidgetID); }
        bool Enabled(const WidgetID& id) const { return fWidgets->IsWidgetEnabled(id) != kFalse; }
    };

    // What the condition edit dialog's user does when it next opens: nothing but OK or Cancel,
    // or `steps` before them.
    static void NextCondition(bool confirm, std::function<void(const Open&)> steps = {})
    {
        // Must be called before the step that opens the edit dialog, because that dialog runs
        // within the step. The lambda copies its captures since it is called after NextCondition
        // has returned.
        HeadlessUser::Get().QueueDialogCallback(
            kTBUIExternalDataLinkEditDialogRsrcID.Get(), [confirm, steps](IPMUnknown* panel) {
                InterfacePtr<ITBUIUtils> widgets(panel, IID_ITBUIUTILS);
                InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
                // The callback is given only the panel, so the dialog that takes the steps is
                // found through the panel's parents.
                InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG))
                                                    : nullptr);
                ASSERT_TRUE(widgets && dialog);
                Open open{widgets, dialog.get()};
                if (steps) steps(open);
                open.Do(confirm ? DialogStep::Kind::kOK : DialogStep::Kind::kCancel);
            });
    }

    // Runs dialog 528 on `root`; answers its values, alive after the run.
    InterfacePtr<ITBUIDialog> Run(const std::shared_ptr<JoinNode>& root, const char* selected,
                                  const std::function<void(const Open&)>& user)
    {
        IDialog* dialog = Utils<ITBUIDialogs>()->CreateDialog(kTBUIExternalDataLinksEditDialogRsrcID);
        // EXPECT with an early return, because googletest's ASSERT macros need a function
        // returning void. The empty pointer then stops the test at its own ASSERT_TRUE(values).
        EXPECT_TRUE(dialog);
        if (!dialog) return {};
        InterfacePtr<ITBUIDialog> values(dialog->GetDialogPanel(), IID_ITBUIDIALOG);
        EXPECT_TRUE(values);
        if (!values) return {};
        // The inputs go in before Open. "hierarchy" and "condition" are passed as shared pointers,
        // so the dialog works with the very objects the test holds; "allDS" gets a list of its own
        // for each run.
        values->SetStringValue("selectedDS", PMString(selected));
        values->SetSharedValue("allDS", std::make_shared<JoinSources>(JoinSources{Member("Catalogue", "Catalogue."),
                                                                                   Member("Specs", "Specs.")}));
        values->SetSharedValue("hierarchy", fHierarchy);
        values->SetSharedValue("condition", root);
        // Capturing by reference is sound because the callback runs before WaitForDialog returns,
        // while this function's locals still exist.
        HeadlessUser::Get().QueueDialogCallback(kTBUIExternalDataLinksEditDialogRsrcID.Get(), [&](IPMUnknown* panel) {
            InterfacePtr<ITBUIUtils> widgets(panel, IID_ITBUIUTILS);
            ASSERT_TRUE(widgets);
            user(Open{widgets, dialog});
        });
        dialog->Open();
        dialog->WaitForDialog();
        return values;
    }

    static std::shared_ptr<JoinNode> Result(const InterfacePtr<ITBUIDialog>& values)
    {
        // Reads the same "condition" value that Run filled with the root, so after OK it gives the
        // tree the dialog put there.
        return values ? values->GetSharedValue<JoinNode>("condition") : nullptr;
    }

    // Shared with the dialog during Run, which lets a test see changes the dialog makes to the
    // list.
    std::shared_ptr<JoinSources> fHierarchy;
};

TEST_F(TBUIJoinConditionsDialogTest, ARootWithoutChildrenIsAJoinWithoutConditionsAndOKKeepsItsJoinType)
{
    auto root = std::make_shared<JoinNode>();
    // The root is a group by type, yet without children it opens in mode 0 with an empty, disabled
    // table.
    root->SetNodeType(JoinNode::kAndGroup);
    root->SetJoinType(1);
    auto values = Run(root, "Specs", [](const Open& open) {
        EXPECT_EQ(open.Mode(), 0);
        EXPECT_EQ(open.Rows(), 0);
        EXPECT_FALSE(open.Enabled(kTBUIJoinConditionsTableWidgetID));
        // The selection is compared by its string key, not by displayed words.
        EXPECT_EQ(open.fWidgets->GetSelectedString(kTBUIJoinTypeWidgetID).GetUTF8String(),
                  "0x53500kTBJoinTypeDontJoinTextKey");
        EXPECT_EQ(open.fWidgets->GetSelectedString(kTBUIJoinDataSourceWidgetID).GetUTF8String(), "Specs");
        // Joining by conditions asks for the root group at once; Cancel goes back.
        NextCondition(false, [](const Open& condition) {
            EXPECT_TRUE(condition.fWidgets->IsWidgetVisible(kTBUIConditionLogicGroupWidgetID));
            EXPECT_TRUE(condition.fWidgets->IsChecked(kTBUIConditionAndWidgetID));
        });
        // Built by hand because Do has no parameter for an index.
        DialogStep step;
        step.fKind = DialogStep::Kind::kChooseIndex;
        step.fWidget = kTBUIJoinConditionsModeWidgetID;
        step.fIndex = 1;
        ScriptedDialogUser::PerformStep(open.fDialog, step);
        EXPECT_EQ(open.Mode(), 0) << "cancelled";
        EXPECT_EQ(open.Rows(), 0);
        open.Do(DialogStep::Kind::kOK);
    });
    ASSERT_TRUE(values);
    EXPECT_EQ(values->GetDialogResult(), 1);
    const auto result = Result(values);
    ASSERT_TRUE(result);
    // The root went in as type 2 and comes back as type 0, while join type 1 is carried over.
    EXPECT_EQ(result->GetNodeType(), 0);
    EXPECT_EQ(result->GetJoinType(), 1);
    EXPECT_TRUE(result->GetChildren().empty());
    EXPECT_EQ(values->GetStringValue("selectedDS").GetUTF8String(), "Specs");
}

TEST_F(TBUIJoinConditionsDialogTest, ConditionsAreAddedAfterTheParentsLastDescendantAndNewGroupsTakeTheNext)
{
    auto root = std::make_shared<JoinNode>();
    root->SetNodeType(JoinNode::kAndGroup);
    auto values = Run(root, "Specs", [this](const Open& open) {
        // OK with nothing changed accepts the preset And, which makes the root row "0:2".
        NextCondition(true);
        DialogStep step;
        step.fKind = DialogStep::Kind::kChooseIndex;
        step.fWidget = kTBUIJoinConditionsModeWidgetID;
        step.fIndex = 1;
        ScriptedDialogUser::PerformStep(open.fDialog, step);
        ASSERT_EQ(open.Shape(), (std::vector<std::string>{"0:2"}));
        EXPECT_EQ(open.Mode(), 1);
        EXPECT_TRUE(open.Enabled(kTBUIJoinConditionsTableWidgetID));
        // Mode 1 with groups only is refused.
        open.Do(DialogStep::Kind::kOK);
        EXPECT_TRUE(open.fDialog->IsOpen());
        EXPECT_EQ(AlertTexts(), (std::vector<std::string>{"Joining by conditions needs at least one comparison."}));
        // Additions go into the selected group, so the root is selected first.
        open.ClickRow(0);
        NextCondition(true, [](const Open& c) {
            c.Do(DialogStep::Kind::kChoose, kTBUIConditionLeftFieldWidgetID, "Specs.SKU");
            c.Do(DialogStep::Kind::kChoose, kTBUIConditionRightFieldWidgetID, "Catalogue.SKU");
        });
        open.Do(DialogStep::Kind::kClick, kTBUIAddButtonWidgetID);
        EXPECT_EQ(open.Shape(), (std::vector<std::string>{"0:2", "1:6"}));
        EXPECT_EQ(open.Row(0)->fChildCount, 1);
        // Rows are tied to their parent by ID, not by position.
        EXPECT_EQ(open.Row(1)->fParentID, open.Row(0)->fConditionID);

        // A group lands after the comparison and is selected alone: the next comparison goes in it.
        open.ClickRow(0);
        NextCondition(true, [](const Open& c) { c.Do(DialogStep::Kind::kCheck, kTBUIConditionOrWidgetID); });
        open.Do(DialogStep::Kind::kClick, kTBUIAddGroupButtonWidgetID);
        EXPECT_EQ(open.Shape(), (std::vector<std::string>{"0:2", "1:6", "1:3"}));
        EXPECT_TRUE(open.Row(2)->IsSelected());
        EXPECT_FALSE(open.Row(0)->IsSelected());
        // No click comes before this one: the new group's own selection is what sends the
        // comparison to level 2.
        NextCondition(true, [](const Open& c) {
            c.Do(DialogStep::Kind::kChoose, kTBUIConditionLeftFieldWidgetID, "Specs.Weight");
            c.Do(DialogStep::Kind::kChoose, kTBUIConditionRightFieldWidgetID, "Catalogue.Name");
        });
        open.Do(DialogStep::Kind::kClick, kTBUIAddButtonWidgetID);
        // Into the root again: after the group's own comparison.
        open.ClickRow(0);
        // No fields are chosen, so the dialog's defaults stand; they show up as
        // "Specs.SKU~Specs.SKU" in the final tree.
        NextCondition(true);
        open.Do(DialogStep::Kind::kClick, kTBUIAddButtonWidgetID);
        // The root's last descendant is the level 2 row at index 3, so the new row goes to index
        // 4. Placed right after the group's row, it would split the group from its child.
        EXPECT_EQ(open.Shape(), (std::vector<std::string>{"0:2", "1:6", "1:3", "2:6", "1:6"}));
        for (int32 i = 0; i < open.Rows(); ++i) EXPECT_EQ(open.Row(i)->fRowNumber, i + 1);
        // Only direct children count: two comparisons and the group, not the comparison inside the
        // group.
        EXPECT_EQ(open.Row(0)->fChildCount, 3);

        // A comparison selected: no additions; three selected: delete only.
        open.ClickRow(1);
        EXPECT_FALSE(open.Enabled(kTBUIAddButtonWidgetID));
        EXPECT_TRUE(open.Enabled(kTBUIEditButtonWidgetID));
        open.ClickRow(2, ModifierKeys::kShift);
        open.ClickRow(3, ModifierKeys::kShift);
        EXPECT_FALSE(open.Enabled(kTBUIAddButtonWidgetID));
        EXPECT_FALSE(open.Enabled(kTBUIEditButtonWidgetID));
        EXPECT_TRUE(open.Enabled(kTBUIDeleteButtonWidgetID));
        open.Do(DialogStep::Kind::kOK);
    });
    ASSERT_TRUE(values);
    EXPECT_EQ(values->GetDialogResult(), 1);
    const auto result = Result(values);
    ASSERT_TRUE(result);
    EXPECT_EQ(JoinShape(*result), "2 [6 Specs.SKU~Catalogue.SKU, 3 [6 Specs.Weight~Catalogue.Name], 6 Specs.SKU~Specs.SKU]");
    // The rebuilt tree must link upwards as well: the inner comparison names the Or group as its
    // parent.
    EXPECT_EQ(result->GetChildren()[1]->GetChildren()[0]->GetParentID(), result->GetChildren()[1]->GetID());
}

TEST_F(TBUIJoinConditionsDialogTest, DeletingTakesSubtreesAndTheRootsDeletionEndsJoiningByConditions)
{
    // Read depth first this gives seven rows: root 0, comparison 1, Or group 2 with its comparison
    // 3 and And group 4, that group's comparison 5, and the last comparison 6.
    auto root = std::shared_ptr<JoinNode>(JoinGroup(
        JoinNode::kAndGroup,
        {JoinComparison("Specs.SKU", "Catalogue.SKU"),
         JoinGroup(JoinNode::kOrGroup, {JoinComparison("Specs.Weight", "Catalogue.Name"),
                                        JoinGroup(JoinNode::kAndGroup, {JoinComparison("Specs.SKU", "Catalogue.Name")})}),
         JoinComparison("Specs.Weight", "Catalogue.SKU")}));
    auto values = Run(root, "Specs", [](const Open& open) {
        EXPECT_EQ(open.Mode(), 1);
        ASSERT_EQ(open.Shape(), (std::vector<std::string>{"0:2", "1:6", "1:3", "2:6", "2:2", "3:6", "1:6"}));
        EXPECT_EQ(open.Row(0)->fChildCount, 3);

        // No keeps everything.
        open.ClickRow(2);
        // Answers are queued before the click, since the alert appears during it. 1 is Yes and 2
        // is No.
        HeadlessUser::Get().QueueAlertAnswer(2);
        open.Do(DialogStep::Kind::kClick, kTBUIDeleteButtonWidgetID);
        EXPECT_EQ(open.Rows(), 7);

        // The group, one of the rows inside it and a row outside: each subtree once.
        open.ClickRow(3, ModifierKeys::kShift);
        open.ClickRow(6, ModifierKeys::kShift);
        HeadlessUser::Get().QueueAlertAnswer(1);
        open.Do(DialogStep::Kind::kClick, kTBUIDeleteButtonWidgetID);
        EXPECT_EQ(open.Shape(), (std::vector<std::string>{"0:2", "1:6"}));
        EXPECT_EQ(open.Row(0)->fChildCount, 1);
        EXPECT_EQ(open.Mode(), 1);

        open.ClickRow(0);
        HeadlessUser::Get().QueueAlertAnswer(1);
        open.Do(DialogStep::Kind::kClick, kTBUIDeleteButtonWidgetID);
        EXPECT_EQ(open.Rows(), 0);
        EXPECT_EQ(open.Mode(), 0);
        EXPECT_FALSE(open.Enabled(kTBUIJoinConditionsTableWidgetID));
        open.Do(DialogStep::Kind::kCancel);
    });
    ASSERT_TRUE(values);
    EXPECT_EQ(values->GetDialogResult(), 0);
    // The deletions touched the dialog's rows only; the root still has its two comparisons and its
    // group.
    EXPECT_EQ(root->GetChildren().size(), 3u) << "Cancel leaves the tree passed in";
}

TEST_F(TBUIJoinConditionsDialogTest, AnotherDataSourceOrNoConditionsAskBeforeRowsGo)
{
    auto root = std::shared_ptr<JoinNode>(
        JoinGroup(JoinNode::kAndGroup, {JoinComparison("Specs.SKU", "Catalogue.SKU"),
                                        JoinComparison("Specs.Weight", "Catalogue.Name")}));
    auto values = Run(root, "Specs", [this](const Open& open) {
        // On No the list returns to the earlier source and all three rows stay.
        HeadlessUser::Get().QueueAlertAnswer(2);
        open.Do(DialogStep::Kind::kChoose, kTBUIJoinDataSourceWidgetID, "Catalogue");
        EXPECT_EQ(open.fWidgets->GetSelectedString(kTBUIJoinDataSourceWidgetID).GetUTF8String(), "Specs");
        EXPECT_EQ(open.Rows(), 3);

        HeadlessUser::Get().QueueAlertAnswer(2);
        DialogStep step;
        step.fKind = DialogStep::Kind::kChooseIndex;
        step.fWidget = kTBUIJoinConditionsModeWidgetID;
        step.fIndex = 0;
        ScriptedDialogUser::PerformStep(open.fDialog, step);
        EXPECT_EQ(open.Mode(), 1);
        EXPECT_EQ(open.Rows(), 3);

        // Yes keeps the first row alone, which then counts no children.
        HeadlessUser::Get().QueueAlertAnswer(1);
        open.Do(DialogStep::Kind::kChoose, kTBUIJoinDataSourceWidgetID, "Catalogue");
        EXPECT_EQ(open.Shape(), (std::vector<std::string>{"0:2"}));
        EXPECT_EQ(open.Row(0)->fChildCount, 0);
        open.ClickRow(0);
        NextCondition(true);
        open.Do(DialogStep::Kind::kClick, kTBUIAddButtonWidgetID);
        EXPECT_EQ(open.Row(0)->fChildCount, 1);
        // The chosen member's entry took the first place of the list the opener holds too.
        EXPECT_EQ((*fHierarchy)[0].fName.GetUTF8String(), "Catalogue");
        EXPECT_EQ((*fHierarchy)[1].fName.GetUTF8String(), "Catalogue");
        open.Do(DialogStep::Kind::kOK);
    });
    ASSERT_TRUE(values);
    EXPECT_EQ(values->GetStringValue("selectedDS").GetUTF8String(), "Catalogue");
    // Two answers of No and one of Yes; adding the comparison and pressing OK raise no further
    // alert.
    EXPECT_EQ(AlertTexts().size(), 3u);
    const auto result = Result(values);
    ASSERT_TRUE(result);
    EXPECT_EQ(JoinShape(*result), "2 [6 Catalogue.Name~]") << "one source: a value, none typed";
}
