// Placing 10,000 tagged fields into one story through the place-field command in one
// command sequence, then undoing and redoing the whole placement (text and counts).

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecordList.h"
#include "ITBTextOptions.h"
#include "TBField.h"
#include "TBPreferences.h"
#include "TBRecord.h"
#include "project/TBTestProjects.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandSequence.h"
#include "database/IDataBase.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kFields = 10000;

class PlaceFieldFixture {
public:
    PlaceFieldFixture()
    {
        fSandbox = std::filesystem::temp_directory_path() / "tz-bench-placefield";
        std::filesystem::remove_all(fSandbox);
        std::filesystem::create_directories(fSandbox);
        fHost = std::make_unique<HeadlessHost>(HeadlessHostOptions{fSandbox, {}, {GetPlugIn()}});
        if (fHost->Start() != kSuccess) return;
        TBPreferences::fIsTagging = kTrue;
        TBPreferences::fIsTracking = kTrue;
        fProject = InterfacePtr<ITBProject>(OpenTestProject(PMString("Catalogue")), IID_ITBPROJECT);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        ITBFieldDefinition* name = Utils<ITBClassFactory>()->NewFieldDefinition();
        name->SetName(PMString("Name"));
        name->GetTextOptionsPtr()->SetTagged(kTrue);
        definitions->Append(name);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        for (int i = 0; i < kFields; ++i) {
            auto* record = new TBRecord(PMString(std::to_string(i)));
            record->SetIndex(i);
            auto* field = new TBField(PMString("Name"), PMString("Product " + std::to_string(i) + " "));
            field->SetFieldDefinition(name);
            record->AddField(field);
            record->CreateRegularFieldsFormattedContent();
            records->Append(record);
            fFields.push_back(field);
        }
    }
    ~PlaceFieldFixture()
    {
        fProject = InterfacePtr<ITBProject>();
        fHost.reset();
        std::filesystem::remove_all(fSandbox);
    }

    InterfacePtr<ITextModel> NewStory() const
    {
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 500, 700), "");
        if (builder.Build() == UIDRef::gNull) return InterfacePtr<ITextModel>();
        return InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
    }

    // Every record's Name, one after the other at the story's end.
    bool PlaceAll(ITextModel* story) const
    {
        Utils<ITBCommands> commands;
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        bool placed = true;
        for (int i = 0; i < kFields && placed; ++i) {
            ITBRecord* record = records->GetAt(i);
            InterfacePtr<ICommand> command(
                commands->QueryTBPlaceFieldCmd(story, story->TotalLength() - 1, fProject.get(), record,
                                               fFields[static_cast<size_t>(i)], ITBPlaceFieldCmdData::kPlacedFlagNone));
            placed = CmdUtils::ProcessCommand(command) == kSuccess;
        }
        return CmdUtils::EndCommandSequence(sequence) == kSuccess && placed;
    }
    int32 Placed(int i) const { return fFields[static_cast<size_t>(i)]->GetPlacedCount(); }

    InterfacePtr<ITBProject> fProject;

private:
    std::filesystem::path fSandbox;
    std::unique_ptr<HeadlessHost> fHost;
    std::vector<TBField*> fFields;
};

void BM_PlaceTenThousandFields(benchmark::State& state)
{
    PlaceFieldFixture fixture;
    if (!fixture.fProject) return state.SkipWithError("no project");
    for (auto _ : state) {
        state.PauseTiming();
        InterfacePtr<ITextModel> story = fixture.NewStory();
        if (!story) return state.SkipWithError("no story");
        state.ResumeTiming();
        if (!fixture.PlaceAll(story.get())) return state.SkipWithError("placing failed");
        state.PauseTiming();
        if (fixture.Placed(kFields - 1) < 1) return state.SkipWithError("not counted");
        state.ResumeTiming();
    }
}

void BM_UndoRedoTenThousandFields(benchmark::State& state)
{
    PlaceFieldFixture fixture;
    if (!fixture.fProject) return state.SkipWithError("no project");
    InterfacePtr<ITextModel> story = fixture.NewStory();
    if (!story || !fixture.PlaceAll(story.get())) return state.SkipWithError("placing failed");
    IDataBase* db = story->GetUIDRef().GetDataBase();
    for (auto _ : state) {
        if (CmdUtils::Undo(db) != kSuccess || fixture.Placed(0) != 0) return state.SkipWithError("undo failed");
        if (CmdUtils::Redo(db) != kSuccess || fixture.Placed(0) != 1) return state.SkipWithError("redo failed");
    }
}

}  // namespace

BENCHMARK(BM_PlaceTenThousandFields)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_UndoRedoTenThousandFields)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
