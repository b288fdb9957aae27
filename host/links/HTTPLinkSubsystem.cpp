// The HTTP link subsystem's hand-back to the main thread.

#include "links/IHTTPLinkResourceServerAPIWrapper.h"
#include "session/IdlePump.h"

void IDHTTPWrapper::HTTP::AsyncCallFromMainThread(std::function<void()> call, int32)
{
    IdlePump::PostToMainThread(std::move(call));
}
