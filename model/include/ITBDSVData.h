#pragma once
// The name of the project (data source) that a data source view shows.

#include "TBID.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBDSVData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVDATA;

    virtual const PMString& GetProjectName() const = 0;
    virtual void SetProjectName(const PMString& name) = 0;
};
