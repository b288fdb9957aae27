/*
 * Describes the plug-in to the object model: one boss class, based on the project boss, that
 * carries the service, data and user-interface implementations. The plug-in object receives two
 * functions, one for these resources and one for the head of the implementation list.
 */
#include "TBSpreadsheetProvider.h"

#include "TBSpreadsheetProviderID.h"
#include "TBID.h"

#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Resources.h"

namespace {

class TBSpreadsheetServiceProvider : public CServiceProvider {
public:
    explicit TBSpreadsheetServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    void GetName(PMString* name) const override
    {
        if (name) *name = PMString("Excel", PMString::kDontTranslateDuringCall);
    }
    ServiceID GetServiceID() const override { return kTBDataProviderService; }
};

const PlugInResources& SpreadsheetProviderResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kTBSpreadsheetProviderPluginID;
        r.fName = "Tabrova Zodi Spreadsheet Provider";
        // The service and user-interface IDs must match those given to TZ_DEFINE_IMPLEMENTATION_,
        // here and in TBSpreadsheetUIDataProvider.cpp.
        r.fClasses.push_back({kTBSpreadsheetProviderBoss,
                              kTBProjectBoss,
                              {{IID_IK2SERVICEPROVIDER, kTBSpreadsheetServiceProviderImpl},
                               {IID_ITBDATAPROVIDER, kTBSpreadsheetDataProviderImpl},
                               {IID_ITBUIDATAPROVIDER, kTBSpreadsheetUIDataProviderImpl}}});
        return r;
    }();
    return resources;
}

}  // namespace

InterfaceFactory*& SpreadsheetFactoryList()
{
    // Returned by reference so that the head itself can be changed. Its constant initial value
    // makes it null before any source file's static initialisation runs, whatever their order.
    static InterfaceFactory* head = nullptr;
    return head;
}

TZ_DEFINE_IMPLEMENTATION_(SpreadsheetFactoryList, TBSpreadsheetServiceProvider, kTBSpreadsheetServiceProviderImpl,
                          nullptr)

PlugIn* TBSpreadsheetProviderPlugIn()
{
    static PlugIn plugIn(&SpreadsheetProviderResources, &SpreadsheetFactoryList);
    return &plugIn;
}
