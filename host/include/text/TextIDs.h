#pragma once
// IDs of the text module: stories, strands, attributes and text commands.
// Numbers the plug-ins use keep their value; the module's own come from 0xF08000-0xF08FFF.

#include "objectmodel/IDs.h"

// Boss classes.
constexpr ClassID kTextStoryBoss{0x201};          // a story: text model, frame list, character strand
constexpr ClassID kCharAttrStrandBoss{0x235};     // the character attribute strand of a story
constexpr ClassID kParaAttrStrandBoss{0x236};     // the paragraph attribute strand: runs cover whole paragraphs
constexpr ClassID kTextAttrColorBoss{0x1B01};     // attribute: fill colour (a swatch UID, ITextAttrUID)
constexpr ClassID kTextAttrPointSizeBoss{0x1B03}; // attribute: point size (ITextAttrRealNumber)
constexpr ClassID kTextAttrFontStyleBoss{0xF08001};   // attribute: font style name (ITextAttrString)
// attribute: pair kerning after a character, in thousandths of an em (ITextAttrRealNumber);
// the value kNoPairKern stands for none (metric kerning left to the font)
constexpr ClassID kTextAttrPairKernBoss{0xF08600};
constexpr ClassID kUnknownTextAttrBoss{0xF08002};     // stands for an attribute whose class is not loaded
constexpr ClassID kInsertTextCmdBoss{0xF08003};       // command: insert text
constexpr ClassID kDeleteTextCmdBoss{0xF08004};       // command: delete a range
constexpr ClassID kApplyTextAttrCmdBoss{0xF08005};    // command: apply attributes to a range of a strand
constexpr ClassID kNewStoryCmdBoss{0xF08006};         // command: a new empty story in a document
constexpr ClassID kPasteCmdBoss{0x212};               // command: copies of page items (the clipboard's) put under a parent
constexpr ClassID kStoryCopyCmdBoss{0xBF57};          // command: a story's text and attributes copied into another story
constexpr ClassID kDuplicateCmdBoss{0xF08040};        // command: a copy of each page item, just in front of it
// Styles, text editing beyond insert and delete, notes.
constexpr ClassID kStyleBoss{0xF08050};               // a paragraph or character style of a document
constexpr ClassID kStyleGroupBoss{0xF08051};          // a style group, or the root of a style manager's hierarchy
constexpr ClassID kTextAttrParaStyleBoss{0xF08052};   // attribute: the paragraph style of a paragraph (paragraph strand)
constexpr ClassID kTextAttrCharStyleBoss{0xF08053};   // attribute: the character style of a range (character strand)
constexpr ClassID kNewStyleCmdBoss{0xF08055};         // command: a new style in a style manager (IStyleCmdData)
constexpr ClassID kNewStyleGroupCmdBoss{0xF08056};    // command: a new style group (IStyleCmdData)
constexpr ClassID kEditStyleCmdBoss{0xF08057};        // command: a style's name, based-on style or attributes (IStyleCmdData)
constexpr ClassID kReplaceTextCmdBoss{0xF08058};      // command: a range of a story replaced by text
constexpr ClassID kMultiReplaceTextCmdBoss{0xF08059}; // command: a list of replacements applied as one change
constexpr ClassID kApplyStyleCmdBoss{0xF0805A};       // command: a style applied to a range
constexpr ClassID kClearOverridesCmdBoss{0xF0805B};   // command: local overrides of a range removed
constexpr ClassID kMoveTextCmdBoss{0xF0805C};         // command: a range moved from one story into another
constexpr ClassID kDeleteStoryCmdBoss{0x246};           // command: stories without frames deleted (item list)
constexpr ClassID kTextLinkCmdBoss{0x213};              // command: the second listed text frame's thread joins the first's after it
constexpr ClassID kPasteTextCmdBoss{0xF08100};          // command: a copied range of formatted text (TextScrap) put into a story
constexpr ClassID kInsertBreakCharCmdBoss{0xF0805D};    // command: a break character at a caret (IRangeData, IIntData location)
constexpr ClassID kNoteBoss{0xA429};                  // a note: text kept beside a story, anchored at a character
constexpr ClassID kCreateNoteCmdBoss{0xA484};         // command: a new note at a text position (INoteData, IIntData, IBoolData)
constexpr ClassID kFootnoteBoss{0xF08140};            // a footnote: a text thread of its story, held by a reference character
constexpr ClassID kFontFamilyBoss{0xF08150};         // a font family a document uses (IStringData: its name)
constexpr ClassID kAddFontFamilyCmdBoss{0xF08151};   // command: a font family added to a document (IStringData)
constexpr ClassID kTextAttrFontFamilyBoss{0xF08152}; // attribute: font family (ITextAttrUID: a family of the document)
constexpr ClassID kMissingFontsResponderBoss{0xF08156};  // responder: a save tells of families the machine lacks
constexpr ClassID kCreateFootnoteCmdBoss{0x2E9};      // command: a new footnote at a caret on a reference character (IRangeData)

// Interfaces.
constexpr PMIID IID_ITEXTMODEL{0x202};            // ITextModel: a story's text
constexpr PMIID IID_IFONTMGR{0xF08153};           // IFontMgr: the application's fonts (utility boss)
constexpr PMIID IID_IDOCFONTMGR{0xF08154};        // IDocFontMgr: the font families of a document (workspace)
constexpr PMIID IID_IATTRIBUTESTRAND{0x20A};      // IAttributeStrand: attribute runs of a strand
constexpr PMIID IID_IATTRREPORT{0x232};           // IAttrReport: what an attribute is and how it behaves
constexpr PMIID IID_ISTORYLIST{0x238};            // IStoryList: the document's stories
constexpr PMIID IID_ITEXTMODELCMDS{0x2FE};        // ITextModelCmds: the story's command factory
constexpr PMIID IID_ITEXTATTRUID{0x1B01};         // ITextAttrUID: an attribute's UID value
constexpr PMIID IID_ITEXTATTRREALNUMBER{0x1B06};  // ITextAttrRealNumber: an attribute's real value
constexpr PMIID IID_ITEXTATTRSTRING{0x1B08};      // ITextAttrString: an attribute's string value
constexpr PMIID IID_IATTRCOMPARE{0x1B69};         // IAttrCompare: equality of two attributes of a class
constexpr PMIID IID_IATTRSTATECOPY{0xF08880};     // IAttrStateCopy: state beyond the stored form, taken over by copies
constexpr PMIID IID_IATTRIMPORTEXPORT{0xF08881};  // IAttrImportExport: an attribute as a tag of tagged text
constexpr PMIID IID_IUNKNOWNTEXTATTR{0xF08001};   // IUnknownTextAttr: the kept bytes of an absent class
constexpr PMIID IID_ILANGUAGE{0xF08002};          // ILanguage: a text language and its ICU locale
constexpr PMIID IID_ILANGUAGELIST{0x2D0D};        // ILanguageList: on the session workspace and document workspaces
constexpr PMIID IID_ISTYLEINFO{0x218};            // IStyleInfo: a style's name, kind and based-on style
constexpr PMIID IID_ITEXTATTRIBUTES{0x21B};       // ITextAttributes: the attributes a style defines itself
constexpr PMIID IID_ITEXTUTILS{0x28A};            // ITextUtils (utility): new stories, moving text between stories
constexpr PMIID IID_ITEXTATTRIBUTEUTILS{0x28D};   // ITextAttributeUtils (utility): attributes and the commands applying them
constexpr PMIID IID_ISTYLEGROUPHIERARCHY{0xCA0B}; // IStyleGroupHierarchy: a node of a style manager's tree
constexpr PMIID IID_IPARASTYLEGROUPMANAGER{0xCA0C};  // IStyleGroupManager of the paragraph styles (document workspace)
constexpr PMIID IID_ICHARSTYLEGROUPMANAGER{0xCA0D};  // IStyleGroupManager of the character styles (document workspace)
constexpr PMIID IID_ITABLESTYLEGROUPMANAGER{0xB668};  // IStyleGroupManager of the table styles (document workspace)
constexpr PMIID IID_ICELLSTYLEGROUPMANAGER{0xB669};   // IStyleGroupManager of the cell styles (document workspace)
constexpr PMIID IID_INOTEDATA{0xBB0F};            // INoteData: a note's text and collapsed flag
constexpr PMIID IID_INOTEUTILS{0xBB16};           // INoteUtils (utility): the note at a text index, story-wide note work
constexpr PMIID IID_ISTYLECMDDATA{0xF08050};      // IStyleCmdData: what the style commands make or change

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
constexpr ImplementationID kPairKernAttrReportImpl{0xF08601};
constexpr ImplementationID kUnknownTextAttrImpl{0xF0801B};
constexpr ImplementationID kUnknownAttrReportImpl{0xF0801C};
constexpr ImplementationID kInsertTextCmdImpl{0xF0801D};
constexpr ImplementationID kDeleteTextCmdImpl{0xF0801E};
constexpr ImplementationID kApplyTextAttrCmdImpl{0xF0801F};
constexpr ImplementationID kNewStoryCmdImpl{0xF08020};
constexpr ImplementationID kPasteCmdImpl{0xF08040};
constexpr ImplementationID kDuplicateCmdImpl{0xF08041};
constexpr ImplementationID kStoryCopyCmdImpl{0xF08042};
constexpr ImplementationID kParaStyleGroupManagerImpl{0xF08060};
constexpr ImplementationID kCharStyleGroupManagerImpl{0xF08061};
constexpr ImplementationID kTableStyleGroupManagerImpl{0xF08D00};
constexpr ImplementationID kCellStyleGroupManagerImpl{0xF08D01};
constexpr ImplementationID kStyleGroupHierarchyImpl{0xF08062};
constexpr ImplementationID kStyleInfoImpl{0xF08063};
constexpr ImplementationID kTextAttributesImpl{0xF08064};
constexpr ImplementationID kStyleRefAttrReportImpl{0xF08065};
constexpr ImplementationID kStyleCmdDataImpl{0xF08067};
constexpr ImplementationID kNewStyleCmdImpl{0xF08068};
constexpr ImplementationID kNewStyleGroupCmdImpl{0xF08069};
constexpr ImplementationID kEditStyleCmdImpl{0xF0806A};
constexpr ImplementationID kReplaceTextCmdImpl{0xF0806B};
constexpr ImplementationID kMultiReplaceTextCmdImpl{0xF0806C};
constexpr ImplementationID kApplyStyleCmdImpl{0xF0806D};
constexpr ImplementationID kClearOverridesCmdImpl{0xF0806E};
constexpr ImplementationID kMoveTextCmdImpl{0xF0806F};
constexpr ImplementationID kDeleteStoryCmdImpl{0xF08075};
constexpr ImplementationID kInsertBreakCharCmdImpl{0xF08076};
constexpr ImplementationID kPasteTextCmdImpl{0xF08100};
constexpr ImplementationID kTextUtilsImpl{0xF08070};
constexpr ImplementationID kTextAttributeUtilsImpl{0xF08071};
constexpr ImplementationID kNoteDataImpl{0xF08072};         // persistent INoteData of a note
constexpr ImplementationID kNoteCmdDataImpl{0xF08073};      // INoteData of the create-note command
constexpr ImplementationID kCreateNoteCmdImpl{0xF08074};
constexpr ImplementationID kNoteUtilsImpl{0xF08077};
constexpr ImplementationID kTextLinkCmdImpl{0xF08078};
constexpr ImplementationID kCreateFootnoteCmdImpl{0xF08141};
constexpr ImplementationID kFontMgrImpl{0xF08153};
constexpr ImplementationID kDocFontMgrImpl{0xF08154};
constexpr ImplementationID kAddFontFamilyCmdImpl{0xF08155};
constexpr ImplementationID kMissingFontsResponderImpl{0xF08157};          // IResponder of kMissingFontsResponderBoss
constexpr ImplementationID kMissingFontsResponderProviderImpl{0xF08158};  // its IK2ServiceProvider (before save, close)

// Story and thread states, and text-editing preferences: 0xF08E00-0xF08E0F.
constexpr PMIID IID_IDELETEDTEXTDATA{0xF08E00};   // IDeletedTextData: a thread kept as tracked deleted text
constexpr PMIID IID_ISTORYLOCKDATA{0xF08E01};     // IStoryLockData: a story's insert and attribute locks
constexpr PMIID IID_ITEXTEDITPREFS{0xF08E02};     // ITextEditPrefs: a workspace's text-editing preferences
constexpr PMIID IID_IGLOBALTEXTADORNMENT{0xF08F00};  // IGlobalTextAdornment: drawn over every composed line
constexpr ServiceID kGlobalTextAdornmentService{0xF08F00};  // global text adornments, one per provider
constexpr ImplementationID kDeletedTextDataImpl{0xF08E00};
constexpr ImplementationID kStoryLockDataImpl{0xF08E01};
constexpr ImplementationID kTextEditPrefsImpl{0xF08E02};

// Messages on the story's subject, protocol IID_ITEXTMODEL.
constexpr MessageID kTextChangedMessage{0xF08001};  // text or attributes of the story changed

// ---- Owned items: anchored and inline objects held by a story's text. Invented numbers of
// this part come from 0xF08400-0xF084FF in every space.

// Boss classes.
constexpr ClassID kOwnedItemStrandBoss{0x208};  // the owned-item strand (QueryStrand answers the story's own IItemStrand)
constexpr ClassID kChangeILGCmdBoss{0x20A};     // command: a page item becomes an inline at a text index (IRangeData, IUIDData)
constexpr ClassID kChangeAnchoredObjectDataCmdBoss{0x2D4};  // command: anchored-object settings (IAnchoredObjectData, IIntData mask)
constexpr ClassID kInlineBoss{0xF08400};        // the text-owned anchor of an anchored or inline page item

// Interfaces.
constexpr PMIID IID_IITEMSTRAND{0x215};            // IItemStrand: a story's owned items by text index
constexpr PMIID IID_IANCHOREDOBJECTDATA{0x23B};    // IAnchoredObjectData: how an anchored item sits at its anchor
constexpr PMIID IID_IOWNEDITEM{0x282};             // IOwnedItem: the story and text index holding an owned item

// Implementations.
constexpr ImplementationID kItemStrandImpl{0xF08400};
constexpr ImplementationID kFrameListCompanionImpl{0xF08401};
constexpr ImplementationID kOwnedItemImpl{0xF08402};
constexpr ImplementationID kAnchoredObjectDataImpl{0xF08403};  // persistent on inlines; plain data on the command
constexpr ImplementationID kInlineHierarchyImpl{0xF08404};
constexpr ImplementationID kInlineTransformImpl{0xF08405};
constexpr ImplementationID kChangeILGCmdImpl{0xF08406};
constexpr ImplementationID kChangeAnchoredObjectDataCmdImpl{0xF08407};

// Text frame auto-sizing (ITextFrameAutoSizing on the multi-column item); the commands
// take the frames or their multi-column items as their item list.
constexpr ClassID kSetAutoSizingTypeCmdBoss{0xCA69};            // command: the auto-sizing type of text frames (IIntData)
constexpr ClassID kSetAutoSizingShrinksCmdBoss{0xCA6A};         // command: whether auto-sized frames also shrink (IBoolData)
constexpr ClassID kSetAutoSizingReferencePointCmdBoss{0xCA6B};  // command: the point auto-sized frames keep (IIntData)
constexpr PMIID IID_ITEXTFRAMEAUTOSIZING{0xF08408};             // ITextFrameAutoSizing: how a text frame follows its text
constexpr ImplementationID kTextFrameAutoSizingImpl{0xF08408};  // ITextFrameAutoSizing (persistent)
constexpr ImplementationID kSetAutoSizingTypeCmdImpl{0xF08409};
constexpr ImplementationID kSetAutoSizingShrinksCmdImpl{0xF0840A};
constexpr ImplementationID kSetAutoSizingReferencePointCmdImpl{0xF0840B};

// The pair-kern value that means no kerning of its own.
constexpr double kNoPairKern = 100000000.0;

// ---- Paragraph spacing attributes (paragraph strand, ITextAttrRealNumber in points).
// Invented numbers of this part come from 0xF08780-0xF087FF (0xF08700 on belong to languages).
constexpr ClassID kTextAttrSpaceBeforeBoss{0x1B26};       // space above a paragraph
constexpr ClassID kTextAttrRuleSpacingBoss{0x1B56};       // the gap a paragraph rule keeps to the text
constexpr ImplementationID kSpaceBeforeAttrReportImpl{0xF08780};
constexpr ImplementationID kRuleSpacingAttrReportImpl{0xF08781};

// ---- Languages and language lists.
constexpr ImplementationID kLanguageListImpl{0xF08700};  // ILanguageList on the session workspace
constexpr ImplementationID kLanguageImpl{0xF08701};      // ILanguage of a language boss
constexpr ClassID kLanguageBoss{0xF08702};               // one language of the session's list
constexpr ClassID kDocLanguageBoss{0xF08703};            // one language of a document's list (persistent)
constexpr ImplementationID kDocLanguageImpl{0xF08703};   // persistent ILanguage of a document's language
constexpr ImplementationID kDocLanguageListImpl{0xF08704};  // persistent ILanguageList on a document workspace
constexpr ClassID kAddLanguageCmdBoss{0x2D08};           // command: a language added to a document's list
constexpr ImplementationID kAddLanguageCmdImpl{0xF08705};

// ---- Text layout: the parcels of text frames, the composed-lines strand of a story and the
// vertical justification of frames. Invented numbers of this part come from
// 0xF08500-0xF0857F in every space.

// Boss classes.
constexpr ClassID kWaxStrandBoss{0x228};  // the composed-lines strand (QueryStrand answers the story's own IWaxStrand)
constexpr ClassID kSetFrameVertJustifyCmdBoss{0x299};  // command: the vertical justification of text frames (IIntData)

// Interfaces.
constexpr PMIID IID_IPARCEL{0x18F};              // IParcel: one column of a text frame as the composer fills it
constexpr PMIID IID_IPARCELLIST{0x191};          // IParcelList: a text frame's parcels in order
constexpr PMIID IID_ITEXTPARCELLIST{0x276};      // ITextParcelList: the text a frame's parcels show
constexpr PMIID IID_IPARCELLISTCOMPOSER{0x28F};  // IParcelListComposer: composing a frame's parcels
constexpr PMIID IID_IWAXSTRAND{0x247};           // IWaxStrand: a story's composed lines
// ITextFrameVerticalJustification: where a frame's lines sit
constexpr PMIID IID_ITEXTFRAMEVERTICALJUSTIFICATION{0xF08500};

// Implementations.
constexpr ImplementationID kTextFrameVerticalJustificationImpl{0xF08500};  // persistent on multi-column items
constexpr ImplementationID kSetFrameVertJustifyCmdImpl{0xF08501};
constexpr ImplementationID kParcelImpl{0xF08502};
constexpr ImplementationID kParcelListImpl{0xF08503};
constexpr ImplementationID kTextParcelListImpl{0xF08504};
constexpr ImplementationID kParcelListComposerImpl{0xF08505};
constexpr ImplementationID kWaxStrandImpl{0xF08506};
