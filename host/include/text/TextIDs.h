#pragma once
// IDs of the text module: stories, strands, attributes and text commands.
// Numbers the plug-ins use keep their value; the module's own come from 0xF08000-0xF08FFF.

#include "objectmodel/IDs.h"

// Boss classes.
constexpr ClassID kTextStoryBoss{0x201};          // a story: text model, frame list, character strand
constexpr ClassID kCharAttrStrandBoss{0x235};     // the character attribute strand of a story
constexpr ClassID kParaAttrStrandBoss{0x236};     // the paragraph attribute strand (not kept yet)
constexpr ClassID kTextAttrColorBoss{0x1B01};     // attribute: fill colour (a swatch UID, ITextAttrUID)
constexpr ClassID kTextAttrPointSizeBoss{0x1B03}; // attribute: point size (ITextAttrRealNumber)
constexpr ClassID kTextAttrFontStyleBoss{0xF08001};   // attribute: font style name (ITextAttrString)
constexpr ClassID kUnknownTextAttrBoss{0xF08002};     // stands for an attribute whose class is not loaded
constexpr ClassID kInsertTextCmdBoss{0xF08003};       // command: insert text
constexpr ClassID kDeleteTextCmdBoss{0xF08004};       // command: delete a range
constexpr ClassID kApplyTextAttrCmdBoss{0xF08005};    // command: apply attributes to a range of a strand
constexpr ClassID kNewStoryCmdBoss{0xF08006};         // command: a new empty story in a document
constexpr ClassID kPasteCmdBoss{0x212};               // command: copies of page items (the clipboard's) put under a parent
constexpr ClassID kStoryCopyCmdBoss{0xBF57};          // command: a story's text and attributes copied into another story
constexpr ClassID kDuplicateCmdBoss{0xF08040};        // command: a copy of each page item, just in front of it

// Interfaces.
constexpr PMIID IID_ITEXTMODEL{0x202};            // ITextModel: a story's text
constexpr PMIID IID_IATTRIBUTESTRAND{0x20A};      // IAttributeStrand: attribute runs of a strand
constexpr PMIID IID_IATTRREPORT{0x232};           // IAttrReport: what an attribute is and how it behaves
constexpr PMIID IID_ISTORYLIST{0x238};            // IStoryList: the document's stories
constexpr PMIID IID_ITEXTMODELCMDS{0x2FE};        // ITextModelCmds: the story's command factory
constexpr PMIID IID_ITEXTATTRUID{0x1B01};         // ITextAttrUID: an attribute's UID value
constexpr PMIID IID_ITEXTATTRREALNUMBER{0x1B06};  // ITextAttrRealNumber: an attribute's real value
constexpr PMIID IID_ITEXTATTRSTRING{0x1B08};      // ITextAttrString: an attribute's string value
constexpr PMIID IID_IATTRCOMPARE{0x1B69};         // IAttrCompare: equality of two attributes of a class
constexpr PMIID IID_IUNKNOWNTEXTATTR{0xF08001};   // IUnknownTextAttr: the kept bytes of an absent class
constexpr PMIID IID_ILANGUAGE{0xF08002};          // ILanguage: a text language and its ICU locale

// Implementations.
constexpr ImplementationID kTextModelImpl{0xF08010};
constexpr ImplementationID kFrameListImpl{0xF08011};
constexpr ImplementationID kStoryListImpl{0xF08012};
constexpr ImplementationID kAttributeStrandImpl{0xF08013};
constexpr ImplementationID kTextModelCmdsImpl{0xF08014};
constexpr ImplementationID kTextAttrUIDImpl{0xF08015};         // persistent ITextAttrUID, for any attribute class
constexpr ImplementationID kTextAttrRealNumberImpl{0xF08016};  // persistent ITextAttrRealNumber
constexpr ImplementationID kTextAttrStringImpl{0xF08017};      // persistent ITextAttrString
constexpr ImplementationID kColorAttrReportImpl{0xF08018};
constexpr ImplementationID kPointSizeAttrReportImpl{0xF08019};
constexpr ImplementationID kFontStyleAttrReportImpl{0xF0801A};
constexpr ImplementationID kUnknownTextAttrImpl{0xF0801B};
constexpr ImplementationID kUnknownAttrReportImpl{0xF0801C};
constexpr ImplementationID kInsertTextCmdImpl{0xF0801D};
constexpr ImplementationID kDeleteTextCmdImpl{0xF0801E};
constexpr ImplementationID kApplyTextAttrCmdImpl{0xF0801F};
constexpr ImplementationID kNewStoryCmdImpl{0xF08020};
constexpr ImplementationID kPasteCmdImpl{0xF08040};
constexpr ImplementationID kDuplicateCmdImpl{0xF08041};
constexpr ImplementationID kStoryCopyCmdImpl{0xF08042};

// Messages on the story's subject, protocol IID_ITEXTMODEL.
constexpr MessageID kTextChangedMessage{0xF08001};  // text or attributes of the story changed
