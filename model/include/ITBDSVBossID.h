#pragma once
// On the project boss: the class of host object that a new view of the project is made of.

#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class ITBDSVBossID : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVBOSSID;

    virtual ClassID GetDSVBossClass() const = 0;
};
