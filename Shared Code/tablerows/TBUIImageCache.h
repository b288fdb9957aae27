#pragma once
// One small preview of one image for the owner-drawn cells of the panels, and its drawing
// into a cell: the preview centred, or a placeholder (a checkerboard, or chevrons while a
// URL image downloads), with the overlays of its mark. Counted by hand (a new cache starts
// at 0). A registered cache is entered in the session's object registry from construction to
// destruction, so that a download finishing later can tell whether the cache is still there.

#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/PMPoint.h"
#include "base/PMReal.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/URI.h"
#include "links/IHTTPLinkAssetCache.h"

#include <memory>

struct AGMImageRecord;
class IGraphicsPort;
class IPMStream;
class ITBProject;
class ITBProjectProductField;

class TBUIImageCache {
public:
    // The download state before any callback arrived.
    static constexpr int32 kDownloadNotStarted = 5;
    // The download state when the host has no HTTP link asset cache.
    static constexpr int32 kDownloadUnavailable = 10;
    // Previews are at most this many pixels on each side (and at least 1).
    static constexpr int32 kMaxPreviewSize = 1024;

    explicit TBUIImageCache(int16 registered);
    ~TBUIImageCache();
    TBUIImageCache(const TBUIImageCache&) = delete;
    TBUIImageCache& operator=(const TBUIImageCache&) = delete;

    void AddRef() { ++fRefCount; }
    void Release()
    {
        if (--fRefCount == 0) delete this;
    }
    int32 GetRefCount() const { return fRefCount; }

    int16 IsRegistered() const { return fRegistered; }
    int32 GetMark() const { return fMark; }
    void SetMark(int32 mark) { fMark = mark; }
    int16 GetIsURL() const { return fIsURL; }
    void SetIsURL(int16 isURL) { fIsURL = isURL; }
    const PMString& GetImageText() const { return fImageText; }
    void SetImageText(const PMString& text) { fImageText = text; }
    void SetFrameColor(const PMReal& red, const PMReal& green, const PMReal& blue);
    const PMReal* GetFrameColor() const { return fFrameColor; }
    int32 GetPreviewWidth() const { return fPreviewWidth; }
    int32 GetPreviewHeight() const { return fPreviewHeight; }
    int32 GetDownloadState() const { return fDownloadState; }
    void SetDownloadState(int32 state) { fDownloadState = state; }

    // The preview of the field's image named by the image text, at most size x size: for a
    // URL image through the HTTP link asset cache; otherwise from the file the field finds,
    // or (with allowDownload and the "DownloadImagePreviews" setting on or missing) from the
    // file a download of the image leaves.
    void Cache(const ITBProjectProductField& field, int32 size, int16 allowDownload);
    // The preview of a file; 0 on success.
    int32 Cache(const IDFile& file, int32 size);
    // Previews of URL images: one of a project's data source (its provider may rewrite the
    // address first), and one of any address. Never fetched here: a missing asset starts a
    // download whose completion makes the preview later.
    void CacheURI(ITBProject* project, const PMString& text, int32 size);
    void CachePreview(const PMString& url, int32 size);
    // The favicon of a web domain, from the service address in the "FaviconServiceURL"
    // setting (nothing without one).
    void CacheFavicon(const std::string& domain, int32 size);

    // 0 on success; 1 when the file cannot be opened or no preview could be made.
    int32 _CreatePreview(const IDFile& file, uint32 maxWidth, uint32 maxHeight);
    // The first import provider that reads the stream and has a preview paints it into a
    // buffer of maxWidth x maxHeight (each kept within 1..kMaxPreviewSize), which is then
    // trimmed to the painted part. 0 on success; a provider's own error as it stands; 1
    // when no provider could do it or no buffer could be had.
    int32 CreatePreview(IPMStream* stream, uint32 maxWidth, uint32 maxHeight);
    bool16 IsCached() const { return fImageRecord != nullptr; }
    const AGMImageRecord* GetImageRecord() const { return fImageRecord.get(); }
    // False, with no buffers, when the memory could not be had.
    bool AllocateBuffers(uint32 width, uint32 height);
    void DeleteBuffers();
    // Trims the margins that the painter left untouched; a preview nothing was painted into
    // keeps its record and size.
    void Normalize();

    // Draws the preview centred in `cell`, or the placeholder, and with `withOverlays` the
    // mark's dimming, cross, outline and badge; `highlighted` draws the outline strong.
    void Draw(IGraphicsPort* port, const PMRect& cell, int16 highlighted, int16 withOverlays);
    static void FillThumbWithCheckerBoard(IGraphicsPort* port, const PMRect& rect);
    // Clips to `rect`: the clip stays until the caller restores its graphics state.
    static void DrawDownloadingState(IGraphicsPort* port, const PMRect& rect);
    static void DrawCircleWithMinus(const PMPoint& centre, IGraphicsPort* port);
    static void DrawCircleWithPlus(const PMPoint& centre, IGraphicsPort* port);

    // Completions of the downloads that CacheURI and CachePreview start: nothing when the cache
    // is no longer registered; otherwise the state is kept and a downloaded asset previewed.
    // The first then has the project's panels redrawn, whatever the state.
    static void ImageDownloadedCallback(const URI& uri, const HTTPLinkSubsystemTypes::HTTPAssetDownloadState& state,
                                        TBUIImageCache* cache, int32 size, ITBProject* project);
    static void ProviderImageDownloadedCallback(const URI& uri,
                                                const HTTPLinkSubsystemTypes::HTTPAssetDownloadState& state,
                                                TBUIImageCache* cache, int32 size);

private:
    void PreviewAsset(const IHTTPLinkCachedAssetEntry* entry, uint32 side);
    void CacheAddress(ITBProject* project, const PMString& text, int32 size);

    int32 fRefCount = 0;
    int32 fMark = 0;
    int16 fRegistered = 0;
    int16 fIsURL = 0;
    PMString fImageText;
    std::unique_ptr<AGMImageRecord> fImageRecord;
    std::unique_ptr<uint8[]> fPixels;
    int64 fPixelBytes = 0;
    PMReal fFrameColor[3] = {0.0, 0.0, 0.0};
    int32 fPreviewWidth = 0;
    int32 fPreviewHeight = 0;
    int32 fDownloadState = kDownloadNotStarted;
};
