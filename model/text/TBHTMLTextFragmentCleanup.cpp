// The fragment's two clean-ups: the body re-serialised, and re-serialised with breaks.

#include "TBHTMLTextFragment.h"
#include "TBHTMLTextFragmentElements.h"

#include "base/PMString.h"

// Text and values go back escaped: the parser hands them decoded, and "&lt;B&gt;" written
// back as it is would become a live tag.
void TBHTMLTextFragment::ConsumeNodes_eHTMLCleanup(const GumboNode* node)
{
    // This walk only appends to the flat text and records no elements, so after it there are no
    // ranges to format or to place breaks by.
    std::u16string& out = fText.Units();
    switch (node->type) {
        case GUMBO_NODE_WHITESPACE:
            if (fFlags & kHTMLPreserveWhitespace) out += fParse->Text(node->v.text.text);
            return;
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
            // White space is settled on the decoded characters and escaping comes last: "a &lt; b"
            // arrives as "a < b" and leaves as "a &lt; b" again.
            out += TBHTMLFragmentEscapedText(CleanupUsingHTMLRules(fParse->Text(node->v.text.text)));
            return;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            break;
        default:
            // Comments end here and are dropped, whereas ConsumeNodes_eCleanup writes them back.
            return;
    }
    // HTML5 parsers read "</br>" as a br element, so a bare br written with both tags would come
    // back as two breaks.
    const std::u16string start = TBHTMLFragmentNodeToString(node, *fParse);
    // A bare br is written by its end tag alone.
    if (start != u"<br>") out += start;
    const GumboVector& children = node->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i)
        ConsumeNodes_eHTMLCleanup(static_cast<const GumboNode*>(children.data[i]));
    fText.Units() += TBHTMLFragmentEndTag(node, *fParse);
}

bool16 TBHTMLTextFragment::CleanupHTML(const WideString& html)
{
    const GumboNode* body = ParseHTML(html);
    if (!body) {
        fText = WideString(fErrorText);
        return kFalse;
    }
    ConsumeNodes_eHTMLCleanup(body);
    return kTrue;
}

void TBHTMLTextFragment::ConsumeNodes_eCleanup(const GumboNode* node)
{
    switch (node->type) {
        case GUMBO_NODE_COMMENT:
            fText.Units() += u"<!-- " + fParse->Text(node->v.text.text) + u" -->";
            return;
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA: {
            // The range is measured in written characters, references included: "a<b" is stored as
            // "a&lt;b" and covers 6 units, not 3.
            Element* text = AddElement(std::make_unique<Element>(Element::kText, node, Length(), fParse.get()));
            std::u16string written = fParse->Text(node->v.text.text);
            // CDATA skips the white space rules and is only escaped.
            if (node->type == GUMBO_NODE_TEXT) written = CleanupUsingHTMLRules(std::move(written));
            fText.Units() += TBHTMLFragmentEscapedText(written);
            text->fEnd = Length();
            return;
        }
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            break;
        default:
            // White space nodes end here too, whatever the flags say.
            return;
    }
    Log_StartTag(node, kTrue);
    // The start is taken after Log_StartTag and the end before Log_EndTag, so whatever those two
    // append stays outside the element's range.
    auto made = std::make_unique<Element>(Element::kTag, node, Length(), fParse.get());
    made->fTagName = TBHTMLFragmentNodeName(node, *fParse);
    Element* element = AddElement(std::move(made));
    const GumboVector& children = node->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i)
        ConsumeNodes_eCleanup(static_cast<const GumboNode*>(children.data[i]));
    element->fEnd = Length();
    Log_EndTag(node, kTrue);
}

bool16 TBHTMLTextFragment::ParseForCleanup(const WideString& html)
{
    // The clean-up never keeps white space as written.
    const int32 flags = fFlags;
    // Cleared before the parse and not just before the walk, because ParseHTML reads the flags as
    // well.
    fFlags &= ~kHTMLPreserveWhitespace;
    const GumboNode* body = ParseHTML(html);
    if (body) {
        ConsumeNodes_eCleanup(body);
        InsertBreaks();
        TokenizeAnchors();
    }
    // Reached on failure too, so the caller's flags survive either outcome.
    fFlags = flags;
    return body ? kTrue : kFalse;
}
