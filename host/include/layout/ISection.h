#pragma once
// A section: the pages from its first page up to the next section's first page, numbered
// its way. Sections are listed by the document's ISectionList.

#include "base/PMString.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

struct SectionNumbering {
    enum Style : int32 {
        kArabic = 0,        // 1, 2, 3
        kUpperRoman = 1,    // I, II, III
        kLowerRoman = 2,    // i, ii, iii
        kUpperLetters = 3,  // A, B, ... Z, AA, AB
        kLowerLetters = 4,  // a, b, ... z, aa, ab
    };
    static constexpr int32 kContinueNumbering = -1;

    PMString fPrefix;
    // The number of the section's first page; kContinueNumbering: one more than the last
    // page of the section before (1 for a first section).
    int32 fStartNumber = kContinueNumbering;
    Style fStyle = kArabic;
    // Whether page numbers (the page-number character, page strings that ask) show the prefix.
    bool16 fIncludePrefix = kFalse;

    bool operator==(const SectionNumbering&) const = default;
};

class ISection : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISECTION;

    virtual UID GetStartPageUID() const = 0;
    virtual SectionNumbering GetNumbering() const = 0;

    // Changes (inside commands: journaled for undo).
    virtual void SetStartPageUID(UID page) = 0;
    virtual void SetNumbering(const SectionNumbering& numbering) = 0;
};
