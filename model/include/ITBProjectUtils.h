#pragma once
// Project-level operations on the project's boss: the field definitions files (saving the
// project's definitions to one and applying one to the project), and the project's data
// source views (panels): counted, made, closed and redrawn.

#include "ITBProject.h"
#include "TBApplyRulesPrefs.h"
#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
class PMString;

class ITBProjectUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPROJECTUTILS;

    // Writes the project's field definitions as a field definitions file; true when the
    // project has no definitions to write.
    virtual bool16 SaveFieldDefinitions(const IDFile& file) = 0;
    // Applies a field definitions file (XML, or the older binary form) to the project, then,
    // when that changed the definitions, builds the records' content again and saves the
    // project; `count` receives the number of definitions updated and custom fields added. A
    // file is read whole before anything is applied. Failures are shown to the user; false
    // then.
    virtual bool16 LoadFieldDefinitions(const IDFile& file, int32& count) = 0;
    // The project's data source panels show new counts and states: they are redrawn at
    // the next idle time.
    // `flag` holds the update reasons (0x01 placed counts ... 0x80 redraw only); they add
    // up until the panel update idler flushes them.
    virtual void RedrawDSVs(int16 flag) = 0;
    // The views' rows are made again at the next idle time (reasons 0x38).
    virtual void RebuildDSVs() = 0;

    // The open data source views (panels) of the project, in the order they were made.
    virtual int32 CountDSVs() const = 0;
    // The n-th of them; the null reference past the end.
    virtual UIDRef GetNthDSV(int32 n) const = 0;
    // Closes every view of the project, the last first, without asking; with `closeProject`
    // the project is closed with its last view. `confirm` is not used: closing many views
    // never asks.
    virtual void CloseOpenDSVs(bool16 confirm, bool16 closeProject) = 0;
    // The project's name holds "/": it is a sub-project of another project.
    virtual bool16 IsSubProject() const = 0;
    // Opens a new data source view (panel) of the project under `name`, made unique among
    // the open views (" 2", " 3", ... appended); with `populate` its rows are built at once.
    // The null reference when no view could be made.
    virtual UIDRef NewDSV(const PMString& name, bool16 populate, int16 panelFlag) = 0;
    // Processes the synchronise command for the project; true when it ended without error.
    virtual bool16 ProcessSynchroniseCommand(int16 report, ITBProject::eSynchronizeType type, int16 processing) = 0;
    // Processes the purge-deleted command for the project; true when it ended without error.
    virtual bool16 ProcessPurgeDeletedCommand() = 0;
    // Whether an update of this project re-applies formatting rules: the data source's
    // setting, always on for a source without one, and off while the Option/Alt key is held.
    virtual eApplyFormattingRulesPrefs GetApplyFormattingRulesPrefs() const = 0;
};
