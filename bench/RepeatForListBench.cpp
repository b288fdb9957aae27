// A template frame labelled "RepeatFor(Colours,',')" populated by the product template for one
// product whose Colours field lists 250 to 10,000 entries: the frame's text is copied once per
// entry with the entry as the field's content, and the template text then deleted. The time per
// entry is the figure to compare across the sizes. Each run builds its own document while the
// clock is stopped.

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
#include "TBField.h"
#include "TBPreferences.h"
#include "TBProject.h"
#include "TBRecord.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <benchmark/benchmark.h>

#include <boost/make_shared.hpp>

#include <memory>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace RepeatForListBench {

// One product whose Colours field lists `count` entries, and a frame of "Colour: " and the
// field's specifier, labelled to repeat per entry.
class RepeatFixture {
public:
    explicit RepeatFixture(int count)
    {
        if (!fHost.Started()) return;
        TBPreferences::fIsTagging = kTrue;
        fProject = InterfacePtr<ITBProject>(OpenTestProject(PMString("Colours")), IID_ITBPROJECT);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
        definition->SetName(PMString("Colours"));
        definition->SetType(ITBFieldDefinition::kAlpha);
        definitions->Append(definition);
        std::string colours;
        for (int i = 0; i < count; ++i) colours += (i ? ", colour " : "colour ") + std::to_string(i);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        auto* record = new TBRecord(PMString("P0"));
        record->SetIndex(0);
        auto* field = new TBField(PMString("Colours"), PMString(colours.c_str()));
        field->SetFieldDefinition(definition);
        record->AddField(field);
        record->CreateRegularFieldsFormattedContent();
        records->Append(record);
        fProduct = Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), record, 0);
        fProduct->AddRef();
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();

        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), "Colour: ");
        fDocument = builder.Build();
        fFrame = builder.GetFrame(0);
        InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
        const int32 at = story->TotalLength() - 1;
        Utils<ITBTextMarkers>()->InsertFieldMarker(story, at, ITBTagBoundsAttrData::eSpecifierStart,
                                                   PMString("Colours"));
        Utils<ITBTextMarkers>()->InsertFieldMarker(story, at + 1, ITBTagBoundsAttrData::eSpecifierEnd,
                                                   PMString("Colours"));
        InterfacePtr<ITextModelCmds> edit(story, IID_ITEXTMODELCMDS);
        Process(edit->InsertCmd(at + 2, boost::make_shared<WideString>(std::u16string(u"\r"))));
        InterfacePtr<IScriptLabel> label(fFrame, IID_ISCRIPTLABEL);
        label->SetTag(PMString(IScriptLabel::kDefaultScriptLabelKey), PMString("RepeatFor(Colours,',')"));
        fStory = builder.GetStory(0);
    }
    ~RepeatFixture()
    {
        if (fProduct) fProduct->Release();
    }

    bool Ready() const { return fProduct && fFrame.GetDataBase(); }
    // Every entry stands on its own line, and the template's line went.
    bool Complete(int count) const
    {
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        const WideString text = story->GetText(0, story->TotalLength());
        int lines = 0;
        for (const char16_t unit : text.Units()) lines += unit == u'\r' ? 1 : 0;
        const std::string last = "colour " + std::to_string(count - 1);
        return lines >= count && text.Units().find(std::u16string(last.begin(), last.end())) != std::u16string::npos;
    }

    ITBProductGroupWrapper* fProduct = nullptr;  // one reference
    UIDRef fFrame;
    UIDRef fStory;

private:
    BenchHost fHost{"tz-bench-repeatforlist"};
    InterfacePtr<ITBProject> fProject;
    UIDRef fDocument;
};

void BM_RepeatForList(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto made = std::make_unique<RepeatFixture>(count);
        if (!made->Ready()) return state.SkipWithError("no template frame");
        state.ResumeTiming();
        if (const char* why = PopulateThroughProductTemplate(made->fFrame, made->fProduct))
            return state.SkipWithError(why);
        state.PauseTiming();
        if (!made->Complete(count)) return state.SkipWithError("not every entry");
        made.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

BENCHMARK(BM_RepeatForList)->Arg(250)->Arg(1000)->Arg(4000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace RepeatForListBench
}  // namespace
