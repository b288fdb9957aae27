// The customer table pickups as the text utilities and the cell-selection pickup reach them:
// the document pickup is made and counted, and the header pickup, not available in this
// build, says so instead of pretending to have read anything.

#include "ModelHostTest.h"

#include "ITBCustomerTablePickup.h"
#include "ITBTextUtils.h"
#include "TBError.h"
#include "TBLumivarTablePickup.h"

#include "base/UID.h"
#include "objectmodel/Utils.h"

#include <gtest/gtest.h>

namespace {

class TBCustomerTablePickupTest : public ModelHostTest {
protected:
    TBCustomerTablePickupTest() : ModelHostTest("tablepickup") {}
};

TEST_F(TBCustomerTablePickupTest, TheTextUtilitiesDocumentPickupRunsTheCustomerPickup)
{
    Utils<ITBTextUtils> text;
    ASSERT_TRUE(text);
    const int32 before = TBLumivarTablePickup::GetPickupCount();
    EXPECT_TRUE(text->DoLumivarTablePickup(UIDRef::gNull, nullptr));
    EXPECT_EQ(TBLumivarTablePickup::GetPickupCount(), before + 1);
}

TEST_F(TBCustomerTablePickupTest, TheHeaderPickupRaisesThatItIsNotAvailable)
{
    Utils<ITBCustomerTablePickup> pickup;
    ASSERT_TRUE(pickup);
    try {
        pickup->PickupTableHeader(nullptr, nullptr, nullptr);
        ADD_FAILURE() << "no error raised";
    } catch (const TBError& error) {
        EXPECT_NE(error.GetErrorText().GetUTF8String().find("not available yet"), std::string::npos)
            << error.GetErrorText().GetUTF8String();
    }
}

}  // namespace
