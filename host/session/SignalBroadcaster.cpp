#include "session/SignalBroadcaster.h"

#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ServiceRegistry.h"
#include "session/IDocumentSignalData.h"
#include "session/IResponder.h"
#include "session/ISignalMgr.h"

#include <vector>

namespace {

// The signal while it is broadcast: lives on the broadcaster's stack, so it counts no
// references. Interfaces it lacks are asked of the changer.
class DocumentSignal final : public ISignalMgr, public IDocumentSignalData {
public:
    DocumentSignal(ServiceID signal, const UIDRef& document, IPMUnknown* changer)
        : fSignal(signal), fDocument(document), fChanger(changer)
    {
    }

    IPMUnknown* QueryInterface(PMIID iid) const override
    {
        if (iid == IID_ISIGNALMGR) return const_cast<ISignalMgr*>(static_cast<const ISignalMgr*>(this));
        if (iid == IID_IDOCUMENTSIGNALDATA)
            return const_cast<IDocumentSignalData*>(static_cast<const IDocumentSignalData*>(this));
        return fChanger ? fChanger->QueryInterface(iid) : nullptr;
    }
    void AddRef() const override {}
    void Release() const override {}

    ServiceID GetSignal() const override { return fSignal; }
    UIDRef GetDocument() const override { return fDocument; }

private:
    ServiceID fSignal;
    UIDRef fDocument;
    IPMUnknown* fChanger;
};

}  // namespace

int32 SignalBroadcaster::Fire(ServiceID signal, const UIDRef& document, IPMUnknown* changer)
{
    ServiceRegistry& registry = ServiceRegistry::Get();
    // The responders are taken before any answers: one that registers or builds another
    // provider while responding does not change this broadcast.
    std::vector<InterfacePtr<IResponder>> responders;
    const int32 count = registry.GetServiceProviderCount(signal);
    for (int32 n = 0; n < count; ++n) {
        InterfacePtr<IK2ServiceProvider> provider(registry.QueryNthServiceProvider(signal, n));
        InterfacePtr<IResponder> responder(provider, IID_IRESPONDER);
        if (responder) responders.push_back(responder);
    }
    DocumentSignal signalMgr(signal, document, changer);
    for (const InterfacePtr<IResponder>& responder : responders) responder->Respond(&signalMgr);
    return static_cast<int32>(responders.size());
}
