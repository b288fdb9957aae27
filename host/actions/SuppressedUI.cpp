// The host's side of suppressed UI: every provider of the service asked, in registration
// order; the first that hides or disables settles it.

#include "actions/ISuppressedUI.h"

#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ServiceRegistry.h"

namespace {

// Stops at the first provider for which `ask` returns true, so a callback that returns kFalse
// reaches them all. With no provider registered the answer is kFalse: nothing is suppressed.
template <class Question>
bool16 AnyProvider(Question ask)
{
    ServiceRegistry& registry = ServiceRegistry::Get();
    for (int32 i = 0; i < registry.GetServiceProviderCount(kSuppressedUIService); ++i) {
        // The service only promises IK2ServiceProvider; a provider without ISuppressedUI leaves
        // the second pointer null and is passed over.
        InterfacePtr<IK2ServiceProvider> provider(registry.QueryNthServiceProvider(kSuppressedUIService, i));
        InterfacePtr<ISuppressedUI> suppressed(provider, IID_ISUPPRESSEDUI);
        if (suppressed && ask(suppressed.get())) return kTrue;
    }
    return kFalse;
}

}  // namespace

namespace SuppressedUI {

bool16 IsWidgetDisabled(const IControlView* widget)
{
    // A null widget is answered kFalse here, so no provider has to expect one.
    return widget && AnyProvider([&](ISuppressedUI* s) { return s->IsWidgetDisabled(widget); });
}

bool16 IsWidgetHidden(const IControlView* widget)
{
    return widget && AnyProvider([&](ISuppressedUI* s) { return s->IsWidgetHidden(widget); });
}

bool16 IsActionDisabled(ActionID action)
{
    return AnyProvider([&](ISuppressedUI* s) { return s->IsActionDisabled(action); });
}

bool16 IsActionHidden(ActionID action)
{
    return AnyProvider([&](ISuppressedUI* s) { return s->IsActionHidden(action); });
}

bool16 IsMenuDisabled(const PMString& menu)
{
    return AnyProvider([&](ISuppressedUI* s) { return s->IsMenuDisabled(menu); });
}

bool16 IsMenuHidden(const PMString& menu)
{
    return AnyProvider([&](ISuppressedUI* s) { return s->IsMenuHidden(menu); });
}

void ReloadAll()
{
    // kFalse here does not report failure: it keeps AnyProvider from stopping, so each provider
    // reloads and not just the first.
    AnyProvider([](ISuppressedUI* s) {
        s->ReloadSuppressedUI();
        return kFalse;
    });
}

}  // namespace SuppressedUI
