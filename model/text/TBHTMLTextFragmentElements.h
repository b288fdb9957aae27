#pragma once
// The inside of TBHTMLTextFragment shared by its sources: the parse it keeps, the elements
// of its flat text and the table element that turns table markup into a table model.

#include "TBHTMLTextFragment.h"

#include "ITBHTMLTable.h"

#include <gumbo.h>

#include <string>
#include <string_view>
#include <vector>

class ITextModel;
class PMString;
class TBHTMLTableCell;

// The name the parser knows an element by; for a tag it does not know, whatever stood
// between the angle brackets as written.
std::u16string TBHTMLFragmentNodeName(const GumboNode* node, const TBHTMLTextFragment::Parse& parse);
// The start tag, values single-quoted with "&" and "'" as references.
std::u16string TBHTMLFragmentNodeToString(const GumboNode* node, const TBHTMLTextFragment::Parse& parse);
// "</name>".
std::u16string TBHTMLFragmentEndTag(const GumboNode* node, const TBHTMLTextFragment::Parse& parse);
// "&", "<" and ">" as references.
std::u16string TBHTMLFragmentEscapedText(std::u16string_view text);

// A parse tree with the text it was made from (the tree points into that text). Fragments
// of a table's cells share their owner's.
struct TBHTMLTextFragment::Parse {
    Parse() = default;
    ~Parse();
    Parse(const Parse&) = delete;
    Parse& operator=(const Parse&) = delete;

    // A text of the tree as UTF-16, the stand-in for carriage returns turned back.
    std::u16string Text(std::string_view utf8) const;
    std::u16string Text(const char* utf8) const { return utf8 ? Text(std::string_view(utf8)) : std::u16string(); }

    std::string fUTF8;
    GumboOutput* fOutput = nullptr;
    // The character that stood for each carriage return while the parser read the text
    // (the parser would have made them line feeds); 0 when none did.
    char16_t fCRStandIn = 0;
};

class TBHTMLTextFragment::Element {
public:
    enum Kind : int32 { kTag = 0, kText = 1, kTable = 2, kImage = 3, kHiddenConditional = 4 };

    Element(Kind kind, const GumboNode* node, int32 start, const Parse* parse)
        : fKind(kind), fNode(node), fStart(start), fEnd(start), fParse(parse)
    {
    }
    virtual ~Element() = default;

    int32 GetLength() const { return fEnd - fStart; }
    void SetLength(int32 length) { fEnd = fStart + length; }
    bool IsElementNode() const
    {
        return fNode && (fNode->type == GUMBO_NODE_ELEMENT || fNode->type == GUMBO_NODE_TEMPLATE);
    }
    GumboTag GetTag() const { return IsElementNode() ? fNode->v.element.tag : GUMBO_TAG_UNKNOWN; }

    // The node's attribute of that name (case ignored, the first of several), or nil.
    const GumboAttribute* GetAttribute(const char* name) const;
    bool GetAttribute(const char* name, PMString& value) const;
    bool GetAttribute(const char* name, WideString& value) const;
    // Only when present and a whole number.
    bool GetAttribute(const char* name, int32& value) const;
    // Element ancestors with the tag, up to the document.
    int32 CountAncestorElements(GumboTag tag) const;
    // An ancestor of either tag, walking up through elements only.
    bool HasAncestorElement(GumboTag tag1, GumboTag tag2) const;

    Kind fKind;
    const GumboNode* fNode;
    int32 fStart;
    int32 fEnd;
    int32 fOrder = 0;         // index in the fragment's list
    std::u16string fTagName;  // TAG and TABLE elements
    const Parse* fParse;
};

class TBHTMLTextFragment::Element_TABLE : public Element {
public:
    Element_TABLE(const GumboNode* node, int32 start, const Parse* parse, ITBTextStyler* styler, int32 maxRows,
                  int32 maxColumns);
    ~Element_TABLE() override;

    ITBHTMLTable* GetTable() const { return fTable; }
    // The table's attributes and every node below it into the model, a fragment per cell.
    void Consume_TABLE(TBHTMLTextFragment* owner, bool16 embedTags, bool16 cleanupMode, bool16 tablePlaceholders,
                       bool16 forComparison);
    // The cells' flattened texts, each followed by "|||", row by row.
    void Spit_TABLE(std::u16string& out);

    // The "#" at `at` replaced by a host table of the model's rows and columns, each cell
    // filled from its fragment.
    void InsertIntoStory(ITextModel* story, int32 at);
    // The cells left out past the grid limits.
    bool16 WasCut() const { return fCut ? kTrue : kFalse; }

private:
    void Consume_TABLE_NODE(const GumboNode* node, TBHTMLTextFragment* owner, bool16 embedTags, bool16 cleanupMode,
                            bool16 tablePlaceholders, bool16 forComparison);
    void ConsumeCell(const GumboNode* node, TBHTMLTextFragment* owner, bool16 embedTags, bool16 cleanupMode,
                     bool16 tablePlaceholders, bool16 forComparison);
    void Consume_TBHTMLTableCell(const Element& element, TBHTMLTableCell& cell);
    // Whether a spanning cell covers (column, row); they then name that cell.
    bool GetAnchorCell(int32& column, int32& row);
    void NoteSpans(int32 column, int32 row, int32 colSpan, int32 rowSpan);

    ITBHTMLTable* fTable = nullptr;                   // one reference
    std::vector<TBHTMLTextFragment*> fCellFragments;  // one reference each
    int32 fRow = -1;
    int32 fColumn = -1;
    ITBTextStyler* fTextStyler;
    int32 fHeadDepth = 0;
    int32 fFootDepth = 0;
    int32 fMaxRows = ITBHTMLTable::kDefaultMaxRows;
    int32 fMaxColumns = ITBHTMLTable::kDefaultMaxColumns;
    bool fCut = false;
    // By column, the spanning cell that last claimed it and the row its span reaches down to.
    struct Cover {
        int32 fColumn = -1;
        int32 fRow = -1;
        int32 fThroughRow = -1;
    };
    std::vector<Cover> fCovers;
};
