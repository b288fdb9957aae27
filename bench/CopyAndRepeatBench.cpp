// Copy and repeat of a tagged paragraph of five fields for 1,000 and 10,000 children of a
// group: one copy per child behind the one before, each populated by a product template,
// the paragraph removed at the end. The baseline makes the same changes with the host's
// commands directly (the paragraph copied behind the last copy, each field's text replaced
// in it, the paragraph deleted). The time per copy is the figure to compare; it should not
// grow with the number of children. Runs in a headless host.

#include "../tests/model/project/TBTestProjects.h"
#include "BenchHost.h"
#include "BenchTemplateTables.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBCopyAndRepeat.h"
#include "TBField.h"
#include "TBPreferences.h"
#include "TBProject.h"
#include "TBRecord.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextRange.h"
#include "text/TextScrap.h"

#include <benchmark/benchmark.h>

#include <boost/make_shared.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace CopyAndRepeatBench {

const char* const kFields[] = {"Name", "Price", "Colour", "Size", "Brand"};
constexpr int32 kFieldCount = 5;
// Each field is its two markers and a blank; the paragraph ends with its return.
constexpr int32 kParagraph = 3 * kFieldCount + 1;

// A data source of `count` products grouped under one top-level node, and a story holding
// the tagged paragraph before a closing line.
class ParagraphFixture {
public:
    explicit ParagraphFixture(int count)
    {
        if (!fHost.Started()) return;
        TBPreferences::fIsTagging = kTrue;
        fProject = InterfacePtr<ITBProject>(OpenTestProject(PMString("Lines")), IID_ITBPROJECT);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        for (const char* name : kFields) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString(name));
            definition->SetType(ITBFieldDefinition::kAlpha);
            definitions->Append(definition);
        }
        fTop = Utils<ITBClassFactory>()->NewTopLevelGroupWrapper(fProject.get());
        fTop->AddRef();
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        for (int i = 0; i < count; ++i) {
            auto* record = new TBRecord(PMString(("P" + std::to_string(i)).c_str()));
            record->SetIndex(i);
            for (int32 f = 0; f < kFieldCount; ++f) {
                auto* field = new TBField(PMString(kFields[f]), PMString(std::string(kFields[f]) + " " +
                                                                         std::to_string(i)));
                field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(f)));
                record->AddField(field);
            }
            record->CreateRegularFieldsFormattedContent();
            records->Append(record);
            ITBProductGroupWrapper* product = Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), record, 0);
            product->SetIndexInParent(fTop->Length());
            fTop->Append(product);
        }
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();

        DocumentBuilder builder;
        fDocument = builder.Pages(1).TextFrame(0, PMRect(36, 36, 336, 736), "x\rEnd").Build();
        InterfacePtr<IGraphicFrameData> data(builder.GetFrame(0), IID_IGRAPHICFRAMEDATA);
        InterfacePtr<IMultiColumnTextFrame> text(fDocument.GetDataBase(), data->GetTextContentUID(),
                                                 IID_IMULTICOLUMNTEXTFRAME);
        fStory = InterfacePtr<ITextModel>(text->GetTextModelRef(), IID_ITEXTMODEL);
        InterfacePtr<ITextModelCmds> edit(fStory, IID_ITEXTMODELCMDS);
        Process(edit->DeleteCmd(0, 1));
        int32 at = 0;
        for (const char* name : kFields) {
            Utils<ITBTextMarkers>()->InsertFieldMarker(fStory, at, ITBTagBoundsAttrData::eSpecifierStart,
                                                       PMString(name));
            Utils<ITBTextMarkers>()->InsertFieldMarker(fStory, at + 1, ITBTagBoundsAttrData::eSpecifierEnd,
                                                       PMString(name));
            at += 2;
            Process(edit->InsertCmd(at, boost::make_shared<WideString>(PMString(" ").Units())));
            at += 1;
        }
        CmdUtils::DiscardHistory(fDocument.GetDataBase());
    }
    ~ParagraphFixture()
    {
        if (fTop) fTop->Release();
    }
    bool Ready() const { return fStory && fTop && fTop->Length() > 0; }

    BenchHost fHost{"tz-bench-copyandrepeat"};
    InterfacePtr<ITBProject> fProject;
    ITBProductGroupWrapper* fTop = nullptr;  // one reference
    UIDRef fDocument;
    InterfacePtr<ITextModel> fStory;
};

template <class Repeat>
void PerCopy(benchmark::State& state, Repeat repeat)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto made = std::make_unique<ParagraphFixture>(count);
        if (!made->Ready()) return state.SkipWithError("no paragraph");
        state.ResumeTiming();
        if (const char* why = repeat(*made)) return state.SkipWithError(why);
        state.PauseTiming();
        const int32 expected = 4;  // at least the closing line is left
        if (made->fStory->TotalLength() < count * kParagraph / 2 + expected)
            return state.SkipWithError("copies missing");
        made.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

void BM_CopyAndRepeat(benchmark::State& state)
{
    PerCopy(state, [](ParagraphFixture& fixture) -> const char* {
        return TBCopyAndRepeat::Repeat(InDesign::TextRange(fixture.fStory.get(), 0, kParagraph), fixture.fTop) ==
                       kSuccess
                   ? nullptr
                   : "not repeated";
    });
}

// The bare host: the paragraph copied behind the last copy, each field's text put between its
// markers from the end, the paragraph deleted.
void BM_HostCommandsBaseline(benchmark::State& state)
{
    PerCopy(state, [](ParagraphFixture& fixture) -> const char* {
        ITextModel* story = fixture.fStory.get();
        InterfacePtr<ITextModelCmds> edit(story, IID_ITEXTMODELCMDS);
        CmdUtils::SequenceContext sequence;
        int32 at = kParagraph;
        for (int32 i = 0; i < fixture.fTop->Length(); ++i) {
            ITBProductGroupWrapper* product = fixture.fTop->GetByIndex(static_cast<uint32>(i));
            boost::shared_ptr<TextScrap> copy;
            story->CopyRange(0, kParagraph, copy);
            if (Process(edit->PasteCmd(at, copy)) != kSuccess) return "not pasted";
            int32 added = 0;
            for (int32 k = kFieldCount; k-- > 0;) {
                const PMString content = product->GetFieldByName(PMString(kFields[k]))->GetFormattedContent();
                if (Process(edit->ReplaceCmd(at + 3 * k + 1, 0, boost::make_shared<WideString>(content.Units()))) !=
                    kSuccess)
                    return "not replaced";
                added += content.CharCount();
            }
            at += kParagraph + added;
        }
        return Process(edit->DeleteCmd(0, kParagraph)) == kSuccess ? nullptr : "not deleted";
    });
}

BENCHMARK(BM_CopyAndRepeat)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostCommandsBaseline)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace CopyAndRepeatBench
}  // namespace
