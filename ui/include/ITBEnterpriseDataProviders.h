#pragma once
// An optional module of enterprise data providers that neither plug-in implements: its
// service tells which data provider kinds the new data source menu hides, and its manager
// shows the module's own user interface. Both on the utility boss when installed.

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

constexpr PMIID IID_ITBENTERPRISEDATAPROVIDERSERVICE{0x535d3};
constexpr PMIID IID_ITBENTERPRISEDATAPROVIDERMANAGER{0x146ccd};

class ITBEnterpriseDataProviderService : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBENTERPRISEDATAPROVIDERSERVICE;

    // The display names of the provider kinds the module hides.
    virtual void GetHiddenProviderNames(K2Vector<PMString>& names) = 0;
    // Those it shows even when it hides them above.
    virtual void GetShownProviderNames(K2Vector<PMString>& names) = 0;
};

class ITBEnterpriseDataProviderManager : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBENTERPRISEDATAPROVIDERMANAGER;

    virtual void ShowManager() = 0;
};
