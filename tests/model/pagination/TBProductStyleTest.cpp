// The product template object: what it holds between Initialise and the run, and a run
// without a product failing with its text.

#include "ModelHostTest.h"

#include "ITBProductStyle.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "testing/DocumentBuilder.h"

#include <gtest/gtest.h>

namespace {

class TBProductStyleTest : public ModelHostTest {
protected:
    TBProductStyleTest() : ModelHostTest("productstyle") {}

    ITBProductStyle* NewStyle() const
    {
        return static_cast<ITBProductStyle*>(::CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE));
    }
};

TEST_F(TBProductStyleTest, HoldsItsItemsAndSettingsAndFailsARunWithoutProductWithItsText)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).TextFrame(0, PMRect(36, 36, 336, 236), WideString("Name")).Build();
    ASSERT_NE(document, UIDRef::gNull);
    InterfacePtr<ITBProductStyle> style(NewStyle());
    ASSERT_TRUE(style);
    style->Initialise(UIDList(builder.GetFrame(0)), 1);
    ASSERT_EQ(style->GetUIDList().Length(), 1);
    EXPECT_EQ(style->GetUIDList()[0], builder.GetFrame(0).GetUID());
    EXPECT_TRUE(style->ApplyPostPaginationRules(nullptr, nullptr, nullptr));
    EXPECT_FALSE(style->HasKeepWithNextOverride());

    PMString error;
    EXPECT_NE(style->PopulateAndApplyPaginationRules(&error), kSuccess);
    EXPECT_FALSE(error.IsEmpty());
    // Without a place for the text the run still fails.
    EXPECT_NE(style->PopulateAndApplyPaginationRules(nullptr), kSuccess);

    style->SetUIDList(UIDList(document.GetDataBase()));
    EXPECT_EQ(style->GetUIDList().Length(), 0);
}

}  // namespace
