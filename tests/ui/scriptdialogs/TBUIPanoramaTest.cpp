// The Panorama in a shown script dialog: painted by the script's draw function with the bar
// ranges the entries need, scrolled by the bar (snapped to the script's step) and the wheel,
// clicked with the keys held, and changed by the script while it is shown.

#include "ScriptDialogTestSupport.h"

#include "../tablecontrol/DrawLines.h"
#include "ITBEPanoramaData.h"
#include "ui/ICounterControlData.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/UIDumper.h"

#include <string>

using namespace ScriptDialogTest;

namespace {

constexpr uint32 kView = 0x8cc02;
constexpr uint32 kBar = 0x8cc04;

class TBUIPanoramaTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        HeadlessUser::Get().ClearRecord();
    }
};

// Ten rows of 30 in a 200 x 100 list with a scroll bar, a step of 20, several rows selectable;
// the buttons after it run `onadd`, `onsel`.
std::string Panorama(const std::string& functions, const char* multiselect = "true")
{
    return "log = {}\n"
           "function note(text) log[#log + 1] = text end\n"
           "function draw(row) if drawlog ~= false then note(row.id .. '@' .. row.index .. ':' .. math.floor(row.top) .. ':' .."
           " math.floor(row.left) .. ':' .. math.floor(row.width) .. ':' .. tostring(row.darktheme)) end end\n"
           "function click(row) note('click ' .. row.id .. ' ' .. row.event.x .. ',' .. row.event.y .. ' ' .."
           " tostring(row.event.shiftKey) .. tostring(row.event.cmdKey)) end\n"
           "function dbl(row) note('double ' .. row.id) end\n" +
           functions +
           "local d = DIALOG.new{title = 'P', width = 400, height = 300}\n"
           "d:addwidget{{type = 'custom', id = 'list', left = 0, top = 0, width = 200, height = 100, vscroll = true,"
           " stepamount = 20, multiselect = " +
           multiselect +
           "},\n"
           "  {type = 'button', id = 'add', title = 'Add', left = 250, top = 0, width = 60, onclick = onadd},\n"
           "  {type = 'button', id = 'sel', title = 'Sel', left = 250, top = 30, width = 60, onclick = onsel}}\n"
           "for i = 1, 10 do d:addwidget{type = 'customchild', parentid = 'list', id = 'r' .. i, height = 30,"
           " drawmethod = draw, onclick = click, ondblclick = dbl} end\n"
           "local ok = d:open()\n"
           "return tostring(ok) .. ' ' .. table.concat(d:getwidget('list').selectedrows, ',') .. ' | ' .."
           " table.concat(log, ' ')\n";
}

IControlView* Widget(IPMUnknown* panel, uint32 id)
{
    InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
    return widgets ? widgets->FindWidget(WidgetID(id)) : nullptr;
}

void Paint(IPMUnknown* panel)
{
    Widget(panel, kView)->ForceRedraw(nullptr, kTrue);
}

// The view leaves 16 for its bar; the bar spans the content; rows 1 to 4 are painted with
// their place; the bar's moves snap to the step and the wheel moves it a step.
TEST_F(TBUIPanoramaTest, ThePanoramaPaintsItsRowsAndScrollsByItsStep)
{
    PMRect view, bar;
    int32 maximum = 0, page = 0;
    std::vector<int32> values;
    std::vector<int32> invalidated;
    HeadlessUser::Get().QueueDialogCallback(kScriptDialog, [&](IPMUnknown* panel) {
        view = Widget(panel, kView)->GetFrame();
        bar = Widget(panel, kBar)->GetFrame();
        Paint(panel);
        InterfacePtr<ICounterControlData> counter(Widget(panel, kBar), IID_ICOUNTERCONTROLDATA);
        maximum = counter->GetMaximum();
        page = counter->GetVisibleSpan();
        IControlView* list = Widget(panel, kView);
        for (const char* line : {"set 0x8cc04 40", "set 0x8cc04 47", "set 0x8cc04 75", "set 0x8cc04 10"}) {
            const int32 before = list->GetInvalidateCount();
            EXPECT_TRUE(Take(panel, {line}));
            values.push_back(counter->GetValue());
            invalidated.push_back(list->GetInvalidateCount() - before);
            Paint(panel);
        }
        EXPECT_TRUE(Take(panel, {"set 0x8cc04 60"}));
        Paint(panel);
        const int32 before = list->GetInvalidateCount();
        EXPECT_TRUE(Take(panel, {"wheel 0x8cc02 0 1"}));
        values.push_back(counter->GetValue());
        invalidated.push_back(list->GetInvalidateCount() - before);
        InterfacePtr<ITBEPanoramaData> data(panel, IID_ITBEPANORAMADATA);
        values.push_back(data->GetVerticalOffset());
        EXPECT_TRUE(Take(panel, {"ok"}));
    });
    const std::string out = RunScript(Panorama(""));
    EXPECT_EQ(PMRect(0, 0, 184, 100), view);
    EXPECT_EQ(PMRect(184, 0, 200, 100), bar);
    EXPECT_EQ(300, maximum);
    EXPECT_EQ(100, page);
    EXPECT_EQ((std::vector<int32>{40, 40, 60, 0, 40, 40}), values);
    EXPECT_EQ((std::vector<int32>{1, 0, 1, 1, 1}), invalidated);
    EXPECT_EQ(0u, out.find("true  | r1@1:0:0:184:false r2@2:30:0:184:false r3@3:60:0:184:false "
                           "r4@4:90:0:184:false r2@2:-10:0:184:false"))
        << out;
    EXPECT_EQ(0u, Alerts().size()) << HeadlessUser::Get().Dump();
}

// Clicks: the click function gets the point in the row (x one more than the draw's) and the
// keys; shift selects from the anchor, cmd toggles; a double click runs the double-click
// function; OK gives the selected rows 1-based. With one row selectable a shift-click selects
// that row alone.
TEST_F(TBUIPanoramaTest, ClicksSelectRowsAndRunTheRowsFunctions)
{
    std::vector<std::vector<int32>> selections;
    HeadlessUser::Get().QueueDialogCallback(kScriptDialog, [&](IPMUnknown* panel) {
        InterfacePtr<ITBEPanoramaData> data(panel, IID_ITBEPANORAMADATA);
        Paint(panel);
        for (const char* line : {"click 0x8cc02 5 95 shift", "click 0x8cc02 0 0", "click 0x8cc02 5 65", "click 0xE544C",
                                 "click 0x8cc02 5 95 shift", "click 0x8cc02 5 95 cmd", "double-click 0x8cc02 5 35"}) {
            EXPECT_TRUE(Take(panel, {line})) << line;
            selections.push_back(data->GetSelectedIndices());
        }
        EXPECT_TRUE(Take(panel, {"ok"}));
    });
    const std::string out = RunScript(Panorama("drawlog = false\nfunction onsel(d) d:setwidget{id = 'list', selectedrows = {3, 4, 5}} end\n"));
    const std::vector<std::vector<int32>> expected{{0, 1, 2, 3}, {0}, {2}, {2, 3, 4}, {3, 4}, {4}, {1}};
    EXPECT_EQ(expected, selections);
    EXPECT_NE(std::string::npos, out.find("click r4 6,5 truefalse click r1 1,0 falsefalse click r3 6,5 falsefalse "
                                          "click r4 6,5 truefalse click r4 6,5 falsetrue click r2 6,5 falsefalse "
                                          "double r2"))
        << out;
    EXPECT_EQ(0u, out.find("true 2 |")) << out;

    selections.clear();
    HeadlessUser::Get().QueueDialogCallback(kScriptDialog, [&](IPMUnknown* panel) {
        InterfacePtr<ITBEPanoramaData> data(panel, IID_ITBEPANORAMADATA);
        Paint(panel);
        EXPECT_TRUE(Take(panel, {"click 0x8cc02 5 95 shift", "ok"}));
    });
    EXPECT_EQ(0u, RunScript(Panorama("", "false")).find("true 4 |"));
}

// Entries while shown: one inserted second, one removed by its id (exactly as given) and one
// by its place, each change one repaint; a draw function that fails writes its message into
// its own row and the others are drawn; emptied, a click finds no row.
TEST_F(TBUIPanoramaTest, TheScriptChangesTheEntriesWhileTheDialogIsShown)
{
    std::vector<std::string> ids;
    std::vector<int32> repaints;
    std::string picture;
    bool clickedNothing = false;
    HeadlessUser::Get().QueueDialogCallback(kScriptDialog, [&](IPMUnknown* panel) {
        InterfacePtr<ITBEPanoramaData> data(panel, IID_ITBEPANORAMADATA);
        IControlView* list = Widget(panel, kView);
        for (int32 step = 0; step < 4; ++step) {
            const int32 before = list->GetInvalidateCount();
            EXPECT_TRUE(Take(panel, {"click 0xE544B"}));
            repaints.push_back(list->GetInvalidateCount() - before);
            std::vector<std::string> now;
            data->GetPanoramaIDs(now);
            std::string joined;
            for (const std::string& id : now) joined += id + " ";
            ids.push_back(joined);
            if (step == 0) {
                Paint(panel);
                picture = UIDumper::DumpWindows();
            }
        }
        const std::vector<int32> before = data->GetSelectedIndices();
        clickedNothing = !Take(panel, {"click 0x8cc02 5 5"}) || data->GetSelectedIndices() == before;
        EXPECT_TRUE(Take(panel, {"ok"}));
    });
    const std::string out = RunScript(Panorama(
        "step = 0\n"
        "function broken(row) error('no ink') end\n"
        "function onadd(d)\n"
        "  step = step + 1\n"
        "  if step == 1 then d:addwidget{type = 'customchild', parentid = 'list', id = 'new', index = 2,"
        " height = 30, drawmethod = broken}\n"
        "  elseif step == 2 then d:removewidget{parentid = 'list', id = 'R3'} d:removewidget{parentid = 'list',"
        " id = 'r3'}\n"
        "  elseif step == 3 then d:removewidget{parentid = 'list', index = 1}\n"
        "  else d:emptywidget{id = 'list'} end\n"
        "end\n"));
    EXPECT_EQ((std::vector<std::string>{"r1 new r2 r3 r4 r5 r6 r7 r8 r9 r10 ", "r1 new r2 r4 r5 r6 r7 r8 r9 r10 ",
                                        "new r2 r4 r5 r6 r7 r8 r9 r10 ", ""}),
              ids);
    EXPECT_EQ((std::vector<int32>{1, 1, 1, 1}), repaints);
    // In the row's own coordinates: 2 from its left, 4 above its bottom (line 7 of the script).
    EXPECT_TRUE(Has(DrawLines(picture), "text 2 26 \"function() returned error:7: no ink\"")) << picture;
    EXPECT_TRUE(clickedNothing);
    EXPECT_NE(std::string::npos, out.find("r1@1:0:0:184:false r2@3:60:0:184:false r3@4:90:0:184:false")) << out;
    EXPECT_EQ(0u, Alerts().size()) << HeadlessUser::Get().Dump();
}

}  // namespace
