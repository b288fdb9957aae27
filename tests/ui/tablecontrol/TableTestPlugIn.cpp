/*
 * Sets up a plug-in whose dialogs hold a table or the hierarchy browser, and drives one such table
 * for a test. The TableUnderTest constructor picks a dialog by kind, opens it and queries the
 * table's two controllers. Fill then gives the table columns and rows, and Paint draws it and
 * returns the window dump. The recording renderer and the menu probe talk to tests through
 * function-local statics, a call log and two hooks, which the whole process shares and which
 * outlive each table.
 */
#include "TableTestPlugIn.h"

#include "TBUIHierarchyBrowser.h"

#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "ITBUITableRenderer.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TestPlugIns.h"
#include "actions/ActionsIDs.h"
#include "actions/CActionComponent.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/IPanelControlData.h"
#include "ui/RsrcSpec.h"
#include "ui/UIDumper.h"
#include "ui/UIIDs.h"

#include <string>

namespace {

// The test plug-in keeps a factory list of its own, apart from the user interface's.
InterfaceFactory*& TestFactoryList()
{
    // Created on first use, so it is ready even if it is reached during static initialization. It
    // is returned by reference so that callers can move the head.
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kTestPluginID{0x79a00};
constexpr ClassID kRecordingTableBoss{0x79a10};
constexpr ImplementationID kRecordingRendererImpl{0x79a11};
constexpr RsrcID kPlainDialogRsrc{701};
constexpr RsrcID kRecordingDialogRsrc{702};
constexpr ClassID kFieldListTableBoss{0x79a12};
constexpr RsrcID kFieldListDialogRsrc{706};
constexpr ImplementationID kMenuProbeImpl{0x79a13};
constexpr RsrcID kOptionsDialogRsrc{707};
constexpr RsrcID kMultiSelectDialogRsrc{708};

class RecordingRenderer : public CPMUnknown<ITBUITableRenderer> {
public:
    explicit RecordingRenderer(IPMUnknown* boss) : CPMUnknown<ITBUITableRenderer>(boss) {}
    void AttachController(ITBUITableController* controller) override
    {
        fController = controller;
        RendererCalls().push_back("attach");
    }
    void EndDraw() override { RendererCalls().push_back("end"); }
    // Logs the row's vertical extent in whole units, as the casts drop any fraction: row 2 from
    // 40.0 to 60.0 with first 0 and offset 0 gives "row 2 40 60 first 0 offset 0".
    void DrawRow(TBTableRow*, ITBTableController*, int32 first, int32 offset, int32 index, PMRect* rect,
                 IGraphicsPort*, IGraphicsContext*, const RectRegion*) override
    {
        RendererCalls().push_back("row " + std::to_string(index) + " " +
                                  std::to_string(static_cast<int>(rect->Top().GetValue())) + " " +
                                  std::to_string(static_cast<int>(rect->Bottom().GetValue())) + " first " +
                                  std::to_string(first) + " offset " + std::to_string(offset));
        // The row is already logged when the hook runs, so a hook that reads RendererCalls() finds
        // this row last.
        if (RecordingRowHook()) RecordingRowHook()(fController, index, *rect);
    }

private:
    ITBUITableController* fController = nullptr;
};

TZ_DEFINE_IMPLEMENTATION_(TestFactoryList, RecordingRenderer, kRecordingRendererImpl, nullptr)

// Asked for its action's state while a menu holding it builds: runs the test's hook then.
class MenuProbe : public CActionComponent {
public:
    explicit MenuProbe(IPMUnknown* boss) : CActionComponent(boss) {}
    void UpdateActionStates(IActiveContext*, IActionStateList*, const PMPoint&, IPMUnknown*) override
    {
        if (MenuProbeHook()) MenuProbeHook()();
    }
};

TZ_DEFINE_IMPLEMENTATION_(TestFactoryList, MenuProbe, kMenuProbeImpl, nullptr)

ViewWidget Dialog(ClassID table, double width, double height)
{
    // The dialog is 16 larger each way than the table to make room for the bars: a 300 by 220
    // table gives a 316 by 236 dialog, with the vertical bar at x 300 to 316 and the horizontal
    // one at y 220 to 236.
    ViewWidget dialog{.fClass = kDialogBoss, .fID = WidgetID(0x79a01), .fFrame = {0, 0, width + 16, height + 16},
                      .fText = "Table"};
    dialog.fChildren = {
        {.fClass = table, .fID = kTestTableID, .fFrame = {0, 0, width, height}},
        {.fClass = kVScrollBarWidgetBoss, .fID = kTestVerticalBarID, .fFrame = {width, 0, width + 16, height}},
        {.fClass = kHScrollBarWidgetBoss, .fID = kTestHorizontalBarID, .fFrame = {0, height, width, height + 16}},
    };
    return dialog;
}

ViewWidget HierarchyDialog()
{
    ViewWidget dialog{.fClass = kDialogBoss, .fID = WidgetID(0x79a07), .fFrame = {0, 0, 216, 200}, .fText = "Browser"};
    dialog.fChildren = {
        {.fClass = kTBUIHierarchyBrowserWidgetBoss, .fID = WidgetID(0x79a08), .fFrame = {0, 0, 200, 200}},
        {.fClass = kVScrollBarWidgetBoss, .fID = WidgetID(0x8cc05), .fFrame = {200, 0, 216, 200}},
    };
    return dialog;
}

const PlugInResources& Resources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kTestPluginID;
        r.fName = "table test";
        // The two table classes derive from the dialog table class and override just its renderer
        // interface; the menu probe has no parent class.
        r.fClasses = {
            {kRecordingTableBoss, kTBUIDialogTableWidgetBoss, {{IID_ITBUITABLERENDERER, kRecordingRendererImpl}}},
            {kMenuProbeBoss, kInvalidClass, {{IID_IACTIONCOMPONENT, kMenuProbeImpl}}},
            {kFieldListTableBoss,
             kTBUIDialogTableWidgetBoss,
             {{IID_ITBUITABLERENDERER, kTBUIColumnHeaderRowRendererImpl}}}};
        // Each table view is laid out at 300 by 220, the size the TableUnderTest constructor
        // compares against, so the two must change together.
        r.fViews = {{kPlainDialogRsrc, "", Dialog(kTBUIDialogTableWidgetBoss, 300, 220)},
                    {kRecordingDialogRsrc, "", Dialog(kRecordingTableBoss, 300, 220)},
                    {kFieldListDialogRsrc, "", Dialog(kFieldListTableBoss, 300, 220)},
                    {kOptionsDialogRsrc, "", Dialog(kTBUIOptionsTableWidgetBoss, 300, 220)},
                    {kMultiSelectDialogRsrc, "", Dialog(kTBUIOptionsTableMultiSelectWidgetBoss, 300, 220)},
                    {kHierarchyTestDialogRsrc, "", HierarchyDialog()}};
        return r;
    }();
    return resources;
}

class TestPlugIn : public PlugIn {
public:
    TestPlugIn() : PlugIn(&Resources, &TestFactoryList) {}
};

}  // namespace

std::vector<std::string>& RendererCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

PlugIn* TableTestPlugIn()
{
    static TestPlugIn plugIn;
    return &plugIn;
}

TableUnderTest::TableUnderTest(bool recording, double width, double height)
    : TableUnderTest(recording ? Kind::kRecording : Kind::kPlain, width, height)
{
}

TableUnderTest::TableUnderTest(Kind kind, double width, double height)
{
    const RsrcID resource = kind == Kind::kRecording     ? kRecordingDialogRsrc
                            : kind == Kind::kFieldList   ? kFieldListDialogRsrc
                            : kind == Kind::kOptions     ? kOptionsDialogRsrc
                            : kind == Kind::kMultiSelect ? kMultiSelectDialogRsrc
                                                         : kPlainDialogRsrc;
    fDialog = OpenModelessDialog(kTestPluginID, resource);
    // On failure the pointers stay null, which the destructor allows for, but Fill and Paint use
    // them unchecked, so a test checks fDialog first.
    if (!fDialog) return;
    InterfacePtr<IPanelControlData> panel(fDialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
    fView = panel->FindWidget(kTestTableID);
    // Only the table's frame is set here; the bars are not moved to follow it.
    if (width != 300 || height != 220) fView->SetFrame(PMRect(0, 0, width, height));
    // Each QueryInterface result carries a reference that the destructor releases; fView is
    // borrowed from the dialog and is not released.
    fModel = static_cast<ITBTableController*>(fView->QueryInterface(IID_ITBTABLECONTROLLER));
    fController = static_cast<ITBUITableController*>(fView->QueryInterface(IID_ITBUITABLECONTROLLER));
}

TableUnderTest::~TableUnderTest()
{
    if (fModel) fModel->Release();
    if (fController) fController->Release();
    if (fDialog) fDialog->Close();
}

void TableUnderTest::Fill(int32 count, int32 columns, int32 width, int32 cellHeight)
{
    fModel->Create(columns, 0);
    for (int32 c = 0; c < columns; ++c)
        fModel->SetColumn(PMString(("Column " + std::to_string(c + 1)).c_str()), width, c);
    fModel->SetCellHeight(cellHeight);
    for (int32 i = 0; i < count; ++i) fModel->Append(new TestRow());
    fModel->SetClassIDs(0, kTestHorizontalBarID.Get(), kTestVerticalBarID.Get());
    // Comes after the rows, the cell height and the bar IDs are set, as the fit and the scroll
    // bars depend on them.
    fController->FitToFrame();
    fController->UpdateScrollBars();
}

RowDrawHook& RecordingRowHook()
{
    // Outlives the test that sets it, so that test empties it again; otherwise later recording
    // tables would run a hook whose captures are gone.
    static RowDrawHook hook;
    return hook;
}

std::string TableUnderTest::Paint()
{
    // Drops whatever was logged before, any "attach" included, so that the log holds this paint's
    // calls. A test that wants "attach" reads it before painting.
    RendererCalls().clear();
    fView->ForceRedraw(nullptr, kTrue);
    return UIDumper::DumpWindows();
}

PluginID TableTestPlugInID()
{
    return kTestPluginID;
}

std::function<void()>& MenuProbeHook()
{
    static std::function<void()> hook;
    return hook;
}
