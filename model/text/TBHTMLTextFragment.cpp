// The fragment's parse, its insertion walk and the placing of breaks.

#include "TBHTMLTextFragment.h"
#include "TBGumboLibrary.h"
#include "TBHTMLTextFragmentElements.h"

#include "base/PMString.h"
#include "base/UnicodeUtils.h"

#include <strings.h>
#include <algorithm>
#include <cstring>

namespace {

// While breaks are being placed, a paragraph break; a carriage return once all are placed.
constexpr char16_t kFragmentParagraphMark = 0x0004;
constexpr char16_t kFragmentParagraphEnd = 0x000D;
constexpr char16_t kFragmentLineBreak = 0x000A;
constexpr char16_t kFragmentCarriageReturn = 0x000D;

bool IsFragmentWhiteSpace(char16_t c)
{
    return c == 0x0020 || c == 0x000D || c == 0x000A || c == 0x0009 || c == 0x200B;
}

// Parse errors are not wanted, and recording them copies the stack of open elements for
// each one: memory that grows with the square of the nesting depth.
const GumboOptions& FragmentParseOptions()
{
    static const GumboOptions options = [] {
        GumboOptions withoutErrors = TBGumboLibrary::DefaultOptions();
        withoutErrors.max_errors = 0;
        return withoutErrors;
    }();
    return options;
}

bool FragmentIsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

char16_t FragmentLowerAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool FragmentIsOneOf(std::u16string_view name, std::initializer_list<std::u16string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// How deep the elements of `html` nest, told without parsing: start tags open, end tags
// close the nearest open element of their name, elements that cannot hold content open
// nothing and one that closes its open sibling (p, li, td ...) closes it first. It may
// tell more than the parser makes, never much less: the parser nests no deeper than the
// markup asks except by elements it adds (a table's body), one per level at most.
bool FragmentNestsDeeperThan(const std::u16string& html, size_t limit)
{
    std::vector<std::u16string> open;
    const size_t n = html.size();
    for (size_t i = 0; i < n; ++i) {
        if (html[i] != u'<' || i + 1 >= n) continue;
        if (html.compare(i, 4, u"<!--") == 0) {
            const size_t close = html.find(u"-->", i + 4);
            if (close == std::u16string::npos) return false;
            i = close + 2;
            continue;
        }
        const bool closing = html[i + 1] == u'/';
        size_t at = i + (closing ? 2 : 1);
        if (at >= n || !FragmentIsAsciiLetter(html[at])) continue;
        std::u16string name;
        while (at < n && !IsFragmentWhiteSpace(html[at]) && html[at] != u'/' && html[at] != u'>')
            name.push_back(FragmentLowerAscii(html[at++]));
        // The tag ends at the next ">" outside a quoted value.
        char16_t quote = 0;
        for (; at < n; ++at) {
            const char16_t c = html[at];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                break;
            }
        }
        if (at >= n) return false;
        const bool selfClosing = html[at - 1] == u'/';
        i = at;
        if (closing) {
            // Only near the top: an end tag without its start tag closes nothing.
            for (size_t k = open.size(), seen = 0; k-- > 0 && seen < 8; ++seen) {
                if (open[k] != name) continue;
                open.resize(k);
                break;
            }
            continue;
        }
        if (selfClosing || FragmentIsOneOf(name, {u"area", u"base", u"basefont", u"bgsound", u"br", u"col", u"embed",
                                                  u"frame", u"hr", u"img", u"input", u"keygen", u"link", u"meta",
                                                  u"param", u"source", u"track", u"wbr"}))
            continue;
        const bool closesSibling = FragmentIsOneOf(
            name, {u"p", u"li", u"dt", u"dd", u"td", u"th", u"tr", u"option", u"tbody", u"thead", u"tfoot"});
        if (closesSibling && !open.empty() &&
            (open.back() == name ||
             (FragmentIsOneOf(name, {u"td", u"th"}) && FragmentIsOneOf(open.back(), {u"td", u"th"}))))
            open.pop_back();
        open.push_back(std::move(name));
        if (open.size() > limit) return true;
    }
    return false;
}

// A character the text does not hold, to stand for its carriage returns while the parser
// reads it; 0 when every private-use character is taken.
char16_t FragmentFindCRStandIn(const std::u16string& html)
{
    std::vector<bool> used(0xF8FF - 0xE000 + 1, false);
    for (char16_t c : html)
        if (c >= 0xE000 && c <= 0xF8FF) used[c - 0xE000] = true;
    for (size_t k = 0; k < used.size(); ++k)
        if (!used[k]) return static_cast<char16_t>(0xE000 + k);
    return 0;
}

bool FragmentIsElementNode(const GumboNode* node)
{
    return node && (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE);
}

// Depth first in document order, through elements only.
const GumboNode* FragmentLocateBody(const GumboNode* node)
{
    if (!FragmentIsElementNode(node)) return nullptr;
    if (node->v.element.tag == GUMBO_TAG_BODY) return node;
    const GumboVector& children = node->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i)
        if (const GumboNode* body = FragmentLocateBody(static_cast<const GumboNode*>(children.data[i]))) return body;
    return nullptr;
}

bool FragmentIsParagraphTag(GumboTag tag)
{
    switch (tag) {
        case GUMBO_TAG_H1:
        case GUMBO_TAG_H2:
        case GUMBO_TAG_H3:
        case GUMBO_TAG_H4:
        case GUMBO_TAG_H5:
        case GUMBO_TAG_H6:
        case GUMBO_TAG_P:
        case GUMBO_TAG_OL:
        case GUMBO_TAG_UL:
        case GUMBO_TAG_LI:
            return true;
        default:
            return false;
    }
}

}  // namespace

// ---- Names and serialised tags, shared with the fragment's other sources.

std::u16string TBHTMLFragmentNodeName(const GumboNode* node, const TBHTMLTextFragment::Parse& parse)
{
    const GumboElement& element = node->v.element;
    if (element.tag != GUMBO_TAG_UNKNOWN) {
        const char* name = gumbo_normalized_tagname(element.tag);
        return name ? parse.Text(name) : std::u16string();
    }
    const GumboStringPiece& written = element.original_tag;
    if (!written.data || written.length <= 2) return std::u16string();
    return parse.Text(std::string_view(written.data + 1, written.length - 2));
}

std::u16string TBHTMLFragmentEscapedText(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        switch (c) {
            case u'&':
                out += u"&amp;";
                break;
            case u'<':
                out += u"&lt;";
                break;
            case u'>':
                out += u"&gt;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

std::u16string TBHTMLFragmentEndTag(const GumboNode* node, const TBHTMLTextFragment::Parse& parse)
{
    std::u16string text(u"</");
    text += TBHTMLFragmentNodeName(node, parse);
    text += u">";
    return text;
}

// Values are written between single quotes, where only the quote and the ampersand need a
// reference.
std::u16string TBHTMLFragmentNodeToString(const GumboNode* node, const TBHTMLTextFragment::Parse& parse)
{
    std::u16string text(u"<");
    text += TBHTMLFragmentNodeName(node, parse);
    const GumboVector& attributes = node->v.element.attributes;
    for (unsigned int i = 0; i < attributes.length; ++i) {
        const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
        text += u" " + parse.Text(attribute->name) + u"='";
        for (char16_t c : parse.Text(attribute->value)) {
            if (c == u'&')
                text += u"&amp;";
            else if (c == u'\'')
                text += u"&#39;";
            else
                text.push_back(c);
        }
        text += u"'";
    }
    return text + u">";
}

// ---- The parse

TBHTMLTextFragment::Parse::~Parse()
{
    if (fOutput) gumbo_destroy_output(&FragmentParseOptions(), fOutput);
}

std::u16string TBHTMLTextFragment::Parse::Text(std::string_view utf8) const
{
    std::u16string text = UnicodeUtils::UTF8ToUTF16(utf8);
    if (fCRStandIn) std::replace(text.begin(), text.end(), fCRStandIn, kFragmentCarriageReturn);
    return text;
}

// ---- Elements

const GumboAttribute* TBHTMLTextFragment::Element::GetAttribute(const char* name) const
{
    if (!IsElementNode()) return nullptr;
    const GumboVector& attributes = fNode->v.element.attributes;
    for (unsigned int i = 0; i < attributes.length; ++i) {
        const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
        if (strcasecmp(attribute->name, name) == 0) return attribute;
    }
    return nullptr;
}

bool TBHTMLTextFragment::Element::GetAttribute(const char* name, PMString& value) const
{
    const GumboAttribute* attribute = GetAttribute(name);
    if (!attribute) return false;
    value = PMString(fParse->Text(attribute->value));
    value.SetTranslatable(kFalse);
    return true;
}

bool TBHTMLTextFragment::Element::GetAttribute(const char* name, WideString& value) const
{
    const GumboAttribute* attribute = GetAttribute(name);
    if (!attribute) return false;
    value.Units() = fParse->Text(attribute->value);
    return true;
}

bool TBHTMLTextFragment::Element::GetAttribute(const char* name, int32& value) const
{
    PMString text;
    if (!GetAttribute(name, text)) return false;
    bool error = false;
    const int32 number = text.GetAsNumber(&error);
    if (error) return false;
    value = number;
    return true;
}

int32 TBHTMLTextFragment::Element::CountAncestorElements(GumboTag tag) const
{
    int32 count = 0;
    for (const GumboNode* up = fNode ? fNode->parent : nullptr; up; up = up->parent)
        if (FragmentIsElementNode(up) && up->v.element.tag == tag) ++count;
    return count;
}

bool TBHTMLTextFragment::Element::HasAncestorElement(GumboTag tag1, GumboTag tag2) const
{
    for (const GumboNode* up = fNode ? fNode->parent : nullptr; FragmentIsElementNode(up); up = up->parent)
        if (up->v.element.tag == tag1 || up->v.element.tag == tag2) return true;
    return false;
}

// ---- The fragment

TBHTMLTextFragment::TBHTMLTextFragment(int32 htmlFlags) : fFlags(htmlFlags) {}

TBHTMLTextFragment::~TBHTMLTextFragment() = default;

ITBHTMLTable* TBHTMLTextFragment::GetHTMLTable() const
{
    return fLastTable ? fLastTable->GetTable() : nullptr;
}

ITBHTMLTable* TBHTMLTextFragment::GetFirstHTMLTable() const
{
    for (const auto& element : fElements)
        if (element->fKind == Element::kTable) return static_cast<Element_TABLE*>(element.get())->GetTable();
    return nullptr;
}

void TBHTMLTextFragment::SetTableGridLimits(int32 rows, int32 columns)
{
    fMaxTableRows = rows;
    fMaxTableColumns = columns;
}

int32 TBHTMLTextFragment::GetElementKind(int32 index) const
{
    return index >= 0 && index < CountElements() ? fElements[static_cast<size_t>(index)]->fKind : -1;
}

int32 TBHTMLTextFragment::GetElementStart(int32 index) const
{
    return index >= 0 && index < CountElements() ? fElements[static_cast<size_t>(index)]->fStart : -1;
}

int32 TBHTMLTextFragment::GetElementEnd(int32 index) const
{
    return index >= 0 && index < CountElements() ? fElements[static_cast<size_t>(index)]->fEnd : -1;
}

WideString TBHTMLTextFragment::GetElementName(int32 index) const
{
    if (index < 0 || index >= CountElements()) return WideString();
    WideString name;
    name.Units() = fElements[static_cast<size_t>(index)]->fTagName;
    return name;
}

TBHTMLTextFragment::Element* TBHTMLTextFragment::AddElement(std::unique_ptr<Element> element)
{
    element->fOrder = CountElements();
    fElements.push_back(std::move(element));
    return fElements.back().get();
}

void TBHTMLTextFragment::Fail(const char16_t* error)
{
    fErrorText = PMString(std::u16string(error));
    fErrorText.SetTranslatable(kFalse);
}

const GumboNode* TBHTMLTextFragment::ParseHTML(const WideString& html)
{
    // The elements of an earlier parse keep pointing into its tree.
    if (fElements.empty()) fParse.reset();
    const std::u16string& units = html.Units();
    if (FragmentNestsDeeperThan(units, kMaxNesting)) {
        Fail(u"<<HTML NESTED TOO DEEPLY>>");
        return nullptr;
    }
    auto parse = std::make_shared<Parse>();
    bool valid = true;
    // The parser turns a carriage return (and one followed by a line feed) into a line
    // feed; where white space is kept as written, each stands for itself.
    if ((fFlags & kHTMLPreserveWhitespace) && units.find(kFragmentCarriageReturn) != std::u16string::npos) {
        parse->fCRStandIn = FragmentFindCRStandIn(units);
    }
    if (parse->fCRStandIn) {
        std::u16string mapped(units);
        std::replace(mapped.begin(), mapped.end(), kFragmentCarriageReturn, parse->fCRStandIn);
        parse->fUTF8 = UnicodeUtils::UTF16ToUTF8(mapped, &valid);
    } else {
        parse->fUTF8 = UnicodeUtils::UTF16ToUTF8(units, &valid);
    }
    // Nothing to parse, or text that has no UTF-8 form: no tree, and no error text to show.
    if (!valid || parse->fUTF8.empty()) return nullptr;
    parse->fOutput = gumbo_parse_with_options(&FragmentParseOptions(), parse->fUTF8.data(), parse->fUTF8.size());
    if (!parse->fOutput || !parse->fOutput->root) {
        Fail(u"<<INVALID HTML>>");
        return nullptr;
    }
    const GumboNode* body = FragmentLocateBody(parse->fOutput->root);
    if (!body) {
        Fail(u"<<MISSING BODY NODE>>");
        return nullptr;
    }
    if (fParse) fEarlierParses.push_back(fParse);
    fParse = std::move(parse);
    return body;
}

TBHTMLTextFragment* TBHTMLTextFragment::GetRootFragment()
{
    TBHTMLTextFragment* root = this;
    while (root->fParent) root = root->fParent;
    return root;
}

void TBHTMLTextFragment::Log_StartTag(const GumboNode* node, bool16 embed)
{
    if (embed && FragmentIsElementNode(node))
        GetRootFragment()->InsertHiddenConditional(TBHTMLFragmentNodeToString(node, *fParse));
}

void TBHTMLTextFragment::Log_EndTag(const GumboNode* node, bool16 embed)
{
    if (embed && FragmentIsElementNode(node))
        GetRootFragment()->InsertHiddenConditional(TBHTMLFragmentEndTag(node, *fParse));
}

void TBHTMLTextFragment::InsertHiddenConditional(const std::u16string& text)
{
    auto element = std::make_unique<Element>(Element::kHiddenConditional, nullptr, Length(), fParse.get());
    element->fEnd = element->fStart + static_cast<int32>(text.size());
    fText.Units() += text;
    AddElement(std::move(element));
}

// ---- White space

// Every run of white space becomes one space, except that a single white-space character
// that ends the text is kept as it is (a text ending in a single tab keeps the tab).
std::u16string TBHTMLTextFragment::CleanupUsingHTMLRules(std::u16string text) const
{
    if (fFlags & kHTMLPreserveWhitespace) return text;
    std::u16string cleaned;
    cleaned.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (!IsFragmentWhiteSpace(text[i])) {
            cleaned.push_back(text[i++]);
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && IsFragmentWhiteSpace(text[end])) ++end;
        const bool loneAtEnd = end - i == 1 && end == text.size();
        cleaned.push_back(loneAtEnd ? text[i] : u' ');
        i = end;
    }
    return cleaned;
}

void TBHTMLTextFragment::AppendUsingHTMLWhitespaceRules(std::u16string text)
{
    std::u16string& dest = fText.Units();
    if (fFlags & kHTMLPreserveWhitespace) {
        dest += text;
        return;
    }
    std::erase(text, kFragmentLineBreak);
    if (!text.empty() && IsFragmentWhiteSpace(text.front())) {
        const int32 n = Length();
        if (IsBreakHere(n) || (n > 0 && IsFragmentWhiteSpace(dest[static_cast<size_t>(n) - 1]))) text.erase(0, 1);
    }
    dest += text;
}

// ---- The insertion walk

void TBHTMLTextFragment::ConsumeNodes_eInsertion(const GumboNode* node, bool16 embedTags, bool16 tablePlaceholders,
                                                 bool16 forComparison)
{
    const bool preserve = (fFlags & kHTMLPreserveWhitespace) != 0;
    switch (node->type) {
        case GUMBO_NODE_WHITESPACE:
            if (!preserve) return;
            [[fallthrough]];
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA: {
            Element* text = AddElement(std::make_unique<Element>(Element::kText, node, Length(), fParse.get()));
            AppendUsingHTMLWhitespaceRules(node->type == GUMBO_NODE_WHITESPACE
                                               ? fParse->Text(node->v.text.text)
                                               : CleanupUsingHTMLRules(fParse->Text(node->v.text.text)));
            text->fEnd = Length();
            return;
        }
        case GUMBO_NODE_COMMENT:
            if (embedTags) fText.Units() += u"<!-- " + fParse->Text(node->v.text.text) + u" -->";
            return;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            break;
        default:
            return;
    }
    const GumboTag tag = node->v.element.tag;
    if (tag == GUMBO_TAG_TABLE) {
        fContainsTable = true;
        Log_StartTag(node, embedTags);
        auto table =
            std::make_unique<Element_TABLE>(node, Length(), fParse.get(), fTextStyler, fMaxTableRows, fMaxTableColumns);
        table->fTagName = TBHTMLFragmentNodeName(node, *fParse);
        if (tablePlaceholders) AppendUsingHTMLWhitespaceRules(u"#");
        table->Consume_TABLE(this, embedTags, kFalse, tablePlaceholders, forComparison);
        table->fEnd = Length();
        // Listed after what its cells recorded, as it is completed only now.
        fLastTable = static_cast<Element_TABLE*>(AddElement(std::move(table)));
        Log_EndTag(node, embedTags);
        return;
    }
    Log_StartTag(node, embedTags);
    const bool image = tag == GUMBO_TAG_IMG;
    auto made = std::make_unique<Element>(image ? Element::kImage : Element::kTag, node, Length(), fParse.get());
    if (!image) made->fTagName = TBHTMLFragmentNodeName(node, *fParse);
    Element* element = AddElement(std::move(made));
    if (tag == GUMBO_TAG_P || tag == GUMBO_TAG_BR) fLastBreakStart = element->fStart;
    if (image && !forComparison) AppendUsingHTMLWhitespaceRules(u"<img>");
    const GumboVector& children = node->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i)
        ConsumeNodes_eInsertion(static_cast<const GumboNode*>(children.data[i]), embedTags, tablePlaceholders,
                                forComparison);
    element->fEnd = Length();
    Log_EndTag(node, embedTags);
}

bool16 TBHTMLTextFragment::ParseForInsertion(const WideString& html, bool16 embedTags, bool16 tablePlaceholders,
                                             bool16 forComparison)
{
    const GumboNode* body = ParseHTML(html);
    if (!body) {
        fText = WideString(fErrorText);
        return kFalse;
    }
    if (fFlags & kHTMLBodyContentOnly) {
        const GumboVector& children = body->v.element.children;
        for (unsigned int i = 0; i < children.length; ++i)
            ConsumeNodes_eInsertion(static_cast<const GumboNode*>(children.data[i]), embedTags, tablePlaceholders,
                                    forComparison);
    } else {
        ConsumeNodes_eInsertion(body, embedTags, tablePlaceholders, forComparison);
    }
    InsertBreaks();
    return kTrue;
}

bool16 TBHTMLTextFragment::ParseForComparison(const WideString& html, bool16 embedTags)
{
    if (!ParseForInsertion(html, embedTags, kTrue, kTrue)) return kFalse;
    TokenizeAnchors();
    return kTrue;
}

// ---- Breaks

// A paragraph break goes at the start and the end of each paragraph element (not at the
// very start of the text), a line break at each br element unless a paragraph breaks there
// anyway; then trailing paragraph breaks with nothing but hidden tags after them go. A
// break at an element's start goes in front of that element and of those listed after it
// starting there, inside those listed before; at its end it stays inside the element and
// those listed after it. Every break is placed in one pass over the text and the elements,
// however many there are.
void TBHTMLTextFragment::InsertBreaks()
{
    struct Request {
        int32 fPosition;
        int32 fOrder;  // the element's order
    };
    std::vector<Request> paragraphs;
    std::vector<Request> lines;
    Element_TABLE* lastTable = nullptr;
    for (size_t k = 0; k < fElements.size(); ++k) {
        Element* element = fElements[k].get();
        element->fOrder = static_cast<int32>(k);
        if (!element->IsElementNode()) continue;
        const GumboTag tag = element->GetTag();
        if (FragmentIsParagraphTag(tag)) {
            paragraphs.push_back({element->fStart, element->fOrder});
            paragraphs.push_back({element->fEnd, element->fOrder});
        } else if (tag == GUMBO_TAG_BR) {
            lines.push_back({element->fStart, element->fOrder});
        } else if (element->fKind == Element::kTable) {
            lastTable = static_cast<Element_TABLE*>(element);
        }
    }
    std::stable_sort(paragraphs.begin(), paragraphs.end(), [](const Request& a, const Request& b) {
        return a.fPosition != b.fPosition ? a.fPosition < b.fPosition : a.fOrder < b.fOrder;
    });
    // A line break where a paragraph breaks anyway would only add an empty line.
    std::erase_if(lines, [&paragraphs](const Request& line) {
        return std::binary_search(paragraphs.begin(), paragraphs.end(), line,
                                  [](const Request& a, const Request& b) { return a.fPosition < b.fPosition; });
    });
    // One paragraph break per position, none at the very start.
    std::vector<Request> kept;
    for (const Request& request : paragraphs) {
        if (request.fPosition <= 0) continue;
        if (!kept.empty() && kept.back().fPosition == request.fPosition) continue;
        kept.push_back(request);
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Request& a, const Request& b) { return a.fPosition < b.fPosition; });

    // Where a point (an element's start or end) lands: past every break before it, and past
    // a break at its own position by the order rule.
    const auto breaksBefore = [](const std::vector<Request>& requests, int32 position) {
        return static_cast<int32>(std::lower_bound(requests.begin(), requests.end(), position,
                                                   [](const Request& r, int32 p) { return r.fPosition < p; }) -
                                  requests.begin());
    };
    const auto moved = [&](int32 position, int32 order, bool isStart) {
        int32 shift = breaksBefore(kept, position) + breaksBefore(lines, position);
        const auto paragraph = std::lower_bound(kept.begin(), kept.end(), position,
                                                [](const Request& r, int32 p) { return r.fPosition < p; });
        if (paragraph != kept.end() && paragraph->fPosition == position && order >= paragraph->fOrder) ++shift;
        for (auto line = lines.begin() + breaksBefore(lines, position);
             line != lines.end() && line->fPosition == position; ++line)
            if (isStart ? order > line->fOrder : order >= line->fOrder) ++shift;
        return position + shift;
    };
    for (auto& element : fElements) {
        const int32 start = moved(element->fStart, element->fOrder, true);
        const int32 end = moved(element->fEnd, element->fOrder, false);
        element->fStart = start;
        element->fEnd = end;
    }

    const std::u16string& old = fText.Units();
    std::u16string text;
    text.reserve(old.size() + kept.size() + lines.size());
    auto paragraph = kept.begin();
    auto line = lines.begin();
    for (size_t i = 0; i <= old.size(); ++i) {
        const auto position = static_cast<int32>(i);
        for (; paragraph != kept.end() && paragraph->fPosition == position; ++paragraph)
            text.push_back(kFragmentParagraphMark);
        for (; line != lines.end() && line->fPosition == position; ++line) text.push_back(kFragmentLineBreak);
        if (i < old.size()) text.push_back(old[i]);
    }
    fText.Units() = std::move(text);

    // Trailing paragraph breaks go as long as only hidden tags follow them.
    if (!(lastTable && lastTable->fStart == Length())) {
        std::vector<int32> hiddenDepth(static_cast<size_t>(Length()) + 1, 0);
        for (const auto& element : fElements) {
            if (element->fKind != Element::kHiddenConditional || element->fEnd <= element->fStart) continue;
            ++hiddenDepth[static_cast<size_t>(element->fStart)];
            --hiddenDepth[static_cast<size_t>(element->fEnd)];
        }
        std::vector<bool> hidden(static_cast<size_t>(Length()), false);
        for (int32 i = 0, depth = 0; i < Length(); ++i) {
            depth += hiddenDepth[static_cast<size_t>(i)];
            hidden[static_cast<size_t>(i)] = depth > 0;
        }
        std::vector<int32> removed;  // descending
        const std::u16string& units = fText.Units();
        for (int32 i = Length(); i-- > 0;) {
            if (units[static_cast<size_t>(i)] == kFragmentParagraphMark) {
                removed.push_back(i);
                continue;
            }
            if (!hidden[static_cast<size_t>(i)]) break;
        }
        // A removed break drops out of every range past it.
        if (!removed.empty()) {
            std::reverse(removed.begin(), removed.end());
            const auto before = [&removed](int32 position) {
                return static_cast<int32>(std::lower_bound(removed.begin(), removed.end(), position) - removed.begin());
            };
            for (auto& element : fElements) {
                element->fStart -= before(element->fStart);
                element->fEnd -= before(element->fEnd);
            }
            for (auto it = removed.rbegin(); it != removed.rend(); ++it)
                fText.Units().erase(static_cast<size_t>(*it), 1);
        }
    }
    std::replace(fText.Units().begin(), fText.Units().end(), kFragmentParagraphMark, kFragmentParagraphEnd);
}

void TBHTMLTextFragment::ExtendTagSize(Element* element, int32 delta)
{
    if (!element || delta == 0) return;
    const int32 b = element->fStart;
    for (auto& other : fElements) {
        if (other.get() == element) continue;
        if (other->fOrder < element->fOrder) {
            if (other->fEnd > b) other->fEnd += delta;
        } else {
            if (other->fStart >= b) other->fStart += delta;
            if (other->fEnd >= b) other->fEnd += delta;
        }
    }
    element->fEnd += delta;
}

void TBHTMLTextFragment::AdjustTagRanges(int32 position, int32 delta)
{
    if (delta == 0) return;
    for (auto& element : fElements) {
        if (element->fStart >= position) element->fStart += delta;
        if (element->fEnd >= position) element->fEnd += delta;
    }
}
