#pragma once
// Removes what is left of a panel and its view when one of the two went: the views of the
// workspace's view list that no registered panel shows (deleted, in the command's undo
// step), then the panels of the dynamic range that no view claims (closed). Run once after
// the panels are restored at start-up.

#include "commands/Command.h"

#include <vector>

class TBCleanupPanelsCmd : public Command {
public:
    explicit TBCleanupPanelsCmd(IPMUnknown* boss);
    ~TBCleanupPanelsCmd() override;

protected:
    void Do() override;

private:
    // The widget IDs of the range the panel manager has a panel for, ascending; false
    // without a panel manager.
    static bool CollectPanelWidgetIDs(std::vector<WidgetID>& panels);
};
