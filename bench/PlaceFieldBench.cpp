// Placing 1,000 and 10,000 tagged fields into one story through the place-field command in
// one command sequence, undoing and redoing the whole placement (text and counts), deleting
// all of them at once (the hook lowers every count), and deleting the whole story that holds
// them, with placed-count tracking on and suspended: on, the delete-story responder should
// add one placed-count command for all the fields, so the two stay within 3x of each other.

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecordList.h"
#include "ITBTagUtils.h"
#include "ITBTextOptions.h"
#include "TBField.h"
#include "TBPreferences.h"
#include "TBProject.h"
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
#include "BenchHost.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/ITextUtils.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {
// Its own names, apart from those of the benchmarks compiled with it in one program.
namespace PlaceFieldBench {

class PlaceFieldFixture {
public:
    explicit PlaceFieldFixture(int count) : fCount(count)
    {
        if (!fHost.Started()) return;
        TBPreferences::fIsTagging = kTrue;
        TBPreferences::fIsTracking = kTrue;
        fProject = InterfacePtr<ITBProject>(OpenTestProject(PMString("Catalogue")), IID_ITBPROJECT);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        ITBFieldDefinition* name = Utils<ITBClassFactory>()->NewFieldDefinition();
        name->SetName(PMString("Name"));
        name->GetTextOptionsPtr()->SetTagged(kTrue);
        definitions->Append(name);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        for (int i = 0; i < fCount; ++i) {
            auto* record = new TBRecord(PMString(std::to_string(i)));
            record->SetIndex(i);
            auto* field = new TBField(PMString("Name"), PMString("Product " + std::to_string(i) + " "));
            field->SetFieldDefinition(name);
            record->AddField(field);
            record->CreateRegularFieldsFormattedContent();
            records->Append(record);
            fFields.push_back(field);
        }
        // The text command hooks find placed records by key.
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();
    }
    ~PlaceFieldFixture()
    {
        fProject = InterfacePtr<ITBProject>();
    }

    // Every record's Name, one after the other at the story's end.
    bool PlaceAll(ITextModel* story) const
    {
        Utils<ITBCommands> commands;
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        bool placed = true;
        for (int i = 0; i < fCount && placed; ++i) {
            ITBRecord* record = records->GetAt(i);
            InterfacePtr<ICommand> command(
                commands->QueryTBPlaceFieldCmd(story, story->TotalLength() - 1, fProject.get(), record,
                                               fFields[static_cast<size_t>(i)], ITBPlaceFieldCmdData::kPlacedFlagNone));
            placed = CmdUtils::ProcessCommand(command) == kSuccess;
        }
        return CmdUtils::EndCommandSequence(sequence) == kSuccess && placed;
    }
    int32 Placed(int i) const { return fFields[static_cast<size_t>(i)]->GetPlacedCount(); }

    const int fCount;
    InterfacePtr<ITBProject> fProject;

private:
    BenchHost fHost{"tz-bench-placefield"};
    std::vector<TBField*> fFields;
};

void BM_PlaceFields(benchmark::State& state)
{
    PlaceFieldFixture fixture(static_cast<int>(state.range(0)));
    if (!fixture.fProject) return state.SkipWithError("no project");
    for (auto _ : state) {
        state.PauseTiming();
        InterfacePtr<ITextModel> story = NewStory();
        if (!story) return state.SkipWithError("no story");
        state.ResumeTiming();
        if (!fixture.PlaceAll(story.get())) return state.SkipWithError("placing failed");
        state.PauseTiming();
        if (fixture.Placed(fixture.fCount - 1) < 1) return state.SkipWithError("not counted");
        state.ResumeTiming();
    }
}

void BM_UndoRedoFields(benchmark::State& state)
{
    PlaceFieldFixture fixture(static_cast<int>(state.range(0)));
    if (!fixture.fProject) return state.SkipWithError("no project");
    InterfacePtr<ITextModel> story = NewStory();
    if (!story || !fixture.PlaceAll(story.get())) return state.SkipWithError("placing failed");
    IDataBase* db = story->GetUIDRef().GetDataBase();
    for (auto _ : state) {
        if (CmdUtils::Undo(db) != kSuccess || fixture.Placed(0) != 0) return state.SkipWithError("undo failed");
        if (CmdUtils::Redo(db) != kSuccess || fixture.Placed(0) != 1) return state.SkipWithError("redo failed");
    }
}

// One delete over every placed field: the pre-process walks the range marker to marker and
// lowers all counts with one command.
void BM_DeletePlacedFields(benchmark::State& state)
{
    PlaceFieldFixture fixture(static_cast<int>(state.range(0)));
    if (!fixture.fProject) return state.SkipWithError("no project");
    InterfacePtr<ITextModel> story = NewStory();
    if (!story || !fixture.PlaceAll(story.get())) return state.SkipWithError("placing failed");
    IDataBase* db = story->GetUIDRef().GetDataBase();
    InterfacePtr<ITextModelCmds> edits(story, IID_ITEXTMODELCMDS);
    for (auto _ : state) {
        InterfacePtr<ICommand> remove(edits->DeleteCmd(0, story->TotalLength() - 1));
        if (CmdUtils::ProcessCommand(remove) != kSuccess || fixture.Placed(0) != 0)
            return state.SkipWithError("delete failed");
        state.PauseTiming();
        if (CmdUtils::Undo(db) != kSuccess || fixture.Placed(0) != 1) return state.SkipWithError("undo failed");
        state.ResumeTiming();
    }
}

// Every field placed into a story no frame shows (only such a story can be deleted whole);
// each round deletes the story and, untimed, undoes the deletion.
void DeleteStoryOfPlacedFields(benchmark::State& state, bool suspended)
{
    PlaceFieldFixture fixture(static_cast<int>(state.range(0)));
    if (!fixture.fProject) return state.SkipWithError("no project");
    InterfacePtr<ITextModel> shown = NewStory();
    IDataBase* db = shown ? shown->GetUIDRef().GetDataBase() : nullptr;
    const UIDRef made = db ? Utils<ITextUtils>()->CreateNewStory(db) : UIDRef::gNull;
    InterfacePtr<ITextModel> story(made, IID_ITEXTMODEL);
    if (!story || !fixture.PlaceAll(story.get())) return state.SkipWithError("placing failed");
    story = InterfacePtr<ITextModel>();
    Utils<ITBTagUtils> tags;
    const int32 afterDelete = suspended ? 1 : 0;
    for (auto _ : state) {
        if (suspended) tags->SuspendPlaceCountTracking();
        InterfacePtr<ICommand> remove(Utils<ITextUtils>()->QueryDeleteStoryCmd(made));
        const bool deleted = remove && CmdUtils::ProcessCommand(remove) == kSuccess;
        if (suspended) tags->ResumePlaceCountTracking();
        if (!deleted || fixture.Placed(0) != afterDelete || fixture.Placed(fixture.fCount - 1) != afterDelete)
            return state.SkipWithError("delete failed");
        state.PauseTiming();
        if (CmdUtils::Undo(db) != kSuccess || fixture.Placed(0) != 1) return state.SkipWithError("undo failed");
        state.ResumeTiming();
    }
}

void BM_DeleteStoryOfPlacedFields(benchmark::State& state)
{
    DeleteStoryOfPlacedFields(state, false);
}

void BM_DeleteStoryOfPlacedFieldsUntracked(benchmark::State& state)
{
    DeleteStoryOfPlacedFields(state, true);
}

BENCHMARK(BM_PlaceFields)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_UndoRedoFields)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeletePlacedFields)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeleteStoryOfPlacedFields)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeleteStoryOfPlacedFieldsUntracked)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace PlaceFieldBench
}  // namespace
