// A data source panel finds its view by the name its text control holds, and through it the
// project, columns, utilities and table controller; the table controller access of a panel
// and of a view answer the same controller.

#include "ModelHostTest.h"
#include "../project/TBTestProjects.h"

#include "ITBDSVBossList.h"
#include "ITBDSVData.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVUtils.h"
#include "ITBPanelUtils.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "TBID.h"

#include "database/IDataBase.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "ui/ITextControlData.h"
#include "ui/UIIDs.h"

#include <gtest/gtest.h>

namespace {

// A reference to the head pointer, so that whoever is handed the list can hang factories on it.
// This plug-in adds none: its boss is put together from implementations named by their IDs.
InterfaceFactory*& TestFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kTestPluginID{0x7E60};
// A data source panel as the user-interface plug-in makes one: a text control naming the
// view, the panel utilities and the controller access through them.
constexpr ClassID kTestPanelBoss{0x7E61};

const PlugInResources& TestResources()
{
    // The three interfaces sit on one boss, which is what lets Panel() go from the text control to
    // the panel utilities, and the first test from there to the controller access, by plain
    // interface queries.
    static const PlugInResources resources{kTestPluginID,
                                           "panelutils-test",
                                           {{kTestPanelBoss,
                                             kInvalidClass,
                                             {{IID_ITEXTCONTROLDATA, kTextControlDataImpl},
                                              {IID_ITBPANELUTILS, kTBPanelUtilsImpl},
                                              {IID_ITBTABLECONTROLLERACCESS, kTBTableControllerAccessImpl}}}},
                                           {},
                                           {},
                                           {}};
    return resources;
}

PlugIn* TestPlugIn()
{
    // Static, so the pointer handed out by ExtraPlugIns stays valid after the call and the same
    // plug-in object serves both tests of the fixture.
    static PlugIn plugIn(&TestResources, &TestFactoryList);
    return &plugIn;
}

class PanelUtilsTest : public ModelHostTest {
protected:
    PanelUtilsTest() : ModelHostTest("panelutils") {}

    std::vector<PlugIn*> ExtraPlugIns() const override { return {TestPlugIn()}; }

    // The base set-up comes first because the session and its workspace are used right after it;
    // the assertion stops here if that set-up failed. The view is then created, named, tied to the
    // project by the project's name and listed in the workspace.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        // Kept for the whole test, so that the project a panel answers can be compared with it by
        // pointer.
        fProject = InterfacePtr<ITBProject>(OpenTestProject("Products"), IID_ITBPROJECT);
        ASSERT_TRUE(fProject);
        IDataBase* db = GetExecutionContextSession()->GetWorkspaceDataBase();
        fView = UIDRef(db, db->NewUID(kTBDSVBoss));
        // The view's name differs from the project's name on the next line, so a lookup by the
        // wrong one of the two shows up in the tests.
        InterfacePtr<IStringData>(fView, IID_ISTRINGDATA)->Set(PMString("Products panel"));
        InterfacePtr<ITBDSVData>(fView, IID_ITBDSVDATA)->SetProjectName(PMString("Products"));
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        InterfacePtr<ITBDSVBossList>(workspace, IID_ITBDSVBOSSLIST)->Append(fView.GetUID());
    }

    void TearDown() override
    {
        // Let go before the base tears the host down. Left to the fixture's destructor, the
        // release would come after ModelHostTest::TearDown.
        fProject = InterfacePtr<ITBProject>();
        ModelHostTest::TearDown();
    }

    InterfacePtr<ITBPanelUtils> Panel(const char* viewName) const
    {
        InterfacePtr<ITextControlData> name(static_cast<ITextControlData*>(CreateObject(kTestPanelBoss, IID_ITEXTCONTROLDATA)));
        if (!name) return InterfacePtr<ITBPanelUtils>();
        name->SetString(PMString(viewName));
        // Asks the same boss for its second interface. The local name pointer ends with this
        // return, so the returned one is what holds the panel for the caller.
        return InterfacePtr<ITBPanelUtils>(name, IID_ITBPANELUTILS);
    }

    InterfacePtr<ITBProject> fProject;
    UIDRef fView;
};

TEST_F(PanelUtilsTest, APanelReachesItsViewAndWhatLiesBehindIt)
{
    auto panel = Panel("Products panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetDSVUIDRef(), fView);
    InterfacePtr<ITBTableController> controller(fView, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBTableController> found(panel->QueryTableController());
    // Comparing the pointers asks for the very same controller object, not merely one that behaves
    // alike; the field view list and the view utilities are held to the same below.
    EXPECT_EQ(found.get(), controller.get());
    InterfacePtr<ITBProject> project(panel->QueryProject());
    EXPECT_EQ(project.get(), fProject.get());
    EXPECT_TRUE(InterfacePtr<ITBProjectUtils>(panel->QueryProjectUtils()));
    EXPECT_EQ(InterfacePtr<ITBDSVFieldViewList>(panel->QueryDSVFieldViewList()).get(),
              InterfacePtr<ITBDSVFieldViewList>(fView, IID_ITBDSVFIELDVIEWLIST).get());
    EXPECT_EQ(InterfacePtr<ITBDSVUtils>(panel->QueryDSVUtils()).get(),
              InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS).get());

    // The panel reaches the controller through its utilities, the view directly.
    InterfacePtr<ITBTableControllerAccess> panelAccess(panel, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBTableControllerAccess> viewAccess(fView, IID_ITBTABLECONTROLLERACCESS);
    ASSERT_TRUE(panelAccess && viewAccess);
    EXPECT_EQ(InterfacePtr<ITBTableController>(panelAccess->QueryTableController()).get(), controller.get());
    EXPECT_EQ(InterfacePtr<ITBTableController>(viewAccess->QueryTableController()).get(), controller.get());
}

TEST_F(PanelUtilsTest, APanelNamingNoViewFindsNothing)
{
    // The first name is the project's and not the view's, the second differs from the view's in
    // case alone, so a match has to be exact.
    for (const char* name : {"Products", "products panel", ""}) {
        SCOPED_TRACE(name);
        auto panel = Panel(name);
        // The panel itself is still made; it is the lookup through it that comes up empty, with a
        // default UIDRef and null pointers.
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->GetDSVUIDRef(), UIDRef());
        EXPECT_FALSE(InterfacePtr<ITBProject>(panel->QueryProject()));
        EXPECT_FALSE(InterfacePtr<ITBDSVFieldViewList>(panel->QueryDSVFieldViewList()));
        EXPECT_FALSE(InterfacePtr<ITBDSVUtils>(panel->QueryDSVUtils()));
        EXPECT_FALSE(InterfacePtr<ITBProjectUtils>(panel->QueryProjectUtils()));
        EXPECT_FALSE(InterfacePtr<ITBTableController>(panel->QueryTableController()));
        InterfacePtr<ITBTableControllerAccess> access(panel, IID_ITBTABLECONTROLLERACCESS);
        EXPECT_FALSE(InterfacePtr<ITBTableController>(access->QueryTableController()));
    }
}

}  // namespace
