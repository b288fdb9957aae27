#pragma once
// ITBProject on the project boss: so far a named data source in the session workspace with
// records kept in memory, and its script events. Loading, synchronising, views and field
// definitions come with the project core.

#include "ITBProject.h"
#include "ITBRecord.h"
#include "TBRefCountedList.h"
#include "objectmodel/CPMUnknown.h"

class IDFile;
class IPMStream;

class TBProject : public CPMUnknown<ITBProject> {
public:
    explicit TBProject(IPMUnknown* boss);

    PMString GetProjectName() const override { return fName; }
    ITBRecord* FindRecord(const PMString& key) const override;
    // Only host scripts (".jsx") run so far; a Lua script of the event is not looked for.
    TBError ExecuteScriptEvent(const PMString& eventName, ITBRecord* record, ITBField* field, UIDRef* item,
                               IDocument* document, ITBProductGroupWrapper* wrapper, PMString* path) override;

    // True when a ".jsx" file for the event exists, in the project's "Scripts" folder or
    // else in the workspace's; `file` then names it.
    bool16 GetScriptFile(const PMString& eventName, IDFile& file) const;

    void SetProjectName(const PMString& name);
    // Appends `record`, taking a reference (records are not saved with the project yet).
    void AddRecord(ITBRecord* record) { fRecords.Append(record); }

    // The name; the records are rebuilt in memory.
    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    PMString fName;
    TBRefCountedList<ITBRecord> fRecords;
};
