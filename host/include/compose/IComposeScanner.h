#pragma once
// What composition sees of a story's attributes: the attribute in effect (its style chain
// with the local overrides on top) over a range. On the story.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IDs.h"
#include "objectmodel/IPMUnknown.h"

constexpr PMIID IID_ICOMPOSESCANNER{0xF08130};             // IComposeScanner, on stories
constexpr ImplementationID kComposeScannerImpl{0xF08130};  // IComposeScanner of the host's stories

class IComposeScanner : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOMPOSESCANNER;

    // The attribute of class `cls` in effect at `start`, asked for as `iid` (one reference
    // for the caller), or nil when none is. `sameLength` (may be nil) receives how many
    // characters of [start, start + length) from `start` on carry an equal one.
    virtual IPMUnknown* QueryAttributeAt(int32 start, int32 length, ClassID cls, PMIID iid,
                                         int32* sameLength = nullptr) const = 0;
    // The font family and face in effect at `at` (the application's default family and
    // "Regular" where the text names none); false outside the story.
    virtual bool16 GetFontAt(int32 at, PMString& family, PMString& style) const = 0;
};
