#include "TBHTMLCleanup.h"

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
    int32 fOrder = 0;

    bool Covers(int32 position) const { return fStart <= position && position < fEnd; }
};

struct BreakRequest {
    int32 fPosition;
    int32 fOrder;
    size_t fElement;
};

bool IsWhiteSpace(char16_t c)
{
    return c == 0x0020 || c == 0x000D || c == 0x000A || c == 0x0009 || c == 0x200B;
}

// Every run of white space becomes one space, except that the last character is never
// converted (a text ending in a single tab keeps the tab).
std::u16string CleanupUsingHTMLRules(std::u16string text)
{
    size_t i = 0;
    while (text.size() > 1 && i < text.size() - 1) {
        const char16_t c = text[i];
        if (IsWhiteSpace(c) && c != 0x0020) text[i] = 0x0020;
        if (IsWhiteSpace(c) && IsWhiteSpace(text[i + 1])) {
            text.erase(i + 1, 1);
            continue;
        }
        ++i;
    }
    return text;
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

// Attribute values are written as decoded, between single quotes, escaping nothing.
std::string NodeToString(const GumboNode* node)
{
    std::string text = "<" + GetNodeName(node);
    const GumboVector& attributes = node->v.element.attributes;
    for (unsigned int i = 0; i < attributes.length; ++i) {
        const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
        text += std::string(" ") + attribute->name + "='" + attribute->value + "'";
    }
    return text + ">";
}

bool IsElement(const GumboNode* node)
{
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

// Depth first in document order, through elements only.
const GumboNode* LocateBody(const GumboNode* node)
{
    if (!node || !IsElement(node)) return nullptr;
    if (node->v.element.tag == GUMBO_TAG_BODY) return node;
    const GumboVector& children = node->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i) {
        if (const GumboNode* body = LocateBody(static_cast<const GumboNode*>(children.data[i]))) return body;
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
    void Walk(const GumboNode* node);
    void InsertBreaks();
    std::u16string& Text() { return fText; }

private:
    int32 Length() const { return static_cast<int32>(fText.size()); }
    size_t AddElement(Element::Kind kind, const GumboNode* node, int32 start, int32 end);
    void AppendHidden(const std::string& tag);
    void AdjustTagRanges(int32 position, int32 delta, const Element& element);
    void ExtendTagSize(const Element& element, int32 delta);
    bool HasPrintableContent(int32 from, int32 to) const;
    bool RemoveTrailingReturn();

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

void CleanupText::Walk(const GumboNode* node)
{
    switch (node->type) {
        case GUMBO_NODE_COMMENT:
            fText += u"<!-- " + FromUTF8(node->v.text.text) + u" -->";
            return;
        case GUMBO_NODE_TEXT: {
            const std::u16string text = CleanupUsingHTMLRules(FromUTF8(node->v.text.text));
            AddElement(Element::kText, node, Length(), Length() + static_cast<int32>(text.size()));
            fText += text;
            return;
        }
        case GUMBO_NODE_CDATA: {
            const std::u16string text = FromUTF8(node->v.text.text);
            AddElement(Element::kText, node, Length(), Length() + static_cast<int32>(text.size()));
            fText += text;
            return;
        }
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            AppendHidden(NodeToString(node));
            const size_t tag = AddElement(Element::kTag, node, Length(), Length());
            const GumboVector& children = node->v.element.children;
            for (unsigned int i = 0; i < children.length; ++i) Walk(static_cast<const GumboNode*>(children.data[i]));
            fElements[tag].fEnd = Length();
            AppendHidden("</" + GetNodeName(node) + ">");
            return;
        }
        default:
            // Whitespace-only text (white space is not preserved) and the document itself.
            return;
    }
}

// A break at an element's start goes in front of that element and of elements listed
// after it that start there, but inside elements listed before it; a break at its end
// stays inside the element and inside elements listed after it that end there.
void CleanupText::AdjustTagRanges(int32 position, int32 delta, const Element& element)
{
    const int32 order = element.fOrder;
    for (Element& other : fElements) {
        const bool later = other.fOrder >= order;
        if (other.fStart > position || (other.fStart == position && later)) other.fStart += delta;
        if (other.fEnd > position || (other.fEnd == position && later)) other.fEnd += delta;
    }
}

// Text of length `delta` was inserted at the element's start and belongs to it.
void CleanupText::ExtendTagSize(const Element& element, int32 delta)
{
    const int32 at = element.fStart;
    const int32 order = element.fOrder;
    for (Element& other : fElements) {
        if (other.fOrder == order) {
            other.fEnd += delta;
        } else if (other.fOrder < order) {
            if (other.fEnd > at) other.fEnd += delta;
        } else {
            if (other.fStart >= at) other.fStart += delta;
            if (other.fEnd >= at) other.fEnd += delta;
        }
    }
}

bool CleanupText::HasPrintableContent(int32 from, int32 to) const
{
    for (int32 position = from; position < to; ++position) {
        const bool hidden = std::any_of(fElements.begin(), fElements.end(), [position](const Element& e) {
            return e.fKind == Element::kHiddenTag && e.Covers(position);
        });
        if (!hidden) return true;
    }
    return false;
}

bool CleanupText::RemoveTrailingReturn()
{
    const size_t found = fText.rfind(kParagraphMark);
    if (found == std::u16string::npos) return false;
    const auto index = static_cast<int32>(found);
    if (HasPrintableContent(index + 1, Length())) return false;
    for (Element& element : fElements) {
        if (element.fStart > index) --element.fStart;
        if (element.fEnd > index) --element.fEnd;
    }
    fText.erase(found, 1);
    return true;
}

void CleanupText::InsertBreaks()
{
    std::vector<BreakRequest> paragraphs;
    std::vector<BreakRequest> lines;
    for (size_t k = 0; k < fElements.size(); ++k) {
        Element& element = fElements[k];
        element.fOrder = static_cast<int32>(k);
        if (element.fKind != Element::kTag) continue;
        const GumboTag tag = element.fNode->v.element.tag;
        const int32 order = element.fOrder + 1;
        if (IsParagraphTag(tag)) {
            paragraphs.push_back({element.fStart, order, k});
            paragraphs.push_back({element.fEnd, order, k});
        } else if (tag == GUMBO_TAG_BR) {
            lines.push_back({element.fStart, order, k});
        }
    }

    // A line break where a paragraph breaks anyway would only add an empty line.
    std::erase_if(lines, [&paragraphs](const BreakRequest& line) {
        return std::any_of(paragraphs.begin(), paragraphs.end(),
                           [&line](const BreakRequest& p) { return p.fPosition == line.fPosition; });
    });
    std::stable_sort(paragraphs.begin(), paragraphs.end(), [](const BreakRequest& a, const BreakRequest& b) {
        return a.fPosition != b.fPosition ? a.fPosition < b.fPosition : a.fOrder < b.fOrder;
    });
    paragraphs.erase(
        std::unique(paragraphs.begin(), paragraphs.end(),
                    [](const BreakRequest& a, const BreakRequest& b) { return a.fPosition == b.fPosition; }),
        paragraphs.end());

    // From the last to the first, so that the positions still to come stay valid.
    for (auto request = paragraphs.rbegin(); request != paragraphs.rend(); ++request) {
        if (request->fPosition <= 0) continue;
        fText.insert(static_cast<size_t>(request->fPosition), 1, kParagraphMark);
        AdjustTagRanges(request->fPosition, 1, fElements[request->fElement]);
    }
    for (const BreakRequest& line : lines) {
        const Element& element = fElements[line.fElement];
        fText.insert(static_cast<size_t>(element.fStart), 1, kLineBreak);
        ExtendTagSize(element, 1);
    }
    while (RemoveTrailingReturn()) {
    }
    std::replace(fText.begin(), fText.end(), kParagraphMark, kParagraphEnd);
}

struct GumboOutputDeleter {
    void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

}  // namespace

bool TBHTMLCleanup::ParseForCleanup(const std::u16string& html, std::u16string& out)
{
    const std::string utf8 = UnicodeUtils::UTF16ToUTF8(html);
    if (utf8.empty()) return false;
    std::unique_ptr<GumboOutput, GumboOutputDeleter> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, utf8.data(), utf8.size()));
    if (!output || !output->root) return false;
    const GumboNode* body = LocateBody(output->root);
    if (!body) return false;

    CleanupText text;
    text.Walk(body);
    text.InsertBreaks();
    out = std::move(text.Text());
    return true;
}
