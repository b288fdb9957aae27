#pragma once
// The URL a Go To URL behaviour opens. On the behaviour (persistent) and, as plain data, on
// the command that changes it.

#include "base/PMString.h"
#include "layout/MultiStateIDs.h"
#include "objectmodel/IPMUnknown.h"

class IGotoURLBehaviorData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGOTOURLBEHAVIORDATA;

    virtual const PMString& GetURL() const = 0;
    virtual void SetURL(const PMString& url) = 0;
    // Copies another behaviour's data.
    virtual void CopyFrom(const IGotoURLBehaviorData* other) = 0;
};
