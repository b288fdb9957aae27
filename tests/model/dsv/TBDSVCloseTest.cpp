// Closing data source views: one view after the user's answer, every view of a project from
// the last to the first, and the project going with its last view when asked.

#include "ModelHostTest.h"

#include "../project/TBTestProjects.h"
#include "ITBDSVBossList.h"
#include "ITBDSVUtils.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "TBID.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The names of the views the delete-view command takes away, in order, read while each
// view still exists.
class DeletedViewNames : public IObserver {
public:
    // Attaches for as long as the object lives. The subject is kept as a bare pointer, so it has
    // to outlive this observer; the tests declare the subject first, which destroys it last.
    explicit DeletedViewNames(ISubject* subject) : fSubject(subject)
    {
        fSubject->AttachObserver(this, IID_ITBDSVBOSSLIST);
    }
    ~DeletedViewNames() override { fSubject->DetachObserver(this, IID_ITBDSVBOSSLIST); }
    // A copy would not be attached itself, yet its destructor would detach from the subject, so
    // copying is ruled out.
    DeletedViewNames(const DeletedViewNames&) = delete;
    DeletedViewNames& operator=(const DeletedViewNames&) = delete;

    // The observer lives on the test's stack and its lifetime is the scope's, so reference
    // counting does nothing and no other interface is handed out.
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    void AddRef() const override {}
    void Release() const override {}
    void AutoAttach() override {}
    void AutoDetach() override {}
    PMIID GetAttachIID() const override { return IID_IOBSERVER; }
    void LazyUpdate(ISubject*, PMIID, MessageID) override {}
    void Update(MessageID message, ISubject*, PMIID, void* changedBy) override
    {
        // The message is the class ID of the delete command turned into a message ID. Other
        // messages on the same protocol are dropped here, before the untyped pointer below is
        // taken for a command.
        if (message != MessageID{kTBDSVDeleteBossCmdBoss.Get()} || !changedBy) return;
        const UIDList& items = static_cast<ICommand*>(changedBy)->GetItemListReference();
        InterfacePtr<IStringData> name(items.GetRef(0), IID_ISTRINGDATA);
        // A view without a readable name still adds an entry, so the number and order of deletions
        // stay right in the comparison.
        fNames.push_back(name ? name->Get().GetUTF8String() : "?");
    }

    // The tests compare the whole vector, so an extra, missing or misplaced deletion fails them.
    std::vector<std::string> fNames;

private:
    ISubject* fSubject;
};

class DSVCloseTest : public ModelHostTest {
protected:
    DSVCloseTest() : ModelHostTest("dsvclose") {}

    IDataBase* DataBase() const { return GetExecutionContextSession()->GetWorkspaceDataBase(); }
    InterfacePtr<ISubject> WorkspaceSubject() const
    {
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        return InterfacePtr<ISubject>(workspace, IID_ISUBJECT);
    }

    // A view of the project, named for the record of deletions.
    UIDRef View(const char* project, const char* name)
    {
        // The project is given by name only and need not be open: one test makes a view for a
        // project that it does not open.
        const UIDRef view = NewTestView(PMString(project));
        InterfacePtr<IStringData>(view, IID_ISTRINGDATA)->Set(PMString(name));
        return view;
    }
    // Serves views and projects alike, since both are objects in the workspace database: closing
    // one takes its UID out of use.
    bool IsOpen(const UIDRef& object) const { return DataBase()->IsValidUID(object.GetUID()); }
    int32 Registered() const
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        return manager->CountProjects();
    }
    // Both settings go through as numbers, not as yes or no, because confirm has more than two
    // values: the table below uses 1 and 2.
    bool16 Close(const UIDRef& view, int16 confirm, int16 closeProject)
    {
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        return utils->Close(confirm, closeProject);
    }
    // The don't-show-again alerts the user saw, by their IDs.
    std::vector<int32> AlertsShown() const
    {
        // The record also holds alerts that were suppressed. Those are skipped, so a question the
        // user stopped earlier gives an empty list here although it has an entry in the record.
        std::vector<int32> shown;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            if (event.fSource != UserAnswerSource::kNotShown) shown.push_back(event.fNumber);
        return shown;
    }
};

// Runs the table row by row and checks four results for each: what Close answers, which alerts
// were seen, and whether the view and its project are still there.
TEST_F(DSVCloseTest, AViewClosesAsTheUserAnswersAndTakesItsProjectWhenAsked)
{
    struct Row {
        const char* what;
        const char* project;
        // How many views the project gets. The one made last is closed; with 2, the other still
        // uses the project.
        int views;
        int16 confirm;
        int16 closeProject;
        int button;         // the scripted answer, 0 for none
        bool ticked;        // the user stopped the question earlier
        std::vector<int32> asked;
        bool viewStays;
        bool projectStays;
    };
    // The project goes only with its last view and when closeProject is 1. With two views a
    // different question is asked, and answer 2 keeps the view. The sub-project stays open and
    // nothing is asked, even with confirm and closeProject both 1.
    const Row rows[] = {
        {"last view, close the project", "Shop", 1, 1, 1, 0, false, {0x53501}, false, false},
        {"last view, question stopped", "Shop", 1, 1, 1, 0, true, {}, false, false},
        {"last view, project kept", "Shop", 1, 1, 0, 0, false, {0x53501}, false, true},
        {"one of two, yes", "Shop", 2, 1, 1, 1, false, {0x53513}, false, true},
        {"one of two, no", "Shop", 2, 1, 1, 2, false, {0x53513}, true, true},
        {"confirm 2 asks nothing", "Shop", 1, 2, 1, 0, false, {}, false, false},
        {"sub-project", "Shop/Europe", 1, 1, 1, 0, false, {}, false, true},
    };
    for (const Row& row : rows) {
        // AlertsShown reads the whole record, while a row lists only its own alerts, so the record
        // has to start empty for each row.
        HeadlessUser::Get().Reset();
        if (row.ticked) HeadlessUser::Get().SetDontShowAgainTicked(0x53501, true);
        // Some rows with 0 still expect alert 0x53501; there the answer is left to the headless
        // user.
        if (row.button) HeadlessUser::Get().QueueAlertAnswer(static_cast<int16>(row.button));
        const UIDRef project = OpenTestProject(PMString(row.project));
        UIDRef view;
        // Each pass overwrites the variable, so with two views "View 1" is the one closed and
        // "View 0" is left.
        for (int i = 0; i < row.views; ++i) view = View(row.project, ("View " + std::to_string(i)).c_str());

        // True exactly when the view is gone: a caller must not take a kept view for closed.
        EXPECT_EQ(Close(view, row.confirm, row.closeProject) != kFalse, !row.viewStays) << row.what;
        EXPECT_EQ(AlertsShown(), row.asked) << row.what;
        // A UIDRef names an object by database and UID, so it can still be asked about once the
        // object is gone.
        EXPECT_EQ(IsOpen(view), row.viewStays) << row.what;
        EXPECT_EQ(IsOpen(project), row.projectStays) << row.what;

        // Leave nothing to the next row.
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        manager->CloseAllOpenProjects();
        EXPECT_EQ(Registered(), 0) << row.what;
    }
}

TEST_F(DSVCloseTest, AViewOfAProjectThatCannotOpenStaysAndNoAlertFollows)
{
    // No project "Nowhere" is opened first, so the view names a project that cannot be found.
    const UIDRef view = View("Nowhere", "Orphan");
    EXPECT_FALSE(Close(view, 1, 1));
    EXPECT_TRUE(IsOpen(view));
    // A leftover error code would be reported to the user later, so a refused close has to end
    // with none set.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

TEST_F(DSVCloseTest, AProjectsViewsCloseLastToFirstAndUndoBringsThemBack)
{
    const UIDRef shop = OpenTestProject(PMString("Shop"));
    const UIDRef other = OpenTestProject(PMString("Other"));
    View("Shop", "First");
    const UIDRef kept = View("Other", "Kept");
    // Project names match without regard to case: this view counts as one of Shop's and is
    // expected between the other two below.
    View("SHOP", "Second");
    View("Shop", "Third");
    InterfacePtr<ISubject> subject = WorkspaceSubject();
    // Attached only now, after the views are made and before the first one closes, so that no
    // deletion is missed.
    DeletedViewNames deleted(subject);

    InterfacePtr<ITBProjectUtils> utils(shop, IID_ITBPROJECTUTILS);
    utils->CloseOpenDSVs(kTrue, kFalse);
    EXPECT_EQ(deleted.fNames, (std::vector<std::string>{"Third", "Second", "First"}));
    EXPECT_TRUE(IsOpen(shop)) << "the project was not asked to close";
    EXPECT_EQ(utils->CountDSVs(), 0);
    InterfacePtr<ITBProjectUtils> otherUtils(other, IID_ITBPROJECTUTILS);
    EXPECT_EQ(otherUtils->CountDSVs(), 1);
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty()) << "closing many views asks nothing";

    // Each view went in its own step.
    ASSERT_EQ(CmdUtils::Undo(DataBase()), kSuccess);
    // The views went as Third, Second, First, so two undo steps bring back First and then Second.
    // Third stays deleted, which gives a count of 2 with Second at index 1.
    ASSERT_EQ(CmdUtils::Undo(DataBase()), kSuccess);
    EXPECT_EQ(utils->CountDSVs(), 2);
    InterfacePtr<IStringData> name(utils->GetNthDSV(1), IID_ISTRINGDATA);
    EXPECT_EQ(name->Get().GetUTF8String(), "Second");
    EXPECT_TRUE(IsOpen(kept));
}

TEST_F(DSVCloseTest, ClosingAProjectClosesItsViewsFirst)
{
    const UIDRef shop = OpenTestProject(PMString("Shop"));
    OpenTestProject(PMString("Other"));
    View("Shop", "First");
    View("Other", "Kept");
    View("Shop", "Second");
    InterfacePtr<ISubject> subject = WorkspaceSubject();
    DeletedViewNames deleted(subject);

    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    // Goes in through the manager, not the project's own utilities, and expects the same order
    // from last to first, before the project itself goes.
    manager->CloseProject(shop);
    EXPECT_EQ(deleted.fNames, (std::vector<std::string>{"Second", "First"}));
    EXPECT_FALSE(IsOpen(shop));
    EXPECT_EQ(Registered(), 1);

    // Every view left names an open project.
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    // Only "Kept" is left; its project Other is the one still registered.
    ASSERT_EQ(views->Length(), 1);
    InterfacePtr<ITBDSVUtils> left(views->GetByIndex(0), IID_ITBDSVUTILS);
    EXPECT_TRUE(InterfacePtr<ITBProject>(left->QueryProject()));

    // Closing every project leaves no view at all.
    manager->CloseAllOpenProjects();
    EXPECT_EQ(Registered(), 0);
    // The same list pointer is read again, so this sees the list as it is after the last project
    // closed.
    EXPECT_EQ(views->Length(), 0);
}

}  // namespace
