// Scratch data source views built by the utility service.

#include "UtilsTestHost.h"

#include "ITBDSV.h"
#include "ITBDSVData.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "TBError.h"
#include "TBID.h"
#include "TBOpenProjects.h"

#include "objectmodel/InterfacePtr.h"

namespace {

class NonPersistentDSVTest : public UtilsTestHost {};

TEST_F(NonPersistentDSVTest, ViewOfProjectIsInitialisedAndErrorUntouched)
{
    InterfacePtr<ITBProject> project(TBOpenProjects::OpenProject("Products"), IID_ITBPROJECT);
    ASSERT_TRUE(project);
    TBError error(kTBSilentErr);

    InterfacePtr<ITBDSV> view(Utils<ITBUtils>()->QueryNonPersistentDSV2(project, error));
    ASSERT_TRUE(view);
    EXPECT_EQ(error.GetErrorCode(), kTBSilentErr);
    InterfacePtr<ITBDSVData> data(view, IID_ITBDSVDATA);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetProjectName(), PMString("Products"));
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    ASSERT_TRUE(utils);
    EXPECT_TRUE(utils->IsStarted());
    InterfacePtr<ITBProject> shown(utils->QueryProject());
    EXPECT_EQ(shown.get(), project.get());

    // Each call builds a view of its own.
    InterfacePtr<ITBDSV> second(Utils<ITBUtils>()->QueryNonPersistentDSV2(project, error));
    ASSERT_TRUE(second);
    EXPECT_NE(second.get(), view.get());
}

TEST_F(NonPersistentDSVTest, MissingProjectFailsWithError)
{
    TBError error(kTBSilentErr);
    EXPECT_EQ(Utils<ITBUtils>()->QueryNonPersistentDSV2(nullptr, error), nullptr);
    EXPECT_EQ(error.GetErrorCode(), kTBUnhandledExceptionErr);
}

}  // namespace
