#pragma once
// The PDF export presets of the application, on the session's workspace: named settings an
// export can be given. The host ships a fixed set; their names are in brackets.

#include "base/PMString.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

class IPDFExportPrefs;

class IPDFExportStyleList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPDFEXPORTSTYLELIST;

    virtual int32 GetNumStyles() const = 0;
    // False, the name left alone, out of range.
    virtual bool16 GetNthStyleName(int32 index, PMString* name) const = 0;
    // The index of the preset named exactly `name`, or -1.
    virtual int32 FindStyle(const PMString& name) const = 0;
    // Copies the preset's settings into `prefs`; false out of range or without prefs.
    virtual bool16 GetNthStylePrefs(int32 index, IPDFExportPrefs* prefs) const = 0;
};
