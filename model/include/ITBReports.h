#pragma once
// The reports service on the utility boss: references and reports written as XML files into
// the workspace's reports folder and opened. Only the reports built so far are declared.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class UIDRef;

class ITBReports : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBREPORTS;

    // The reference of the field commands users can call, as "Commands.xml", opened.
    virtual void ReportCommands() const = 0;
    // The report of the project's records (one entry per record: its key, then each field
    // by name with its content) as "<project> Records.xml", opened when `open` says; nothing
    // for a reference that names no project.
    virtual void ReportDatasourceRecords(const UIDRef& project, bool16 open) const = 0;
};
