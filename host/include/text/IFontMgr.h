#pragma once
// The application's fonts: a fixed catalogue of families, each with its faces, whether the
// face is installed and which characters it has glyphs for. On the utility boss
// (Utils<IFontMgr>). Names compare without regard to case.
//
// The catalogue: "Minion Pro" (the default family of text that names none) and "Arial"
// cover Latin text, general punctuation and currency signs; "Symbol" Greek, arrows and
// mathematical operators besides ASCII; "Zapf Dingbats" dingbats besides ASCII and is not
// installed (status kFontNotAvailable). Each has the faces Regular, Bold, Italic and Bold
// Italic, in that order.

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class IFontMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFONTMGR;

    enum FontStyleBits : int32 { kNormal = 0, kItalic = 1, kBold = 2, kBoldItalic = 3 };
    enum FontStatus : int32 { kFontInstalled = 1, kFontNotAvailable = 0x10 };
    struct Face {
        PMString fFamily;
        PMString fStyle;
        int32 fStatus = kFontNotAvailable;
    };

    // The face "Family Style" names, or "Family" alone its first face; false when none.
    virtual bool16 FindFont(const PMString& name, Face& face) const = 0;
    // The face of `family` with those style bits; false when the family has none.
    virtual bool16 FindFont(const PMString& family, FontStyleBits bits, Face& face) const = 0;
    // The faces of a family, in the family's order; 0 for a family the catalogue lacks.
    virtual int32 CountFaces(const PMString& family) const = 0;
    virtual bool16 GetNthFace(const PMString& family, int32 n, Face& face) const = 0;
    // Whether the face has a glyph for `c` (an uninstalled face has its glyphs all the same).
    virtual bool16 HasGlyph(const Face& face, UTF32TextChar c) const = 0;
    // The family of text that names none.
    virtual PMString GetDefaultFamily() const = 0;
};
