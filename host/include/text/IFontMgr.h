#pragma once
// The application's fonts: the families installed on the machine (InstalledFonts: each with
// the faces its fonts have, and their glyphs), each face named "Family Style". On the utility
// boss (Utils<IFontMgr>). Names compare without regard to case.
//
// Besides them, four families documents and markup often name are known when the machine
// lacks them, each with the faces Regular, Bold, Italic and Bold Italic in that order, drawn
// in fontconfig's stand-in: "Minion Pro" and "Arial" with Latin text, general punctuation and
// currency signs; "Symbol" with Greek, arrows and mathematical operators besides ASCII; "Zapf
// Dingbats" with dingbats besides ASCII, not installed (status kFontNotAvailable). Text that
// names no family is set in "Noto Sans".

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
