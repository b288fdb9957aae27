// A script dialog's Panorama of 1,000 and 10,000 rows: one paint scrolled to the middle, and
// 100 clicks on the last row in view (each click runs the row's click function and repaints
// the view). Against each, the same Lua functions run through RunLUAMethod as many times as
// the paint or the clicks run them, with the same arguments. The Panorama's own share is the
// difference; a paint must not grow with the rows out of view.

#include "BenchSandbox.h"

#include "ITBEPanorama.h"
#include "ITBEPanoramaData.h"
#include "ITBGenericDlgData.h"
#include "ITBUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "testing/HeadlessHost.h"
#include "ui/ICounterControlData.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IEvent.h"
#include "ui/IEventHandler.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "user/HeadlessUser.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

// Each benchmark opens a scripted dialog and measures inside the callback that receives its panel,
// so building the rows stays outside the timed loop. The paint and click benchmarks drive the list
// view itself, scrolled to the middle row. Their baselines skip the view and call the same rows'
// Lua functions directly, so the difference between the two is the view's own cost. All of them
// need the host that main starts before the run and destroys after it.
extern "C" PlugIn* GetPlugIn();

namespace {

constexpr int32 kPanoramaBenchDialog = 497;
constexpr int32 kPanoramaBenchClicks = 100;
constexpr int32 kPanoramaBenchRowHeight = 30;
// Rows in a view 100 high at an offset that is a whole row: four, the fourth cut.
constexpr int32 kPanoramaBenchVisibleRows = 4;

// The slot is empty until main fills it. Being a static it would outlive main's locals, so main
// resets it by hand.
std::unique_ptr<HeadlessHost>& PanoramaBenchHost()
{
    static std::unique_ptr<HeadlessHost> host;
    return host;
}

void PanoramaBenchRunLua(const std::string& script)
{
    ITBUtils::Variables variables;
    PMString result;
    PMString text;
    text.SetUTF8String(script);
    Utils<ITBUtils>()->RunLUACommand(text, variables, nullptr, nullptr, nullptr, &result,
                                     TBLUARunValues::kAllCommands);
}

// Opens a dialog of `rows` rows and runs `measure` on its panel while it is shown.
void PanoramaBenchWithDialog(int64_t rows, const std::function<void(IPMUnknown*)>& measure)
{
    HeadlessUser::Get().Reset();
    // Queued before the script runs, because d:open() at the script's end is what shows the
    // dialog. The lambda holds measure by reference, so it has to run before this function
    // returns. The dialog is cancelled only after measure is done with the panel.
    HeadlessUser::Get().QueueDialogCallback(kPanoramaBenchDialog, [&](IPMUnknown* panel) {
        measure(panel);
        InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
        InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
        if (dialog) dialog->CancelDialog(kCancelButtonWidgetID);
    });
    // The rows are separate widgets that share one draw and one click function. With 1,000 rows
    // the content is 1,000 * 30 = 30,000 high in a list 100 high, so nearly all of it is out of
    // view.
    PanoramaBenchRunLua("clicks = 0\n"
                        "function draw(row) local t = row.index + row.top end\n"
                        "function click(row) clicks = clicks + row.event.y end\n"
                        "local d = DIALOG.new{title = 'P', width = 400, height = 300}\n"
                        "d:addwidget{type = 'custom', id = 'list', left = 0, top = 0, width = 200, height = 100,"
                        " vscroll = true}\n"
                        "for i = 1, " +
                        std::to_string(rows) +
                        " do d:addwidget{type = 'customchild', parentid = 'list', height = 30,"
                        " drawmethod = draw, onclick = click} end\n"
                        "d:open()\n");
}

// Null when the panel has no panel data. Callers use the returned pointer without releasing it.
IControlView* PanoramaBenchWidget(IPMUnknown* panel, uint32 id)
{
    InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
    return widgets ? widgets->FindWidget(WidgetID(id)) : nullptr;
}

// Scrolled so that the middle row is at the top.
void PanoramaBenchScrollToMiddle(IPMUnknown* panel, int64_t rows)
{
    IControlView* view = PanoramaBenchWidget(panel, 0x8cc02);
    view->ForceRedraw(nullptr, kTrue);
    InterfacePtr<ICounterControlData> bar(PanoramaBenchWidget(panel, 0x8cc04), IID_ICOUNTERCONTROLDATA);
    // The bar counts in height, not in rows: 1,000 rows give 500 * 30 = 15,000. A whole multiple
    // of the row height leaves the top row uncut, which kPanoramaBenchVisibleRows relies on.
    bar->SetValue(static_cast<int32>(rows / 2) * kPanoramaBenchRowHeight, kFalse, kFalse);
    // Painting once at the new offset here keeps the first paint there out of the caller's timed
    // loop.
    view->ForceRedraw(nullptr, kTrue);
}

// The draw (or click) function of the row at `index`, run as the Panorama runs it.
void PanoramaBenchCall(IPMUnknown* panel, int32 index, bool click)
{
    InterfacePtr<ITBGenericDlgData> data(panel, IID_ITBGENERICDLGDATA);
    InterfacePtr<ITBEPanoramaData> panorama(panel, IID_ITBEPANORAMADATA);
    ITBEPanorama* item = panorama->GetPanorama(static_cast<uint32>(index));
    ITBUtils::Variables variables;
    TBLUARunValues::Variable table;
    table.fName = PMString("table");
    table.fType = TBLUARunValues::kMethodTableReference;
    table.fInteger = item->GetTableRef();
    ITBUtils::Variables entries;
    if (click) {
        variables.push_back(table);
        item->AddEventVariables(entries, 6, 5);
    } else {
        // The script's draw function reads only row.index and row.top, so the panel pointer can
        // serve as both port and context.
        for (const char* name : {"port", "context"}) {
            TBLUARunValues::Variable pointer;
            pointer.fName = PMString(name);
            pointer.fType = TBLUARunValues::kMethodGlobalPointer;
            pointer.fPointer = panel;
            variables.push_back(pointer);
        }
        variables.push_back(table);
        // The script's rows count from 1 and index from 0: the middle row of 1,000 has index 500
        // and is passed as 501.
        entries = {{PMString("index"), index + 1},
                   {PMString("top"), PMReal(0)},
                   {PMString("left"), PMReal(0)},
                   {PMString("width"), PMReal(184)},
                   {PMString("darktheme"), false}};
    }
    // The name here and the reference passed below must belong to the same function, so both are
    // chosen by click.
    PMString name(click ? item->GetClickMethod() : item->GetDrawMethod());
    PMString error;
    Utils<ITBUtils>()->RunLUAMethod(data->GetLuaState(), name,
                                    click ? item->GetClickMethodRef() : item->GetDrawMethodRef(), variables, error,
                                    &entries, kFalse);
}

void BM_PanoramaPaint(benchmark::State& state)
{
    PanoramaBenchWithDialog(state.range(0), [&](IPMUnknown* panel) {
        PanoramaBenchScrollToMiddle(panel, state.range(0));
        IControlView* view = PanoramaBenchWidget(panel, 0x8cc02);
        for (auto _ : state) view->ForceRedraw(nullptr, kTrue);
    });
}
BENCHMARK(BM_PanoramaPaint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PanoramaPaintBaseline(benchmark::State& state)
{
    PanoramaBenchWithDialog(state.range(0), [&](IPMUnknown* panel) {
        const int32 middle = static_cast<int32>(state.range(0) / 2);
        // One iteration makes four draw calls, for indexes 500 to 503 of 1,000 rows, to set
        // against one paint of the view.
        for (auto _ : state)
            for (int32 row = 0; row < kPanoramaBenchVisibleRows; ++row) PanoramaBenchCall(panel, middle + row, false);
    });
}
BENCHMARK(BM_PanoramaPaintBaseline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PanoramaClicks(benchmark::State& state)
{
    PanoramaBenchWithDialog(state.range(0), [&](IPMUnknown* panel) {
        PanoramaBenchScrollToMiddle(panel, state.range(0));
        IControlView* view = PanoramaBenchWidget(panel, 0x8cc02);
        InterfacePtr<IEventHandler> handler(view, IID_IEVENTHANDLER);
        // The rows in view start at 0, 30, 60 and 90, so y = 95 falls 5 into the fourth, the row
        // at middle + 3.
        const PMPoint where = view->ViewToGlobal(PMPoint(5, 95));
        for (auto _ : state)
            for (int32 click = 0; click < kPanoramaBenchClicks; ++click) {
                HostEvent event = HostEvent::Mouse(IEvent::kLButtonDn, where);
                handler->LButtonDn(&event);
            }
    });
}
// One iteration is 100 clicks, so the time of a single click is the reported time divided by 100.
BENCHMARK(BM_PanoramaClicks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Each click: the click function, then the repaint's draw functions.
void BM_PanoramaClicksBaseline(benchmark::State& state)
{
    PanoramaBenchWithDialog(state.range(0), [&](IPMUnknown* panel) {
        const int32 middle = static_cast<int32>(state.range(0) / 2);
        for (auto _ : state)
            for (int32 click = 0; click < kPanoramaBenchClicks; ++click) {
                // With 1,000 rows this is index 500 + 4 - 1 = 503, the row BM_PanoramaClicks hits.
                // With the four draws after it, an iteration makes 100 * (1 + 4) = 500 Lua calls.
                PanoramaBenchCall(panel, middle + kPanoramaBenchVisibleRows - 1, true);
                for (int32 row = 0; row < kPanoramaBenchVisibleRows; ++row)
                    PanoramaBenchCall(panel, middle + row, false);
            }
    });
}
BENCHMARK(BM_PanoramaClicksBaseline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Comes first because it takes the benchmark library's own flags out of argv.
    benchmark::Initialize(&argc, argv);
    BenchSandbox sandbox("tz-bench-panorama");
    const auto folder = HeadlessHost::DefaultPlugInFolder();
    HeadlessHostOptions options{sandbox.Path(),
                                {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi File Provider.so"},
                                {GetPlugIn()}};
    PanoramaBenchHost() = std::make_unique<HeadlessHost>(std::move(options));
    if (PanoramaBenchHost()->Start() != kSuccess) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Done while sandbox is still in scope; left to the static slot, the host would be destroyed
    // after the sandbox whose path it was given.
    PanoramaBenchHost().reset();
    return 0;
}
