#pragma once
// The edge of the image previews of every panel table, in pixels, read again on every call
// so that a change of the preference shows at the next paint. Inline: both plug-ins ask it,
// and the user-interface plug-in never links the model's code.

#include "ITBPreferences.h"
#include "TBUIImageCache.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <algorithm>

// The workspace's preview size 0, 1 or 2 for 80, 120 or 160, any other value as it stands
// within 1..kMaxPreviewSize; 80 without a workspace.
inline int32 GetPanelImagePreviewSize()
{
    constexpr int32 kSizes[] = {80, 120, 160};
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!preferences) return kSizes[0];
    const int32 size = preferences->GetPreviewSize();
    if (size >= 0 && size < 3) return kSizes[size];
    return std::clamp(size, 1, TBUIImageCache::kMaxPreviewSize);
}
