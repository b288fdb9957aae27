// The workspace's list of every data source view: appending, deleting (which deletes the
// view), finding a view by its exact name, and keeping the list and the names across a
// restart of the host; the new-view and delete-view commands that enter views in it and
// take them out, which is what the project's own view count follows.

#include "ModelHostTest.h"
#include "SubjectRecorder.h"
#include "../project/TBTestProjects.h"

#include "ITBCommands.h"
#include "ITBDSVBossList.h"
#include "ITBDSVData.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVFieldView.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProjectUtils.h"
#include "TBFieldDefinition.h"
#include "TBID.h"

#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/Utils.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"

#include <gtest/gtest.h>

namespace {

class DSVBossListTest : public ModelHostTest {
protected:
    DSVBossListTest() : ModelHostTest("dsvlist") {}

    IDataBase* DataBase() const { return GetExecutionContextSession()->GetWorkspaceDataBase(); }

    InterfacePtr<ITBDSVBossList> List() const
    {
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        return InterfacePtr<ITBDSVBossList>(workspace, IID_ITBDSVBOSSLIST);
    }

    UID NewView(const char* name) const
    {
        const UID uid = DataBase()->NewUID(kTBDSVBoss);
        InterfacePtr<IStringData> viewName(DataBase(), uid, IID_ISTRINGDATA);
        viewName->Set(PMString(name));
        return uid;
    }
};

TEST_F(DSVBossListTest, FindsTheFirstViewOfExactlyTheName)
{
    auto list = List();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetByName("Products"), UIDRef()) << "an empty list finds nothing";
    const UID first = NewView("Products");
    const UID second = NewView("Products");
    const UID other = NewView("Prices");
    list->Append(kInvalidUID);
    for (UID uid : {first, second, other}) list->Append(uid);
    EXPECT_EQ(list->Length(), 3);
    EXPECT_EQ(list->GetByName("Products"), UIDRef(DataBase(), first));
    EXPECT_EQ(list->GetByName("Prices"), UIDRef(DataBase(), other));
    EXPECT_EQ(list->GetByName("products"), UIDRef()) << "names differ by letter case";
    EXPECT_EQ(list->GetByIndex(1), UIDRef(DataBase(), second));
}

TEST_F(DSVBossListTest, DeletingTakesTheFirstEntryAndDeletesTheView)
{
    auto list = List();
    ASSERT_TRUE(list);
    const UID view = NewView("Products");
    list->Append(view);
    list->Append(view);
    ASSERT_EQ(list->Length(), 2);
    list->Delete(kInvalidUID);
    list->Delete(UID(0x7FFFFF));
    EXPECT_EQ(list->Length(), 2);
    list->Delete(view);
    EXPECT_EQ(list->Length(), 1);
    EXPECT_FALSE(DataBase()->IsValidUID(view));
}

TEST_F(DSVBossListTest, ListAndNamesSurviveARestart)
{
    const UID prices = NewView("Prices");
    const UID products = NewView("Products");
    List()->Append(prices);
    List()->Append(products);
    ASSERT_NO_FATAL_FAILURE(Restart());
    auto list = List();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Length(), 2);
    EXPECT_EQ(list->GetByName("Products").GetUID(), products);
    EXPECT_EQ(list->GetByName("Prices").GetUID(), prices);
}

// A view made by the command shows every field of its project as a column, sits in the
// list and is counted by its project; the delete command takes it out and deletes it, and
// the workspace hears both while the view exists.
TEST_F(DSVBossListTest, ViewCommandsEnterViewsInTheListAndTakeThemOut)
{
    const UIDRef project = OpenTestProject("Shop");
    InterfacePtr<ITBFieldDefinitionList> fields(project, IID_ITBFIELDDEFINITIONLIST);
    for (const char* name : {"SKU", "Name"}) {
        auto* field = new TBFieldDefinition;
        field->SetName(name);
        fields->Append(field);
    }
    InterfacePtr<ITBProjectUtils> projectViews(project, IID_ITBPROJECTUTILS);
    InterfacePtr<IWorkspace> queried(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ISubject> workspace(queried, IID_ISUBJECT);
    SubjectRecorder heard(workspace, IID_ITBDSVBOSSLIST);
    Utils<ITBCommands> commands;

    InterfacePtr<ICommand> make(commands->QueryTBDSVNewBossCmd(project, "Shop view", kFalse, kTrue));
    ASSERT_EQ(commands->ProcessCommand(make, kFalse, nullptr), kSuccess);
    UIDRef view = make->GetItemListReference().GetRef(0);
    EXPECT_EQ(List()->GetByName("Shop view"), view);
    EXPECT_EQ(InterfacePtr<ITBDSVData>(view, IID_ITBDSVDATA)->GetProjectName(), PMString("Shop"));
    EXPECT_EQ(InterfacePtr<IIntData>(view, IID_IINTDATA)->Get(), 0) << "unlocked";
    InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST);
    ASSERT_EQ(columns->Length(), 2);
    EXPECT_EQ(columns->GetByIndex(1)->GetName(), PMString("Name"));
    EXPECT_TRUE(columns->GetByIndex(1)->GetVisibleFlag());
    ASSERT_EQ(projectViews->CountDSVs(), 1);
    EXPECT_EQ(projectViews->GetNthDSV(0), view);
    EXPECT_EQ(projectViews->GetNthDSV(1), UIDRef::gNull);
    // A view of another project is in the list but not counted by this one.
    ASSERT_TRUE(NewTestView("Other").GetDataBase());
    EXPECT_EQ(projectViews->CountDSVs(), 1);

    InterfacePtr<ICommand> remove(commands->QueryTBDSVDeleteBossCmd(view));
    ASSERT_EQ(commands->ProcessCommand(remove, kFalse, nullptr), kSuccess);
    EXPECT_EQ(List()->Length(), 1);
    EXPECT_FALSE(DataBase()->IsValidUID(view.GetUID()));
    EXPECT_EQ(projectViews->CountDSVs(), 0);
    ASSERT_EQ(heard.Immediate().size(), 2u);
    EXPECT_EQ(heard.Immediate()[0].fMessage, MessageID{kTBDSVNewBossCmdBoss.Get()});
    EXPECT_EQ(heard.Immediate()[1].fMessage, MessageID{kTBDSVDeleteBossCmdBoss.Get()});
}

// What cannot be made makes nothing: no project, no project boss, or a project whose data
// source cannot be loaded (listed, but with nothing on disk to load it from).
TEST_F(DSVBossListTest, NewViewCommandFailsVisiblyAndMakesNothing)
{
    ASSERT_TRUE(OpenTestProject("Shop").GetDataBase());
    const UIDRef unloadable(DataBase(), DataBase()->NewUID(kTBProjectBoss));
    InterfacePtr<ITBProject> ghost(unloadable, IID_ITBPROJECT);
    dynamic_cast<TBProject*>(ghost.get())->SetProjectName("Ghost");
    InterfacePtr<ITBProjectManager>(QuerySessionPreferences<ITBProjectManager>())->Append(unloadable);
    Utils<ITBCommands> commands;
    const int32 objects = static_cast<int32>(DataBase()->GetUIDs().size());
    struct Case {
        const char* fName;
        UIDRef fProject;
        bool16 fLoadDefaults;
    };
    for (const Case& c : {Case{"no project", UIDRef(DataBase(), kInvalidUID), kFalse},
                          Case{"not a project", NewTestView("Shop"), kFalse},
                          Case{"a project that cannot load", unloadable, kTrue}}) {
        SCOPED_TRACE(c.fName);
        const int32 listed = List()->Length();
        InterfacePtr<ICommand> make(commands->QueryTBDSVNewBossCmd(c.fProject, "View", c.fLoadDefaults, kFalse));
        PMString error;
        EXPECT_EQ(commands->ProcessCommand(make, kFalse, &error), kFailure);
        EXPECT_EQ(List()->Length(), listed);
        EXPECT_EQ(make->GetItemListReference().Length(), 0);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    EXPECT_EQ(static_cast<int32>(DataBase()->GetUIDs().size()), objects + 1) << "only the test's own view";
}

}  // namespace
