#pragma once
// The error flag the set-page-item-error (and set-page-item-data) command gives a page
// item, and whether one was given at all.

#include "ITBPageItemData.h"
#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class ITBSetPageItemErrorCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBSETPAGEITEMERRORCMDDATA;

    virtual void SetError(ITBPageItemData::eErrorFlag error) = 0;
    virtual ITBPageItemData::eErrorFlag GetError() const = 0;
    virtual bool16 IsDataSet() const = 0;
};
