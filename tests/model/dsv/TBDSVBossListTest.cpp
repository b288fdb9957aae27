// The workspace's list of every data source view: appending, deleting (which deletes the
// view), finding a view by its exact name, and keeping the list and the names across a
// restart of the host.

#include "ModelHostTest.h"

#include "ITBDSVBossList.h"
#include "TBID.h"

#include "database/IDataBase.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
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

}  // namespace
