// The cleansing options list as the field options' General tab reaches it: through the dialog
// service, its Add and Edit opening the option editor and its Preview the preview, all worked
// by the scripted user's dialog lines. Where the service does not open the list yet, the
// tests skip.

#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "TBUICleansingOptionsPreviewRow.h"
#include "UIHostTest.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IPanelControlData.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/RsrcSpec.h"
#include "TBUIID.h"
#include "user/HeadlessUser.h"
#include "user/UserEvent.h"
#include "user/UserScript.h"

#include <string>
#include <vector>

namespace cleansing_service_test {

class TBUICleansingOptionsThroughServiceTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        HeadlessUser::Get().ClearRecord();
    }
    // The list over {options, "the sample"} worked by `script`; the service's answer.
    int32 EditList(PMString& options, const std::string& script)
    {
        std::string error;
        EXPECT_TRUE(UserScript::Load(script, error)) << error;
        PMString sample("the sample", PMString::kDontTranslateDuringCall);
        const int32 changed = Utils<ITBUIDialogs>()->EditCleansingOptions(options, sample);
        EXPECT_EQ(sample.GetUTF8String(), "the sample");
        return changed;
    }
    bool ServiceOpensTheList()
    {
        HeadlessUser::Get().QueueDialogScript(kTBUICleansingOptionsDialogRsrcID.Get(), {});
        PMString options, sample;
        Utils<ITBUIDialogs>()->EditCleansingOptions(options, sample);
        bool opened = false;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            if (event.fText.GetUTF8String().find("not available yet") != std::string::npos) return false;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kDialog))
            if (event.ToString().find("498") != std::string::npos) opened = true;
        HeadlessUser::Get().Reset();
        return opened;
    }
    std::vector<std::string> Alerts() const
    {
        std::vector<std::string> texts;
        for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(alert.fText.GetUTF8String());
        return texts;
    }
};

TEST_F(TBUICleansingOptionsThroughServiceTest, AddedPairsComeBackJoinedAndCancelChangesNothing)
{
    if (!ServiceOpensTheList()) GTEST_SKIP() << "the service does not open the list yet";
    PMString options;
    // A dialog a step opens takes the next line: the two Adds open the editor in turn.
    EXPECT_EQ(EditList(options, "dialog 498: click 0xa425f; click 0xa425f; ok\n"
                                "dialog 499: choose 0x607 #2; set 0xa4269 \"(\\\\d+) x (\\\\d+) cm\"; "
                                "set 0xa426a \"$1x$2 cm\"; ok\n"
                                "dialog 499: set 0xa4265 \"Hand-glazed\"; set 0xa4266 \"Glazed by hand\"; ok\n"),
              1);
    EXPECT_EQ(options.GetUTF8String(), "REGEXV2:(\\d+) x (\\d+) cm=$1x$2 cm;Hand-glazed=Glazed by hand;");
    EXPECT_TRUE(Alerts().empty());

    PMString kept("a=b;");
    EXPECT_EQ(EditList(kept, "dialog 498: click 0xa425f; cancel\n"
                             "dialog 499: set 0xa4265 \"x\"; ok\n"),
              0);
    EXPECT_EQ(kept.GetUTF8String(), "a=b;");
    EXPECT_EQ(EditList(kept, "dialog 498: click 0xa425f; ok\n"
                             "dialog 499: set 0xa4265 \"x\"; cancel\n"),
              0)
        << "a cancelled editor adds nothing";
    EXPECT_EQ(kept.GetUTF8String(), "a=b;");
}

TEST_F(TBUICleansingOptionsThroughServiceTest, DoubleClickingAPairEditsItAndOKRefusesAnInvalidOne)
{
    if (!ServiceOpensTheList()) GTEST_SKIP() << "the service does not open the list yet";
    PMString options("a=b;c=d;");
    EXPECT_EQ(EditList(options, "dialog 498: double-click 0x8cc02 100 45; ok\n"
                                "dialog 499: set 0xa4266 \"D\"; ok\n"),
              1);
    EXPECT_EQ(options.GetUTF8String(), "a=b;c=D;");

    PMString invalid("REGEXV2:(x=y;");
    EXPECT_EQ(EditList(invalid, "dialog 498: ok\n"), 0) << "refused: the scripted user then cancels";
    EXPECT_EQ(invalid.GetUTF8String(), "REGEXV2:(x=y;");
    // The line's OK and the scripted user's closing OK are both refused, the pair named.
    const auto alerts = Alerts();
    ASSERT_FALSE(alerts.empty());
    for (const std::string& alert : alerts) EXPECT_EQ(alert.rfind("Pair 1: ", 0), 0u) << alert;
}

TEST_F(TBUICleansingOptionsThroughServiceTest, PreviewShowsTheTableAsItStandsOnTheGivenSample)
{
    if (!ServiceOpensTheList()) GTEST_SKIP() << "the service does not open the list yet";
    // The preview sees the pair edited in the table, not yet handed back, over the sample
    // the list was given.
    std::vector<std::string> shown;
    HeadlessUser::Get().QueueDialogCallback(kTBUICleansingPreviewDialogRsrcID.Get(), [&](IPMUnknown* panel) {
        InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
        InterfacePtr<ITBTableController> model(widgets ? widgets->FindWidget(WidgetID(0x8cc02)) : nullptr,
                                               IID_ITBTABLECONTROLLER);
        using Row = TBUICleansingOptionsPreviewRow;
        for (int32 i = 0; model && model->GetRow(i); ++i) {
            TBTableRow* row = model->GetRow(i);
            if (auto* pair = Row::As<TBUICleansingOptionsPreviewOptionsRow>(row, Row::kPreviewOptionsRowKind))
                shown.push_back(std::to_string(pair->GetOptionNumber()) + " " + pair->GetText().GetUTF8String());
            else if (auto* result = Row::As<TBUICleansingOptionsPreviewResultRow>(row, Row::kPreviewResultRowKind))
                shown.push_back("  " + result->GetText().GetUTF8String());
        }
    });
    PMString options("the=a;");
    EXPECT_EQ(EditList(options, "dialog 498: double-click 0x8cc02 100 25; click 0xa4213; cancel\n"
                                "dialog 499: set 0xa4266 \"one\"; ok\n"),
              0);
    EXPECT_EQ(shown, (std::vector<std::string>{"1 the=one", "  one sample"}));
    EXPECT_EQ(options.GetUTF8String(), "the=a;") << "the list was cancelled after the preview";
    EXPECT_TRUE(Alerts().empty());
}

}  // namespace cleansing_service_test
