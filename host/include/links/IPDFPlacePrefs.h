#pragma once
// How PDF files are placed: the page (from 1), the box they are cropped to and whether their
// background stays transparent. On the session's workspace (persistent) and as the data of
// kSetPDFPlacePrefsCmdBoss, which copies its values onto the workspace's in one undoable step.

#include "base/BaseTypes.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

class IPDFPlacePrefs : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPDFPLACEPREFS;

    // The crop values; the meaning of each belongs to the placing.
    enum Crop : int32 {
        kCropContentVisibleOnly = 0,
        kCropToCropBox = 1,
        kCropToArtBox = 2,
        kCropToPage = 3,
        kCropToTrimBox = 4,
        kCropToBleedBox = 5,
        kCropToMediaBox = 6,
        kCropContentAllLayers = 7
    };

    virtual void CopyPrefs(const IPDFPlacePrefs* other) = 0;
    virtual void SetPageNumber(int32 page) = 0;
    virtual int32 GetPageNumber() const = 0;
    virtual void SetCrop(int32 crop) = 0;
    virtual int32 GetCrop() const = 0;
    virtual void SetTransparentBackground(bool16 transparent) = 0;
    virtual bool16 GetTransparentBackground() const = 0;
};
