#pragma once
// IDs of the host's formatting attributes beyond colour, size and font style: their
// classes and the interfaces that carry their values (text module range).

#include "objectmodel/IDs.h"

// Value interfaces. The mode interfaces are all ITextAttrInt16 under their own IDs.
constexpr PMIID IID_ITEXTATTRBOOLEAN{0x1B02};        // ITextAttrBoolean: an on/off value
constexpr PMIID IID_ITEXTATTRINT16{0x1B07};          // ITextAttrInt16: a plain 16-bit value
constexpr PMIID IID_ITEXTATTRALIGNMENT{0x1B09};      // ITextAttrInt16: a paragraph alignment
constexpr PMIID IID_ITEXTATTRCAPITALMODE{0x1B0C};    // ITextAttrInt16: 0 normal, 1 small caps, 2 all caps
constexpr PMIID IID_ITEXTATTRPOSITIONMODE{0x1B0F};   // ITextAttrInt16: 0 normal, 1 superscript, 2 subscript
constexpr PMIID IID_ITEXTATTRUNDERLINEMODE{0x1B10};  // ITextAttrInt16: 0 none, 1 single
constexpr PMIID IID_ITEXTATTRLISTTYPE{0x1A401};      // ITextAttrInt16: 0 no list, 1 bulleted, 2 numbered

// Character attributes.
constexpr ClassID kTextAttrLanguageBoss{0x1B1D};       // language (ITextAttrUID: a language of the document)
constexpr ClassID kTextAttrHorizontalScaleBoss{0x1B06};  // horizontal scale in percent, 100 plain (ITextAttrRealNumber)
constexpr ClassID kTextAttrLeadingBoss{0x1B1B};        // leading in points, -1 automatic (ITextAttrRealNumber)
constexpr ClassID kTextAttrUnderlineBoss{0x1B2A};      // underline (underline mode)
constexpr ClassID kTextAttrPositionBoss{0x1B3C};       // superscript or subscript (position mode)
constexpr ClassID kTextAttrStrikethroughBoss{0x1B3D};  // strike-through (ITextAttrBoolean)
constexpr ClassID kTextAttrCapitalBoss{0x1B11};        // capitalisation (capital mode)
// Paragraph attributes.
constexpr ClassID kTextAttrAlignmentBoss{0x1B7E};     // paragraph alignment (alignment)
constexpr ClassID kTextAttrKeepWithNextBoss{0x1B39};  // lines kept with the next paragraph (ITextAttrInt16)
constexpr ClassID kTextAttrShadingColorBoss{0x1BD2};  // paragraph shading colour (ITextAttrUID: a swatch)
constexpr ClassID kTextAttrShadingOnBoss{0x1BD6};     // paragraph shading shown (ITextAttrBoolean)
constexpr ClassID kTextAttrListTypeBoss{0x1A401};     // the paragraph's list (list type)

constexpr ImplementationID kTextAttrBooleanImpl{0xF08120};
constexpr ImplementationID kTextAttrInt16Impl{0xF08121};
constexpr ImplementationID kFormattingAttrReportImpl{0xF08122};  // IAttrReport of a character formatting attribute
constexpr ImplementationID kParagraphAttrReportImpl{0xF08123};   // IAttrReport of a paragraph formatting attribute
