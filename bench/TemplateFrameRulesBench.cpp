// The pagination module's rules for a filled template whose text frame is threaded over F pages,
// 40 lines to a page, every frame naming a swatch field: each frame takes the swatch of the
// product its own text shows (none here, so the first product's). At 100 and 800 frames; the
// time per frame should stay flat as the story grows with the frames.

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBPaginationUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductStyle.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "PaginationModuleStandIn.h"
#include "TBField.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "project/TBTestProjects.h"

#include "BenchHost.h"
#include "commands/CmdUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace TemplateFrameRulesBench {

constexpr int32 kLinesPerPage = 40;

void BM_ThreadedFrameRules(benchmark::State& state)
{
    const int32 frames = static_cast<int32>(state.range(0));
    ProgramHost("tz-bench-templateframerules", {PaginationModuleStandIn::GetPlugIn()});
    const std::string name = "Swatches" + std::to_string(frames);
    InterfacePtr<ITBProject> project(OpenTestProject(PMString(name.c_str())), IID_ITBPROJECT);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    if (!definitions || !records) return state.SkipWithError("no data source");
    ITBRecord* record = new TBRecord(PMString("P1"));
    for (const char* field : {"SKU", "Colour"}) {
        ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
        definition->SetName(PMString(field));
        definition->SetKeyField(std::string(field) == "SKU" ? kTrue : kFalse);
        definitions->Append(definition);
        auto* value = new TBField(PMString(field), PMString(std::string(field) == "SKU" ? "P1" : "Paper"));
        value->SetFieldDefinition(definition);
        record->AddField(value);
    }
    record->CreateRegularFieldsFormattedContent();
    records->Append(record);
    dynamic_cast<TBProject*>(project.get())->BuildIndex();

    std::string text;
    for (int32 line = 0; line < frames * kLinesPerPage; ++line) text += "Line " + std::to_string(line) + "\r";
    DocumentBuilder builder;
    builder.Pages(frames).TextFrame(0, PMRect(36, 36, 576, 36 + 14.4 * kLinesPerPage), text.c_str());
    for (int32 page = 1; page < frames; ++page)
        builder.ThreadedFrame(page, PMRect(36, 36, 576, 36 + 14.4 * kLinesPerPage));
    if (builder.Build() == UIDRef::gNull) return state.SkipWithError("no document");
    UIDList items(builder.GetFrame(0).GetDataBase());
    for (int32 page = 0; page < frames; ++page) {
        const UIDRef frame = builder.GetFrame(page);
        CmdUtils::SequenceContext sequence;
        PaginationModuleStandIn::Of(frame)->SetIndexedAttribute(ITBPaginationPageItemAttributes::kSwatchField,
                                                                PMString("Colour"));
        items.Append(frame.GetUID());
    }
    TBRefCountedPtr<ITBProductGroupWrapper> product(
        Utils<ITBClassFactory>()->NewProductWrapper(project.get(), record, 0), kTrue);
    InterfacePtr<ITBProductStyle> style(
        static_cast<ITBProductStyle*>(::CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
    Utils<ITBPaginationUtils> pagination;
    if (!style || !pagination) return state.SkipWithError("no pagination module");
    style->Initialise(items, product.get(), 1, 0, kFalse, 0);
    for (auto _ : state) {
        PMString error;
        if (pagination->ApplyTemplatePaginationRules(style.get(), items, product.get(), error) != kSuccess)
            return state.SkipWithError(error.GetUTF8String().c_str());
    }
    state.counters["us/frame"] =
        benchmark::Counter(frames / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ThreadedFrameRules)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace TemplateFrameRulesBench
}  // namespace
