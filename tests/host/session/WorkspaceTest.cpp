// The session workspace: made when missing, kept across save and reopen, refused when its
// file is not a workspace; the active context.

#include "SessionTestFixture.h"

#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "session/IActiveContext.h"
#include "session/IApplication.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "session/IWorkspaceUIFlag.h"

#include <fstream>

namespace {

// Runs sessions against a workspace file inside the sandbox directory. One test changes
// preferences, saves, and reads them back through a second session; one offers files that must be
// refused, after which the session has no workspace database; one attaches an observer to the
// session's own subject and follows a change of the active document. Preferences are reached
// through QuerySessionPreferences or as interfaces of the workspace itself, and need a workspace
// that did open.
class WorkspaceTest : public SessionTest {
protected:
    std::filesystem::path WorkspaceFile() const { return fSandbox / "Preferences" / "Workspace.tzdb"; }
};

TEST_F(WorkspaceTest, APersistentAddInKeepsItsValueAcrossSaveAndReopen)
{
    EXPECT_EQ(SessionSetup::GetDefaultWorkspaceFile(), WorkspaceFile());
    ASSERT_FALSE(std::filesystem::exists(WorkspaceFile()));
    ASSERT_EQ(fSession->OpenWorkspace(WorkspaceFile()), kSuccess);
    {
        InterfacePtr<ITestPrefs> prefs(QuerySessionPreferences<ITestPrefs>());
        ASSERT_TRUE(prefs);
        // A new workspace gives defaults: 0 here and an enabled flag below. Both are then moved
        // away from them, so a reopened workspace that merely gave defaults would fail.
        EXPECT_EQ(prefs->GetValue(), 0);
        prefs->SetValue(1234);
        InterfacePtr<IWorkspaceUIFlag> flag(QuerySessionPreferences<IWorkspaceUIFlag>());
        ASSERT_TRUE(flag);
        EXPECT_TRUE(flag->IsEnabled());
        flag->SetValue(0);
    }
    // The preference pointers went out of scope with the block above, so none of them outlives the
    // session replaced below.
    ASSERT_EQ(fSession->SaveWorkspace(), kSuccess);
    ASSERT_TRUE(std::filesystem::exists(WorkspaceFile()));

    // A new session reads it back.
    fSession = SessionSetup::CreateSession();
    ASSERT_TRUE(fSession);
    EXPECT_EQ(fSession->QueryWorkspace(), nullptr);
    ASSERT_EQ(fSession->OpenWorkspace(WorkspaceFile()), kSuccess);
    InterfacePtr<IWorkspace> workspace(fSession->QueryWorkspace());
    ASSERT_TRUE(workspace);
    EXPECT_EQ(GetClass(workspace), kWorkspaceBoss);
    EXPECT_EQ(::GetDataBase(workspace), fSession->GetWorkspaceDataBase());
    InterfacePtr<ITestPrefs> prefs(workspace, IID_ITESTPREFS);
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->GetValue(), 1234);
    InterfacePtr<IWorkspaceUIFlag> flag(workspace, IID_IWORKSPACEUIFLAG);
    EXPECT_FALSE(flag->IsEnabled());
    InterfacePtr<ISubject> subject(workspace, IID_ISUBJECT);
    EXPECT_TRUE(subject);
}

TEST_F(WorkspaceTest, AFileThatIsNotAWorkspaceIsRefused)
{
    std::filesystem::create_directories(WorkspaceFile().parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is opened.
    std::ofstream(WorkspaceFile()) << "not a database";
    EXPECT_NE(fSession->OpenWorkspace(WorkspaceFile()), kSuccess);
    EXPECT_EQ(fSession->GetWorkspaceDataBase(), nullptr);

    // A database whose root is something else.
    const std::filesystem::path other = fSandbox / "other.tzdb";
    {
        std::unique_ptr<IDataBase> db = DataBaseFactory::CreateDataBase("other");
        // This file is a proper database; only the class of its root object keeps it from being a
        // workspace.
        db->SetRootUID(db->NewUID(kTestSubjectBoss));
        ASSERT_EQ(db->SaveAs(other), kSuccess);
    }
    EXPECT_NE(fSession->OpenWorkspace(other), kSuccess);
    EXPECT_EQ(fSession->GetWorkspaceDataBase(), nullptr);
    EXPECT_EQ(QuerySessionPreferences<ITestPrefs>(), nullptr);
}

TEST_F(WorkspaceTest, TheActiveContextAnnouncesANewFrontDocumentOnce)
{
    ASSERT_EQ(fSession->OpenWorkspace(WorkspaceFile()), kSuccess);
    IActiveContext* context = fSession->GetActiveContext();
    ASSERT_TRUE(context);
    InterfacePtr<IWorkspace> workspace(fSession->QueryWorkspace());
    EXPECT_EQ(context->GetContextWorkspace(), workspace.get());
    EXPECT_EQ(context->GetContextDocumentRef(), UIDRef());

    InterfacePtr<ISubject> subject(fSession, IID_ISUBJECT);
    InterfacePtr<IObserver> observer = Create<IObserver>(kTestObserverBoss);
    TestObserver* o = Impl_<TestObserver>(observer);
    o->fName = "o";
    PMIID changedPart;
    // For this message the changer is a ContextChange. The part is copied out inside the hook, so
    // the test does not rely on that object after the call.
    o->fOnUpdate = [&] { changedPart = static_cast<IActiveContext::ContextChange*>(o->fLastChangedBy)->fChangedPart; };
    subject->AttachObserver(observer, IID_IACTIVECONTEXT);

    const UIDRef document(fSession->GetWorkspaceDataBase(), UID(7));
    context->SetContextDocument(document);
    // Setting the same document again is no change, so the log must still hold a single line.
    context->SetContextDocument(document);
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"o update " + std::to_string(kActiveContextChangedMessage.Get())}));
    EXPECT_EQ(changedPart, kActiveContextDocumentPart);
    EXPECT_EQ(context->GetContextDocumentRef(), document);
    // fWatched is not set on this observer, so it is detached by hand before it goes.
    subject->DetachObserver(observer, IID_IACTIVECONTEXT);

    InterfacePtr<IApplication> application(fSession->QueryApplication());
    ASSERT_TRUE(application);
    EXPECT_TRUE(InterfacePtr<ISubject>(application, IID_ISUBJECT));
}

}  // namespace
