// The preference value editor, opened through the dialog service and answered by the
// scripted user: choices split and trimmed, a number checked before it is taken, a check
// box for true or false, and a value reported only when it changed.

#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/DialogScript.h"

#include <string>
#include <vector>

namespace {

constexpr int32 kEditor = 480;
constexpr WidgetID kValueEdit{0xa4208};
constexpr WidgetID kCheckBox{0xa420b};
constexpr WidgetID kChoices{0xa420c};

class TBUIPreferenceValueEditorTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        // What the start-up told the user is not the dialog's.
        HeadlessUser::Get().ClearRecord();
    }
    bool16 Edit(const char* name, PMString& value, int32 type, const char* choices = "")
    {
        return Utils<ITBUIDialogs>()->EditPreferenceValue(PMString(name), value, type, PMString(choices));
    }
    static std::vector<std::string> Items(ITBUIUtils* utils)
    {
        std::vector<std::string> items;
        for (int32 i = 0; i < utils->GetListLength(kChoices); ++i)
            items.push_back(utils->GetListString(kChoices, i).GetUTF8String());
        return items;
    }
};

TEST_F(TBUIPreferenceValueEditorTest, ChoicesAreSplitTrimmedAndEndAtAnEmptyOne)
{
    std::vector<std::string> items;
    std::string selected;
    HeadlessUser::Get().QueueDialogCallback(kEditor, [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        items = Items(utils);
        selected = utils->GetSelectedString(kChoices).GetUTF8String();
        utils->SelectIndex(kChoices, 2, kTrue, kTrue);
    });
    PMString value(" b");
    EXPECT_TRUE(Edit("Delimiter", value, ITBUIDialogs::kChoice, "a, b ,c"));
    EXPECT_EQ(items, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(selected, "b");
    EXPECT_EQ(value.GetUTF8String(), "c");

    HeadlessUser::Get().QueueDialogCallback(kEditor, [&](IPMUnknown* panel) {
        items = Items(InterfacePtr<ITBUIUtils>(panel, IID_ITBUIUTILS));
    });
    value = PMString("a");
    EXPECT_FALSE(Edit("Delimiter", value, ITBUIDialogs::kChoice, "a,,b")) << "confirmed unchanged";
    EXPECT_EQ(items, (std::vector<std::string>{"a"}));
}

TEST_F(TBUIPreferenceValueEditorTest, ANumberIsCheckedAndStoredAsTypedOrKeptOnCancel)
{
    using Step = DialogStep;
    HeadlessUser::Get().QueueDialogScript(kEditor, {StepOf(Step::Kind::kSet, kValueEdit, PMString("abc")),
                                                    StepOf(Step::Kind::kOK),
                                                    StepOf(Step::Kind::kSet, kValueEdit, PMString("12.5")),
                                                    StepOf(Step::Kind::kOK)});
    PMString value("10");
    EXPECT_TRUE(Edit("Timeout", value, ITBUIDialogs::kNumber));
    EXPECT_EQ(value.GetUTF8String(), "12.5");
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "Please enter a number.");

    HeadlessUser::Get().QueueDialogScript(kEditor, {StepOf(Step::Kind::kSet, kValueEdit, PMString("99")), StepOf(Step::Kind::kCancel)});
    EXPECT_FALSE(Edit("Timeout", value, ITBUIDialogs::kNumber));
    EXPECT_EQ(value.GetUTF8String(), "12.5");
}

TEST_F(TBUIPreferenceValueEditorTest, TrueOrFalseIsACheckBoxWrittenBackInLowerCase)
{
    bool16 checked = kFalse;
    HeadlessUser::Get().QueueDialogCallback(kEditor, [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        checked = utils->IsChecked(kCheckBox);
        EXPECT_FALSE(utils->IsWidgetVisible(kValueEdit)) << "the value's edit box is away";
    });
    PMString value("TRUE");
    EXPECT_TRUE(Edit("Live search", value, ITBUIDialogs::kTrueFalse));
    EXPECT_TRUE(checked);
    EXPECT_EQ(value.GetUTF8String(), "true");
}

}  // namespace
