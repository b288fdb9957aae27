// A spread with tagged text and tagged frames drawn as the layout draws it on screen: 250 to
// 2,500 tagged fields (500 to 5,000 markers) in text frames of 25 fields each, and one
// tagged graphic frame (showing its frame tag) for every five fields (100 to 500). The
// baseline, in the same run, draws the same spread with the document's markers hidden
// (display option 0). Targets: within 2x of the baseline, and the time per marker the same
// (within 15 %) from 500 to 5,000 markers.

#include "BenchSandbox.h"

#include "ITBCommands.h"
#include "ITBDisplayTagsData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDisplayList.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/LayoutDrawing.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/IDocument.h"
#include "layout/IPageList.h"
#include "layout/ISpreadList.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

// Field counts are divided by this in whole numbers, so a benchmark size has to be a multiple of
// 25. At 260, Make would still build 10 frames with 500 markers, while RunMarkerDraw would count
// 520.
constexpr int32 kFieldsPerFrame = 25;

PMString MarkerBenchText(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

// One host and one set of documents serve the whole run. Both benchmarks reach them through Get,
// so the shown and the hidden case of a size draw the very same document.
class MarkerDrawHost {
public:
    static MarkerDrawHost& Get()
    {
        static MarkerDrawHost host;
        return host;
    }
    // Drops the documents before the host they were made in. Started is false afterwards, so
    // nothing may be drawn after this call.
    static void End() { Get().fDocuments.clear(), Get().fHost.reset(); }

    // The constructor fills fHost only once Start has succeeded, so true also means that the
    // recording port has been requested.
    bool Started() const { return fHost != nullptr; }
    // The document with `fields` tagged fields, made at the first call for that size.
    UIDRef Document(int32 fields)
    {
        if (auto made = fDocuments.find(fields); made != fDocuments.end()) return made->second;
        const UIDRef document = Make(fields);
        fDocuments[fields] = document;
        return document;
    }
    static void SetMarkersShown(const UIDRef& document, bool shown)
    {
        // The option stays with the document's workspace, and the document is reused, so the last
        // value set holds until the next call.
        InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
        InterfacePtr<ITBDisplayTagsData> display(doc->GetDocWorkSpace(), IID_ITBDISPLAYTAGSDATA);
        display->Set(shown ? ITBDisplayTagsData::kMarkersShown : ITBDisplayTagsData::kMarkersHidden);
    }
    // The document's first spread drawn for the screen onto a recording port.
    void Draw(const UIDRef& document)
    {
        InterfacePtr<IDisplayList> list(fPort, IID_IDISPLAYLIST);
        // The port keeps what is drawn on it. Without clearing, each iteration would add its
        // output to that of the ones before.
        list->Clear();
        InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
        LayoutDrawing::DrawSession session;
        LayoutDrawing::DrawSpread(UIDRef(document.GetDataBase(), spreads->GetNthSpreadUID(0)), fPort.get(), session);
    }

private:
    MarkerDrawHost() : fSandbox("tz-marker-draw-bench")
    {
        auto host = std::make_unique<HeadlessHost>(
            HeadlessHostOptions{fSandbox.Path(), HeadlessHost::DefaultPlugInLibraries(), {}});
        // Returning here leaves fHost null, which is how Started reports the failure.
        if (host->Start() != kSuccess) return;
        fHost = std::move(host);
        fPort.reset(DrawingUtils::NewRecordingPort());
    }

    static UIDRef Make(int32 fields)
    {
        const int32 frames = fields / kFieldsPerFrame;
        std::string line;
        for (int32 f = 0; f < kFieldsPerFrame; ++f) line += "Item" + std::to_string(f) + " ";
        DocumentBuilder builder;
        builder.Pages(1);
        // Four columns 150 apart, each further row only 7 lower, so the frames overlap and 100 of
        // them still fit the page. Frame 5 is in column 1, row 1: (160, 17, 305, 307).
        for (int32 i = 0; i < frames; ++i)
            builder.TextFrame(0, PMRect(10 + (i % 4) * 150, 10 + (i / 4) * 7, 155 + (i % 4) * 150, 300 + (i / 4) * 7),
                              line.c_str());
        const UIDRef document = builder.Build();
        Utils<ITBTextMarkers> markers;
        for (int32 i = 0; i < frames; ++i) {
            InterfacePtr<ITextModel> story(builder.GetStory(i), IID_ITEXTMODEL);
            // From the end, so that the words' positions stay as they were.
            for (int32 f = kFieldsPerFrame; f-- > 0;) {
                // The word's offset is the length of all words before it, spaces included. For f =
                // 12 that is ten words of 6 and two of 7, so start is 74, and end is 80, before
                // the trailing space.
                int32 start = 0;
                for (int32 g = 0; g < f; ++g) start += static_cast<int32>(("Item" + std::to_string(g) + " ").size());
                const int32 end = start + static_cast<int32>(("Item" + std::to_string(f)).size());
                // The end marker goes in first: a marker put at start would push the word along
                // and make end stale.
                markers->InsertFieldMarker(story, end, ITBTagBoundsAttrData::eFieldEnd, MarkerBenchText("catalogue"),
                                           MarkerBenchText("TB-" + std::to_string(f)), MarkerBenchText("Name"));
                markers->InsertFieldMarker(story, start, ITBTagBoundsAttrData::eFieldStart,
                                           MarkerBenchText("catalogue"), MarkerBenchText("TB-" + std::to_string(f)),
                                           MarkerBenchText("Name"));
            }
        }
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(document.GetDataBase(), pages->GetNthPageUID(0)));
        Utils<ITBCommands> commands;
        // Rows of 20 frames below y = 400, each 25 wide and 10 high. Frame 45 is in column 5, row
        // 2: (155, 428, 180, 438).
        for (int32 i = 0; i < fields / 5; ++i) {
            const PMRect bounds(10 + (i % 20) * 29, 400 + (i / 20) * 14, 35 + (i % 20) * 29, 410 + (i / 20) * 14);
            const UIDRef frame = FrameUtils::CreateSpline(layer, bounds);
            InterfacePtr<ICommand> tag(commands->QueryTBSetPageItemDataCmd(
                frame, MarkerBenchText("catalogue"), MarkerBenchText("TB-" + std::to_string(i)),
                MarkerBenchText("Picture"), 0));
            if (tag) CmdUtils::ProcessCommand(tag);
        }
        CmdUtils::DiscardHistory(document.GetDataBase());
        return document;
    }

    // Declared before the host, so it exists when the host is given its path and is destroyed
    // after it.
    BenchSandbox fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    InterfacePtr<IGraphicsPort> fPort;
    std::map<int32, UIDRef> fDocuments;
};

void RunMarkerDraw(benchmark::State& state, bool shown)
{
    MarkerDrawHost& host = MarkerDrawHost::Get();
    if (!host.Started()) {
        state.SkipWithError("the host did not start");
        return;
    }
    const int32 fields = static_cast<int32>(state.range(0));
    const UIDRef document = host.Document(fields);
    // Set on every run, because the cached document may still carry the other benchmark's setting.
    // Like the building of the document, it happens before the timed loop.
    MarkerDrawHost::SetMarkersShown(document, shown);
    for (auto _ : state) host.Draw(document);
    // Per marker: two a field.
    state.SetItemsProcessed(state.iterations() * fields * 2);
}

void BM_MarkersDrawn(benchmark::State& state)
{
    RunMarkerDraw(state, true);
}

void BM_MarkersHiddenBaseline(benchmark::State& state)
{
    RunMarkerDraw(state, false);
}

}  // namespace

// Both benchmarks need the same sizes, as each shown time is read against the hidden time of the
// same document. A size of 1250 gives 50 text frames, 2,500 markers and 250 graphic frames.
BENCHMARK(BM_MarkersDrawn)->Arg(250)->Arg(1250)->Arg(2500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkersHiddenBaseline)->Arg(250)->Arg(1250)->Arg(2500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Called once the last benchmark is done, so the host is shut down here and not during the
    // destruction of statics at exit.
    MarkerDrawHost::End();
    return 0;
}
