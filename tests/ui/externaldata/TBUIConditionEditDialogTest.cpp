// The condition edit dialog as the join conditions dialog opens it: a node and the members of
// the join given by name, the operators that suit the left field's type, the value checked,
// and the node written back on OK.

#include "FileSource.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBUIDialog.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "TBUIExternalDataDialogData.h"
#include "TBUIID.h"
#include "TBUIRelationshipCondition.h"
#include "UIHostTest.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IWorkspace.h"
#include "ui/IDialog.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"
#include "user/HeadlessUser.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ConditionSources = TBUIExternalDataDialogData::ExternalDataSourceList;
using Node = TBUIRelationshipCondition;

std::shared_ptr<Node> Comparison(const char* left, int32 op, int32 kind, const char* right)
{
    auto node = std::make_shared<Node>();
    node->SetNodeType(Node::kComparison);
    node->SetLeftField(PMString(left));
    node->SetOperator(op);
    node->SetRightKind(kind);
    node->SetRightSide(PMString(right));
    return node;
}

}  // namespace

class TBUIConditionEditDialogTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        ASSERT_TRUE(MakeFileSource(fSandbox, "Catalogue", "SKU,Name,Added\n1,Lamp,2024-01-05\n").GetDataBase());
        ASSERT_TRUE(MakeFileSource(fSandbox, "Specs", "SKU,Weight\n1,3\n").GetDataBase());
        SetType("Catalogue", "SKU", ITBFieldDefinition::kNumeric);
        SetType("Catalogue", "Added", ITBFieldDefinition::kDateTime, "%Y-%m-%d");
        HeadlessUser::Get().ClearRecord();
    }

    static void SetType(const char* source, const char* field, ITBFieldDefinition::eFieldType type,
                        const char* input = "")
    {
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
        InterfacePtr<ITBProject> project(projects->QueryProjectConfigurationByName(PMString(source)));
        InterfacePtr<ITBFieldDefinitionList> fields(project, IID_ITBFIELDDEFINITIONLIST);
        ASSERT_TRUE(fields) << source;
        ITBFieldDefinition* definition = fields->GetByName(PMString(field));
        ASSERT_TRUE(definition) << field;
        definition->SetType(type);
        if (*input) definition->SetDateTimeInputFormat(PMString(input));
    }

    struct Open {
        ITBUIUtils* fWidgets = nullptr;
        IDialog* fDialog = nullptr;
        bool Do(DialogStep::Kind kind, const WidgetID& widget = WidgetID(0), const char* text = "") const
        {
            DialogStep step;
            step.fKind = kind;
            step.fWidget = widget;
            step.fText = PMString(text);
            return ScriptedDialogUser::PerformStep(fDialog, step) != kFalse;
        }
        std::vector<std::string> Items(const WidgetID& widget) const
        {
            std::vector<std::string> items;
            for (int32 i = 0; i < fWidgets->GetListLength(widget); ++i)
                items.push_back(fWidgets->GetListString(widget, i).GetUTF8String());
            return items;
        }
        std::string Selected(const WidgetID& widget) const
        {
            return fWidgets->GetSelectedString(widget).GetUTF8String();
        }
        bool Enabled(const WidgetID& widget) const { return fWidgets->IsWidgetEnabled(widget) != kFalse; }
        bool Shown(const WidgetID& widget) const { return fWidgets->IsWidgetVisible(widget) != kFalse; }
    };

    // Runs the dialog on `node` with the members `members`; answers the dialog's result.
    int32 Run(const std::shared_ptr<Node>& node, ConditionSources members, const std::function<void(const Open&)>& user)
    {
        IDialog* dialog = Utils<ITBUIDialogs>()->CreateDialog(kTBUIExternalDataLinkEditDialogRsrcID);
        EXPECT_TRUE(dialog);
        if (!dialog) return -1;
        InterfacePtr<ITBUIDialog> values(dialog->GetDialogPanel(), IID_ITBUIDIALOG);
        EXPECT_TRUE(values);
        if (!values) return -1;
        values->SetSharedValue("condition", node);
        values->SetSharedValue("hierarchy", std::make_shared<ConditionSources>(std::move(members)));
        HeadlessUser::Get().QueueDialogCallback(kTBUIExternalDataLinkEditDialogRsrcID.Get(), [&](IPMUnknown* panel) {
            InterfacePtr<ITBUIUtils> widgets(panel, IID_ITBUIUTILS);
            ASSERT_TRUE(widgets);
            user(Open{widgets, dialog});
        });
        dialog->Open();
        dialog->WaitForDialog();
        return values->GetDialogResult();
    }
    static ConditionSources CatalogueFirst()
    {
        return {{PMString("Catalogue"), PMString("Catalogue."), PMString("C.")},
                {PMString("Specs"), PMString("Specs."), PMString("S.")}};
    }
    static ConditionSources Both()
    {
        return {{PMString("Specs"), PMString("Specs."), PMString("S.")},
                {PMString("Catalogue"), PMString("Catalogue."), PMString("C.")}};
    }
};

const std::vector<std::string> kNumericOperators{
    "0x53500kTBGreaterThanNameKey", "0x53500kTBGreaterThanEqualsNameKey", "0x53500kTBLessThanNameKey",
    "0x53500kTBLessThanEqualsNameKey", "0x53500kTBEqualsNameKey", "0x53500kTBNotEqualsNameKey",
    "0x53500KTBIsEmptyStringKey", "0x53500KTBIsNotEmptyStringKey"};
const std::vector<std::string> kTextOperators{
    "0x53500kTBContainsNameKey", "0x53500kTBDoesNotContainNameKey", "0x53500kTBIsNameKey", "0x53500kTBIsNotNameKey",
    "0x53500kTBRegularExpressionKey", "0x53500KTBIsEmptyStringKey", "0x53500KTBIsNotEmptyStringKey"};

TEST_F(TBUIConditionEditDialogTest, OperatorsFollowTheLeftFieldsTypeAndEqualityTestsTurnIntoTheirCounterparts)
{
    auto node = Comparison("Specs.Weight", 5, 1, "Catalogue.SKU");
    Run(node, Both(), [](const Open& open) {
        EXPECT_TRUE(open.Shown(kTBUIConditionComparisonGroupWidgetID));
        EXPECT_FALSE(open.Shown(kTBUIConditionLogicGroupWidgetID));
        EXPECT_EQ(open.Items(kTBUIConditionLeftFieldWidgetID), (std::vector<std::string>{"Specs.SKU", "Specs.Weight"}))
            << "the first member's fields only";
        EXPECT_EQ(open.Items(kTBUIConditionRightFieldWidgetID),
                  (std::vector<std::string>{"Specs.SKU", "Specs.Weight", "Catalogue.Added", "Catalogue.Name",
                                            "Catalogue.SKU"}));
        EXPECT_EQ(open.Selected(kTBUIConditionRightFieldWidgetID), "Catalogue.SKU");
        EXPECT_TRUE(open.Shown(kTBUIConditionRightFieldWidgetID));
        EXPECT_FALSE(open.Shown(kTBUIConditionValueWidgetID));
        // A stored equal on a text field opens as is.
        EXPECT_EQ(open.Items(kTBUIConditionOperatorWidgetID), kTextOperators);
        EXPECT_EQ(open.Selected(kTBUIConditionOperatorWidgetID), "0x53500kTBIsNameKey");
        EXPECT_TRUE(open.Enabled(kTBUIConditionRightKindWidgetID));

        // Text to numeric: is becomes equal; numeric to text: greater than becomes contains.
        open.Do(DialogStep::Kind::kChoose, kTBUIConditionLeftFieldWidgetID, "Specs.SKU");
        EXPECT_EQ(open.Items(kTBUIConditionOperatorWidgetID), kTextOperators) << "Specs.SKU is text";
        open.Do(DialogStep::Kind::kCancel);
    });

    auto numeric = Comparison("Catalogue.Name", 4, 1, "Specs.SKU");
    Run(numeric, CatalogueFirst(), [](const Open& open) {
            EXPECT_EQ(open.Selected(kTBUIConditionOperatorWidgetID), "0x53500kTBIsNotNameKey");
            open.Do(DialogStep::Kind::kChoose, kTBUIConditionOperatorWidgetID, "0x53500kTBIsNameKey");
            open.Do(DialogStep::Kind::kChoose, kTBUIConditionLeftFieldWidgetID, "Catalogue.SKU");
            EXPECT_EQ(open.Items(kTBUIConditionOperatorWidgetID), kNumericOperators);
            EXPECT_EQ(open.Selected(kTBUIConditionOperatorWidgetID), "0x53500kTBEqualsNameKey");
            open.Do(DialogStep::Kind::kChoose, kTBUIConditionOperatorWidgetID, "0x53500kTBGreaterThanNameKey");
            open.Do(DialogStep::Kind::kChoose, kTBUIConditionLeftFieldWidgetID, "Catalogue.Name");
            EXPECT_EQ(open.Selected(kTBUIConditionOperatorWidgetID), "0x53500kTBContainsNameKey");
            open.Do(DialogStep::Kind::kChoose, kTBUIConditionLeftFieldWidgetID, "Catalogue.Added");
            EXPECT_EQ(open.Items(kTBUIConditionOperatorWidgetID), kNumericOperators) << "date-time";
            open.Do(DialogStep::Kind::kOK);
        });
    EXPECT_EQ(numeric->GetLeftField().GetUTF8String(), "Catalogue.Added");
    EXPECT_EQ(numeric->GetOperator(), 0) << "contains has no numeric counterpart: the first operator";
    EXPECT_EQ(numeric->GetRightKind(), 1);
    EXPECT_EQ(numeric->GetRightSide().GetUTF8String(), "Specs.SKU");
}

TEST_F(TBUIConditionEditDialogTest, EmptyTestsDisableTheRightSideAndOneSupplyingSourceMeansAValue)
{
    auto node = Comparison("Catalogue.SKU", 9, 1, "");
    Run(node, {{PMString("Catalogue"), PMString("Catalogue."), PMString("C.")},
               {PMString("Gone"), PMString("Gone."), PMString("G.")}},
        [](const Open& open) {
            EXPECT_EQ(open.Selected(kTBUIConditionOperatorWidgetID), "0x53500KTBIsEmptyStringKey");
            EXPECT_EQ(open.Selected(kTBUIConditionRightKindWidgetID), "0x53500kTBValueTextKey") << "one source";
            EXPECT_TRUE(open.Shown(kTBUIConditionValueWidgetID));
            EXPECT_FALSE(open.Shown(kTBUIConditionRightFieldWidgetID));
            for (const WidgetID& id :
                 {kTBUIConditionValueWidgetID, kTBUIConditionRightKindWidgetID, kTBUIConditionRightFieldWidgetID})
                EXPECT_FALSE(open.Enabled(id));
            open.Do(DialogStep::Kind::kChoose, kTBUIConditionOperatorWidgetID, "0x53500kTBLessThanNameKey");
            EXPECT_TRUE(open.Enabled(kTBUIConditionValueWidgetID));
            EXPECT_TRUE(open.Enabled(kTBUIConditionRightKindWidgetID));
            open.Do(DialogStep::Kind::kChoose, kTBUIConditionRightKindWidgetID, "0x53500kTBFieldTextKey");
            EXPECT_TRUE(open.Shown(kTBUIConditionRightFieldWidgetID));
            EXPECT_FALSE(open.Shown(kTBUIConditionValueWidgetID));
            open.Do(DialogStep::Kind::kCancel);
        });
    EXPECT_EQ(node->GetOperator(), 9) << "Cancel writes nothing";
}

TEST_F(TBUIConditionEditDialogTest, ComparisonsBySizeWithAValueNeedANumberOrADateOfTheField)
{
    struct Case {
        const char* left;
        int32 op;
        const char* value;
        bool accepted;
    };
    for (const Case& c : std::vector<Case>{{"Catalogue.SKU", 0, "12", true},
                                           {"Catalogue.SKU", 0, "12  ", true},
                                           {"Catalogue.SKU", 0, "12a", false},
                                           {"Catalogue.SKU", 0, "", false},
                                           {"Catalogue.SKU", 0, "inf", false},
                                           {"Catalogue.Name", 6, "12a", true},
                                           {"Catalogue.Added", 2, "2024-03-01", true},
                                           {"Catalogue.Added", 2, "soon", false},
                                           {"Catalogue.SKU", 2, "2024-03-01", false}}) {
        HeadlessUser::Get().ClearRecord();
        auto node = Comparison(c.left, c.op, 2, "");
        bool refused = false;
        const int32 result = Run(node, CatalogueFirst(), [&](const Open& open) {
            open.Do(DialogStep::Kind::kChoose, kTBUIConditionRightKindWidgetID, "0x53500kTBValueTextKey");
            open.Do(DialogStep::Kind::kSet, kTBUIConditionValueWidgetID, c.value);
            open.Do(DialogStep::Kind::kOK);
            refused = open.fDialog->IsOpen() != kFalse;
            if (refused) open.Do(DialogStep::Kind::kCancel);
        });
        EXPECT_EQ(!refused, c.accepted) << c.left << " " << c.value;
        EXPECT_EQ(result != 0, c.accepted) << c.value;
        if (c.accepted) {
            EXPECT_EQ(node->GetRightSide().GetUTF8String(), c.value) << "stored as typed";
            EXPECT_EQ(node->GetRightKind(), 2);
            EXPECT_TRUE(AlertTexts().empty());
        } else {
            EXPECT_EQ(AlertTexts(), (std::vector<std::string>{
                                        "This comparison needs a number (or, for a date-time field, a date) as its "
                                        "value."}))
                << c.value;
        }
    }
}

TEST_F(TBUIConditionEditDialogTest, AGroupConfirmedWithTheOtherButtonChangesKindAndLosesItsSides)
{
    auto node = std::make_shared<Node>();
    node->SetNodeType(Node::kAndGroup);
    node->SetLeftField(PMString("Catalogue.SKU"));
    node->SetRightSide(PMString("x"));
    node->SetOperator(5);
    node->SetRightKind(1);
    const int32 result = Run(node, Both(), [](const Open& open) {
        EXPECT_TRUE(open.Shown(kTBUIConditionLogicGroupWidgetID));
        EXPECT_FALSE(open.Shown(kTBUIConditionComparisonGroupWidgetID));
        EXPECT_TRUE(open.fWidgets->IsChecked(kTBUIConditionAndWidgetID));
        open.Do(DialogStep::Kind::kCheck, kTBUIConditionOrWidgetID);
        EXPECT_FALSE(open.fWidgets->IsChecked(kTBUIConditionAndWidgetID));
        open.Do(DialogStep::Kind::kOK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(node->GetNodeType(), Node::kOrGroup);
    EXPECT_TRUE(node->GetLeftField().IsEmpty());
    EXPECT_TRUE(node->GetRightSide().IsEmpty());
    EXPECT_EQ(node->GetOperator(), 0);
    EXPECT_EQ(node->GetRightKind(), 0);
}
