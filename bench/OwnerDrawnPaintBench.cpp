// A 600x400 owner-drawn list view with a vertical scroll bar, over 1,000, 100,000 and
// 1,000,000 virtual rows scrolled to the middle: each paint is Invalidate, one idle slice
// (the draw pass records the view's rows) and the window's dump. The yardstick writes the
// same lines straight into a string stream. A paint must cost the same whatever the row
// count, and recording with the dump stay within 3x of the yardstick.

#include "BenchSandbox.h"

#include "drawing/IDisplayList.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceColors.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/StringUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/IdlePump.h"
#include "testing/HeadlessHost.h"
#include "ui/AGMGraphicsContext.h"
#include "ui/DVControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/UIDumper.h"
#include "ui/UIIDs.h"
#include "user/UserEvent.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

// Benchmarks one paint of a list view that draws its own rows, next to the bare cost of producing
// the same text. A plug-in built in memory registers the view class and a dialog resource holding
// the view and its scroll bar, and one lazily started host opens that dialog for both benchmarks.
// The first benchmark moves the scroll bar, and the view's draw reads its first row back from
// there, so the row count reaches the drawing through that one value. The second repeats the
// drawing by hand as text, so a change to what the view draws needs the same change there. The
// host must be released in main, after the benchmarks have run.
DEFINE_PLUGIN_FACTORY_LIST()

namespace {

constexpr PluginID kPaintBenchPluginID{0x79000};
constexpr ClassID kPaintBenchViewBoss{0x79001};
constexpr ImplementationID kPaintBenchViewImpl{0x79101};
constexpr RsrcID kPaintBenchRsrc{700};
constexpr WidgetID kPaintBenchViewWidget{0x79201};
constexpr WidgetID kPaintBenchScrollWidget{0x79202};
constexpr double kRowHeight = 20;
constexpr double kViewWidth = 580;
constexpr double kViewHeight = 400;

// Makes the text from the zero-based index alone, so no row is stored: row 500 gives "Row 501:
// Product number 3512, ...". Both benchmarks call it, which keeps their text work equal.
PMString RowText(int32 row)
{
    return PMString("Row " + std::to_string(row + 1) + ": Product number " + std::to_string(row * 7 + 12) +
                        ", Stone-washed linen cushion, 45 x 45 centimetres",
                    PMString::kDontTranslateDuringCall);
}

// The rows the scroll bar shows: its value is the first.
int32 FirstRow(const IControlView* view)
{
    InterfacePtr<IWidgetParent> parent(view, IID_IWIDGETPARENT);
    // Goes up to the view's parent and down to its sibling, the scroll bar. Each missing link
    // passes null on, and the result is then row 0.
    InterfacePtr<IPanelControlData> panel(parent ? parent->GetParent() : nullptr, IID_IPANELCONTROLDATA);
    InterfacePtr<ICounterControlData> scroll(panel ? panel->FindWidget(kPaintBenchScrollWidget) : nullptr,
                                             IID_ICOUNTERCONTROLDATA);
    return scroll ? scroll->GetValue() : 0;
}

class PaintBenchView : public DVControlView {
public:
    explicit PaintBenchView(IPMUnknown* boss) : DVControlView(boss) {}

    // Draws every row that fits the view's box, whatever part the update region covers, so each
    // full paint costs the same number of calls.
    void Draw(IViewPort* viewPort, const RectRegion* update) override
    {
        AGMGraphicsContext context(viewPort, this, update);
        IGraphicsPort* port = context.GetGraphicsPort();
        InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
        const InterfaceFontInfo& font = fonts->GetFontInfo(kInterfaceFontSmall);
        const PMRect box = GetBBox();
        const int32 first = FirstRow(this);
        // With a height of 400 and rows of 20 this runs for i = 0 to 19. A height that is no
        // multiple of 20 would add a last, partly visible row.
        for (int32 i = 0; i * kRowHeight < ToDouble(box.Height()); ++i) {
            const double top = ToDouble(box.Top()) + i * kRowHeight;
            port->gsave();
            // The stripe follows the row's index, not its place on screen, so a row keeps its
            // shade when scrolled: row 500 is white, row 501 is 0.95 grey.
            const double ground = (first + i) % 2 ? 0.95 : 1.0;
            port->setrgbcolor(ground, ground, ground);
            port->fillrect(box.Left(), top, box.Width(), kRowHeight);
            port->setrgbcolor(0.7, 0.7, 0.7);
            // Half a unit above the row's lower edge, so the first row's line lies at 19.5, the
            // figure the yardstick writes.
            port->moveto(box.Left(), top + kRowHeight - 0.5);
            port->lineto(box.Right(), top + kRowHeight - 0.5);
            port->stroke();
            PMString text = RowText(first + i);
            // Shortens the text in place to 572 of the 580 units, which leaves 4 on either side of
            // text that starts at 4.
            StringUtils::PMEllipsizeString(&context, box.Width() - 8, text, font);
            StringUtils::PMDrawString(&context, PMPoint(box.Left() + 4, top + 14), text, font, 55);
            port->grestore();
        }
    }
};

const PlugInResources& PaintBenchResources()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kPaintBenchPluginID;
        r.fName = "paint bench";
        // The view's boss builds on kDVControlWidgetBoss and puts its own implementation behind
        // IID_ICONTROLVIEW, which is how Draw above gets called.
        r.fClasses = {{kPaintBenchViewBoss, kDVControlWidgetBoss, {{IID_ICONTROLVIEW, kPaintBenchViewImpl}}}};
        r.fViews = {{kPaintBenchRsrc,
                     "",
                     {.fClass = kDialogBoss,
                      .fID = WidgetID(0x79200),
                      .fFrame = {0, 0, 600, 400},
                      .fText = "Rows",
                      .fChildren = {{.fClass = kPaintBenchViewBoss,
                                     .fID = kPaintBenchViewWidget,
                                     .fFrame = {0, 0, kViewWidth, kViewHeight}},
                                    {.fClass = kVScrollBarWidgetBoss,
                                     .fID = kPaintBenchScrollWidget,
                                     .fFrame = {kViewWidth, 0, 600, kViewHeight}}}}}};
        return r;
    }();
    return resources;
}

class PaintBenchPlugIn : public PlugIn {
public:
    PaintBenchPlugIn() : PlugIn(&PaintBenchResources, &PlugInFactoryList) {}
};

PlugIn* PaintBenchPlugInObject()
{
    static PaintBenchPlugIn plugIn;
    return &plugIn;
}

// The host the benchmarks share, with the dialog open; main ends it while the host's own
// singletons still live.
struct PaintBenchHost {
    // The order of the members matters: the host takes its path from the sandbox, and fStarted
    // starts the host. Destruction runs backwards, so the dialog is let go before the host and the
    // host before its folder.
    BenchSandbox fSandbox{"tz-paint-bench"};
    HeadlessHost fHost{HeadlessHostOptions{fSandbox.Path(), {}, {PaintBenchPlugInObject()}}};
    bool fStarted = fHost.Start() == kSuccess;
    InterfacePtr<IDialog> fDialog;
    IControlView* fView = nullptr;
    ICounterControlData* fScroll = nullptr;
};

std::unique_ptr<PaintBenchHost>& PaintBenchHostSlot()
{
    static std::unique_ptr<PaintBenchHost> host;
    return host;
}

PaintBenchHost* StartPaintBenchHost(benchmark::State& state)
{
    // A host that failed to start is kept too, so later benchmarks report the error without trying
    // again.
    if (!PaintBenchHostSlot()) {
        auto host = std::make_unique<PaintBenchHost>();
        if (host->fStarted) {
            InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
            InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
            IDialog* dialog = dialogs->CreateNewDialog(
                RsrcSpec("", kPaintBenchPluginID, kViewRsrcType, kPaintBenchRsrc), IDialog::kModeless);
            if (dialog && dialog->Open()) {
                // This reference is the one fDialog holds. The bare fView and fScroll pointers
                // hold none and rely on the dialog staying alive.
                dialog->AddRef();
                host->fDialog.reset(dialog);
                InterfacePtr<IPanelControlData> panel(dialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
                host->fView = panel->FindWidget(kPaintBenchViewWidget);
                InterfacePtr<ICounterControlData> scroll(panel->FindWidget(kPaintBenchScrollWidget),
                                                         IID_ICOUNTERCONTROLDATA);
                host->fScroll = scroll.get();
            }
            // Finishes the idle work left by opening the dialog, so that it does not fall into the
            // first measured paint.
            IdlePump::RunUntilQuiet();
        }
        PaintBenchHostSlot() = std::move(host);
    }
    PaintBenchHost* host = PaintBenchHostSlot().get();
    if (!host->fStarted || !host->fView || !host->fScroll) {
        state.SkipWithError("the host or its dialog did not start");
        return nullptr;
    }
    return host;
}

int32 MiddleOf(int64 rows)
{
    // Halves before narrowing: 1,000 rows give 500, 1,000,000 give 500,000.
    return static_cast<int32>(rows / 2);
}

void BM_PaintRecordedAndDumped(benchmark::State& state)
{
    PaintBenchHost* host = StartPaintBenchHost(state);
    if (!host) return;
    const int64 rows = state.range(0);
    const int32 visible = static_cast<int32>(kViewHeight / kRowHeight);
    // The highest first row leaves a full page of 20 below it: 980 for 1,000 rows. The middle
    // always lies within that range. Both calls stand outside the loop and are not timed.
    host->fScroll->SetLimits(0, static_cast<int32>(rows) - visible, kFalse);
    host->fScroll->SetValue(MiddleOf(rows), kFalse, kFalse);
    size_t bytes = 0;
    for (auto _ : state) {
        // Without this an iteration would have no new drawing to record.
        host->fView->Invalidate();
        IdlePump::RunOneSlice();
        const std::string dump = UIDumper::DumpWindows();
        bytes += dump.size();
        benchmark::DoNotOptimize(dump.data());
    }
    // The average size of a dump, a check that the output does not grow with the rows.
    state.counters["dump_bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PaintRecordedAndDumped)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The yardstick: the lines of the same paint, made and written into a string stream.
void BM_SameLinesIntoAStringStream(benchmark::State& state)
{
    // Needs the host only for its session, which supplies the fonts and colours.
    if (!StartPaintBenchHost(state)) return;
    InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
    InterfacePtr<IInterfaceColors> colors(GetExecutionContextSession(), IID_IINTERFACECOLORS);
    const InterfaceFontInfo& font = fonts->GetFontInfo(kInterfaceFontSmall);
    const int32 first = MiddleOf(state.range(0));
    auto n = [](double value) { return DisplayListNumber(value); };
    for (auto _ : state) {
        std::ostringstream out;
        // The widget ID and the sizes are written out here and must follow the constants above.
        out << "window \"Rows\" scale 1\ndraw 0x79201 update (0,0,580,400)\ngsave\nrectpath 0 0 580 400\nclip\n";
        for (int32 i = 0; i * kRowHeight < kViewHeight; ++i) {
            const double top = i * kRowHeight;
            const double ground = (first + i) % 2 ? 0.95 : 1.0;
            PMString text = RowText(first + i);
            StringUtils::PMEllipsizeString(nullptr, kViewWidth - 8, text, font);
            RealAGMColor color;
            colors->GetRealAGMColor(55, color);
            // Follows the order of the calls in Draw. The inner gsave, font, colour, text and
            // grestore stand for the one PMDrawString call, and the second grestore closes the
            // row.
            out << "gsave\nrgb " << n(ground) << " " << n(ground) << " " << n(ground) << "\nfillrect 0 " << n(top)
                << " " << n(kViewWidth) << " " << n(kRowHeight) << "\nrgb 0.7 0.7 0.7\nM 0 " << n(top + 19.5) << "\nL "
                << n(kViewWidth) << " " << n(top + 19.5) << "\nstroke\ngsave\nfont " << QuoteForRecord(font.fName)
                << " " << n(ToDouble(font.fSize)) << "\nrgb " << n(ToDouble(color.red)) << " "
                << n(ToDouble(color.green)) << " " << n(ToDouble(color.blue)) << "\ntext 4 " << n(top + 14) << " "
                << QuoteForRecord(text) << "\ngrestore\ngrestore\n";
        }
        // Closes the gsave opened before the clip.
        out << "grestore\n";
        const std::string lines = out.str();
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_SameLinesIntoAStringStream)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

REGISTER_IMPLEMENTATION(PaintBenchView, kPaintBenchViewImpl)

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The slot is empty when no benchmark ran, for instance under a filter that matches none.
    if (PaintBenchHostSlot() && PaintBenchHostSlot()->fDialog) PaintBenchHostSlot()->fDialog->Close();
    PaintBenchHostSlot().reset();
    return 0;
}
