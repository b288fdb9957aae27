#pragma once
// The space usage report of one document, on the utility boss: where each tagged text field
// and tagged graphic frame sits, by spread, page, record and field, written as
// "Space Usage Report.xml" into the workspace's reports folder with the pages that hold no
// tagged content and the document's metadata, then posted to the address that
// "Space Usage Preferences.xml" beside it names. The tag toolbox reaches it through this
// interface for the front document and for each document of a book.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class PMString;
class UIDRef;

class ITBSpaceUsageReport : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBSPACEUSAGEREPORT;

    // Walks the document's stories and frames, writes the report and posts it. Only a report
    // written whole is posted; a write that fails keeps the file as it was. True when the
    // report was posted. Failures are shown as error alerts; with `errorText` those of the
    // post go there instead (the options file's own are always shown). False, and nothing
    // written, for a reference that is no document.
    virtual bool16 ReportSpaceUsage(const UIDRef& document, PMString* errorText) = 0;
};
