#pragma once
// ITBTextStyler (see there): recognises the style codes of field content, inserts the
// parsed text and applies each code from its position to the end of the content.
//
// Recognition runs once over the content, left to right, copying what is not a code into
// the parsed text: the state the codes' content depends on (the end of the parsed text,
// the list being numbered) is what a rescan after each removed code would see, without
// rebuilding the text per code.

#include "ITBTextStyler.h"
#include "TBConditionalTextProcessor.h"
#include "TBRefCountedList.h"
#include "TBTagInstance.h"

#include "base/K2Vector.h"
#include "objectmodel/CPMUnknown.h"

#include <string>
#include <utility>
#include <vector>

class AttributeBossList;
class IDataBase;
class IDFile;
class ITBField;
class ITBTextTag;
struct TBHTMLEntity;

class TBTextStyler : public CPMUnknown<ITBTextStyler> {
public:
    explicit TBTextStyler(IPMUnknown* boss);
    ~TBTextStyler() override;
    TBTextStyler(const TBTextStyler&) = delete;
    TBTextStyler& operator=(const TBTextStyler&) = delete;

    // ---- ITBTextStyler
    void InsertText(ITBFieldDefinition* definition, ITBRecord* record, ITextModel* story, ITBProject* project,
                    int32 position, const PMString& content, int32& insertedLength, bool16 recogniseHTML,
                    bool16 unused) override;
    void ReplaceText(ITBFieldDefinition* definition, ITBRecord* record, ITextModel* story, ITBProject* project,
                     int32 start, int32 length, const PMString& content, int32& insertedLength,
                     bool16 recogniseHTML) override;
    bool16 ReplacesInOneEdit(const ITBFieldDefinition* definition, const PMString& content,
                             bool16 recogniseHTML) const override;
    void RemoveStyleCodes(ITBFieldDefinition* definition, ITBRecord* record, ITBProject* project,
                          const PMString& content, PMString& plain, bool16 recogniseHTML,
                          bool16& containsTable) override;
    bool16 WarnIfSheetsAreMissing(ITBTextTagCollection* tags) override;
    void AddTags(ITBFieldDefinition*, PMString&) override {}
    void ApplyFontToEntity(ITextModel* story, int32 start, int32 length) override;
    void DecodeEntities(PMString& text) override;
    void EncodeEntities(PMString& text) override;
    bool16 ApplyStyleSheetToTextRange(WideString& styleName, ITextModel* story, int32 start, int32 length) override;
    void ApplyJustifyParagraphTag(ITextModel* story, int32 start, int32 length, const PMString& value) override;
    void ApplyFontColor(ITextModel* story, int32 start, int32 length, const PMString& value) override;
    void ApplyFontSize(ITextModel* story, int32 start, int32 length, const PMString& value) override;
    void ApplyFontFace(ITextModel* story, int32 start, int32 length, const PMString& value) override;
    bool16 HTMLFragment_InsertImage(ITextModel* story, int32 position, const PMString& source, const PMString& link,
                                    PMReal width, PMReal height, const PMString& style, const PMString& shape,
                                    const PMString& fill, const PMString& clipping, const PMString& fitting,
                                    UIDRef& placed) override;
    bool16 HTMLFragment_InsertRule(const WideString& ruleName, ITextModel* story, const RangeData& range) override;
    ErrorCode ApplyOverrides(ITextModel* story, int32 start, int32 length,
                             boost::shared_ptr<AttributeBossList> overrides, ClassID styleClass) override;
    void RemoveStyleCodes_v2(ITBRecord* record, ITBProject* project, const PMString& content, PMString& plain,
                             bool16 unused, bool16& containsTable, int32 htmlFlags) override;

    // ---- Text tags
    // The project's (and its parent project's) tags replace the styler's; a sub-project's
    // tag replaces its parent's of the same name.
    void GetTags(ITBProject* project);
    // Appends the collection's tags (with `replace`, first dropping a tag of the same
    // name); the collection's count.
    int32 AddTags(ITBTextTagCollection* tags, bool16 replace);
    // Index of the first tag of exactly that name, or -1.
    int32 FindTag(const PMString& name) const;
    int32 CountTextTags() const { return fTextTags.Length(); }
    // The style sheets of the collection's tags that the front document lacks, by kind, each
    // named once; true when none is missing, false also without a collection or document.
    bool16 ValidateTags(ITBTextTagCollection* tags, K2Vector<PMString>& paragraphSheets,
                        K2Vector<PMString>& characterSheets) const;

    // ---- Recognition
    // {name} references replaced by the record's formatted fields, left to right; stops at
    // the first that cannot be resolved. Inserted values are not searched again.
    static void SearchAndReplaceFieldContent(ITBRecord* record, PMString& text);
    // Replaces `text` by its parsed text and the tag instances (cleared first) by the codes
    // found, positions in the parsed text.
    void RecogniseTags(PMString& text, bool16 recogniseHTML);
    const K2Vector<TBTagInstance>& GetTagInstances() const { return fTagInstances; }
    // The attributes of a tag as HTML reads them: name=value, name='value', name="value"
    // or a bare name; names keep their case. Appends.
    static void ParseTagsParams(const PMString& parameters, K2Vector<std::pair<PMString, PMString>>& pairs);
    // Index of the "</TABLE>" closing the table whose content starts at `from` in
    // upper-cased text, or -1.
    static int32 FindMatchingCloseTable(const std::u16string& upper, int32 from);

    // ---- Character references
    // The character of the reference starting with "&" at `position` and its length, or
    // false. Names are case-sensitive; numbers must name a character (not 0, not a
    // surrogate, not above U+10FFFF).
    static bool16 IsHTMLEntity(const std::u16string& text, size_t position, UTF32TextChar& character, int32& length);
    // DecodeEntities and EncodeEntities without a styler object.
    static void DecodeReferences(PMString& text);
    // The text a table cell's markup shows: tags left out, white space runs made one
    // blank and trimmed, character references decoded.
    static PMString CellMarkupToText(const PMString& markup);
    static void EncodeReferences(PMString& text);
    // The row naming `c`, or null for characters kept as they are.
    static const TBHTMLEntity* ShouldBeHTMLEntity(UTF32TextChar c);

    // ---- Report
    // Every character reference the styler knows (name and character), then every HTML tag,
    // as "Supported HTML Tags.xml" in the workspace's reports folder; with `open`, shown in
    // the browser. False when it could not be written.
    bool16 ReportHTMLTags(bool16 open) const;

    // ---- Handler support (for tag handlers that insert text)
    void BumpSubsequentInstanceTagPositions(int32 delta);

    // ---- Styles
    bool16 ApplyStyleSheet(const PMString& name, ClassID strand, ITextModel* story, int32 start, int32 length);
    // False for an invalid style; otherwise as CallApplyStyleSheetCommand.
    bool16 ApplyStyleSheet2(UID style, ClassID strand, ITextModel* story, int32 start, int32 length);
    // The style over the range, clearing the overrides it conflicts with; false when the
    // range is negative or the command failed.
    bool16 CallApplyStyleSheetCommand(UID style, ClassID strand, ITextModel* story, int32 start, int32 length);
    UID FindStyle(ITextModel* story, const PMString& name, ClassID strand) const;
    // The style's own attributes split into character and paragraph ones (both lists emptied
    // first); a character style's paragraph attributes are dropped.
    void DeconstructStyle(ClassID strand, UID style, ITextModel* story, AttributeBossList* characterList,
                          AttributeBossList* paragraphList) const;
    // By exact name in the strand's styles: 0 done, 2 no such style.
    int32 DeconstructStyle(ClassID strand, const PMString& name, ITextModel* story, AttributeBossList* characterList,
                           AttributeBossList* paragraphList) const;
    // The list as overrides of the range, together with the other overrides its first
    // character holds: 0 done, 1 no command, 2 no list, command interface or strand.
    int32 AddOverrides(ClassID strand, const AttributeBossList* list, ITextModel* story, int32 start, int32 length);
    // The list's classes taken off the range's overrides.
    void RemoveOverrides(ClassID strand, const AttributeBossList* list, ITextModel* story, int32 start, int32 length);
    // A text tag's style applied, or its attributes added or removed; false for another action.
    bool16 ApplyTextTagStyle(const ITBTextTag& tag, ITextModel* story, int32 start, int32 span);

private:
    void ResetInsertionState();
    // The record's field of the styler's definition (the last of several), or nil.
    ITBField* CurrentField() const;
    // Where the image of `source` is: a file, or in `url` an address the host imports.
    bool16 ResolveImageSource(ITBField* field, const PMString& source, IDFile& file, PMString& url,
                              bool16& downloadFailed, bool16& cancelled) const;
    enum eRuleForImage { kNoSuchRule, kRulePlaced, kRuleCannotBePlaced };
    // The document's formatting rule of that name placed at `position` in an image's stead.
    eRuleForImage InsertRuleForImage(const PMString& name, ITextModel* story, int32 position, int32& placed) const;
    // The frame's inline moved down by the record's field the picture options name.
    bool16 SetInlineOffset(ITBField* field, const UIDRef& frame) const;
    // An inline frame `width` by `height` (50 points where not above 0) at `position`, the
    // image imported, fitted and centred; an image that cannot be had leaves the frame
    // empty. All or nothing; 0 on success.
    ErrorCode InsertImage(const PMString& source, ITextModel* story, int32 position, ITBField* field,
                          const PMReal& width, const PMReal& height, UIDRef& frame);
    // HTML field content through the HTML fragment, with the field's HTML flags.
    void InsertText_V2(ITBFieldDefinition* definition, ITextModel* story, int32 position, const PMString& content,
                       int32& insertedLength);
    // The fragment's flags for the field's HTML options.
    static int32 HTMLFlags(const ITBFieldDefinition* definition);
    bool IsUserDefinedTag(const std::u16string& upper, size_t position, TBTagInstance& instance) const;
    bool IsHTMLTag(const std::u16string& text, const std::u16string& upper, size_t position, size_t closeBracket,
                   TBTagInstance& instance);
    // The cells of the table the instance holds, each stripped and followed by "|||".
    void AppendTableCellContents(const TBTagInstance& instance, PMString& text) const;
    void ProvideContentForTag(TBTagInstance& instance, std::u16string& parsed);
    void ProvideParagraphContent(std::u16string& parsed);
    void ProvideListItemContent(const TBTagInstance& instance, std::u16string& parsed);

    void ApplyFormattingTags(ITextModel* story, int32 start, int32 length);
    // Each table code of the insertion as a host table at its place, filled with its cells'
    // texts; the frame's width shared by the columns unless the code gives a width.
    void InsertTables(ITextModel* story, int32 start, int32 length);
    // The same with the style a table takes unless its code or a later table's names one.
    void InsertTables(ITextModel* story, int32 start, int32 length, PMString style);
    void ApplyInstanceOfTag(const TBTagInstance& instance, ITextModel* story, int32 start, int32 span);
    void ApplyComplexTagInstance(const TBTagInstance& instance, ITextModel* story, int32 start, int32 span);
    void ApplySimpleTagInstance(const TBTagInstance& instance, ITextModel* story, int32 start, int32 span);
    void InsertHiddenTags(ITextModel* story, int32 position);

    // Bold and italic faces.
    void HandleBoldItalicParams(const TBTagInstance& instance);
    void ApplyBold(ITextModel* story, int32 start, int32 length, bool16 on);
    void ApplyItalic(ITextModel* story, int32 start, int32 length, bool16 on);
    void ApplyBoldItalic(ITextModel* story, int32 start, int32 length, bool bold, bool italic);
    void ApplyFace(ITextModel* story, int32 start, int32 length, const PMString& face);
    // The document's swatch a colour text names (letter case ignored), or the one "#rrggbb"
    // or "c0m100y100k0" (lower case only) makes; kInvalidUID for any other text.
    static UID ResolveSwatch(IDataBase* db, const PMString& value);
    // Whether the font in effect at `at` is installed and has a glyph for the character there.
    bool16 DoesFontExist(ITextModel* story, int32 at) const;

    // FONT, P, LI, IMG and A codes of content with style codes.
    void HandleFontTag(const TBTagInstance& instance, ITextModel* story, int32 start, int32 span);
    void HandleParagraphTag(const TBTagInstance& instance, ITextModel* story, int32 start, int32 span);
    // A "style" of the item over its own text, up to its "</LI>".
    void HandleLineItemOnTag(const TBTagInstance& instance, ITextModel* story, int32 start, int32 span);
    // The first "</LI>" after the current instance, for a list item; false otherwise.
    bool16 FindClosingTag(const TBTagInstance& item, TBTagInstance& closing) const;
    void HandleImageTag(const TBTagInstance& instance, ITextModel* story, int32 start, int32 span);
    // The text from the A code to the first "</A" after it links to its href.
    void ApplyHyperlinkStart(const TBTagInstance& instance, ITextModel* story, int32 start, int32 span);
    bool16 PeekNextHyperlinkEnd(TBTagInstance& closing) const;
    // The document's object style of that name over the frame; one it lacks is logged.
    void ApplyImageObjectStyle(const UIDRef& frame, const PMString& style) const;

    // Styles named after HTML tags.
    void FlushStyleCache();
    void CacheStylesIfNeeded(ITextModel* story);
    // A style whose full path (":" between groups) or name equals `name`, case ignored;
    // character styles before paragraph styles.
    bool FindNamedStyle(ITextModel* story, const PMString& name, UID& style, ClassID& strand);
    // What the tag text ("<Heading>", "</Heading>") asks: apply a style of that name (0), add
    // (1, a style named name + "+") or remove (2, name + "-") its attributes as overrides, or,
    // closing a character style, apply the one opened before it again.
    bool FindOutWhatToDoWithTag(ITextModel* story, PMString& name, UID& style, ClassID& strand, int32& action,
                                bool& isClose);
    bool ShouldHandleCloseTag(const PMString& closeTag, PMString& restore) const;
    int32 FindIndexOfLastOpenTag(const PMString& name) const;
    // A document style named after the HTML tag takes the tag's place; true when one did.
    bool FuzzyMatchOnStyleNames(const TBTagInstance& instance, ITextModel* story, int32 start, int32 span);
    bool FuzzyApplyNamedStyle(const PMString& name, PMString tagText, ITextModel* story, int32 start, int32 span);
    void ApplyTakenApartStyle(ITextModel* story, const AttributeBossList& characterList,
                              const AttributeBossList& paragraphList, bool remove, int32 start, int32 span);

    ITBFieldDefinition* fFieldDefinition = nullptr;
    ITBRecord* fRecord = nullptr;
    ITBProject* fProject = nullptr;
    K2Vector<TBTagInstance> fTagInstances;
    int32 fBoldDepth = 0;
    int32 fItalicDepth = 0;
    int32 fLengthChange = 0;
    int32 fCurrentInstance = 0;
    int32 fListItemCounter = 0;
    PMString fRegularFace;
    PMString fBoldFace;
    PMString fItalicFace;
    PMString fBoldItalicFace;
    int32 fListKind = 0;
    TBRefCountedList<ITBTextTag> fTextTags;
    std::vector<std::u16string> fUpperTagNames;  // fTextTags' names upper-cased, in step
    bool fStyleCacheBuilt = false;
    IDataBase* fStyleCacheDataBase = nullptr;                          // the document the cache names styles of
    std::vector<std::pair<std::u16string, UID>> fParagraphStyleCache;  // upper-cased path and name keys
    std::vector<std::pair<std::u16string, UID>> fCharacterStyleCache;
    TBHTMLConditionalTextProcessor fConditionalText;
    K2Vector<PMString> fOpenCharacterStyles;
};
