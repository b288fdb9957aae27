// The filter dialog opened from a data source panel's filter button: the panel shows the
// filtered products with the shown-of-all count, and undo brings every product back.

#include "FileSource.h"
#include "ITBDSV.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "UIHostTest.h"
#include "commands/ICommandHistory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/UIDumper.h"
#include "ui/UIIDs.h"
#include "user/UserScript.h"

#include <string>

// Takes a data source panel's filter from button press to undo, on a catalogue of three products.
// SetUp builds the file source and a view on it, finds the panel and draws the view; the test then
// loads the dialog's answers, presses the button and checks the painted text rather than the
// model. Widget and Paint work on the panel that SetUp found, so they depend on it having
// succeeded.
class TBUIFilterPanelTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fProject = MakeFileSource(fSandbox, "Catalogue",
                                  "SKU,Name,Price\nTB-100,Oak Desk Lamp,49.90\nTB-200,Linen Cushion,24.50\n"
                                  "TB-300,Ceramic Mug,12.00\n");
        ASSERT_TRUE(fProject.GetDataBase());
        InterfacePtr<ITBFieldDefinitionList> fields(fProject, IID_ITBFIELDDEFINITIONLIST);
        // Price becomes numeric before the records' formatted content is created again and before
        // the view is made, so the filter works on content produced under that type.
        fields->GetByName(PMString("Price"))->SetType(ITBFieldDefinition::kNumeric);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        for (int32 i = 0; i < records->Length(); ++i)
            records->GetAt(i)->GetFieldByName(PMString("Price"))->CreateFormattedContent(records->GetAt(i));
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> make(commands->QueryTBDSVNewBossCmd(fProject, PMString("Catalogue"), kFalse, kTrue));
        ASSERT_TRUE(make && commands->ProcessCommand(make, kFalse, nullptr) == kSuccess);
        // The command leaves the new view as the first item of its list, which is why its success
        // is asserted before the list is read.
        fView = make->GetItemListReference().GetRef(0);
        InterfacePtr<ITBDSV>(fView, IID_ITBDSV)->Initialise(kFalse);
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
        fPanel = panels ? panels->GetPanelFromWidgetID(WidgetID(0xF6900)) : nullptr;
        ASSERT_TRUE(fPanel);
        InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->Draw();
    }

    IControlView* Widget(uint32 id) const
    {
        InterfacePtr<IPanelControlData> widgets(fPanel, IID_IPANELCONTROLDATA);
        return widgets ? widgets->FindWidget(WidgetID(id)) : nullptr;
    }
    std::string Paint() const
    {
        // Idle work runs before the forced redraw, so that what it changes is painted too. The
        // dump is then cut to start at its first "last draw"; without that marker it is returned
        // whole, which keeps failure messages useful.
        fHost->RunIdle();
        Widget(0x8cc02)->ForceRedraw(nullptr, kTrue);
        const std::string dump = UIDumper::DumpWindows();
        const size_t at = dump.find("last draw");
        return at == std::string::npos ? dump : dump.substr(at);
    }

    UIDRef fProject;
    UIDRef fView;
    IControlView* fPanel = nullptr;
};

TEST_F(TBUIFilterPanelTest, TheFilterButtonsDialogFiltersThePanelAndUndoShowsAllAgain)
{
    std::string error;
    // The answers have to be loaded before the button is pressed, because the filtered panel is
    // read straight after the press.
    ASSERT_TRUE(UserScript::Load(
        "dialog 250: choose 0x8cc25 \"Price\"; choose 0x8cc27 #0; set 0x8cc28 \"20\"; ok\n", error))
        << error;
    InterfacePtr<ISubject> button(Widget(0x8cc3b), IID_ISUBJECT);
    ASSERT_TRUE(button);
    button->Change(kPressedMessage, IID_IBOOLEANCONTROLDATA, nullptr);
    const std::string filtered = Paint();
    // Of the prices 49.90, 24.50 and 12.00, two are above 20, so the count reads 2/3 and TB-300 is
    // the row left out.
    EXPECT_NE(filtered.find("\"2/3\""), std::string::npos) << filtered;
    EXPECT_NE(filtered.find("\"TB-100\""), std::string::npos);
    EXPECT_NE(filtered.find("\"TB-200\""), std::string::npos);
    EXPECT_EQ(filtered.find("\"TB-300\""), std::string::npos);

    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    // One step must be enough: applying the filter counts as a single entry in the view's history.
    ASSERT_EQ(history->Undo(fView, 1), kSuccess);
    const std::string all = Paint();
    EXPECT_NE(all.find("\"TB-300\""), std::string::npos) << all;
    EXPECT_EQ(all.find("\"2/3\""), std::string::npos);
}
