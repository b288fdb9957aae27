#pragma once
// The reports service on the utility boss: references and reports written as XML files into
// the workspace's reports folder and opened. Only the reports built so far are declared.

#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class ITBReports : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBREPORTS;

    // The reference of the field commands users can call, as "Commands.xml", opened.
    virtual void ReportCommands() const = 0;
};
