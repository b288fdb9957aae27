#pragma once
// One small preview of one image for the owner-drawn cells of the panels. Counted by hand
// (a new cache starts at 0). A registered cache is entered in the session's object
// registry from construction to destruction, so that a download finishing later can tell
// whether the cache is still there.
//
// Only the state is here so far; making and drawing previews comes with the panel table
// model.

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"

class TBUIImageCache {
public:
    // The download state before any callback arrived.
    static constexpr int32 kDownloadNotStarted = 5;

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

private:
    int32 fRefCount = 0;
    int32 fMark = 0;
    int16 fRegistered = 0;
    int16 fIsURL = 0;
    PMString fImageText;
    PMReal fFrameColor[3] = {0.0, 0.0, 0.0};
    int32 fPreviewWidth = 0;
    int32 fPreviewHeight = 0;
    int32 fDownloadState = kDownloadNotStarted;
};
