#include "TBHTMLTextFragment.h"

#include "base/BaseTypes.h"
#include "base/UnicodeUtils.h"

#include <gumbo.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// While breaks are being placed, a paragraph break; a carriage return once all are placed.
constexpr char16_t kParagraphMark = 0x0004;
constexpr char16_t kParagraphEnd = 0x000D;
constexpr char16_t kLineBreak = 0x000A;

struct Element {
    enum Kind { kTag, kText, kHiddenTag };
    Kind fKind;
    const GumboNode* fNode;
    int32 fStart;
    int32 fEnd;
};

bool IsWhiteSpace(char16_t c)
{
    return c == 0x0020 || c == 0x000D || c == 0x000A || c == 0x0009 || c == 0x200B;
}

// Every run of white space becomes one space, except that a single white-space character
// that ends the text is kept as it is (a text ending in a single tab keeps the tab).
std::u16string CleanupUsingHTMLRules(const std::u16string& text)
{
    std::u16string cleaned;
    cleaned.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (!IsWhiteSpace(text[i])) {
            cleaned.push_back(text[i++]);
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && IsWhiteSpace(text[end])) ++end;
        const bool loneAtEnd = end - i == 1 && end == text.size();
        cleaned.push_back(loneAtEnd ? text[i] : u' ');
        i = end;
    }
    return cleaned;
}

std::u16string FromUTF8(std::string_view text)
{
    return UnicodeUtils::UTF8ToUTF16(text);
}

// The lower-case name the parser knows the tag by; for a tag it does not know, whatever
// stood between the angle brackets as written.
std::string GetNodeName(const GumboNode* node)
{
    const GumboElement& element = node->v.element;
    if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
    const GumboStringPiece& written = element.original_tag;
    if (!written.data || written.length <= 2) return std::string();
    return std::string(written.data + 1, written.length - 2);
}

// The parser hands text and values decoded: written back as they are, "&lt;B&gt;" would
// become a live tag and a quote would end its value early.
std::u16string EscapedText(std::u16string_view text)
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

// Between single quotes only the quote and the ampersand need a reference.
std::string EscapedAttributeValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '&')
            out += "&amp;";
        else if (c == '\'')
            out += "&#39;";
        else
            out.push_back(c);
    }
    return out;
}

// Attribute values are written between single quotes.
std::string NodeToString(const GumboNode* node)
{
    std::string text = "<" + GetNodeName(node);
    const GumboVector& attributes = node->v.element.attributes;
    for (unsigned int i = 0; i < attributes.length; ++i) {
        const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
        text += std::string(" ") + attribute->name + "='" + EscapedAttributeValue(attribute->value) + "'";
    }
    return text + ">";
}

bool IsElement(const GumboNode* node)
{
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

// Depth first in document order, through elements only. Iterative: the tree can be as
// deep as the markup nests.
const GumboNode* LocateBody(const GumboNode* root)
{
    std::vector<const GumboNode*> pending{root};
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        if (!node || !IsElement(node)) continue;
        if (node->v.element.tag == GUMBO_TAG_BODY) return node;
        const GumboVector& children = node->v.element.children;
        for (unsigned int i = children.length; i-- > 0;)
            pending.push_back(static_cast<const GumboNode*>(children.data[i]));
    }
    return nullptr;
}

bool IsParagraphTag(GumboTag tag)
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

// The text being rebuilt and the elements that cover parts of it.
class CleanupText {
public:
    void Walk(const GumboNode* body);
    void InsertBreaks();
    std::u16string& Text() { return fText; }

private:
    int32 Length() const { return static_cast<int32>(fText.size()); }
    size_t AddElement(Element::Kind kind, const GumboNode* node, int32 start, int32 end);
    void AppendHidden(const std::string& tag);
    void AppendLeaf(const GumboNode* node);

    std::u16string fText;
    std::vector<Element> fElements;
};

size_t CleanupText::AddElement(Element::Kind kind, const GumboNode* node, int32 start, int32 end)
{
    fElements.push_back(Element{kind, node, start, end});
    return fElements.size() - 1;
}

// Tags travel as text, in elements of their own, so that a break never counts them as
// printable content.
void CleanupText::AppendHidden(const std::string& tag)
{
    const std::u16string text = FromUTF8(tag);
    AddElement(Element::kHiddenTag, nullptr, Length(), Length() + static_cast<int32>(text.size()));
    fText += text;
}

void CleanupText::AppendLeaf(const GumboNode* node)
{
    switch (node->type) {
        case GUMBO_NODE_COMMENT:
            fText += u"<!-- " + FromUTF8(node->v.text.text) + u" -->";
            return;
        case GUMBO_NODE_TEXT: {
            const std::u16string text = EscapedText(CleanupUsingHTMLRules(FromUTF8(node->v.text.text)));
            AddElement(Element::kText, node, Length(), Length() + static_cast<int32>(text.size()));
            fText += text;
            return;
        }
        case GUMBO_NODE_CDATA: {
            const std::u16string text = EscapedText(FromUTF8(node->v.text.text));
            AddElement(Element::kText, node, Length(), Length() + static_cast<int32>(text.size()));
            fText += text;
            return;
        }
        default:
            // Whitespace-only text (white space is not preserved) and the document itself.
            return;
    }
}

// In document order, with an explicit stack: the tree can be as deep as the markup nests.
void CleanupText::Walk(const GumboNode* body)
{
    struct Open {
        const GumboNode* fNode;
        size_t fTag;
        unsigned int fNextChild;
    };
    std::vector<Open> open;
    const auto enter = [this, &open](const GumboNode* node) {
        if (!IsElement(node)) {
            AppendLeaf(node);
            return;
        }
        AppendHidden(NodeToString(node));
        open.push_back(Open{node, AddElement(Element::kTag, node, Length(), Length()), 0});
    };
    enter(body);
    while (!open.empty()) {
        Open& top = open.back();
        const GumboVector& children = top.fNode->v.element.children;
        if (top.fNextChild < children.length) {
            enter(static_cast<const GumboNode*>(children.data[top.fNextChild++]));
            continue;
        }
        fElements[top.fTag].fEnd = Length();
        const GumboNode* node = top.fNode;
        open.pop_back();
        AppendHidden("</" + GetNodeName(node) + ">");
    }
}

// A paragraph break goes at the start and the end of each paragraph element (not at the
// very start of the text), a line break at each br start tag unless a paragraph breaks
// there anyway. Then paragraph breaks with nothing after them but tags are dropped, from
// the last one backwards. Inserting breaks never changes which characters a tag's text
// covers, and a line break is never inside one, so the tag coverage of the walked text
// decides what counts as printable.
void CleanupText::InsertBreaks()
{
    const size_t length = fText.size();
    std::vector<bool> hidden(length, false);
    std::vector<int32> paragraphs;
    std::vector<int32> lines;
    for (const Element& element : fElements) {
        if (element.fKind == Element::kHiddenTag) {
            for (int32 position = element.fStart; position < element.fEnd; ++position)
                hidden[static_cast<size_t>(position)] = true;
        }
        if (element.fKind != Element::kTag) continue;
        const GumboTag tag = element.fNode->v.element.tag;
        if (IsParagraphTag(tag)) {
            paragraphs.push_back(element.fStart);
            paragraphs.push_back(element.fEnd);
        } else if (tag == GUMBO_TAG_BR) {
            lines.push_back(element.fStart);
        }
    }
    std::sort(paragraphs.begin(), paragraphs.end());
    paragraphs.erase(std::unique(paragraphs.begin(), paragraphs.end()), paragraphs.end());
    // A line break where a paragraph breaks anyway would only add an empty line.
    std::erase_if(lines, [&paragraphs](int32 position) {
        return std::binary_search(paragraphs.begin(), paragraphs.end(), position);
    });
    std::sort(lines.begin(), lines.end());

    std::u16string text;
    std::vector<bool> textHidden;
    text.reserve(length + paragraphs.size() + lines.size());
    textHidden.reserve(text.capacity());
    auto paragraph = paragraphs.begin();
    auto line = lines.begin();
    for (size_t i = 0; i <= length; ++i) {
        const auto position = static_cast<int32>(i);
        for (; paragraph != paragraphs.end() && *paragraph == position; ++paragraph) {
            if (position <= 0) continue;
            text.push_back(kParagraphMark);
            textHidden.push_back(false);
        }
        for (; line != lines.end() && *line == position; ++line) {
            text.push_back(kLineBreak);
            textHidden.push_back(false);
        }
        if (i < length) {
            text.push_back(fText[i]);
            textHidden.push_back(hidden[i]);
        }
    }

    std::vector<bool> dropped(text.size(), false);
    bool onlyTagsAfter = true;
    for (size_t i = text.size(); i-- > 0;) {
        if (text[i] == kParagraphMark) {
            if (!onlyTagsAfter) break;
            dropped[i] = true;
            continue;
        }
        onlyTagsAfter = onlyTagsAfter && textHidden[i];
    }
    fText.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (!dropped[i]) fText.push_back(text[i] == kParagraphMark ? kParagraphEnd : text[i]);
    }
}

// Parse errors are not wanted, and recording them copies the stack of open elements for
// each one: memory that grows with the square of the nesting depth.
const GumboOptions& CleanupOptions()
{
    static const GumboOptions options = [] {
        GumboOptions withoutErrors = kGumboDefaultOptions;
        withoutErrors.max_errors = 0;
        return withoutErrors;
    }();
    return options;
}

struct GumboOutputDeleter {
    void operator()(GumboOutput* output) const { gumbo_destroy_output(&CleanupOptions(), output); }
};

}  // namespace

namespace {

// The parse with the text it was made from: the tree points into that text (the names of
// tags the parser does not know, for one).
struct Parsed {
    explicit Parsed(const std::u16string& html) : fUTF8(UnicodeUtils::UTF16ToUTF8(html))
    {
        if (!fUTF8.empty()) fOutput.reset(gumbo_parse_with_options(&CleanupOptions(), fUTF8.data(), fUTF8.size()));
    }
    const GumboNode* Root() const { return fOutput ? fOutput->root : nullptr; }

    std::string fUTF8;
    std::unique_ptr<GumboOutput, GumboOutputDeleter> fOutput;
};

// The body written back: start tags as the parser read them (a bare br only by its end tag),
// text cleaned by the HTML white-space rules, every element closed, comments left out.
std::u16string Reserialise(const GumboNode* body, bool preserveWhiteSpace)
{
    std::u16string out;
    struct Open {
        const GumboNode* fNode;
        unsigned int fNextChild;
    };
    std::vector<Open> open;
    const auto enter = [&](const GumboNode* node) {
        switch (node->type) {
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE: {
                const std::string start = NodeToString(node);
                if (start != "<br>") out += FromUTF8(start);
                open.push_back(Open{node, 0});
                return;
            }
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_CDATA:
                out += EscapedText(CleanupUsingHTMLRules(FromUTF8(node->v.text.text)));
                return;
            case GUMBO_NODE_WHITESPACE:
                if (preserveWhiteSpace) out += FromUTF8(node->v.text.text);
                return;
            default:
                return;
        }
    };
    enter(body);
    while (!open.empty()) {
        Open& top = open.back();
        const GumboVector& children = top.fNode->v.element.children;
        if (top.fNextChild < children.length) {
            enter(static_cast<const GumboNode*>(children.data[top.fNextChild++]));
            continue;
        }
        out += FromUTF8("</" + GetNodeName(top.fNode) + ">");
        open.pop_back();
    }
    return out;
}

}  // namespace

bool16 TBHTMLTextFragment::CleanupHTML(const WideString& html)
{
    const Parsed parsed(html.Units());
    if (!parsed.Root()) {
        fText = WideString(std::u16string_view(u"<<INVALID HTML>>"));
        return kFalse;
    }
    const GumboNode* body = LocateBody(parsed.Root());
    if (!body) {
        fText = WideString(std::u16string_view(u"<<MISSING BODY NODE>>"));
        return kFalse;
    }
    fText.Units() = Reserialise(body, (fFlags & kHTMLPreserveWhitespace) != 0);
    return kTrue;
}

bool16 TBHTMLTextFragment::ParseForCleanup(const WideString& html)
{
    const Parsed parsed(html.Units());
    if (!parsed.Root()) return kFalse;
    const GumboNode* body = LocateBody(parsed.Root());
    if (!body) return kFalse;

    CleanupText text;
    text.Walk(body);
    text.InsertBreaks();
    fText.Units() = std::move(text.Text());
    return kTrue;
}
