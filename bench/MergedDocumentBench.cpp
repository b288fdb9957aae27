// Create Merged Documents in grid mode: 250, 1,000 and 10,000 records laid out from a one-page
// template of four tagged frames (eight fields), twelve cells a page (834 pages at 10,000),
// into a copy of the template; and over page ranges, a copy of the template's page for each of
// 250 and 4,000 records. The time per record is to stay within 1.5x from the fewest records to
// the most. Baseline, in the same run: the bare host duplicating the four
// frames into each cell, adding pages, and replacing the field texts by commands. The time per
// record is the figure to compare. Runs in a headless host; each run's document is closed
// outside the timing.

#include "../tests/model/project/TBTestProjects.h"
#include "testing/FrameStory.h"
#include "BenchHost.h"
#include "BenchTemplateTables.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferences.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextOptions.h"
#include "ITBTextMarkers.h"
#include "TBCreateMergedDocument.h"
#include "TBField.h"
#include "TBPreferences.h"
#include "TBProject.h"
#include "TBRecord.h"

#include "base/FileUtils.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ITransformFacade.h"
#include "layout/NewDocumentSettings.h"
#include "layout/PageCommandUtils.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "layout/TransformTypes.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <benchmark/benchmark.h>

#include <boost/make_shared.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace MergedDocumentBench {

const char* const kFields[] = {"Name", "Price", "Brand", "Colour", "Size", "Weight", "EAN", "Notes"};
// A cell 170 x 170 pt: three across and four down the margin box (540 x 720) with gaps of 10.
constexpr double kGap = 10;
const PMRect kFrames[] = {PMRect(36, 36, 206, 76), PMRect(36, 79, 206, 119), PMRect(36, 122, 206, 162),
                          PMRect(36, 166, 206, 206)};
constexpr int kCellsAcross = 3;
constexpr int kCellsDown = 4;

// A data source of `count` records and the saved card template.
class MergeFixture {
public:
    explicit MergeFixture(int count)
    {
        if (!fHost.Started()) return;
        TBPreferences::fIsTagging = kTrue;
        const std::filesystem::path workspace = fHost.Sandbox() / "Workspace Folder";
        std::filesystem::create_directories(workspace);
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
        fSource = OpenTestProject(PMString("Cards"));
        fProject = InterfacePtr<ITBProject>(fSource, IID_ITBPROJECT);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        for (const char* name : kFields) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString(name));
            definition->SetType(ITBFieldDefinition::kAlpha);
            definition->GetTextOptionsPtr()->SetTagged(kTrue);
            definitions->Append(definition);
        }
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        for (int i = 0; i < count; ++i) {
            auto* record = new TBRecord(PMString(("P" + std::to_string(i)).c_str()));
            record->SetIndex(i);
            for (size_t f = 0; f < std::size(kFields); ++f) {
                const std::string value = std::string(kFields[f]).substr(0, 2) + std::to_string(i);
                auto* field = new TBField(PMString(kFields[f]), PMString(value.c_str()));
                field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(f)));
                record->AddField(field);
            }
            record->CreateRegularFieldsFormattedContent();
            records->Append(record);
        }
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();

        DocumentBuilder builder;
        builder.Pages(1);
        for (const PMRect& bounds : kFrames) builder.TextFrame(0, bounds, "x");
        fTemplate = builder.Build();
        fItems = UIDList(fTemplate.GetDataBase());
        for (int32 n = 0; n < 4; ++n) {
            const UIDRef frame = builder.GetFrame(n);
            fItems.Append(frame.GetUID());
            InterfacePtr<ITextModel> story(QueryStoryOfFrame(frame));
            InterfacePtr<ITextModelCmds> edit(story, IID_ITEXTMODELCMDS);
            Process(edit->DeleteCmd(0, story->TotalLength() - 1));
            int32 at = 0;
            for (int field = 2 * n; field < 2 * n + 2; ++field) {
                Utils<ITBTextMarkers>()->InsertFieldMarker(story, at, ITBTagBoundsAttrData::eSpecifierStart,
                                                           PMString(kFields[field]));
                Utils<ITBTextMarkers>()->InsertFieldMarker(story, at + 1, ITBTagBoundsAttrData::eSpecifierEnd,
                                                           PMString(kFields[field]));
                at += 2;
                Process(edit->InsertCmd(at, boost::make_shared<WideString>(PMString(" ").Units())));
                at += 1;
            }
        }
        DocumentManager::Get().SaveDocumentAs(fTemplate, IDFile(fHost.Sandbox() / "Cards.tzdoc"));
    }

    bool Ready() const { return fTemplate.GetDataBase() && fProject; }
    // The records as the dialog hands them over (one reference, for the creator).
    ITBProductGroupWrapper* Records() const
    {
        ITBProductGroupWrapper* top = Utils<ITBClassFactory>()->NewGroupWrapper(0);
        top->AddRef();
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        for (int32 i = 0; i < records->Length(); ++i)
            top->Append(Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), records->GetAt(i), 0));
        return top;
    }

    BenchHost fHost{"tz-bench-mergeddocument"};
    UIDRef fSource;
    InterfacePtr<ITBProject> fProject;
    UIDRef fTemplate;
    UIDList fItems;
};

void Finish(benchmark::State& state, int count, int pages)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
    state.counters["pages"] = pages;
}

// The records merged in pagination `mode` (1 a grid, 0 a copy of the template's pages for each).
void Merge(benchmark::State& state, int32 mode)
{
    const int count = static_cast<int>(state.range(0));
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<MergeFixture>(count);
        if (!fixture->Ready()) return state.SkipWithError("no template");
        TBCreateMergedDocument creator;
        creator.SetRecordsPaginationFromNumber(mode);
        creator.fHorizontalGap = kGap;
        creator.fVerticalGap = kGap;
        creator.SetProductGroupWrapper(fixture->Records());
        state.ResumeTiming();
        if (!creator.Paginate(fixture->fTemplate, fixture->fSource) || creator.GetDocuments().size() != 1)
            return state.SkipWithError("not merged");
        state.PauseTiming();
        pages = TBCreateMergedDocument::GetNumberOfPages(creator.GetDocuments()[0]);
        for (const UIDRef& document : creator.GetDocuments()) DocumentManager::Get().CloseDocument(document);
        fixture.reset();
        state.ResumeTiming();
    }
    Finish(state, count, pages);
}

void BM_MergedDocumentGrid(benchmark::State& state)
{
    Merge(state, 1);
}

// A page of the template's for each record.
void BM_MergedDocumentPageRanges(benchmark::State& state)
{
    Merge(state, 0);
}

// The same document by the host's commands: the four frames duplicated into each cell (a page
// added every twelve records), and each field's text put between its markers.
void BM_HostCommandsBaseline(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<MergeFixture>(count);
        if (!fixture->Ready()) return state.SkipWithError("no template");
        InterfacePtr<ITBRecordList> records(fixture->fProject, IID_ITBRECORDLIST);
        const UIDRef document = fixture->fTemplate;
        IDataBase* db = document.GetDataBase();
        InterfacePtr<IHierarchy> first(fixture->fItems.GetRef(0), IID_IHIERARCHY);
        const UIDRef layer(db, first->GetParentUID());
        state.ResumeTiming();
        UIDRef parent = layer;
        for (int i = 0; i < count; ++i) {
            const int cell = i % (kCellsAcross * kCellsDown);
            if (i > 0 && cell == 0) {
                InterfacePtr<ICommand> spread(PageCommandUtils::CreateNewSpreadCmd(document, 1));
                if (!spread || CmdUtils::ProcessCommand(spread) != kSuccess) return state.SkipWithError("no page");
                const UIDRef page(db, TBCreateMergedDocument::GetPageUID(i / 12 + 1, document));
                parent = PageItemUtils::GetPageItemParent(page);
            }
            InterfacePtr<ICommand> duplicate(
                PageItemCommandUtils::CreateDuplicateItemsCmd(fixture->fItems, parent, PMPoint(0, 0)));
            if (!duplicate || CmdUtils::ProcessCommand(duplicate) != kSuccess) return state.SkipWithError("no copy");
            const UIDList copies = *duplicate->GetItemList();
            const double dx = (cell % kCellsAcross) * (170 + kGap), dy = (cell / kCellsAcross) * (170 + kGap);
            if (Utils<ITransformFacade>()->TransformItems(copies, Transform::PasteboardCoordinates(),
                                                          Transform::TransformOrigin(),
                                                          Transform::TransformValue::TranslateBy(dx, dy)) != kSuccess)
                return state.SkipWithError("not moved");
            ITBRecord* record = records->GetAt(i);
            for (int32 n = 0; n < copies.Length(); ++n) {
                InterfacePtr<ITextModel> story(QueryStoryOfFrame(copies.GetRef(n)));
                InterfacePtr<ITextModelCmds> edit(story, IID_ITEXTMODELCMDS);
                for (int k = 1; k >= 0; --k) {
                    const PMString content =
                        record->GetFieldByName(PMString(kFields[2 * n + k]))->GetFormattedContent();
                    Process(edit->ReplaceCmd(3 * k + 1, 0, boost::make_shared<WideString>(content.Units())));
                }
            }
        }
        state.PauseTiming();
        pages = TBCreateMergedDocument::GetNumberOfPages(document);
        fixture.reset();
        state.ResumeTiming();
    }
    Finish(state, count, pages);
}

BENCHMARK(BM_MergedDocumentGrid)->Arg(250)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergedDocumentPageRanges)->Arg(250)->Arg(4000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostCommandsBaseline)->Arg(250)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace MergedDocumentBench
}  // namespace
