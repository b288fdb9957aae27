// Scratch data source views built by the utility service.

#include "ModelHostTest.h"

#include "ITBDSV.h"
#include "ITBDSVData.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBID.h"
#include "../project/TBTestProjects.h"

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "base/WideString.h"
#include "layout/IBlackBoxCommands.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "objectmodel/InterfacePtr.h"

#include <string>
#include <vector>

namespace {

class NonPersistentDSVTest : public ModelHostTest {};

TEST_F(NonPersistentDSVTest, ViewOfProjectIsInitialisedAndErrorUntouched)
{
    InterfacePtr<ITBProject> project(OpenTestProject("Products"), IID_ITBPROJECT);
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
    EXPECT_GT(utils->GetPopulateCount(), 0);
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

// The bytes of a view package: the data source name, then the view's XML.
std::vector<uint8> Package(const char* dataSource)
{
    InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamWrite());
    WideString name(dataSource);
    name.ReadWrite(stream.get());
    std::vector<uint8> bytes = stream->GetBytes();
    const std::string xml = "<?xml version=\"1.0\" standalone=\"yes\"?><tabrova/>";
    bytes.insert(bytes.end(), xml.begin(), xml.end());
    return bytes;
}

TEST_F(NonPersistentDSVTest, DataSourceOfTheViewPackageKeptWithAnItem)
{
    DocumentBuilder builder;
    ASSERT_NE(builder.Pages(1).TextFrame(0, PMRect(10, 10, 200, 100), "Rule").Build(), UIDRef::gNull);
    const UIDRef item = builder.GetFrame(0);
    Utils<IBlackBoxCommands> commands;
    ASSERT_TRUE(commands);
    const uint32 key = kTBPluginID.Get();

    EXPECT_EQ(Utils<ITBUtils>()->GetBlackBoxDataSource(item), WideString()) << "no package";
    EXPECT_EQ(Utils<ITBUtils>()->GetBlackBoxDataSource(UIDRef::gNull), WideString()) << "no item";

    ASSERT_EQ(commands->AddEntry(item, key + 1, Package("Other")), kSuccess);
    EXPECT_EQ(Utils<ITBUtils>()->GetBlackBoxDataSource(item), WideString()) << "another plug-in's entry";

    ASSERT_EQ(commands->AddEntry(item, key, Package("Produkte \xC3\xBC")), kSuccess);
    EXPECT_EQ(Utils<ITBUtils>()->GetBlackBoxDataSource(item), WideString("Produkte \xC3\xBC"));

    std::vector<uint8> cut = Package("Products");
    cut.resize(9);
    ASSERT_EQ(commands->AddEntry(item, key, cut), kSuccess);
    EXPECT_EQ(Utils<ITBUtils>()->GetBlackBoxDataSource(item), WideString()) << "a name cut short";
}

}  // namespace
