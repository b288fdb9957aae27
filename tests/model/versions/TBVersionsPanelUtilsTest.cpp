// The versions panel's utilities answer the front document's temporary view and its linked
// project, and the requests of the version data add undo steps only for a change.

#include "VersionRecordsFixture.h"

#include "../SubjectRecorder.h"
#include "ITBDSV.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVUtils.h"
#include "ITBPanelUtils.h"
#include "ITBProjectUtils.h"
#include "ITBTableController.h"

#include "layout/DocumentManager.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "session/ISubject.h"

namespace {

// Head of the factory list handed to the test plug-in. It is returned by reference so that the
// list can be changed through it, and as a local static it is set up on first use, whatever the
// order in which other statics are initialised.
InterfaceFactory*& TestFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kTestPluginID{0x7E70};
// The versions panel as the user-interface plug-in will make it: the panel utilities only.
constexpr ClassID kTestVersionsPanelBoss{0x7E71};

// Declares one class without a parent and with a single interface, so the panel utilities are
// tested without a real panel around them.
const PlugInResources& TestResources()
{
    static const PlugInResources resources{
        kTestPluginID,
        "versionspanel-test",
        {{kTestVersionsPanelBoss, kInvalidClass, {{IID_ITBPANELUTILS, kTBVersionsPanelUtilsImpl}}}},
        {},
        {},
        {}};
    return resources;
}

// The plug-in is static because the fixture passes on its bare address, which must stay valid
// while the host uses it.
PlugIn* TestPlugIn()
{
    static PlugIn plugIn(&TestResources, &TestFactoryList);
    return &plugIn;
}

// Loads the test plug-in into the host next to the pagination double. Without it the panel class
// would be unknown and Panel() could not create its object.
class VersionsPanelUtilsTest : public VersionRecordsTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn(), TestPlugIn()}; }
    static InterfacePtr<ITBPanelUtils> Panel()
    {
        return InterfacePtr<ITBPanelUtils>(
            static_cast<ITBPanelUtils*>(::CreateObject(kTestVersionsPanelBoss, IID_ITBPANELUTILS)));
    }
};

TEST_F(VersionsPanelUtilsTest, ALinkedFrontDocumentGivesItsTemporaryViewAndProject)
{
    InterfacePtr<ITBPanelUtils> panel(Panel());
    ASSERT_TRUE(panel);
    // The document exists and has its version data by now, but the link to the project comes only
    // with the refresh.
    EXPECT_FALSE(InterfacePtr<ITBProject>(panel->QueryProject())) << "not linked before a refresh";
    EXPECT_FALSE(InterfacePtr<ITBProjectUtils>(panel->QueryProjectUtils()));

    Add({{"DE1", "Lampe", "DE", "1", "1"}, {"FR1", "Lampe", "FR", "1", "1"}});
    Refresh();
    InterfacePtr<ITBProject> project(panel->QueryProject());
    EXPECT_EQ(project.get(), static_cast<ITBProject*>(fProject));
    EXPECT_TRUE(InterfacePtr<ITBProjectUtils>(panel->QueryProjectUtils()));
    InterfacePtr<ITBDSVUtils> utils(panel->QueryDSVUtils());
    ASSERT_TRUE(utils);
    InterfacePtr<ITBDSV> view(fVersions->QueryTempDSV(kFalse, nullptr, nullptr, ITBVersionData::kSlotWantAll));
    // The pointers are compared, so a second view with equal content would fail: the panel has to
    // work on the very view that the version data uses.
    EXPECT_EQ(InterfacePtr<ITBDSV>(utils, IID_ITBDSV).get(), view.get()) << "the version data's own temporary view";
    EXPECT_TRUE(InterfacePtr<ITBDSVFieldViewList>(panel->QueryDSVFieldViewList()));
    EXPECT_TRUE(InterfacePtr<ITBTableController>(panel->QueryTableController()));
    // The null reference is expected even with everything linked, so callers must reach the view
    // through the queries.
    EXPECT_EQ(panel->GetDSVUIDRef(), UIDRef::gNull);
}

TEST_F(VersionsPanelUtilsTest, WithoutADocumentEveryQueryIsNil)
{
    Add({{"DE1", "Lampe", "DE", "1", "1"}});
    Refresh();
    // The fixture's pointer into the document is released before the document is closed.
    fVersions.reset();
    ASSERT_EQ(DocumentManager::Get().CloseDocument(fDocument), kSuccess);
    // The same panel class answered these queries in the test above, so what is missing here is
    // the front document, not an interface.
    InterfacePtr<ITBPanelUtils> panel(Panel());
    EXPECT_FALSE(InterfacePtr<ITBProject>(panel->QueryProject()));
    EXPECT_FALSE(InterfacePtr<ITBDSVUtils>(panel->QueryDSVUtils()));
    EXPECT_FALSE(InterfacePtr<ITBDSVFieldViewList>(panel->QueryDSVFieldViewList()));
    EXPECT_FALSE(InterfacePtr<ITBProjectUtils>(panel->QueryProjectUtils()));
    EXPECT_FALSE(InterfacePtr<ITBTableController>(panel->QueryTableController()));
    EXPECT_EQ(panel->GetDSVUIDRef(), UIDRef::gNull);
}

// A request that changes nothing adds no step; a new data source name is one step that
// refreshes; the refresh request refreshes at once, adds no step and tells the document's
// observers once.
TEST_F(VersionsPanelUtilsTest, RequestsAddAStepOnlyForAChangeAndTheRefreshNotifiesOnce)
{
    Add({{"DE1", "Lampe", "DE", "1", "1"}, {"FR1", "Lampe", "FR", "1", "1"}});
    // Empties the name without a request, so that the request with an empty name below changes
    // nothing. The steps are counted only after this.
    Data()->SetDataSourceName(PMString());
    const int32 steps = Steps();
    fVersions->Process_SetDataSourceName(PMString());
    fVersions->Process_SetCustomScript(PMString());
    EXPECT_EQ(Steps(), steps);
    fVersions->Process_SetDataSourceName(PMString("Markets"));
    EXPECT_EQ(Steps(), steps + 1);
    // No refresh was called in this test, so the versions can only come from the request that set
    // the name.
    EXPECT_EQ(VersionNames(), "DE FR ");
    fVersions->Process_SetDataSourceName(PMString("Markets"));
    fVersions->Process_SetCustomScript(PMString("return ''"));
    // Of the two requests just made, the repeated name adds nothing and the new script adds one
    // step, which makes two in all.
    EXPECT_EQ(Steps(), steps + 2);
    fVersions->Process_SetCustomScript(PMString("return ''"));
    EXPECT_EQ(Steps(), steps + 2);

    InterfacePtr<ISubject> subject(fDocument, IID_ISUBJECT);
    // Attached only now, so that the changes made above are not among the messages it counts.
    SubjectRecorder heard(subject, IID_ITBVERSIONDATA);
    Add({{"IT1", "Lampada", "IT", "1", "1"}});
    fVersions->Process_RefreshInternalData();
    EXPECT_EQ(Steps(), steps + 2);
    // Read before the idle run: the new version IT is already there, so the refresh itself does
    // not wait for idle time.
    EXPECT_EQ(VersionNames(), "DE FR IT ");
    // The message to observers is lazy and is delivered at idle, so without this call nothing
    // would have been heard yet.
    fHost->RunIdle();
    // Must stop the test on failure, since the lines below read the first entry.
    ASSERT_EQ(heard.fHeard.size(), 1u);
    EXPECT_TRUE(heard.fHeard[0].fLazy);
    EXPECT_EQ(heard.fHeard[0].fMessage, MessageID{kTBModifyVersionDataCmdBoss.Get()});
}

}  // namespace
