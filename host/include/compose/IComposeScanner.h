#pragma once
// What composition sees of a story's attributes: the attribute in effect (its style chain
// with the local overrides on top) over a range. On the story.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IDs.h"
#include "objectmodel/IPMUnknown.h"

constexpr PMIID IID_ICOMPOSESCANNER{0xF08130};             // IComposeScanner, on stories
constexpr ImplementationID kComposeScannerImpl{0xF08130};  // IComposeScanner of the host's stories

// A text adornment an attribute asked for (IDrawingStyle::AddTextAdornment).
struct TextAdornmentRequest {
    ClassID fAttribute;
    ClassID fAdornment;
    bool operator==(const TextAdornmentRequest&) const = default;
};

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
    // The text adornments the character at `at` is drawn with: what the reports of the
    // attributes in effect there add in TellComposition, in attribute class order. The
    // stand-in's composer has no composition style to hand them (nil).
    virtual K2Vector<TextAdornmentRequest> GetTextAdornmentsAt(int32 at) const = 0;
};
