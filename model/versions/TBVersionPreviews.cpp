// The small pictures of a slot's containers in the versions panel: a real frame drawn from the
// document, a placeholder's from the picture banked with its frame, each marked with the badge
// kind the panel draws.

#include "TBVersionContainers.h"

#include "ITBPreferences.h"
#include "TBUIImageCache.h"
#include "TBVersionData.h"
#include "TBVersionFrameReinstator.h"

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "snippets/SnapshotUtilsEx.h"

namespace {

// The badge kinds the image cache's mark holds.
constexpr int32 kPlaceholderKind = 1;
constexpr int32 kPlaceholderOverrideKind = 2;
constexpr int32 kPlaceholderDeletedKind = 3;
constexpr int32 kRealKind = 4;
constexpr int32 kRealOverrideKind = 5;

constexpr int32 kGone = 1;
constexpr int32 kNoMemory = 2;

// The preferences' preview size setting in pixels a side.
int32 PreviewSize()
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    switch (preferences ? preferences->GetPreviewSize() : 0) {
        case 1:
            return 120;
        case 2:
            return 160;
        default:
            return 80;
    }
}

// A new cache (one reference held by the container) previewing the PNG bytes.
TBUIImageCache* PreviewOf(const void* bytes, size_t count, int32 size, int32 kind)
{
    InterfacePtr<MemoryStream> stream(StreamUtil::CreatePointerStreamRead(bytes, count));
    if (!stream) return nullptr;
    auto* cache = new TBUIImageCache(0);
    cache->SetMark(kind);
    cache->CreatePreview(stream.get(), static_cast<uint32>(size), static_cast<uint32>(size));
    cache->AddRef();
    return cache;
}

}  // namespace

void TBContainerData::ReleasePreview()
{
    if (!fPreview) return;
    fPreview->Release();
    fPreview = nullptr;
}

int32 TBContainerData::CreatePreview(TBVersionData& data)
{
    ReleasePreview();
    const int32 size = PreviewSize();
    if (IsFrameGone()) return kGone;
    InterfacePtr<MemoryStream> png(StreamUtil::CreateMemoryStreamWrite());
    if (!png) return kNoMemory;
    SnapshotUtilsEx snapshot(fFrame, 1.0, 1.0, 72.0, 72.0, 0.0, SnapshotUtilsEx::kCsRGB, kFalse);
    if (snapshot.Draw(0x1000, 3, 7.0) == kSuccess) snapshot.ExportImageToPNG(png.get(), 5);
    const std::vector<uint8>& bytes = png->GetBytes();
    fPreview = PreviewOf(bytes.data(), bytes.size(), size, IsOverride(data) ? kRealOverrideKind : kRealKind);
    return fPreview ? 0 : kNoMemory;
}

int32 PlaceHolderContainerData::CreatePreview(TBVersionData&)
{
    ReleasePreview();
    const int32 size = PreviewSize();
    const VersionFramePtr frame = fReinstator ? fReinstator->fFrame : nullptr;
    if (!frame || frame->fPreview.empty()) return 0;
    // An override that is also deleted shows as the override.
    const int32 kind = fIsOverride ? kPlaceholderOverrideKind : fIsDeleted ? kPlaceholderDeletedKind : kPlaceholderKind;
    fPreview = PreviewOf(frame->fPreview.data(), frame->fPreview.size(), size, kind);
    return fPreview ? 0 : kNoMemory;
}

TBUIImageCache* TBVersionData::GetContainerPreview(ContainerData* given)
{
    TBContainerData* container = Own(given);
    if (!container) return nullptr;
    if (!container->fPreview) container->CreatePreview(*this);
    return container->fPreview;
}
