#pragma once
// What a processed PDF export wrote: its pages, the items it could not draw as they are
// (drawn as placeholder boxes), one line each naming the item and why, and then the text
// frames hiding overset text, each line starting with kPDFOversetWarning.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

#include <vector>

constexpr const char* kPDFOversetWarning = "overset text: ";

class IPDFExportResult : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPDFEXPORTRESULT;

    virtual int32 GetPageCount() const = 0;
    virtual const std::vector<PMString>& GetWarnings() const = 0;
    virtual void Set(int32 pages, std::vector<PMString> warnings) = 0;
};
