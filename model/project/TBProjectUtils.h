#pragma once
// ITBProjectUtils on the project boss: a facade over the project's definitions and views.

#include "ITBProjectUtils.h"
#include "objectmodel/CPMUnknown.h"

#include <vector>

class ICommand;

class TBProjectUtils : public CPMUnknown<ITBProjectUtils> {
public:
    explicit TBProjectUtils(IPMUnknown* boss);

    bool16 SaveFieldDefinitions(const IDFile& file) override;
    bool16 LoadFieldDefinitions(const IDFile& file, int32& count) override;
    // The reasons add up on the project until its flush at the next idle time.
    void RedrawDSVs(int16 flag) override;
    void RebuildDSVs() override;
    // Views are those of the workspace's view list that name this project.
    int32 CountDSVs() const override;
    UIDRef GetNthDSV(int32 n) const override;
    void CloseOpenDSVs(bool16 confirm, bool16 closeProject) override;
    bool16 IsSubProject() const override;
    UIDRef NewDSV(const PMString& name, bool16 populate, int16 panelFlag) override;
    bool16 ProcessSynchroniseCommand(int16 report, ITBProject::eSynchronizeType type, int16 processing) override;
    bool16 ProcessPurgeDeletedCommand() override;
    eApplyFormattingRulesPrefs GetApplyFormattingRulesPrefs() const override;

private:
    std::vector<UIDRef> Views() const;
    // Processes `command` (one reference taken over); true when it set no error.
    static bool16 Process(ICommand* command);
};
