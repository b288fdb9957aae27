// Swatch drop-downs: a document's colour swatches as entries, chosen by swatch.

#include "UITestFixture.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/ISwatchList.h"
#include "objectmodel/ObjectModel.h"
#include "testing/DocumentBuilder.h"
#include "ui/IDropDownListController.h"
#include "ui/ISwatchDropDownData.h"
#include "ui/UIDumper.h"

#include <gtest/gtest.h>

namespace {

class SwatchDropDownTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        fDB = DocumentBuilder().Pages(1).Build().GetDataBase();
        ASSERT_NE(fDB, nullptr);
        // The order matters: the test expects "Red" before "Blue" at the end of the list.
        for (const auto& [name, color] : {std::pair{"Red", ISwatch::Color{ISwatch::kRGB, {255, 0, 0}}},
                                          std::pair{"Blue", ISwatch::Color{ISwatch::kRGB, {0, 0, 255}}}}) {
            InterfacePtr<ICommand> make(SwatchUtils::CreateNewSwatchCmd(fDB, PMString(name), color));
            ASSERT_EQ(CmdUtils::ProcessCommand(make), kSuccess);
        }
        fDropDown.reset(static_cast<IControlView*>(CreateObject(kSwatchDropDownWidgetBoss, IID_ICONTROLVIEW)));
        fSwatches = InterfacePtr<ISwatchDropDownData>(fDropDown, IID_ISWATCHDROPDOWNDATA);
        ASSERT_TRUE(fSwatches);
    }
    void TearDown() override
    {
        // Both pointers refer to an object of the running host, so they are released before
        // UITest::TearDown() stops it.
        fSwatches.reset();
        fDropDown.reset();
        UITest::TearDown();
    }

    UID SwatchNamed(const char* name) const
    {
        InterfacePtr<ISwatchList> list(SwatchUtils::QuerySwatchList(fDB));
        // Without a swatch list the answer is kInvalidUID, the same value GetSelectedSwatch()
        // gives for no swatch, so compare a found UID only after a successful selection.
        return list ? list->FindSwatch(PMString(name)) : kInvalidUID;
    }
    std::string Dump() const { return UIDumper::DumpWidget(fDropDown); }

    IDataBase* fDB = nullptr;
    InterfacePtr<IControlView> fDropDown;
    InterfacePtr<ISwatchDropDownData> fSwatches;
};

TEST_F(SwatchDropDownTest, TheDocumentsSwatchesAreListedAndChosenBySwatch)
{
    fSwatches->SetSwatchList(fDB, ISwatchDropDownData::kColorSwatchKind, kTrue);
    EXPECT_EQ(fSwatches->GetDataBase(), fDB);
    const std::string listed = Dump();
    // rfind() with position 0 can match only at the start, so this is a prefix test. Entries
    // between "[None]" and "Red" are left open.
    EXPECT_EQ(listed.rfind("swatch-drop-down 0x0 (0,0,0,0) entries [\"[None]\", ", 0), 0u) << listed;
    // The closing bracket in the pattern makes the two new swatches the last entries, in the order
    // they were made.
    EXPECT_NE(listed.find("\"Red\", \"Blue\"]"), std::string::npos) << listed;
    EXPECT_EQ(fSwatches->GetSelectedSwatch(), kInvalidUID);

    ASSERT_TRUE(fSwatches->SelectSwatch(SwatchNamed("Blue")));
    EXPECT_EQ(fSwatches->GetSelectedSwatch(), SwatchNamed("Blue"));
    // A UID that is not listed is refused, and the earlier choice of "Blue" has to survive the
    // failed call.
    EXPECT_FALSE(fSwatches->SelectSwatch(UID(999999)));
    EXPECT_EQ(fSwatches->GetSelectedSwatch(), SwatchNamed("Blue"));
    // The "[None]" entry names no swatch.
    InterfacePtr<IDropDownListController>(fDropDown, IID_IDROPDOWNLISTCONTROLLER)->Select(0);
    EXPECT_EQ(fSwatches->GetSelectedSwatch(), kInvalidUID);

    // Without the "[None]" entry, and for a kind of swatch the host has none of.
    fSwatches->SetSwatchList(fDB, ISwatchDropDownData::kColorSwatchKind, kFalse);
    EXPECT_EQ(Dump().find("[None]"), std::string::npos);
    EXPECT_EQ(fSwatches->GetSelectedSwatch(), kInvalidUID);
    // The whole dump is compared, so entries left from the list before would fail the test.
    fSwatches->SetSwatchList(fDB, 0x1F05, kFalse);
    EXPECT_EQ(Dump(), "swatch-drop-down 0x0 (0,0,0,0) entries []\n");
}

}  // namespace
