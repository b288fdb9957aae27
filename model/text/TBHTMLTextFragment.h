#pragma once
// One piece of HTML field content parsed as HTML5 (Gumbo) and walked once into a flat text
// (the characters a story shows, breaks placed) and the elements that cover its ranges.
// Everything else works on that pair: inserting the text into a story and formatting each
// element's range, flattening it for comparison, tables with a fragment per cell, tabular
// fields, the re-serialised (cleaned) HTML and table measuring.
//
// A fragment is parsed once and read; a cell's fragment shares its owner's parse tree, so
// a table kept after its fragment still reaches its cells' markup. Main thread only: the
// parse reads the fragment's flags, nothing process-wide.
//
// Text and attribute values written back as HTML ("CleanupHTML", "ParseForCleanup", a
// tabular cell's content) carry "&", "<" and ">" of text and "&" and "'" of values as
// references: the parser hands them decoded, and written back as they are they would
// become markup.

#include "ITBRefCountedObject.h"
#include "TTBRefCountedObject.h"

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/WideString.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ITBHTMLTable;
class ITBTextStyler;
class ITableModel;
class ITextModel;
struct GumboInternalNode;

class TBHTMLTextFragment : public TTBRefCountedObject<ITBRefCountedObject> {
public:
    // Option flags of a field's text options.
    enum { kHTMLPreserveWhitespace = 1, kHTMLBodyContentOnly = 2 };
    // Elements may nest this deep in the markup (a linear scan tells before the parse):
    // deeper markup comes from data, not from people, and would exhaust the stack.
    static constexpr int32 kMaxNesting = 1000;

    class Element;
    class Element_TABLE;
    struct Parse;

    explicit TBHTMLTextFragment(int32 htmlFlags);
    ~TBHTMLTextFragment() override;
    TBHTMLTextFragment(const TBHTMLTextFragment&) = delete;
    TBHTMLTextFragment& operator=(const TBHTMLTextFragment&) = delete;

    const WideString& GetText() const { return fText; }
    const PMString& GetErrorText() const { return fErrorText; }
    int32 GetFlags() const { return fFlags; }
    void SetTextStyler(ITBTextStyler* styler) { fTextStyler = styler; }
    bool16 ContainsTable() const { return fContainsTable ? kTrue : kFalse; }
    // The model of the table the walk completed last, or nil (not counted).
    ITBHTMLTable* GetHTMLTable() const;
    // The model of the first table of the tabular walk (document order), or nil.
    ITBHTMLTable* GetFirstHTMLTable() const;
    // Whether a table of the walk left cells out past the grid limits.
    bool16 WasTableCut() const;
    // Rows and columns the tables made from now on lay out at most (spans included);
    // TBHTMLTable's defaults otherwise.
    void SetTableGridLimits(int32 rows, int32 columns);

    // ---- Parsing. Each answers true when the HTML could be parsed; the texts of failure
    // ("<<INVALID HTML>>", "<<MISSING BODY NODE>>", "<<HTML NESTED TOO DEEPLY>>") are
    // GetErrorText's.
    // The text and elements a story insertion needs; on failure the text is the error text.
    bool16 ParseForInsertion(const WideString& html, bool16 embedTags, bool16 tablePlaceholders, bool16 forComparison);
    // The text a field shows, tables flattened to their cell texts.
    bool16 ParseForComparison(const WideString& html, bool16 embedTags);
    // The body re-serialised; on failure the text is the error text.
    bool16 CleanupHTML(const WideString& html);
    // The body re-serialised with breaks placed and comments kept; on failure the text is
    // left as it was.
    bool16 ParseForCleanup(const WideString& html);
    // Top-level tables into models whose cells hold their content as cleaned HTML; on
    // failure the text is the error text.
    bool16 ParseForTabularField(const WideString& html);
    // The most rows and the most cells in a row of the top-level tables; false (outputs
    // untouched on a failed parse, 0 when there is no table) when there is none.
    bool16 ParseForTABLE(const WideString& html, int32& columns, int32& rows);

    // ---- Inserting into a story (the fragment must be parsed for insertion).
    // SetTextStyler, ParseForInsertion and then InsertText and ApplyTags; unparsable HTML
    // inserts its error text. `length` receives what the story gained.
    ErrorCode InsertFormattedText(ITextModel* story, int32 position, const WideString& html, int32& length,
                                  ITBTextStyler* styler, bool16 embedTags);
    ErrorCode InsertParsedText(ITextModel* story, int32 position, int32& length, bool16 embedTags);
    // Text in which the parser would find no markup, no reference and no white space to
    // change: its flat text is itself, inside the one element the parser implies (body).
    static bool16 IsFlatText(const std::u16string& html);
    // [start, start + replaced) replaced by flat text (IsFlatText), formatted as its
    // insertion would be; kFailure, the story unchanged, when the host refuses the edit.
    ErrorCode ReplaceWithFlatText(ITextModel* story, int32 start, int32 replaced, const WideString& text, int32& length,
                                  ITBTextStyler* styler);
    // The flat text at `position`; `length` its length (0 when nothing was inserted).
    ErrorCode InsertText(ITextModel* story, int32 position, int32& length);
    // Every element's formatting over the range it now covers at `position`; `length` grows
    // by the change of the story thread holding `position`.
    void ApplyTags(ITextModel* story, int32 position, int32& length, bool16 embedTags);
    // ApplyTags for flat text: the formatting of the body element the parser implies.
    void ApplyFlatTextTags(ITextModel* story, int32 position, int32& length);


    // ---- Reading the elements (for the table model and for tests).
    int32 CountElements() const { return static_cast<int32>(fElements.size()); }
    // 0 TAG, 1 TEXT, 2 TABLE, 3 IMAGE, 4 HIDDEN_CONDITIONAL.
    int32 GetElementKind(int32 index) const;
    int32 GetElementStart(int32 index) const;
    int32 GetElementEnd(int32 index) const;
    // A TAG or TABLE element's name as the parser gives it ("p", "footnote"); else empty.
    WideString GetElementName(int32 index) const;

private:
    friend class Element_TABLE;

    const GumboInternalNode* ParseHTML(const WideString& html);
    void Fail(const char16_t* error);
    TBHTMLTextFragment* GetRootFragment();
    int32 Length() const { return static_cast<int32>(fText.Units().size()); }
    Element* AddElement(std::unique_ptr<Element> element);

    // Walks.
    void ConsumeNodes_eInsertion(const GumboInternalNode* node, bool16 embedTags, bool16 tablePlaceholders,
                                 bool16 forComparison);
    void ConsumeNodes_eHTMLCleanup(const GumboInternalNode* node);
    void ConsumeNodes_eCleanup(const GumboInternalNode* node);
    void ConsumeNodes_eTabularField(const GumboInternalNode* node);
    void ConsumeNodes_TableDimensions(const GumboInternalNode* node, int32 depth, int32& rowCount, int32& cellCount,
                                      int32& columns, int32& rows);
    void Log_StartTag(const GumboInternalNode* node, bool16 embed);
    void Log_EndTag(const GumboInternalNode* node, bool16 embed);
    void InsertHiddenConditional(const std::u16string& text);

    // White space.
    std::u16string CleanupUsingHTMLRules(std::u16string text) const;
    void AppendUsingHTMLWhitespaceRules(std::u16string text);
    bool IsBreakHere(int32 position) const { return fLastBreakStart == position; }

    // Breaks and ranges.
    void InsertBreaks();
    void TokenizeAnchors();
    // The text with its tables flattened (once).
    std::u16string FlattenedText();
    void ExtendTagSize(Element* element, int32 delta);
    void AdjustTagRanges(int32 position, int32 delta);

    // Applying elements.
    void ApplySingleElementTag(Element* element, ITextModel* story, int32 at);
    void ApplyElementTag_FONT(Element* element, ITextModel* story, int32 at);
    void ApplyElementTag_P(Element* element, ITextModel* story, int32 at);
    void ApplyElementTag_List(Element* element, ITextModel* story, int32 at, int16 listType);
    void ApplyElementTag_A(Element* element, ITextModel* story, int32 at);
    void ApplyElementTag_BI(Element* element, ITextModel* story, int32 at, bool16 bold, bool16 italic);
    void ApplyElementTag_IMG(Element* element, ITextModel* story, int32 at);
    // The style name of the family's face for the combination, or empty.
    static PMString QueryFontVariantByName(const PMString& family, bool16 bold, bool16 italic);
    void ApplyFootnoteTags(Element* element, ITextModel* story, int32 at);
    // The range moved into a new host footnote held by one reference character at `at`; all
    // or nothing.
    ErrorCode InsertFootnote(int32 at, int32 length, ITextModel* story);

    int32 fFlags;
    bool fContainsTable = false;
    bool fTokenized = false;
    Element_TABLE* fLastTable = nullptr;  // one of fElements
    WideString fText;
    std::vector<std::unique_ptr<Element>> fElements;
    std::shared_ptr<Parse> fParse;
    // Trees of earlier parses of this fragment: their elements still point into them.
    std::vector<std::shared_ptr<Parse>> fEarlierParses;
    ITBTextStyler* fTextStyler = nullptr;
    TBHTMLTextFragment* fParent = nullptr;  // while the owner's walk runs
    PMString fErrorText;
    int32 fLastBreakStart = -1;  // where a p or br element last started
    int32 fMaxTableRows = 0;     // 0: the table's defaults
    int32 fMaxTableColumns = 0;
    // The face the application's fonts give a family for bold (2), italic (1) or both (3),
    // as found once per fragment: the fonts do not change while it is applied.
    std::map<std::pair<std::u16string, int32>, PMString> fFaceOfFamily;
};
