#pragma once
// What the general utility service asks of the graphics subsystem beyond its graphic
// utilities (ITBGraphicUtils, which answer a frame's content and image path), on the utility
// boss: the aspect ratio of an image file, the outermost group around an item, and a Data
// Matrix symbol placed as a frame's content. The utility service hands its operations of
// the same names on to here.

#include "TBID.h"

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "objectmodel/IPMUnknown.h"

#include <string>

class IDFile;
class PMString;
class UIDRef;

class ITBGraphicFrameUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBGRAPHICFRAMEUTILS;

    // True when the image file's width over height was found.
    virtual bool16 GetAspectRatio(IDFile& file, PMReal& ratio) const = 0;
    // The outermost group in the unbroken chain of groups above the item; the item itself
    // when its parent is no group.
    virtual void GetOutermostGroup(UIDRef& item) const = 0;
    // Encodes the bytes of `data` up to its first zero as a Data Matrix symbol and places
    // it, embedded, as the frame's content. False with the reason in `error`; never throws.
    virtual bool16 ImportDataMatrix(std::string& data, const UIDRef& frame, std::string& error) const = 0;
};
