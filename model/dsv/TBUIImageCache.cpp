/*
 * Ties a registered preview cache to the session's object registry: the constructor enters it and
 * the destructor takes it out. Neither touches the registry for an unregistered cache or when
 * there is no session.
 */
#include "TBUIImageCache.h"

#include "ITBObjectRegistry.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

namespace {

// Without a session there is nobody to ask, and nobody to answer either.
InterfacePtr<ITBObjectRegistry> QueryRegistry()
{
    ISession* session = GetExecutionContextSession();
    if (!session) return InterfacePtr<ITBObjectRegistry>();
    return InterfacePtr<ITBObjectRegistry>(session, IID_ITBOBJECTREGISTRY);
}

}  // namespace

TBUIImageCache::TBUIImageCache(int16 registered) : fRegistered(registered)
{
    if (!fRegistered) return;
    if (InterfacePtr<ITBObjectRegistry> registry = QueryRegistry()) registry->RegisterObject(this);
}

TBUIImageCache::~TBUIImageCache()
{
    // fRegistered has no setter, so this test comes out as it did in the constructor and the two
    // registry calls stay paired.
    if (!fRegistered) return;
    if (InterfacePtr<ITBObjectRegistry> registry = QueryRegistry()) registry->UnregisterObject(this);
}

void TBUIImageCache::SetFrameColor(const PMReal& red, const PMReal& green, const PMReal& blue)
{
    fFrameColor[0] = red;
    fFrameColor[1] = green;
    fFrameColor[2] = blue;
}
