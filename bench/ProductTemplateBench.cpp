// Populating a product card template once per product, each product into its own copy of the
// card: eight frames holding twelve fields, one frame repeated per colour ("RepeatFor"), one
// fitted to its text. The template's run against a baseline that makes the same changes with
// the host's commands directly (each field's text replaced, the colour line copied per colour
// and its template deleted, the same frame fitted). For 100, 1,000 and 10,000 products; the
// time per product is the figure to compare. Each copy is deleted, outside the timing, once it
// is populated. Runs in a headless host.

#include "../tests/model/project/TBTestProjects.h"
#include "testing/FrameStory.h"
#include "BenchHost.h"
#include "BenchTemplateTables.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBFitAndRelease.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductStyle.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBField.h"
#include "TBPreferences.h"
#include "TBProject.h"
#include "TBRecord.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/PageItemCommandUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextScrap.h"

#include <benchmark/benchmark.h>

#include <boost/make_shared.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace ProductTemplateBench {

const char* const kFields[] = {"Name",     "Price", "Currency", "Description", "Colours",  "Brand",
                               "Category", "EAN",   "Size",     "Weight",      "Material", "Notes"};
// The card's frames: which fields each shows, in order.
const std::vector<std::vector<int>> kFrames = {{0}, {1, 2}, {3}, {4}, {5, 6}, {7}, {8, 9, 10}, {11}};
constexpr size_t kDescriptionFrame = 2;
constexpr size_t kColoursFrame = 3;

// A data source of `count` products and a document holding the card template.
class CardFixture {
public:
    explicit CardFixture(int count)
    {
        if (!fHost.Started()) return;
        TBPreferences::fIsTagging = kTrue;
        fProject = InterfacePtr<ITBProject>(OpenTestProject(PMString("Cards")), IID_ITBPROJECT);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        for (const char* name : kFields) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString(name));
            definition->SetType(ITBFieldDefinition::kAlpha);
            definitions->Append(definition);
        }
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        for (int i = 0; i < count; ++i) {
            auto* record = new TBRecord(PMString(("P" + std::to_string(i)).c_str()));
            record->SetIndex(i);
            for (size_t f = 0; f < std::size(kFields); ++f) {
                std::string value = std::string(kFields[f]) + " " + std::to_string(i);
                if (f == 4) value = "red, green,blue";
                if (f == 3)
                    value = "A description long enough to take a few lines of the frame it is fitted to, " + value;
                auto* field = new TBField(PMString(kFields[f]), PMString(value.c_str()));
                field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(f)));
                record->AddField(field);
            }
            record->CreateRegularFieldsFormattedContent();
            records->Append(record);
            fProducts.push_back(Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), record, 0));
            fProducts.back()->AddRef();
        }
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();

        DocumentBuilder builder;
        builder.Pages(1);
        for (size_t n = 0; n < kFrames.size(); ++n) {
            const float top = 36 + 40 * static_cast<float>(n);
            builder.TextFrame(0, PMRect(36, top, 336, top + 30), "x");
        }
        fDocument = builder.Build();
        fTemplate = UIDList(fDocument.GetDataBase());
        for (size_t n = 0; n < kFrames.size(); ++n) {
            const UIDRef frame = builder.GetFrame(static_cast<int32>(n));
            fTemplate.Append(frame.GetUID());
            InterfacePtr<ITextModel> story(QueryStoryOfFrame(frame));
            InterfacePtr<ITextModelCmds> edit(story, IID_ITEXTMODELCMDS);
            Process(edit->DeleteCmd(0, story->TotalLength() - 1));
            int32 at = 0;
            for (const int field : kFrames[n]) {
                Utils<ITBTextMarkers>()->InsertFieldMarker(story, at, ITBTagBoundsAttrData::eSpecifierStart,
                                                           PMString(kFields[field]));
                Utils<ITBTextMarkers>()->InsertFieldMarker(story, at + 1, ITBTagBoundsAttrData::eSpecifierEnd,
                                                           PMString(kFields[field]));
                at += 2;
                Process(edit->InsertCmd(at, boost::make_shared<WideString>(PMString(" ").Units())));
                at += 1;
            }
        }
        CmdUtils::SequenceContext sequence;
        InterfacePtr<IScriptLabel> label(fTemplate.GetRef(kColoursFrame), IID_ISCRIPTLABEL);
        label->SetTag(PMString(IScriptLabel::kDefaultScriptLabelKey), PMString("RepeatFor(Colours,',')"));
    }
    ~CardFixture()
    {
        for (ITBProductGroupWrapper* product : fProducts) product->Release();
    }

    bool Ready() const { return fDocument.GetDataBase() && fProducts.size() > 0; }
    // A copy of the card, below the template's parent.
    UIDList Copy() const
    {
        InterfacePtr<IHierarchy> frame(fTemplate.GetRef(0), IID_IHIERARCHY);
        InterfacePtr<ICommand> duplicate(PageItemCommandUtils::CreateDuplicateItemsCmd(
            fTemplate, UIDRef(fTemplate.GetDataBase(), frame->GetParentUID()), PMPoint(0, 0)));
        if (!duplicate || CmdUtils::ProcessCommand(duplicate) != kSuccess) return UIDList();
        return *duplicate->GetItemList();
    }

    // The host checks every change against the whole layer: a copy is taken away once it is
    // populated, so that each product is measured against the same document.
    void Remove(const UIDList& card) const { Process(PageItemCommandUtils::CreateDeleteCmd(card)); }

    std::vector<ITBProductGroupWrapper*> fProducts;  // one reference each

private:
    BenchHost fHost{"tz-bench-producttemplate"};
    InterfacePtr<ITBProject> fProject;
    UIDRef fDocument;
    UIDList fTemplate;
};

bool Fit(const UIDRef& frame)
{
    PMString message;
    int16 fits = 0;
    return Utils<ITBFitAndRelease>()->FitFrameToText(frame, 0, Transform::TransformOrigin(), 0.0, 0.0, 0.0, message,
                                                     &fits) == kSuccess;
}

// Each product populates its own copy of the card, timed; the copy goes untimed, so that
// every product meets the same document. `populate` answers why it failed, or nil.
template <class Populate>
void PerProduct(benchmark::State& state, Populate populate)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto made = std::make_unique<CardFixture>(count);
        CardFixture& fixture = *made;
        if (!fixture.Ready()) return state.SkipWithError("no card");
        state.ResumeTiming();
        for (ITBProductGroupWrapper* product : fixture.fProducts) {
            const UIDList card = fixture.Copy();
            if (const char* why = populate(card, product)) return state.SkipWithError(why);
            if (!Fit(card.GetRef(kDescriptionFrame))) return state.SkipWithError("not fitted");
            state.PauseTiming();
            fixture.Remove(card);
            state.ResumeTiming();
        }
        state.PauseTiming();
        made.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

void BM_ProductTemplate(benchmark::State& state)
{
    PerProduct(state, [](const UIDList& card, ITBProductGroupWrapper* product) -> const char* {
        InterfacePtr<ITBProductStyle> style(
            static_cast<ITBProductStyle*>(CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
        style->Initialise(card, product, 1, 0xd, kFalse, 0);
        return style->PopulateAndApplyPaginationRules(nullptr) == kSuccess ? nullptr : "not populated";
    });
}

// The same changes by the host's commands: each specifier's text replaced by its content, the
// colour line pasted once per colour and its template deleted, the description fitted.
void BM_HostCommandsBaseline(benchmark::State& state)
{
    PerProduct(state, [](const UIDList& card, ITBProductGroupWrapper* product) -> const char* {
        for (size_t n = 0; n < kFrames.size(); ++n) {
            InterfacePtr<ITextModel> story(QueryStoryOfFrame(card.GetRef(static_cast<int32>(n))));
            InterfacePtr<ITextModelCmds> edit(story, IID_ITEXTMODELCMDS);
            if (n == kColoursFrame) {
                const int32 length = story->TotalLength() - 1;
                for (const char* colour : {"red", "green", "blue"}) {
                    boost::shared_ptr<TextScrap> copy;
                    story->CopyRange(0, length, copy);
                    const int32 at = story->TotalLength() - 1;
                    Process(edit->PasteCmd(at, copy));
                    Process(edit->ReplaceCmd(at + 1, 0, boost::make_shared<WideString>(PMString(colour).Units())));
                }
                Process(edit->DeleteCmd(0, length));
                continue;
            }
            // From the end, as each field's two markers stand in the frame's text.
            for (size_t k = kFrames[n].size(); k-- > 0;) {
                const PMString content =
                    product->GetFieldByName(PMString(kFields[kFrames[n][k]]))->GetFormattedContent();
                Process(edit->ReplaceCmd(static_cast<int32>(3 * k + 1), 0,
                                         boost::make_shared<WideString>(content.Units())));
            }
        }
        return nullptr;
    });
}

BENCHMARK(BM_ProductTemplate)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostCommandsBaseline)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace ProductTemplateBench
}  // namespace
