#pragma once
// The plug-in object. Each plug-in library holds exactly one, a static object of a class
// derived from PlugIn, and hands it to the host through its only export, GetPlugIn. The
// host initialises it once: the registration walk announces every implementation record
// of the library's list to the object model, then the plug-in's resources.

#include "base/BaseTypes.h"
#include "objectmodel/IDs.h"

#include <string>
#include <vector>

struct InterfaceFactory;
struct PlugInResources;
class IDocument;

class PlugIn {
public:
    // The resources are asked for only at registration, so the table may be a static of
    // another unit. The list is the library's own (PlugInFactoryList in a plug-in).
    using ResourcesFn = const PlugInResources& (*)();
    using FactoryListFn = InterfaceFactory*& (*)();

    PlugIn(ResourcesFn resources, FactoryListFn factories);
    // `foreign`: the records the plug-in keeps under another vendor's IDs, registered
    // after its own.
    PlugIn(ResourcesFn resources, FactoryListFn factories, FactoryListFn foreign);
    virtual ~PlugIn();
    PlugIn(const PlugIn&) = delete;
    PlugIn& operator=(const PlugIn&) = delete;

    // Called for a document last saved while this plug-in was not loaded.
    virtual void FixUpData(IDocument* document);

    // The registration walk: every record from the list head on, under `plugin`, then the
    // resources. A record whose ID is taken is refused (listed by GetRefusedImplementations)
    // and the answer is kFailure; the other records stay registered. So is a class another
    // plug-in declared first (listed by GetRefusedDeclarations).
    ErrorCode Initialize(PluginID plugin);

    const PlugInResources& GetResources() const;
    // The ID the resources declare.
    PluginID GetPluginID() const;
    int32 GetImplementationCount() const { return fImplementationCount; }
    const std::vector<ImplementationID>& GetRefusedImplementations() const { return fRefused; }
    const std::vector<std::string>& GetRefusedDeclarations() const { return fRefusedDeclarations; }
    // A stand-in (a test's version of another plug-in's classes, registered before it) keeps
    // the classes it declares when the other plug-in declares them after it.
    void SetStandIn(bool standIn) { fStandIn = standIn; }

private:
    ResourcesFn fResources;
    FactoryListFn fFactories;
    FactoryListFn fForeignFactories = nullptr;
    int32 fImplementationCount = 0;
    std::vector<ImplementationID> fRefused;
    std::vector<std::string> fRefusedDeclarations;
    bool fStandIn = false;
};

// The only export of a plug-in library; answers the library's static plug-in object.
#define TZ_PLUGIN_EXPORT __attribute__((visibility("default")))
extern "C" TZ_PLUGIN_EXPORT PlugIn* GetPlugIn();
using GetPlugInFn = PlugIn* (*)();
