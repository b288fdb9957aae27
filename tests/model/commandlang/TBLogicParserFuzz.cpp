// Any text (read as UTF-8) in a story is parsed for its conditional blocks without crashing
// or running away: a parse that fails leaves the story as it was, one that succeeds tells the
// story's new length, and undoing the parse gives the text back. One host, one data source of
// two records and one story run for the whole session; each input's text is undone after it,
// so that the story starts every input empty.

#include "FuzzHost.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "TBField.h"
#include "TBLogicParser.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "project/TBTestProjects.h"

#include "base/PMString.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "user/HeadlessUser.h"

#include <boost/make_shared.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

ITextModel* gStory = nullptr;
ITBProductGroupWrapper* gWrappers[2] = {};

int32 TextLength()
{
    return gStory->TotalLength() - 1;
}

std::u16string Text()
{
    return std::u16string(gStory->GetText(0, TextLength()).Units());
}

bool Process(ICommand* command)
{
    InterfacePtr<ICommand> held(command);
    return held && CmdUtils::ProcessCommand(held) == kSuccess;
}

// One data source "Catalogue" of a text, a number and a field without a definition.
void MakeCatalogue()
{
    static InterfacePtr<ITBProject> project(OpenTestProject(PMString("Catalogue")), IID_ITBPROJECT);
    if (!project) std::abort();
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    for (const char* name : {"Name", "Price"}) {
        ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
        definition->SetName(PMString(name));
        definition->SetType(name[0] == 'P' ? ITBFieldDefinition::kNumeric : ITBFieldDefinition::kAlpha);
        definitions->Append(definition);
    }
    const char* rows[2][2] = {{"ABC", "12"}, {"Oak Desk", "49.90"}};
    for (int32 r = 0; r < 2; ++r) {
        auto* record = new TBRecord(PMString(std::to_string(r + 1)));
        record->SetIndex(r);
        for (uint32 f = 0; f < 2; ++f) {
            auto* field = new TBField(definitions->GetByIndex(f)->GetName(), PMString(rows[r][f]));
            field->SetFieldDefinition(definitions->GetByIndex(f));
            record->AddField(field);
        }
        record->AddField(new TBField(PMString("Loose"), PMString("x")));
        record->CreateRegularFieldsFormattedContent();
        records->Append(record);
        // Made without a reference: the session holds one for good.
        gWrappers[r] = Utils<ITBClassFactory>()->NewProductWrapper(project.get(), record, 0);
        if (!gWrappers[r]) std::abort();
        gWrappers[r]->AddRef();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzHost("logicparser");
    MakeCatalogue();
    static DocumentBuilder builder;
    if (builder.TextFrame(0, PMRect(36, 36, 576, 756), "").Build() == UIDRef::gNull) std::abort();
    static InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    gStory = story.get();
    if (!gStory) std::abort();
    CmdUtils::DiscardHistory(gStory->GetUIDRef().GetDataBase());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    // The first byte picks the record, the rest is the text.
    ITBProductGroupWrapper* wrapper = gWrappers[data[0] & 1];
    const PMString text(std::string(reinterpret_cast<const char*>(data) + 1, size - 1),
                        PMString::kDontTranslateDuringCall);
    if (text.IsEmpty()) return 0;
    InterfacePtr<ITextModelCmds> commands(gStory, IID_ITEXTMODELCMDS);
    IDataBase* db = gStory->GetUIDRef().GetDataBase();
    if (!Process(commands->InsertCmd(0, boost::make_shared<WideString>(WideString(text))))) std::abort();
    const std::u16string before = Text();

    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    int32 error = 0;
    {
        TBLogicParser parser(wrapper, gStory, 0, TextLength(), nullptr);
        error = parser.Parse();
        if (error != 0 && Text() != before) __builtin_trap();
        if (error == 0 && parser.GetLength() != TextLength()) __builtin_trap();
    }
    CmdUtils::EndCommandSequence(sequence);
    if (error == 0 && ErrorUtils::PMGetGlobalErrorCode() != kSuccess) __builtin_trap();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    // The parse is one step with the caller's, if any: undone, the text is back.
    if (CmdUtils::GetUndoStepCount(db) > 2) __builtin_trap();
    if (CmdUtils::GetUndoStepCount(db) == 2 && (CmdUtils::Undo(db) != kSuccess || Text() != before)) __builtin_trap();
    if (Text() != before) __builtin_trap();
    // Undone rather than deleted, so that the history does not grow from input to input.
    if (CmdUtils::Undo(db) != kSuccess || TextLength() != 0) std::abort();
    HeadlessUser::Get().ClearRecord();
    return 0;
}
