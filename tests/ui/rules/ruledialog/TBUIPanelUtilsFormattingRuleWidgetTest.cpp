// The panel utilities of a widget of the formatting rules UI that holds a data source view:
// every answer comes from the view it holds, or is nil when it holds none.

#include "FileSource.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVUtils.h"
#include "ITBPanelUtils.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBTableController.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

// Builds a throwaway boss that joins a UID holder to the panel utilities under test, then puts the
// same questions to it empty and filled. The view's UIDRef goes in through IID_IUIDDATA and the
// answers come out through ITBPanelUtils on that same object, so the holder is the one input that
// differs between the two tests. ExtraPlugIns has to supply the plug-in, because CreateObject
// needs the boss class registered.
constexpr PluginID kRuleWidgetPluginID{0x79e20};
constexpr ClassID kRuleWidgetBoss{0x79e21};

const PlugInResources& RuleWidgetResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kRuleWidgetPluginID;
        r.fName = "rule widget panel utilities test";
        r.fClasses = {{kRuleWidgetBoss,
                       kInvalidClass,
                       {{IID_IUIDDATA, kUIDDataImpl}, {IID_ITBPANELUTILS, kTBUIPanelUtilsFormattingRuleWidgetImpl}}}};
        return r;
    }();
    return resources;
}

class TBUIPanelUtilsFormattingRuleWidgetTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        // Static because the caller gets a bare pointer that must stay valid after this function
        // returns.
        static ResourcesOnlyPlugIn<&RuleWidgetResources> plugIn;
        return {&plugIn};
    }
    static InterfacePtr<ITBPanelUtils> NewWidget()
    {
        // Each call creates a new object, so a view set by one test cannot reach another. The
        // InterfacePtr takes over the reference that CreateObject returns.
        return InterfacePtr<ITBPanelUtils>(
            static_cast<ITBPanelUtils*>(CreateObject(kRuleWidgetBoss, IID_ITBPANELUTILS)));
    }
};

TEST_F(TBUIPanelUtilsFormattingRuleWidgetTest, WithoutAHeldViewEveryAnswerIsNil)
{
    InterfacePtr<ITBPanelUtils> panel(NewWidget());
    ASSERT_TRUE(panel);
    EXPECT_FALSE(InterfacePtr<ITBProject>(panel->QueryProject()));
    EXPECT_FALSE(panel->GetDSVUIDRef().GetDataBase());
    EXPECT_FALSE(InterfacePtr<ITBDSVFieldViewList>(panel->QueryDSVFieldViewList()));
    EXPECT_FALSE(InterfacePtr<ITBDSVUtils>(panel->QueryDSVUtils()));
    EXPECT_FALSE(InterfacePtr<ITBProjectUtils>(panel->QueryProjectUtils()));
    EXPECT_FALSE(InterfacePtr<ITBTableController>(panel->QueryTableController()));
}

TEST_F(TBUIPanelUtilsFormattingRuleWidgetTest, AHeldViewAnswersWithItsProjectColumnsAndTable)
{
    const UIDRef project = MakeFileSource(fSandbox, "Catalogue", "Code,Name\n1,Lamp\n");
    const UIDRef view = MakeView(project, "Lamps");
    ASSERT_TRUE(view.GetDataBase());
    InterfacePtr<ITBPanelUtils> panel(NewWidget());
    // The view has to be set before the first query, since an empty holder makes each query answer
    // nil.
    InterfacePtr<IUIDData>(panel, IID_IUIDDATA)->Set(view);

    InterfacePtr<ITBProject> first(panel->QueryProject());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetProjectName().GetUTF8String(), "Catalogue");
    {
        // The inner scope releases this second pointer while the first is still in use. Had
        // QueryProject returned a pointer without its own reference, that release would take away
        // the one the first relies on.
        InterfacePtr<ITBProject> second(panel->QueryProject());
        EXPECT_EQ(second.get(), first.get()) << "the same project, a reference each";
    }
    EXPECT_EQ(first->GetProjectName().GetUTF8String(), "Catalogue") << "still held after the other's release";
    EXPECT_FALSE(panel->GetDSVUIDRef().GetDataBase()) << "the view is held, not named by a panel";
    InterfacePtr<ITBDSVFieldViewList> columns(panel->QueryDSVFieldViewList());
    // Both sides are cast to IPMUnknown so that the test compares object identity, not merely
    // equal column lists.
    EXPECT_EQ(static_cast<IPMUnknown*>(columns.get()),
              static_cast<IPMUnknown*>(InterfacePtr<ITBDSVFieldViewList>(view, IID_ITBDSVFIELDVIEWLIST).get()));
    EXPECT_TRUE(InterfacePtr<ITBProjectUtils>(panel->QueryProjectUtils()));
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    // The expected table is fetched through the view's own ITBDSVUtils, a path that does not
    // involve the panel.
    InterfacePtr<ITBTableController> expected(utils->QueryTableController());
    InterfacePtr<ITBTableController> table(panel->QueryTableController());
    EXPECT_EQ(table.get(), expected.get());
}

}  // namespace
