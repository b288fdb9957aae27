#pragma once
// An undo step as the history keeps it: the journal's record of what the step changed,
// and the commands processed in it (one reference each). A command that undoes with the
// step before it adds its changes to that step as a further part.

#include "commands/ICommand.h"
#include "database/ChangeJournal.h"
#include "objectmodel/InterfacePtr.h"
#include "session/LazyNotifier.h"

#include <memory>
#include <string>
#include <vector>

class CommandStep final : public Step {
public:
    using Commands = std::vector<InterfacePtr<ICommand>>;

    CommandStep(std::string name, std::unique_ptr<Step> changes, Commands commands);
    ~CommandStep() override;

    // Joins a later step: undone before this step's own parts, redone after them.
    void Join(std::unique_ptr<Step> changes, Commands commands);
    // The lazy notifications the step's commands sent: sent again when it is undone or redone.
    void AddNotices(const LazyNoticeRecord& notices);

    const std::string& GetName() const override;
    void SetName(const std::string& name) override;
    bool IsEmpty() const override;
    std::vector<IDataBase*> GetDataBases() const override;
    void Undo() override;
    void Redo() override;

private:
    struct Part {
        std::unique_ptr<Step> fChanges;
        Commands fCommands;
    };
    std::string fName;
    std::vector<Part> fParts;
    LazyNoticeRecord fNotices;
};
