// The auto pickup dialog (324) on the catalogue's view: the patterns checked against the
// field names, stored through a command that undo takes back, and picked up from the text
// selection; the prototype button.

#include "ToolDialogsFixture.h"

#include "ITBAutoPickupData.h"

namespace auto_pickup_dialog_test {

// Runs the pickup dialog with a scripted user and checks three results: the box PressOK reports as
// refused (0 when accepted), the alerts, and the data left on the view. The function given to
// RunDialog works while the dialog is open; the stored data is read after it returns. A refusal
// leaves the dialog open, so those runs must end with Cancel. Stored() joins the view's data as
// start|end|flag, and "||1" is its state before anything is stored.
constexpr uint32 kStart = 0x8ccf0;
constexpr uint32 kEnd = 0x8ccf1;

class TBUIAutoPickupDialogTest : public ToolDialogsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ToolDialogsTest::SetUp());
        ASSERT_TRUE(OpenCatalogue());
    }
    std::string Stored() const
    {
        InterfacePtr<ITBAutoPickupData> data(fView, IID_ITBAUTOPICKUPDATA);
        // Matches no expected text, so a view without the interface fails as a plain comparison
        // instead of a null dereference.
        if (!data) return "(no data)";
        return data->GetPattern().GetUTF8String() + "|" + data->GetRecordEnd().GetUTF8String() + "|" +
               std::to_string(data->GetAddNewRecords());
    }
};

TEST_F(TBUIAutoPickupDialogTest, PatternsNamingNoFieldOrNoRecordEndAreRefusedWithTheirFocus)
{
    struct Case {
        const char* fStart;
        const char* fEnd;
        uint32 fFocus;
        const char* fAlert;
    };
    // In the last case both boxes name the unknown field Cost and the focus goes to the start box,
    // so the start pattern is checked before the end pattern.
    const Case cases[] = {
        {"[SKU] [Name]", "", kEnd,
         "No end of record identifier specified. These can be any standard character sequence, including meta "
         "characters - ^p, ^t, etc"},
        {"[sku] [Name]", "[Price]^p", kStart, "Field 'sku' Does Not Exist (Field Names are Case Sensitive)"},
        {"[SKU]", "[Cost]^p", kEnd, "Field 'Cost' Does Not Exist (Field Names are Case Sensitive)"},
        {"[SKU] [Cost]", "[Cost]^p", kStart, "Field 'Cost' Does Not Exist (Field Names are Case Sensitive)"},
    };
    // One dialog serves all four cases: each refusal keeps it open, and the next case overwrites
    // both boxes.
    RunDialog(kTBUIPickupDialogRsrcID, fView, [&](cleansing_test::OpenDialog& dialog) {
        for (const Case& c : cases) {
            HeadlessUser::Get().ClearRecord();
            EXPECT_EQ(PressOK(dialog, {{kStart, c.fStart}, {kEnd, c.fEnd}}), c.fFocus) << c.fStart << " / " << c.fEnd;
            EXPECT_EQ(Alerts(), std::vector<std::string>{c.fAlert}) << c.fStart << " / " << c.fEnd;
        }
        dialog.Click(kCancelButtonWidgetID);
    });
    EXPECT_EQ(Stored(), "||1") << "Cancel stores nothing";
    // The first two starts are accepted with an empty record end, which the bracketed pattern
    // above was refused for. The third shows that [*] passes the field name check in either box.
    for (const auto& pattern : {std::pair{"REGEX:(?<SKU>TB-\\d+)", ""}, std::pair{"USECHARSTYLES", ""},
                                std::pair{"[SKU] [*]", "[*] [Price]^p"}}) {
        // Named copies: not every compiler lets a lambda capture a structured binding.
        const char* const start = pattern.first;
        const char* const end = pattern.second;
        HeadlessUser::Get().ClearRecord();
        RunDialog(kTBUIPickupDialogRsrcID, fView, [&](cleansing_test::OpenDialog& dialog) {
            EXPECT_EQ(PressOK(dialog, {{kStart, start}, {kEnd, end}}), 0u) << start;
        });
        EXPECT_TRUE(Alerts().empty()) << start;
        // The trailing 1 is the flag's starting value, as these runs leave the check box alone.
        EXPECT_EQ(Stored(), std::string(start) + "|" + end + "|1");
    }
}

TEST_F(TBUIAutoPickupDialogTest, OKStoresUndoablyAndPicksUpTheSelectedText)
{
    RunDialog(kTBUIPickupDialogRsrcID, fView, [&](cleansing_test::OpenDialog& dialog) {
        // Unchecked because the flag starts as 1: only a stored 0 shows that the box reaches the
        // view.
        dialog.fUtils->SetChecked(WidgetID(0x8ccf2), kFalse, kTrue);
        EXPECT_EQ(PressOK(dialog, {{kStart, "[SKU]"}, {kEnd, "^p"}}), 0u);
    });
    EXPECT_EQ(Stored(), "[SKU]|^p|0") << "stored without a selection";
    // A second dialog has to read its texts from the view, since nothing is left of the first. It
    // is cancelled, so the undo below still meets the first dialog's store.
    RunDialog(kTBUIPickupDialogRsrcID, fView, [&](cleansing_test::OpenDialog& dialog) {
        EXPECT_EQ(Text(dialog, kStart), "[SKU]") << "the view's patterns shown again";
        EXPECT_FALSE(dialog.fUtils->IsChecked(WidgetID(0x8ccf2)));
        dialog.Click(kCancelButtonWidgetID);
    });
    // The patterns live on the view, so the undo goes to the view's database and not to a
    // document's.
    ASSERT_EQ(CmdUtils::Undo(fView.GetDataBase()), kSuccess);
    EXPECT_EQ(Stored(), "||1") << "undo restores the view's data";

    DocumentBuilder builder;
    // Each key is followed by a paragraph end, which the record end ^p matches, so the text holds
    // two records.
    fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), "TB-100\rTB-200\r").Build();
    fStory = builder.GetStory(0);
    // The selection has to stand before OK is pressed; the same patterns without one were only
    // stored.
    SelectStory();
    RunDialog(kTBUIPickupDialogRsrcID, fView, [&](cleansing_test::OpenDialog& dialog) {
        EXPECT_EQ(PressOK(dialog, {{kStart, "[SKU]"}, {kEnd, "^p"}}), 0u);
    });
    EXPECT_EQ(Links(), (std::vector<std::string>{"TB-200/SKU", "TB-100/SKU"})) << "the selected keys picked up";
}

TEST_F(TBUIAutoPickupDialogTest, ThePrototypeWithoutASelectionClearsBothPatterns)
{
    RunDialog(kTBUIPickupDialogRsrcID, fView, [&](cleansing_test::OpenDialog& dialog) {
        // Both boxes are filled first, so that finding them empty afterwards is the button's
        // doing.
        dialog.fUtils->SetTextUTF8(WidgetID(kStart), "[SKU]", kTrue);
        dialog.fUtils->SetTextUTF8(WidgetID(kEnd), "^p", kTrue);
        dialog.Click(WidgetID(0x8ccf3));
        EXPECT_EQ(Text(dialog, kStart), "");
        EXPECT_EQ(Text(dialog, kEnd), "");
        dialog.Click(kCancelButtonWidgetID);
    });
}

}  // namespace auto_pickup_dialog_test
