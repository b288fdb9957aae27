// The formatting rule dialog's filter list, in a stand-in of the dialog that carries a
// rule's data and the dialog's utilities: one row per filter with its field, the operator's
// name and, unless the operator takes none, its value.

#include "ITBRuleData.h"
#include "ITBUIFormattingRuleSelDlgUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"
#include "ui/ITreeViewMgr.h"
#include "ui/UIDumper.h"

namespace {

// Checks the filter list and the operator names of the rule dialog without the real dialog, using
// a small plug-in defined here. The plug-in offers two dialogs with the same widgets: one whose
// class carries the rule data and the utilities, and a bare one that carries neither. The tests
// open a dialog by its resource ID, add filters through the rule data on its panel, and compare
// the rows as text. The IDs tie the class table, the view table and the tests together, so they
// must agree in all three.
constexpr PluginID kRuleListPluginID{0x79e00};
constexpr ClassID kRuleListDialogBoss{0x79e01};
constexpr ClassID kRuleListBareDialogBoss{0x79e02};
constexpr RsrcID kRuleListRsrc{708};
constexpr RsrcID kRuleListBareRsrc{709};
constexpr WidgetID kRuleListTree{0x79e10};

// Both dialogs come from this one function and differ in their class alone, so a difference in the
// list's rows can be traced to the interfaces. The list goes into the panel before the panel goes
// into the dialog, because the dialog takes a copy.
ViewWidget RuleListDialog(ClassID boss)
{
    ViewWidget dialog{.fClass = boss, .fID = WidgetID(0x79e03), .fFrame = {0, 0, 420, 200}, .fText = "Rule"};
    ViewWidget panel{.fClass = kGenericPanelWidgetBoss, .fID = WidgetID(0x79e04), .fFrame = {0, 0, 420, 200}};
    panel.fChildren = {{.fClass = kTBUIRuleFilterListWidgetBoss, .fID = kRuleListTree, .fFrame = {0, 0, 400, 180}}};
    dialog.fChildren = {panel};
    return dialog;
}

const PlugInResources& RuleListResources()
{
    // Built on the first call and kept for the rest of the run, so that the returned reference
    // stays valid.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kRuleListPluginID;
        r.fName = "rule filter list test";
        // The first class adds the rule data and the utilities to the plain dialog class; the
        // second adds nothing, which gives the list no rule to find.
        r.fClasses = {{kRuleListDialogBoss,
                       kDialogBoss,
                       {{IID_ITBRULEDATA, kTBRuleDataImpl},
                        {IID_ITBUIFORMATTINGRULESELDLGUTILS, kTBUIFormattingRuleSelDlgUtilsImpl}}},
                      {kRuleListBareDialogBoss, kDialogBoss, {}}};
        r.fViews = {{kRuleListRsrc, "", RuleListDialog(kRuleListDialogBoss)},
                    {kRuleListBareRsrc, "", RuleListDialog(kRuleListBareDialogBoss)}};
        return r;
    }();
    return resources;
}

class TBUIRuleFilterListTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        // Static because the host receives a pointer to it that outlives this call.
        static ResourcesOnlyPlugIn<&RuleListResources> plugIn;
        return {&plugIn};
    }
    // The rows of the list, one line each: its three texts.
    static std::string Rows(IDialog* dialog)
    {
        InterfacePtr<IPanelControlData> panel(dialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
        IControlView* tree = panel->FindWidget(kRuleListTree);
        // Filters are added straight to the rule data, so the tree is refreshed before its rows
        // are read.
        InterfacePtr<ITreeViewMgr>(tree, IID_ITREEVIEWMGR)->RefreshTree();
        std::string rows;
        InterfacePtr<IPanelControlData> nodes(tree, IID_IPANELCONTROLDATA);
        for (int32 i = 0; i < nodes->Length(); ++i) {
            InterfacePtr<IPanelControlData> row(nodes->GetWidget(i), IID_IPANELCONTROLDATA);
            // The three texts are read in this order: field, operator, value.
            for (uint32 id : {0xe54eaU, 0xe54ebU, 0xe54ecU}) {
                std::string dump = UIDumper::DumpWidget(row->FindWidget(WidgetID(id)));
                // The text lies between the first and the last quote of the widget's dump, so
                // quotes inside it survive. A dump with no quote gives an empty text, and the row
                // keeps its separators.
                const size_t open = dump.find('"');
                rows += (id == 0xe54eaU ? "" : " | ") +
                        (open == std::string::npos ? std::string() : dump.substr(open + 1, dump.rfind('"') - open - 1));
            }
            rows += "\n";
        }
        return rows;
    }
};

TEST_F(TBUIRuleFilterListTest, EachFilterShowsItsFieldOperatorAndValue)
{
    IDialog* dialog = OpenModelessDialog(kRuleListPluginID, kRuleListRsrc);
    ASSERT_TRUE(dialog);
    InterfacePtr<ITBRuleData> rule(dialog->GetDialogPanel(), IID_ITBRULEDATA);
    ASSERT_TRUE(rule);
    EXPECT_EQ(Rows(dialog), "") << "no filters: an empty list";
    rule->AddFilter(WideString("Price"), ITBDSVFilter::kGreaterThan, WideString("20"));
    // The value is given on purpose, although this operator takes none: the row must end in an
    // empty third text, not in "ignored".
    rule->AddFilter(WideString("Description"), ITBDSVFilter::kIsEmpty, WideString("ignored"));
    rule->AddFilter(WideString("Name"), ITBDSVFilter::kIsNotEmpty, WideString("ignored"));
    EXPECT_EQ(Rows(dialog),
              "Price | greater than | 20\n"
              "Description | is empty | \n"
              "Name | is not empty | \n");
    dialog->Close();

    // A list with no rule data above it is empty.
    IDialog* bare = OpenModelessDialog(kRuleListPluginID, kRuleListBareRsrc);
    ASSERT_TRUE(bare);
    EXPECT_EQ(Rows(bare), "");
    bare->Close();
}

TEST_F(TBUIRuleFilterListTest, OperatorNamesAreTheKeysOfTheElevenCodes)
{
    IDialog* dialog = OpenModelessDialog(kRuleListPluginID, kRuleListRsrc);
    ASSERT_TRUE(dialog);
    InterfacePtr<ITBUIFormattingRuleSelDlgUtils> names(dialog->GetDialogPanel(), IID_ITBUIFORMATTINGRULESELDLGUTILS);
    ASSERT_TRUE(names);
    struct Case {
        int32 fCode;
        const char* fKey;
    };
    // The valid codes run from 0 to 10. Both ends and two codes between them are sampled, and 11,
    // 12 and -1 must give an empty name. The comparison is with the untranslated key, letter case
    // included.
    for (const Case& c : {Case{0, "0x53500kTBGreaterThanNameKey"}, Case{5, "0x53500kTBEqualsNameKey"},
                          Case{8, "0x53500kTBRegularExpressionKey"}, Case{10, "0x53500KTBIsNotEmptyStringKey"},
                          Case{11, ""}, Case{12, ""}, Case{-1, ""}})
        EXPECT_EQ(names->GetOperatorName(c.fCode).GetUTF8String(), c.fKey) << c.fCode;
    dialog->Close();
}

}  // namespace
