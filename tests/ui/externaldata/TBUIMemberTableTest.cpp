// The combined data source dialog's data sources table: its rows read from and written to
// the model's members, and the tool tip over a table of them.

#include "ITBExternalDataManager.h"
#include "ITBTableController.h"
#include "TBID.h"
#include "TBUIExternalDataPanelTableRow.h"
#include "TBUIExternalDataPanelToolTip.h"
#include "TBUIID.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/ITip.h"
#include "ui/UIIDs.h"

#include <string>
#include <vector>

namespace {

InterfaceFactory*& MemberTableTestFactories()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kMemberTableTestPluginID{0x79d00};
constexpr ClassID kMemberTableTestBoss{0x79d10};
constexpr RsrcID kMemberTableTestRsrc{610};
constexpr WidgetID kMemberTableTestTableID{0x79d02};

const PlugInResources& MemberTableTestResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kMemberTableTestPluginID;
        r.fName = "member table test";
        r.fClasses = {{kMemberTableTestBoss, kTBUIDialogTableWidgetBoss, {{IID_ITIP, kTBUIExternalDataPanelToolTipImpl}}}};
        ViewWidget dialog{.fClass = kDialogBoss, .fID = WidgetID(0x79d01), .fFrame = {0, 0, 556, 216},
                          .fText = "Members"};
        dialog.fChildren = {
            {.fClass = kMemberTableTestBoss, .fID = kMemberTableTestTableID, .fFrame = {0, 0, 540, 200}},
            {.fClass = kVScrollBarWidgetBoss, .fID = WidgetID(0x79d03), .fFrame = {540, 0, 556, 200}},
            {.fClass = kHScrollBarWidgetBoss, .fID = WidgetID(0x79d04), .fFrame = {0, 200, 540, 216}},
        };
        r.fViews = {{kMemberTableTestRsrc, "", dialog}};
        return r;
    }();
    return resources;
}

class MemberTableTestPlugIn : public PlugIn {
public:
    MemberTableTestPlugIn() : PlugIn(&MemberTableTestResources, &MemberTableTestFactories) {}
};

TBUIExternalDataPanelTableRow* MemberRow(const char* name, const char* keyPrefix, const char* fieldPrefix)
{
    auto* row = new TBUIExternalDataPanelTableRow();
    row->SetName(PMString(name));
    row->SetKeyPrefix(PMString(keyPrefix));
    row->SetFieldPrefix(PMString(fieldPrefix));
    return row;
}

}  // namespace

class TBUIMemberTableTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        static MemberTableTestPlugIn plugIn;
        return {&plugIn};
    }
};

TEST_F(TBUIMemberTableTest, RowsReadAndWriteTheMembersPrefixesButNeverTheAccessibleFlag)
{
    InterfacePtr<ITBExternalDataManager> manager(
        static_cast<ITBExternalDataManager*>(CreateObject(kTBCombinedProjectBoss, IID_ITBEXTERNALDATAMANAGER)));
    ASSERT_TRUE(manager);
    auto source = manager->NewExternalDataSource();
    source->SetName(PMString("Specs"));
    source->SetKeyPrefix(PMString("Sup."));
    source->SetFieldPrefix(PMString("S."));
    source->SetSynchronizeAutomatically(kTrue);

    auto* row = new TBUIExternalDataPanelTableRow(source);
    row->AddRef();
    EXPECT_EQ(row->GetName(), PMString("Specs"));
    EXPECT_EQ(row->GetKeyPrefix(), PMString("Sup."));
    EXPECT_EQ(row->GetFieldPrefix(), PMString("S."));
    EXPECT_EQ(row->GetSynchronizeAutomatically(), kTrue);
    EXPECT_EQ(row->IsAccessible(), source->IsAccessible());
    EXPECT_EQ(row->IsChanged(), kFalse);
    EXPECT_EQ(row->IsHeaderRow(), kFalse);
    EXPECT_EQ(row->GetValidationError(), 0);

    row->ReadFromDataSource(nullptr, kTrue);
    EXPECT_EQ(row->GetName(), PMString("Specs")) << "an empty source changes nothing";

    row->SetName(PMString("Renamed"));
    row->SetKeyPrefix(PMString("K."));
    row->SetSynchronizeAutomatically(kFalse);
    row->WriteToDataSource(source, kFalse);
    EXPECT_EQ(source->GetName(), PMString("Specs")) << "written without the name";
    EXPECT_EQ(source->GetKeyPrefix(), PMString("K."));
    EXPECT_EQ(source->GetSynchronizeAutomatically(), kFalse);
    row->WriteToDataSource(source, kTrue);
    EXPECT_EQ(source->GetName(), PMString("Renamed"));
    row->Release();
}

TEST_F(TBUIMemberTableTest, TheTipShowsTheStoredTextOfTheCellUnderThePointerAtTheTablesRowHeight)
{
    IDialog* dialog = OpenModelessDialog(kMemberTableTestPluginID, kMemberTableTestRsrc);
    ASSERT_TRUE(dialog);
    InterfacePtr<IPanelControlData> panel(dialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
    IControlView* view = panel->FindWidget(kMemberTableTestTableID);
    InterfacePtr<ITBTableController> model(view, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITip> tip(view, IID_ITIP);
    ASSERT_TRUE(model && tip);
    model->Create(4, 0);
    for (int32 column = 0; column < 4; ++column) model->SetColumn(PMString(), column == 3 ? 50 : 140, column);
    auto* header = new TBUIExternalDataPanelTableRow();
    header->SetHeaderRow(kTrue);
    header->SetName(PMString("never shown"));
    model->Append(header);
    model->Append(MemberRow("Catalogue", "Cat.", "C."));
    model->Append(MemberRow("Specs", "Sup.", "S."));

    struct Case {
        int32 height;
        double x, y;
        const char* tip;
    };
    for (const Case& c : std::vector<Case>{{20, 100, 10, ""},         // the header row
                                           {20, 100, 30, "Catalogue"},
                                           {20, 300, 50, "Sup."},     // as stored, with its dot
                                           {20, 400, 50, "S."},
                                           {20, 210, 50, ""},         // on a column boundary
                                           {20, 350, 50, ""},
                                           {20, 0, 50, ""},
                                           {20, 500, 50, ""},         // the synchronisation column
                                           {20, 100, 65, ""},         // below the last row
                                           {24, 100, 45, "Catalogue"},  // rows of 24 points
                                           {24, 100, 50, "Specs"},
                                           {24, 100, 75, ""}}) {
        model->SetCellHeight(c.height);
        EXPECT_EQ(tip->GetTipText(PMPoint(c.x, c.y)).GetUTF8String(), c.tip)
            << c.height << " at " << c.x << "," << c.y;
    }
    dialog->Close();
}
