#include "CommandStep.h"

#include "commands/CommandProcessor.h"

#include <algorithm>

namespace {

class ReplayScope {
public:
    ReplayScope() { CommandProcessor::Get().BeginReplay(); }
    ~ReplayScope() { CommandProcessor::Get().EndReplay(); }
    ReplayScope(const ReplayScope&) = delete;
    ReplayScope& operator=(const ReplayScope&) = delete;
};

}  // namespace

CommandStep::CommandStep(std::string name, std::unique_ptr<Step> changes, Commands commands) : fName(std::move(name))
{
    Join(std::move(changes), std::move(commands));
}

CommandStep::~CommandStep() = default;

void CommandStep::Join(std::unique_ptr<Step> changes, Commands commands)
{
    fParts.push_back(Part{std::move(changes), std::move(commands)});
}

void CommandStep::AddNotices(const LazyNoticeRecord& notices)
{
    fNotices.Join(notices);
}

const std::string& CommandStep::GetName() const
{
    return fName;
}

void CommandStep::SetName(const std::string& name)
{
    fName = name;
}

bool CommandStep::IsEmpty() const
{
    return std::all_of(fParts.begin(), fParts.end(),
                       [](const Part& part) { return !part.fChanges || part.fChanges->IsEmpty(); });
}

std::vector<IDataBase*> CommandStep::GetDataBases() const
{
    std::vector<IDataBase*> databases;
    for (const Part& part : fParts) {
        if (!part.fChanges) continue;
        for (IDataBase* db : part.fChanges->GetDataBases())
            if (std::find(databases.begin(), databases.end(), db) == databases.end()) databases.push_back(db);
    }
    return databases;
}

void CommandStep::Undo()
{
    ReplayScope replay;
    for (auto part = fParts.rbegin(); part != fParts.rend(); ++part) {
        for (auto command = part->fCommands.rbegin(); command != part->fCommands.rend(); ++command)
            CommandProcessor::Get().InterceptUndo(*command);
        if (part->fChanges) part->fChanges->Undo();
        for (const InterfacePtr<ICommand>& command : part->fCommands) command->SetCommandState(ICommand::kUndone);
    }
    fNotices.QueueAgain();
}

void CommandStep::Redo()
{
    ReplayScope replay;
    for (Part& part : fParts) {
        for (const InterfacePtr<ICommand>& command : part.fCommands) CommandProcessor::Get().InterceptRedo(command);
        if (part.fChanges) part.fChanges->Redo();
        for (const InterfacePtr<ICommand>& command : part.fCommands) command->SetCommandState(ICommand::kDone);
    }
    fNotices.QueueAgain();
}
