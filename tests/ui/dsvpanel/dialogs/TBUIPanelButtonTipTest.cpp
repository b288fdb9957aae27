// The tips of the panel's insert, information and synchronise buttons: each shows its
// key's text wherever the pointer rests on the button, and follows the pointer.

#include "PanelDialogFixture.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/ITip.h"
#include "ui/TipUtils.h"

namespace {

using TBUIPanelButtonTipTest = PanelDialogTest;

TEST_F(TBUIPanelButtonTipTest, EachButtonShowsItsTextAnywhereOverIt)
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
    InterfacePtr<IPanelControlData> widgets(panels->GetPanelFromWidgetID(WidgetID(0xF6900)), IID_IPANELCONTROLDATA);
    ASSERT_TRUE(widgets);
    const struct {
        uint32 fButton;
        const char* fText;
    } rows[] = {{0x8cc06, "Insert the selected records into the document"},
                {0x8cc77, "Show information about the data source"},
                {0x8cc9a, "Synchronise with the data source"}};
    for (const auto& row : rows) {
        IControlView* button = widgets->FindWidget(WidgetID(row.fButton));
        ASSERT_TRUE(button) << std::hex << row.fButton;
        // Without a front document insert and synchronise are off, and the pointer finds no
        // widget that is off.
        button->Enable();
        const PMRect frame = button->GetFrame();
        for (const PMPoint& where : {PMPoint(1, 1), PMPoint(frame.Width() / 2, frame.Height() / 2),
                                     PMPoint(frame.Width() - 1, frame.Height() - 1)}) {
            PMString text = TipUtils::GetTipTextAt(button->ViewToGlobal(where));
            text.Translate();
            EXPECT_EQ(text.GetUTF8String(), row.fText) << std::hex << row.fButton;
        }
        InterfacePtr<ITip> tip(button, IID_ITIP);
        ASSERT_TRUE(tip);
        EXPECT_TRUE(tip->UpdateToolTipOnMouseMove()) << std::hex << row.fButton;
    }
    IControlView* filter = widgets->FindWidget(WidgetID(0x8cc3b));
    ASSERT_TRUE(filter);
    EXPECT_FALSE(InterfacePtr<ITip>(filter, IID_ITIP)) << "the filter button has no tip of its own";
}

}  // namespace
