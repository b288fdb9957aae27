// The integrator of the abstract selection boss: the concrete suites of its selection.

#include "SelectionManager.h"

#include "selection/IIntegratorTarget.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "session/IObserver.h"

namespace {

class IntegratorTarget : public CPMUnknown<IIntegratorTarget> {
public:
    explicit IntegratorTarget(IPMUnknown* boss) : CPMUnknown<IIntegratorTarget>(boss) {}

    // Goes through GetConcreteBosses, which also refreshes the targets on the suite bosses, so the
    // suites returned act on what is selected at the time of this call. The list is empty when the
    // boss has no selection manager or the active suite boss doesn't support iid.
    std::vector<InterfacePtr<IPMUnknown>> GetConcreteSuites(PMIID iid) const override
    {
        std::vector<InterfacePtr<IPMUnknown>> suites;
        InterfacePtr<ISelectionManager> selection(this, IID_ISELECTIONMANAGER);
        if (!selection) return suites;
        for (IPMUnknown* boss : static_cast<SelectionManager*>(selection.get())->GetConcreteBosses()) {
            InterfacePtr<IPMUnknown> suite(boss->QueryInterface(iid));
            if (suite) suites.push_back(std::move(suite));
        }
        return suites;
    }
};

// Hears the selection's own "an edit touched you" once the edit is done.
class SelectionEditObserver : public CObserver {
public:
    // The same ID under which SelectionManager::Initialise looks this observer up and attaches it.
    explicit SelectionEditObserver(IPMUnknown* boss) : CObserver(boss, IID_ISELECTIONEDITOBSERVER) {}

    void LazyUpdate(ISubject*, PMIID protocol, MessageID message) override
    {
        // EditTouched sends exactly this pair. Letting another message through would make EditDone
        // clear the queued flag early.
        if (protocol != IID_ISELECTIONMANAGER || message != kSelectionEditedMessage) return;
        InterfacePtr<ISelectionManager> selection(this, IID_ISELECTIONMANAGER);
        if (selection) static_cast<SelectionManager*>(selection.get())->EditDone();
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(IntegratorTarget, kIntegratorTargetImpl)
REGISTER_HOST_IMPLEMENTATION(SelectionEditObserver, kSelectionEditObserverImpl)
