/*
 * Makes a 24-bit RGB preview of an image through the host's import providers and paints it, or a
 * placeholder, into a panel cell. The caching calls resolve a file or an address and lead to
 * CreatePreview, which allocates the buffers, lets a provider paint them and has Normalize set the
 * preview size that Draw goes by. An address missing from the asset cache takes a detour:
 * CacheAddress starts the download and returns, and a callback resumes at PreviewAsset later. The
 * callbacks hold a plain pointer to the cache, so they ask the object registry about it before
 * touching it.
 */
#include "TBUIImageCache.h"

#include "ITBDataProvider.h"
#include "ITBField.h"
#include "ITBObjectRegistry.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "ITBProjectProductField.h"
#include "ITBProjectUtils.h"
#include "ITBURLAccess.h"
#include "ITBUtils.h"
#include "TBPreviewPixels.h"

#include "base/IPMStream.h"
#include "base/PMMatrix.h"
#include "base/StreamUtil.h"
#include "drawing/AGMImageRecord.h"
#include "drawing/IDrawingMode.h"
#include "drawing/IGraphicsPort.h"
#include "links/IHTTPLinkAssetCache.h"
#include "links/IImportPreview.h"
#include "links/IImportProvider.h"
#include "links/LinksIDs.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/IK2ServiceRegistry.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <algorithm>
#include <new>

namespace {

// A checker cell has two filled and two empty quarters, so the squares seen on screen are roughly
// half this size.
constexpr double kImageCacheCheckerCell = 20.0;
constexpr double kImageCacheCheckerOpacity = 0.1;
constexpr int32 kImageCacheChevrons = 4;
constexpr double kImageCacheBadgeRadius = 6.0;
constexpr double kImageCacheBadgeStroke = 3.0;
// What a finished download asks the project's panels for: a redraw.
constexpr int16 kImageCacheRedrawFlags = 0x80;
// The drawing mode that badges and crosses are drawn in.
constexpr int32 kImageCacheOverlayMode = 2;

// Without a session there is nobody to ask, and nobody to answer either.
InterfacePtr<ITBObjectRegistry> QueryImageCacheRegistry()
{
    ISession* session = GetExecutionContextSession();
    if (!session) return InterfacePtr<ITBObjectRegistry>();
    return InterfacePtr<ITBObjectRegistry>(session, IID_ITBOBJECTREGISTRY);
}

// A side of 0 becomes 1 and one of 5000 becomes 1024, which also keeps sides within the int16
// bounds of the image record.
uint32 ImageCacheClampSide(uint32 side)
{
    return std::clamp<uint32>(side, 1, TBUIImageCache::kMaxPreviewSize);
}

void ImageCacheRewind(IPMStream* stream, int64 start)
{
    stream->Seek(start, IPMStream::kSeekFromStart);
}

void ImageCacheStrokeRectangle(IGraphicsPort* port, const PMRect& rect)
{
    port->newpath();
    port->rectpath(rect.Left(), rect.Top(), rect.Width(), rect.Height());
    port->stroke();
}

// Switches the port's drawing mode for the life of the object, when the port has one.
class ImageCacheModeSwitch {
public:
    ImageCacheModeSwitch(IGraphicsPort* port, int32 mode) : fMode(port, IID_IDRAWINGMODE)
    {
        if (!fMode) return;
        fPrevious = fMode->GetDrawingMode();
        fMode->SetDrawingMode(mode);
    }
    // The old mode returns only when the object dies, so its scope must end before any drawing
    // that needs that mode; Draw gives it a block of its own for this reason.
    ~ImageCacheModeSwitch()
    {
        if (fMode) fMode->SetDrawingMode(fPrevious);
    }

private:
    InterfacePtr<IDrawingMode> fMode;
    int32 fPrevious = 0;
};

// Changes the port's colour and line width without saving them, and draws with whatever opacity is
// in force. In Draw that is the outline's opacity, so a highlighted cell gets a solid badge and
// another a half-transparent one.
void DrawImageCacheBadge(const PMPoint& centre, IGraphicsPort* port, bool plus)
{
    ImageCacheModeSwitch mode(port, kImageCacheOverlayMode);
    const double x = ToDouble(centre.X());
    const double y = ToDouble(centre.Y());
    const double r = kImageCacheBadgeRadius;
    port->newpath();
    port->moveto(x - r, y);
    // Both control points of each curve sit on the corner of the enclosing square, which makes a
    // rounded square more than a true circle. With radius 6 the middle of this curve lies 5.25
    // left of and 5.25 above the centre, about 7.4 away from it.
    port->curveto(x - r, y - r, x - r, y - r, x, y - r);
    port->curveto(x + r, y - r, x + r, y - r, x + r, y);
    port->curveto(x + r, y + r, x + r, y + r, x, y + r);
    port->curveto(x - r, y + r, x - r, y + r, x - r, y);
    port->setrgbcolor(0, 0, 0);
    port->fill();
    port->setlinewidth(1);
    port->setrgbcolor(1, 1, 1);
    port->newpath();
    port->moveto(x - kImageCacheBadgeStroke, y);
    port->lineto(x + kImageCacheBadgeStroke, y);
    if (plus) {
        port->moveto(x, y - kImageCacheBadgeStroke);
        port->lineto(x, y + kImageCacheBadgeStroke);
    }
    port->stroke();
}

}  // namespace

TBUIImageCache::TBUIImageCache(int16 registered) : fRegistered(registered)
{
    // fRegistered is settled here and read again by the destructor, so registering and
    // unregistering stay paired.
    if (!fRegistered) return;
    if (InterfacePtr<ITBObjectRegistry> registry = QueryImageCacheRegistry()) registry->RegisterObject(this);
}

TBUIImageCache::~TBUIImageCache()
{
    DeleteBuffers();
    if (!fRegistered) return;
    // Taking the pointer out of the registry is what makes a download callback that arrives later
    // leave this object alone.
    if (InterfacePtr<ITBObjectRegistry> registry = QueryImageCacheRegistry()) registry->UnregisterObject(this);
}

void TBUIImageCache::SetFrameColor(const PMReal& red, const PMReal& green, const PMReal& blue)
{
    fFrameColor[0] = red;
    fFrameColor[1] = green;
    fFrameColor[2] = blue;
}

// Sets up the pixel memory and the record describing it, but leaves the preview size at 0. Until
// Normalize sets that size, Draw treats the cache as having no preview even though IsCached is
// already true.
bool TBUIImageCache::AllocateBuffers(uint32 width, uint32 height)
{
    // Also resets the sizes, so a failed allocation leaves the cache empty and not with its former
    // preview.
    DeleteBuffers();
    width = ImageCacheClampSide(width);
    height = ImageCacheClampSide(height);
    // Each row gets 4 bytes beyond its 3 per pixel, while byteWidth below stays at 3 * width, so
    // the surplus lies after the last row. At 1024 x 1024 this comes to 3,149,824 bytes.
    const int64 bytes = (3 * int64{width} + 4) * int64{height};
    fPixels.reset(new (std::nothrow) uint8[static_cast<size_t>(bytes)]);
    if (!fPixels) return false;
    fPixelBytes = bytes;
    fImageRecord = std::make_unique<AGMImageRecord>();
    fImageRecord->bounds[2] = static_cast<int16>(width);
    fImageRecord->bounds[3] = static_cast<int16>(height);
    // The record only borrows the pixels; fPixels owns them, and the two must be replaced or
    // dropped together.
    fImageRecord->baseAddr = fPixels.get();
    fImageRecord->byteWidth = static_cast<int32>(3 * width);
    fImageRecord->colorSpace = AGMImageRecord::kRGB;
    fImageRecord->bitsPerPixel = 24;
    return true;
}

void TBUIImageCache::DeleteBuffers()
{
    // The record goes first because it points into the pixels. The download state is left alone,
    // since Draw still needs it to choose the placeholder.
    fImageRecord.reset();
    fPixels.reset();
    fPixelBytes = 0;
    fPreviewWidth = 0;
    fPreviewHeight = 0;
}

void TBUIImageCache::Normalize()
{
    if (!fImageRecord || !fPixels) return;
    uint32 width = static_cast<uint32>(fImageRecord->bounds[2]);
    uint32 height = static_cast<uint32>(fImageRecord->bounds[3]);
    size_t rowBytes = static_cast<size_t>(fImageRecord->byteWidth);
    // When Trim reports false the preview size is not set, so after CreatePreview it is still 0
    // and Draw shows the placeholder.
    if (!TBPreviewPixels::Trim(fPixels.get(), width, height, rowBytes)) return;
    fImageRecord->bounds[2] = static_cast<int16>(width);
    fImageRecord->bounds[3] = static_cast<int16>(height);
    // Trim may change the row length along with the sides, so all three go back into the record.
    // baseAddr is not touched: the trimmed picture is read from the start of the same buffer.
    fImageRecord->byteWidth = static_cast<int32>(rowBytes);
    fPreviewWidth = static_cast<int32>(width);
    fPreviewHeight = static_cast<int32>(height);
}

int32 TBUIImageCache::CreatePreview(IPMStream* stream, uint32 maxWidth, uint32 maxHeight)
{
    DeleteBuffers();
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IK2ServiceRegistry> registry(session, IID_IK2SERVICEREGISTRY);
    if (!registry || !stream) return 1;
    maxWidth = ImageCacheClampSide(maxWidth);
    maxHeight = ImageCacheClampSide(maxHeight);
    // Reading starts where the caller left the stream, which need not be 0, so each rewind returns
    // to this position.
    const int64 start = stream->GetPosition();
    const int32 count = registry->GetServiceProviderCount(kImportProviderService);
    for (int32 i = 0; i < count; ++i) {
        InterfacePtr<IK2ServiceProvider> service(registry->QueryNthServiceProvider(kImportProviderService, i));
        InterfacePtr<IImportProvider> provider(service, IID_IIMPORTPROVIDER);
        if (!provider || provider->CanImportThisStream(stream) != IImportProvider::kCanImport) {
            // The test may have read from the stream, and the next provider must see it from the
            // same place.
            ImageCacheRewind(stream, start);
            continue;
        }
        InterfacePtr<IImportPreview> preview(service, IID_IIMPORTPREVIEW);
        if (!preview || !AllocateBuffers(maxWidth, maxHeight)) {
            ImageCacheRewind(stream, start);
            continue;
        }
        // The marker lets Normalize tell the margins the provider left unpainted from the picture,
        // so the fill has to come before GetPreview.
        TBPreviewPixels::FillWithMarker(fPixels.get(), size_t{maxWidth} * maxHeight);
        ImageCacheRewind(stream, start);
        // The row length passed here must equal the byteWidth set by AllocateBuffers, or the
        // record would describe the rows wrongly.
        const ErrorCode painted = preview->GetPreview(stream, fPixels.get(), 3 * maxWidth, maxWidth, maxHeight, kFalse);
        // An error from the chosen provider ends the search; later providers are not tried. The
        // preview size is still 0 then, so Draw falls back to the placeholder.
        if (painted != kSuccess) return painted;
        Normalize();
        return 0;
    }
    return 1;
}

int32 TBUIImageCache::_CreatePreview(const IDFile& file, uint32 maxWidth, uint32 maxHeight)
{
    IPMStream* stream = StreamUtil::CreateFileStreamRead(file.GetPath());
    if (!stream) return 1;
    // A stream object can exist without being readable, so its state is checked too. Every way out
    // from here on releases the stream.
    if (stream->GetStreamState() != IPMStream::kStreamStateGood) {
        stream->Release();
        return 1;
    }
    const int32 result = CreatePreview(stream, maxWidth, maxHeight);
    stream->Release();
    return result;
}

int32 TBUIImageCache::Cache(const IDFile& file, int32 size)
{
    // Needed although CreatePreview clears the buffers as well: a file that cannot be opened never
    // gets that far, and the old preview would stay.
    DeleteBuffers();
    // Clamping comes before the cast: -5 becomes 1, whereas cast first it would turn into a huge
    // unsigned value and end up as 1024.
    const uint32 side = static_cast<uint32>(std::clamp(size, 1, kMaxPreviewSize));
    return _CreatePreview(file, side, side);
}

void TBUIImageCache::Cache(const ITBProjectProductField& reference, int32 size, int16 allowDownload)
{
    ITBProject* project = reference.GetProject();
    ITBRecord* record = reference.GetProduct();
    ITBField* field = reference.GetField();
    if (!field) return;
    const uint32 side = static_cast<uint32>(std::clamp(size, 1, kMaxPreviewSize));
    IDFile file;
    // URL images never take the file route below. CacheURI clears the old buffers itself, and the
    // field's separate location is preferred to the image text when there is one.
    if (fIsURL) {
        PMString location;
        field->GetImagePath(project, record, file, fImageText, nullptr, nullptr, &location);
        CacheURI(project, location.IsEmpty() ? fImageText : location, size);
        return;
    }
    DeleteBuffers();
    if (field->GetImagePath(project, record, file, fImageText, nullptr, nullptr, nullptr)) {
        _CreatePreview(file, side, side);
        return;
    }
    if (!allowDownload) return;
    InterfacePtr<ITBPreferenceManager> preferences(QuerySessionPreferences<ITBPreferenceManager>());
    if (!preferences) return;
    bool16 download = kTrue;
    // The reset makes a failed lookup count as "on", whatever it left in the variable.
    if (!preferences->GetKeyValueAsBool(PMString("DownloadImagePreviews"), download, PMString("Tabrova")))
        download = kTrue;
    if (!download) return;
    Utils<ITBUtils> utils;
    // The download works on a copy, so it cannot alter fImageText through this pointer before the
    // path is looked up again below.
    PMString content(fImageText);
    if (!utils || !utils->DownloadURLBasedImage(project, record, field, &content)) return;
    // The download only puts the file in place; asking the field a second time is what yields its
    // path.
    if (field->GetImagePath(project, record, file, fImageText, nullptr, nullptr, nullptr))
        _CreatePreview(file, side, side);
}

void TBUIImageCache::CacheURI(ITBProject* project, const PMString& text, int32 size)
{
    CacheAddress(project, text, size);
}

void TBUIImageCache::CachePreview(const PMString& url, int32 size)
{
    CacheAddress(nullptr, url, size);
}

void TBUIImageCache::CacheFavicon(const std::string& domain, int32 size)
{
    InterfacePtr<ITBPreferenceManager> preferences(QuerySessionPreferences<ITBPreferenceManager>());
    PMString service;
    if (!preferences || !preferences->GetKeyValue(PMString("FaviconServiceURL"), service, PMString("Tabrova")) ||
        service.IsEmpty())
        return;
    // The domain is put at the very end as it stands, so the setting must be an address that is
    // complete once a domain follows it.
    service.Append(PMString(domain.c_str(), PMString::kDontTranslateDuringCall));
    CachePreview(service, size);
}

// Common path of CacheURI and CachePreview. It first looks for an asset already at hand and only
// without one asks for a download; in that case it returns with no preview, and the callback makes
// it.
void TBUIImageCache::CacheAddress(ITBProject* project, const PMString& text, int32 size)
{
    DeleteBuffers();
    const uint32 side = static_cast<uint32>(std::clamp(size, 1, kMaxPreviewSize));
    PMString address(text);
    if (project) {
        InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
        if (!provider) return;
        provider->AdjustURL(address);
    }
    Utils<ITBURLAccess> access;
    Utils<IHTTPLinkAssetCache> assets;
    if (!access || !assets) {
        // This state is not one of those Draw shows as downloading, so the cell gets the
        // checkerboard and not chevrons that would never end.
        fDownloadState = kDownloadUnavailable;
        return;
    }
    const URI uri = access->ConvertExternalURIToTBSchemeURI(WideString(address));
    // The two kFalse flags and empty callbacks make this a mere lookup; the call further down
    // passes kTrue for both to start the download.
    IHTTPLinkAssetCache::EntryPtr entry = assets->GetCachedAssetEntry(uri, kFalse, kFalse, {}, {});
    if (!entry) {
        // The project is held until the download has ended.
        std::shared_ptr<ITBProject> held;
        if (project) {
            project->AddRef();
            // The reference taken above belongs to the shared pointer, and its deleter gives it
            // back when the last copy of the callback is destroyed. Copies of the callback share
            // that one reference.
            held = std::shared_ptr<ITBProject>(project, [](ITBProject* p) { p->Release(); });
        }
        assets->GetCachedAssetEntry(
            uri, kTrue, kTrue,
            [cache = this, size, held](const URI& downloaded,
                                       const HTTPLinkSubsystemTypes::HTTPAssetDownloadState& state,
                                       IHTTPLinkAssetCache::EntryPtr) {
                if (held)
                    ImageDownloadedCallback(downloaded, state, cache, size, held.get());
                else
                    ProviderImageDownloadedCallback(downloaded, state, cache, size);
            },
            {});
        return;
    }
    PreviewAsset(entry.get(), side);
}

// Takes a null entry, so callers can pass on a failed lookup unchecked. An asset that is
// unavailable or has no stream leaves the cache without a new preview.
void TBUIImageCache::PreviewAsset(const IHTTPLinkCachedAssetEntry* entry, uint32 side)
{
    if (!entry || !entry->IsAssetAvailable()) return;
    IPMStream* stream = entry->QueryReadStream();
    if (!stream) return;
    CreatePreview(stream, side, side);
    stream->Release();
}

void TBUIImageCache::ProviderImageDownloadedCallback(const URI& uri,
                                                     const HTTPLinkSubsystemTypes::HTTPAssetDownloadState& state,
                                                     TBUIImageCache* cache, int32 size)
{
    InterfacePtr<ITBObjectRegistry> registry = QueryImageCacheRegistry();
    // Only the pointer's value is used in this test; nothing in the cache may be read before it
    // has passed.
    if (!registry || !registry->IsRegistered(cache)) return;
    // Stored before the early return, so that a failed download also reaches Draw, which picks the
    // placeholder by this state.
    cache->fDownloadState = state;
    if (state != HTTPLinkSubsystemTypes::kAssetDownloaded) return;
    Utils<IHTTPLinkAssetCache> assets;
    if (!assets) return;
    IHTTPLinkAssetCache::EntryPtr entry = assets->GetCachedAssetEntry(uri, kFalse, kFalse, {}, {});
    cache->PreviewAsset(entry.get(), static_cast<uint32>(std::clamp(size, 1, kMaxPreviewSize)));
}

void TBUIImageCache::ImageDownloadedCallback(const URI& uri,
                                             const HTTPLinkSubsystemTypes::HTTPAssetDownloadState& state,
                                             TBUIImageCache* cache, int32 size, ITBProject* project)
{
    InterfacePtr<ITBObjectRegistry> registry = QueryImageCacheRegistry();
    // Tested here as well as in the call below, because without the cache the redraw is to be
    // skipped too.
    if (!registry || !registry->IsRegistered(cache)) return;
    // The preview has to exist before the redraw is requested, or the panels could paint the
    // placeholder again.
    ProviderImageDownloadedCallback(uri, state, cache, size);
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    if (utils) utils->RedrawDSVs(kImageCacheRedrawFlags);
}

void TBUIImageCache::Draw(IGraphicsPort* port, const PMRect& cell, int16 highlighted, int16 withOverlays)
{
    if (!port) return;
    // The outer save bounds everything set below, including the clip that DrawDownloadingState
    // leaves behind; the matching restore is the last statement.
    port->gsave();
    PMRect r(cell);
    if (fImageRecord && fPreviewWidth > 0 && fPreviewHeight > 0) {
        port->gsave();
        port->setopacity(1);
        const double dx = (ToDouble(cell.Width()) - fPreviewWidth) / 2;
        const double dy = (ToDouble(cell.Height()) - fPreviewHeight) / 2;
        // Shrinks the rectangle to the centred preview, so the overlays below hug the image and
        // not the cell. A cell 100 wide with a preview 60 wide gives dx = 20 and a rectangle 60
        // wide. For a preview larger than the cell dx is negative and the rectangle reaches
        // outside it.
        r = PMRect(r.Left() + dx, r.Top() + dy, r.Right() - dx, r.Bottom() - dy);
        port->translate(r.Left(), r.Top());
        port->image(fImageRecord.get(), PMMatrix(), 0);
        port->grestore();
    } else {
        r = PMRect(r.Left() + 1, r.Top() + 1, r.Right(), r.Bottom() - 1);
        // The state counts only for URL images; any other image without a preview gets the
        // checkerboard.
        const bool downloading =
            fIsURL && (fDownloadState == 0 || fDownloadState == 1 || fDownloadState == kDownloadNotStarted);
        if (downloading)
            DrawDownloadingState(port, r);
        else
            FillThumbWithCheckerBoard(port, r);
        port->setlinewidth(1);
        port->setopacity(0.5);
        ImageCacheStrokeRectangle(port, r);
    }
    if (withOverlays) {
        // Mark 1 dims the image and gets a minus badge, 2 gets the badge without dimming, and 3 is
        // dimmed, crossed out, outlined in black and given a plus. Mark 0 has just the outline in
        // the frame colour.
        if (fMark == 1 || fMark == 3) {
            port->setrgbcolor(0, 0, 0);
            port->setopacity(0.5);
            port->newpath();
            port->rectpath(r.Left(), r.Top(), r.Width(), r.Height());
            port->fill();
        }
        if (fMark == 3) {
            {
                ImageCacheModeSwitch mode(port, kImageCacheOverlayMode);
                port->setlinewidth(2);
                port->setrgbcolor(0, 0, 0);
                port->newpath();
                port->moveto(r.Left(), r.Top());
                port->lineto(r.Right(), r.Bottom());
                port->moveto(r.Right(), r.Top());
                port->lineto(r.Left(), r.Bottom());
                port->stroke();
            }
            port->setrgbcolor(0, 0, 0);
        } else {
            port->setrgbcolor(fFrameColor[0], fFrameColor[1], fFrameColor[2]);
        }
        port->setlinewidth(highlighted ? 2 : 1);
        port->setopacity(highlighted ? 1 : 0.5);
        ImageCacheStrokeRectangle(port, r);
        if (fMark > 0) {
            // The badge is centred on the cell's own corner and not on the preview's, so it stays
            // put whatever the size of the image.
            const PMPoint corner(cell.Left(), cell.Top());
            if (fMark == 3)
                DrawCircleWithPlus(corner, port);
            else
                DrawCircleWithMinus(corner, port);
        }
    }
    port->grestore();
}

void TBUIImageCache::FillThumbWithCheckerBoard(IGraphicsPort* port, const PMRect& rect)
{
    // The division is in whole numbers and the cells are then stretched to fill the width: 50
    // gives 2 columns of 25 each, and 15 gives 0, raised to 1 so that the division below is by at
    // least 1.
    const int32 columns =
        std::max(1, static_cast<int32>(ToDouble(rect.Width())) / static_cast<int32>(kImageCacheCheckerCell));
    const int32 rows =
        std::max(1, static_cast<int32>(ToDouble(rect.Height())) / static_cast<int32>(kImageCacheCheckerCell));
    port->gsave();
    port->setopacity(kImageCacheCheckerOpacity);
    port->setrgbcolor(0, 0, 0);
    port->newpath();
    port->rectpath(rect.Left(), rect.Top(), rect.Width(), rect.Height());
    port->clip();
    port->translate(rect.Left(), rect.Top());
    const float cellWidth = static_cast<float>(ToDouble(rect.Width())) / static_cast<float>(columns);
    const float cellHeight = static_cast<float>(ToDouble(rect.Height())) / static_cast<float>(rows);
    for (int32 r = 0; r < rows; ++r) {
        for (int32 c = 0; c < columns; ++c) {
            const float x = static_cast<float>(c) * cellWidth;
            const float y = static_cast<float>(r) * cellHeight;
            // The upper left and lower right quarters are filled; repeated cell by cell, that
            // makes the checker pattern.
            port->fillrect(x, y, cellWidth / 2, cellHeight / 2);
            port->fillrect(x + cellWidth / 2, y + cellHeight / 2, cellWidth / 2, cellHeight / 2);
        }
    }
    port->grestore();
    // Drawn after the restore, so the outline has the caller's opacity and is not cut by the clip.
    ImageCacheStrokeRectangle(port, rect);
}

void TBUIImageCache::DrawDownloadingState(IGraphicsPort* port, const PMRect& rect)
{
    port->newpath();
    port->rectpath(rect.Left(), rect.Top(), rect.Width(), rect.Height());
    port->clip();
    const double width = ToDouble(rect.Width());
    const double left = ToDouble(rect.Left()) + width / 4;
    const double right = ToDouble(rect.Right()) - width / 4;
    // The margins above and below come from the width too. For a rectangle 80 wide and 60 high
    // with its top at 0, y starts at 10 and h is 40, so the four chevrons are 10 high each and end
    // at 50.
    double y = ToDouble(rect.Top()) + width / 8;
    const double w = right - left;
    const double h = (ToDouble(rect.Bottom()) - width / 8) - y;
    // Saved only after the clip was set, so the restore below undoes colour and opacity but not
    // the clip.
    port->gsave();
    port->setrgbcolor(0.5, 0.5, 0.5);
    for (int32 i = 0; i < kImageCacheChevrons; ++i) {
        // The topmost chevron is as strong as the next; the lower ones fade.
        port->setopacity(i == 0 ? 1.0 : 1.0 / i);
        port->newpath();
        port->moveto(left, y);
        port->lineto(left + w / 2, y + h / 4);
        port->lineto(left + w, y);
        port->lineto(left, y);
        port->fill();
        y += h / 4;
    }
    port->grestore();
}

void TBUIImageCache::DrawCircleWithMinus(const PMPoint& centre, IGraphicsPort* port)
{
    DrawImageCacheBadge(centre, port, false);
}

void TBUIImageCache::DrawCircleWithPlus(const PMPoint& centre, IGraphicsPort* port)
{
    DrawImageCacheBadge(centre, port, true);
}
