// The customer-variant setting read once for every caller: its exact names, the older
// switches that still choose their variant, and the objects the selection suites make.

#include "ModelHostTest.h"

#include "ITBPreferenceManager.h"
#include "TBCustomerVariant.h"
#include "TBID.h"

#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace TBCustomerVariant;

// Writes settings through the session's preference manager and reads them back through the
// functions of TBCustomerVariant, so each check covers the way from a stored string to the object
// or service chosen.
class TBCustomerVariantTest : public ModelHostTest {
protected:
    TBCustomerVariantTest() : ModelHostTest("variant") {}

    // Returns void because ASSERT_TRUE leaves the function without a value. Its failure ends Set
    // but not the test that called it.
    static void Set(const char* key, const char* value)
    {
        InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
        ASSERT_TRUE(settings);
        settings->SetKeyValue(PMString(key), PMString(value), PMString("Tabrova"), kFalse);
    }
    // What the session's settings choose, one letter per service: auto pickup (its boss for
    // text and layout, then for the default selection), table action, header pickup, folder scan.
    static std::string Chosen()
    {
        std::string out = std::to_string(AutoPickupBoss(kFalse).Get() == kTBKestrelbyAutoPickupBoss.Get() ? 1 : 0);
        out += std::to_string(AutoPickupBoss(kTrue).Get() == kTBKestrelbyAutoPickupBoss.Get() ? 1 : 0);
        // These digits follow the two for auto pickup in the order of this list, so "001000" is
        // kTablePickupAction; the sixth and last digit is kSpaceUsageReport.
        for (eService service : {kTablePickupAction, kTableHeaderPickup, kFolderScanImport, kSpaceUsageReport})
            out += IsChosen(service) ? "1" : "0";
        return out;
    }
};

TEST_F(TBCustomerVariantTest, OneSettingChoosesTheObjectByItsExactName)
{
    EXPECT_EQ(Current(), kStandard) << "empty by default";
    EXPECT_EQ(AutoPickupBoss(kFalse).Get(), kTBAutoPickupBoss.Get());
    struct Case {
        const char* fValue;
        eVariant fVariant;
        const char* fChosen;
    };
    // The near misses, a lower-case first letter, a trailing blank and "Zelk" for "ZELK", all give
    // the standard variant: the value is neither trimmed nor compared without case.
    const Case cases[] = {
        {"", kStandard, "000000"},           {"Kestrelby", kKestrelby, "100000"}, {"kestrelby", kStandard, "000000"},
        {"Kestrelby ", kStandard, "000000"}, {"Lumivar", kLumivar, "001000"},     {"Marlowfen", kMarlowfen, "000100"},
        {"Wexmoor", kWexmoor, "000010"},     {"HARTOWE", kHartowe, "000001"},     {"ZELK", kZelk, "000001"},
        {"Zelk", kStandard, "000000"},       {"Other", kStandard, "000000"},
    };
    for (const Case& c : cases) {
        Set("CustomerVariant", c.fValue);
        EXPECT_EQ(Current(), c.fVariant) << c.fValue;
        EXPECT_EQ(Chosen(), c.fChosen) << c.fValue;
    }
    int32 count = 0;
    const Entry* table = Table(count);
    // Six entries, as many as the non-standard variants tried above. The assertion is fatal
    // because the first entry is read next.
    ASSERT_EQ(count, 6);
    EXPECT_EQ(table[0].fBoss.Get(), kTBKestrelbyAutoPickupBoss.Get()) << "the one object made in place of another";
}

TEST_F(TBCustomerVariantTest, TheOlderSwitchesStillChooseTheirVariant)
{
    Set("UseKestrelbyAutoPickup", "true");
    EXPECT_EQ(Chosen(), "100000") << "the default selection keeps the standard pickup";
    // Switched off again so that the next string shows the other switch alone.
    Set("UseKestrelbyAutoPickup", "false");
    Set("MarlowfenTableHeaderPickup", "true");
    EXPECT_EQ(Chosen(), "000100");
    // The header switch is still stored as "true": its 000100 and the 100000 of the setting add up
    // to 100100.
    Set("CustomerVariant", "Kestrelby");
    EXPECT_EQ(Chosen(), "100100") << "a stored switch and the setting together";
}

}  // namespace
