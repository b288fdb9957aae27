// A parsed fragment put into a story: its flat text, then each element's formatting over
// the range it now covers, tables as host tables filled from their cells' fragments.

#include "TBHTMLTextFragment.h"
#include "TBHTMLTextFragmentElements.h"

#include "ITBTextStyler.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBConditionalTextProcessor.h"
#include "TBHTMLTableCell.h"
#include "TBStringUtils.h"
#include "TBTextUtils.h"

#include "base/PMPoint.h"
#include "base/PMString.h"
#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "compose/IComposeScanner.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableStyleUtils.h"
#include "tables/TablesIDs.h"
#include "text/AttributeBossList.h"
#include "text/FootnoteUtils.h"
#include "text/FormattingAttrIDs.h"
#include "text/IFontMgr.h"
#include "text/IStyleGroupManager.h"
#include "text/IStyleInfo.h"
#include "text/ITextAttrInt16.h"
#include "text/ITextAttrString.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"
#include "text/TextScrap.h"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <vector>

namespace {

// Length of the story thread that holds the position. Callers measure it before and after a step
// and take the difference, so text added or removed by a style, rule or command is counted without
// asking that step. A thread that goes from 120 to 123 grew by 3. A null story gives 0 both times,
// hence no change.
int32 FragmentThreadSpan(ITextModel* story, int32 position)
{
    return story ? story->GetStoryThreadSpan(position) : 0;
}

// "footnote" is no HTML tag, so the parser files it under GUMBO_TAG_UNKNOWN together with every
// other name it doesn't know. The name itself has to be compared.
const std::u16string kFragmentFootnoteTagName = u"footnote";


}  // namespace

// The length returned covers the inserted text plus whatever the formatting added to or removed
// from the thread, so a caller can go on at position + length. The styler is kept in the fragment,
// because the methods that apply tags read it from there.
ErrorCode TBHTMLTextFragment::InsertFormattedText(ITextModel* story, int32 position, const WideString& html,
                                                  int32& length, ITBTextStyler* styler, bool16 embedTags)
{
    SetTextStyler(styler);
    // Most field content is flat text: the parse would give it back unchanged in a body
    // element, so only that element's formatting is left to apply (hidden tags would show it).
    if (!embedTags && IsFlatText(html.Units())) {
        fText = html;
        const ErrorCode result = InsertText(story, position, length);
        ApplyFlatTextTags(story, position, length);
        return result;
    }
    // Unparsable markup inserts its error text: the field then shows why it is not formatted.
    ParseForInsertion(html, embedTags, kTrue, kFalse);
    return InsertParsedText(story, position, length, embedTags);
}

// Takes flat text only: an empty text, or one with markup such as "a<b", fails before the story is
// touched. On every failure length stays 0. On success it is the new text's length plus what the
// body rule or style added.
ErrorCode TBHTMLTextFragment::ReplaceWithFlatText(ITextModel* story, int32 start, int32 replaced,
                                                  const WideString& text, int32& length, ITBTextStyler* styler)
{
    SetTextStyler(styler);
    fText = text;
    length = 0;
    if (!story || fText.Units().empty() || !IsFlatText(fText.Units())) return kFailure;
    if (!TBTextUtils::ReplaceText(story, boost::make_shared<WideString>(fText), start, replaced)) return kFailure;
    length = Length();
    ApplyFlatTextTags(story, start, length);
    return kSuccess;
}

// Does for unparsed text what the tag pass would do for a body element: a rule named "body" is
// tried first, and a style of that name is applied only when no rule took it. Skipped when the
// flags ask for body content only. The change in the thread's span is added to length, so the
// caller must have set it already.
void TBHTMLTextFragment::ApplyFlatTextTags(ITextModel* story, int32 position, int32& length)
{
    if (!story || (fFlags & kHTMLBodyContentOnly) || !fTextStyler) return;
    const int32 spanAtStart = FragmentThreadSpan(story, position);
    WideString body;
    body.Units() = u"body";
    if (!fTextStyler->HTMLFragment_InsertRule(body, story, RangeData(position, position)))
        fTextStyler->ApplyStyleSheetToTextRange(body, story, position, Length());
    length += FragmentThreadSpan(story, position) - spanAtStart;
}

// Tells whether parsing could change the text. One doubtful character is enough to say no, since a
// wrong no costs only a parse while a wrong yes would put unparsed text into the story. "red wine"
// is flat; " red", "red  wine" and "red &amp; white" are not.
bool16 TBHTMLTextFragment::IsFlatText(const std::u16string& html)
{
    if (html.empty() || html.front() == u' ' || html.back() == u' ') return kFalse;
    for (size_t i = 0; i < html.size(); ++i) {
        const char16_t c = html[i];
        // Controls and white space other than single spaces, markup and references, what
        // has no UTF-8 form, the byte order mark and non-characters the parser may change.
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == u'<' || c == u'>' || c == u'&' || c == 0x200B ||
            c == 0xFEFF || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xFDD0 && c <= 0xFDEF) || c >= 0xFFFE)
            return kFalse;
        // Reading i + 1 stays inside the string: the last character is known not to be a space, so
        // a space always has a character after it.
        if (c == u' ' && html[i + 1] == u' ') return kFalse;
    }
    return kTrue;
}

ErrorCode TBHTMLTextFragment::InsertParsedText(ITextModel* story, int32 position, int32& length, bool16 embedTags)
{
    const ErrorCode result = InsertText(story, position, length);
    ApplyTags(story, position, length, embedTags);
    return result;
}

// Puts in the bare text and reports its length. Table cells that fall back to plain text call this
// directly, which is why it applies no formatting. An empty text succeeds with length 0 and leaves
// the story alone.
ErrorCode TBHTMLTextFragment::InsertText(ITextModel* story, int32 position, int32& length)
{
    length = 0;
    if (fText.Units().empty()) return kSuccess;
    PMString text(fText.Units());
    // The text is content, not a key into the string tables, so it must not be replaced by a
    // translation.
    text.SetTranslatable(kFalse);
    if (!TBTextUtils::InsertText(story, text, position)) {
        // The failure is reported through the return value. A global error left standing would
        // make the commands that follow fail as well.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFailure;
    }
    length = Length();
    return kSuccess;
}

// Walks the elements in list order and formats each over its current range. Positions are kept
// relative to the insertion point and corrected after each step, since a table, image or rule can
// change the text's length. There are three passes: formatting and objects, then footnotes, then
// the hiding of embedded tags.
void TBHTMLTextFragment::ApplyTags(ITextModel* story, int32 position, int32& length, bool16 embedTags)
{
    if (!story) return;
    TBHTMLConditionalTextProcessor conditions;
    if (embedTags) conditions.RemoveAllConditions(story, position, length);
    // Baseline for the whole method. Single steps correct the elements' ranges as they go, while
    // the net change since this point is added to length once at the end.
    const int32 spanAtStart = FragmentThreadSpan(story, position);
    // Each action may change the story's length; the elements after it follow.
    const auto tracked = [&](Element* element, auto&& action) {
        // Measured around each action rather than taken from it, because the actions report no
        // size. If an element's text is replaced and the thread goes from 200 to 195, the change
        // is -5 and the ranges shrink accordingly.
        const int32 before = FragmentThreadSpan(story, position);
        action();
        const int32 change = FragmentThreadSpan(story, position) - before;
        if (change != 0) ExtendTagSize(element, change);
    };
    for (size_t i = 0; i < fElements.size(); ++i) {
        Element* element = fElements[i].get();
        switch (element->fKind) {
            case Element::kTable:
                tracked(element, [&] {
                    // fStart is read here, when the action runs, so it already holds the shifts
                    // made by the elements before this one. A position computed ahead of the loop
                    // would be stale after the first change.
                    static_cast<Element_TABLE*>(element)->InsertIntoStory(story, position + element->fStart);
                });
                break;
            case Element::kTag:
                tracked(element, [&] { ApplySingleElementTag(element, story, position + element->fStart); });
                break;
            case Element::kImage:
                tracked(element, [&] { ApplyElementTag_IMG(element, story, position + element->fStart); });
                break;
            default:
                break;
        }
    }
    // Footnotes last: every other formatting of their text has been applied and moves with it.
    for (size_t i = 0; i < fElements.size(); ++i) {
        Element* element = fElements[i].get();
        if (element->fKind != Element::kTag) continue;
        // Each tag element is offered again, and ApplyFootnoteTags ignores those with another
        // name. Making a footnote takes its text out of the main run, so the ranges must be
        // corrected here too before the next element.
        tracked(element, [&] { ApplyFootnoteTags(element, story, position + element->fStart); });
    }
    if (embedTags) {
        for (size_t i = 0; i < fElements.size(); ++i) {
            Element* element = fElements[i].get();
            if (element->fKind != Element::kHiddenConditional) continue;
            const int32 before = FragmentThreadSpan(story, position);
            // Hidden tag text is dealt with once formatting and footnotes are done, at the place
            // the earlier corrections have left it. Any change in span is passed on from the
            // element's start, so later hidden pieces are still found.
            conditions.ApplyInvisibleCondition(story, position + element->fStart, element->GetLength());
            AdjustTagRanges(element->fStart, FragmentThreadSpan(story, position) - before);
        }
    }
    length += FragmentThreadSpan(story, position) - spanAtStart;
}

// ---- Tags

void TBHTMLTextFragment::ApplySingleElementTag(Element* element, ITextModel* story, int32 at)
{
    // A footnote is made in the second pass.
    if (element->fTagName == kFragmentFootnoteTagName) return;
    // Formatting is looked for from the most specific to the most general: a style for the
    // nesting, a rule for the tag, a style for the tag, and last the built-in effect. The first
    // that succeeds ends the search, so a document with a style named "b" gets that style and no
    // bold face on top.
    const int32 length = element->GetLength();
    if (fTextStyler) {
        WideString name;
        name.Units() = element->fTagName;
        // A list in a list first asks for a style of the nesting: "ul>ul".
        const int32 nesting = element->CountAncestorElements(element->GetTag());
        // Unknown tags all share one tag value, so counting ancestors by it would take different
        // unknown tags for nesting of the same one. They go straight to the rule and style of
        // their own name.
        if (nesting > 0 && element->GetTag() != GUMBO_TAG_UNKNOWN) {
            WideString nested(name);
            // One more level is added for each ancestor of the same tag. A "ul" with two "ul"
            // ancestors asks for "ul>ul>ul". If no style has that exact name, shorter nestings are
            // not tried and the plain "ul" comes next.
            for (int32 k = 0; k < nesting; ++k) nested.Units() += u">" + element->fTagName;
            if (fTextStyler->ApplyStyleSheetToTextRange(nested, story, at, length)) return;
        }
        if (fTextStyler->HTMLFragment_InsertRule(name, story, RangeData(at, at))) return;
        if (fTextStyler->ApplyStyleSheetToTextRange(name, story, at, length)) return;
    }
    if (!element->IsElementNode()) return;
    switch (element->GetTag()) {
        case GUMBO_TAG_P:
            ApplyElementTag_P(element, story, at);
            break;
        case GUMBO_TAG_UL:
            ApplyElementTag_List(element, story, at, 1);
            break;
        case GUMBO_TAG_OL:
            ApplyElementTag_List(element, story, at, 2);
            break;
        case GUMBO_TAG_A:
            ApplyElementTag_A(element, story, at);
            break;
        case GUMBO_TAG_EM:
        case GUMBO_TAG_I:
            // A font style is a single name, not a sum of bold and italic. An element inside its
            // counterpart must therefore ask for the combined face; plain italic would replace the
            // bold around it.
            ApplyElementTag_BI(element, story, at, element->HasAncestorElement(GUMBO_TAG_B, GUMBO_TAG_STRONG), kTrue);
            break;
        case GUMBO_TAG_STRONG:
        case GUMBO_TAG_B:
            ApplyElementTag_BI(element, story, at, kTrue, element->HasAncestorElement(GUMBO_TAG_I, GUMBO_TAG_EM));
            break;
        case GUMBO_TAG_SMALL:
            TBTextUtils::ApplySmall(story, at, length, kTrue);
            break;
        case GUMBO_TAG_SUB:
            TBTextUtils::ApplySubScript(story, at, length, kTrue);
            break;
        case GUMBO_TAG_SUP:
            TBTextUtils::ApplySuperScript(story, at, length, kTrue);
            break;
        case GUMBO_TAG_U:
            TBTextUtils::ApplyUnderline(story, at, length, kTrue);
            break;
        case GUMBO_TAG_STRIKE:
            TBTextUtils::ApplyStrikeThrough(story, at, length, kTrue);
            break;
        case GUMBO_TAG_FONT:
            ApplyElementTag_FONT(element, story, at);
            break;
        default:
            // Other tags format only through styles and rules named after them.
            break;
    }
}

// Each attribute is applied by itself, so a missing one leaves that property as it was. Face, size
// and color cover the element's characters, while "shade" is passed without a length because it is
// set for the paragraph at this position.
void TBHTMLTextFragment::ApplyElementTag_FONT(Element* element, ITextModel* story, int32 at)
{
    if (!fTextStyler) return;
    const int32 length = element->GetLength();
    PMString value;
    if (element->GetAttribute("face", value)) fTextStyler->ApplyFontFace(story, at, length, value);
    if (element->GetAttribute("size", value)) fTextStyler->ApplyFontSize(story, at, length, value);
    if (element->GetAttribute("color", value)) fTextStyler->ApplyFontColor(story, at, length, value);
    if (element->GetAttribute("shade", value)) TBTextUtils::SetParaShading(story, at, value);
}

// Attributes are applied in a fixed order, and the later ones settle any conflict: the style in
// "class", then "align" and "shade", then "style". A paragraph style applied at the end may thus
// change what "align" has set.
void TBHTMLTextFragment::ApplyElementTag_P(Element* element, ITextModel* story, int32 at)
{
    if (!fTextStyler) return;
    const int32 length = element->GetLength();
    WideString style;
    if (element->GetAttribute("class", style)) TBTextUtils::ApplyParagraphStyle(story, at, style, kTrue, kFalse, kTrue);
    PMString value;
    if (element->GetAttribute("align", value)) fTextStyler->ApplyJustifyParagraphTag(story, at, length, value);
    if (element->GetAttribute("shade", value)) TBTextUtils::SetParaShading(story, at, value);
    if (!element->GetAttribute("style", style)) return;
    static const std::pair<std::u16string_view, const char*> kAlignments[] = {{u"text-align:right", "right"},
                                                                              {u"text-align:left", "left"},
                                                                              {u"text-align:center", "center"},
                                                                              {u"text-align:justify", "justify"}};
    // The "style" value is compared as a whole, with no CSS parsing. "text-align:right" sets the
    // alignment; every other value, even one that differs by a single space, is taken as the name
    // of a paragraph style.
    for (const auto& [written, alignment] : kAlignments) {
        if (style.Units() != written) continue;
        fTextStyler->ApplyJustifyParagraphTag(story, at, length, PMString(alignment));
        return;
    }
    TBTextUtils::ApplyParagraphStyle(story, at, style, kTrue, kFalse, kTrue);
}

// Sets the list type as a paragraph override, 1 for "ul" and 2 for "ol" as passed by the caller.
// It is reached only when no style or rule for the tag applied, so a document's own list style is
// not overridden.
void TBHTMLTextFragment::ApplyElementTag_List(Element* element, ITextModel* story, int32 at, int16 listType)
{
    if (!fTextStyler) return;
    InterfacePtr<ITextAttrInt16> attribute(
        static_cast<ITextAttrInt16*>(CreateObject(kTextAttrListTypeBoss, IID_ITEXTATTRLISTTYPE)));
    if (!attribute) return;
    attribute->Set(listType);
    auto overrides = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    overrides->ApplyAttribute(attribute);
    fTextStyler->ApplyOverrides(story, at, element->GetLength(), overrides, kParaAttrStrandBoss);
}

// Without an "href" the text stays as it is. The length is passed in and then stored back into the
// element, so the element keeps the value that InsertHyperlink left in it.
void TBHTMLTextFragment::ApplyElementTag_A(Element* element, ITextModel* story, int32 at)
{
    PMString href;
    if (!element->GetAttribute("href", href)) return;
    int32 length = element->GetLength();
    TBTextUtils::InsertHyperlink(story, at, length, href);
    element->SetLength(length);
}

// Finds a face for the wanted weight and slant within the font already in use at the start of the
// element, and applies it over the element's whole range. The font at that one position decides
// for the range, even if the family changes further on.
void TBHTMLTextFragment::ApplyElementTag_BI(Element* element, ITextModel* story, int32 at, bool16 bold, bool16 italic)
{
    if (!fTextStyler) return;
    InterfacePtr<IComposeScanner> scanner(story, IID_ICOMPOSESCANNER);
    Utils<IFontMgr> fonts;
    PMString family;
    PMString style;
    if (!scanner || !fonts || !scanner->GetFontAt(at, family, style) || family.IsEmpty()) return;
    PMString face;
    // A face named in the markup wins and skips the font lookup and the cache. Which attribute is
    // read depends on the combination: for bold italic only "bolditalicface" counts, and
    // "boldface" is not used in its place.
    element->GetAttribute(bold && italic ? "bolditalicface" : bold ? "boldface" : "italicface", face);
    if (face.IsEmpty()) {
        const int32 bits = bold && italic ? IFontMgr::kBoldItalic : bold ? IFontMgr::kBold : IFontMgr::kItalic;
        // The key holds the style bits as well as the family, since one family gives different
        // faces for bold, italic and both.
        const auto key = std::make_pair(family.Units(), bits);
        if (const auto known = fFaceOfFamily.find(key); known != fFaceOfFamily.end()) {
            face = known->second;
        } else {
            IFontMgr::Face font;
            const bool16 found = fonts->FindFont(family, static_cast<IFontMgr::FontStyleBits>(bits), font);
            if (found && font.fStatus != IFontMgr::kFontInstalled) face = font.fStyle;
            if (face.IsEmpty()) face = QueryFontVariantByName(family, bold, italic);
            // An empty result is stored too, so a family without such a face is searched once and
            // not again for each element that asks for it.
            fFaceOfFamily.emplace(key, face);
        }
    }
    // An empty face would format nothing while looking applied.
    if (face.IsEmpty()) return;
    InterfacePtr<ITextAttrString> attribute(
        static_cast<ITextAttrString*>(CreateObject(kTextAttrFontStyleBoss, IID_ITEXTATTRSTRING)));
    if (!attribute) return;
    attribute->Set(face);
    auto overrides = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
    overrides->ApplyAttribute(attribute);
    fTextStyler->ApplyOverrides(story, at, element->GetLength(), overrides, kCharAttrStrandBoss);
}

// Searches the family's faces by their names, ignoring case, and returns the first match in its
// original spelling. Names must match in full: "Bold" fits bold, "Semi Bold" does not. Italic also
// accepts "oblique". Nothing asked for or nothing found gives an empty string.
PMString TBHTMLTextFragment::QueryFontVariantByName(const PMString& family, bool16 bold, bool16 italic)
{
    Utils<IFontMgr> fonts;
    if (!fonts || (!bold && !italic)) return PMString();
    for (int32 n = 0; n < fonts->CountFaces(family); ++n) {
        IFontMgr::Face face;
        if (!fonts->GetNthFace(family, n, face)) continue;
        PMString lower(face.fStyle);
        lower.ToLower();
        const std::u16string& t = lower.Units();
        const bool matches = bold && italic ? t == u"bold italic"
                             : bold         ? t == u"bold"
                                            : t == u"italic" || t == u"oblique";
        if (matches) return face.fStyle;
    }
    return PMString();
}

// Collects the image's attributes and leaves the placing to the styler. Attributes that aren't
// there stay empty strings, and a width or height that is missing or can't be converted is passed
// as -1.
void TBHTMLTextFragment::ApplyElementTag_IMG(Element* element, ITextModel* story, int32 at)
{
    PMString source, height, width, url, style, shape, swatch, clipping, fitting, label;
    element->GetAttribute("src", source);
    element->GetAttribute("height", height);
    element->GetAttribute("width", width);
    element->GetAttribute("url", url);
    element->GetAttribute("style", style);
    element->GetAttribute("shape", shape);
    element->GetAttribute("swatch", swatch);
    element->GetAttribute("clippingpath", clipping);
    element->GetAttribute("fitting", fitting);
    element->GetAttribute("scriptlabel", label);
    PMReal frameWidth = -1.0;
    PMReal frameHeight = -1.0;
    const bool percent =
        width.Units().find(u'%') != std::u16string::npos || height.Units().find(u'%') != std::u16string::npos;
    PMPoint container(0.0, 0.0);
    // The container is measured only when one of the sizes is a percentage, as nothing else uses
    // it. The measuring is done before the text at this position is deleted.
    if (percent) TBTextUtils::ComputeContainerDimensions(story, at, container);
    const auto measure = [](PMString value, const PMReal& container, PMReal& points) {
        auto& units = value.Units();
        const size_t sign = units.find(u'%');
        if (sign != std::u16string::npos) {
            units.erase(sign, 1);
            // A percentage is taken of the container's side: "50%" in a container 240 points wide
            // gives 120. The value is a copy, so removing the sign leaves the attribute's own
            // string untouched.
            points = value.GetAsDouble() / 100.0 * ToDouble(container);
            return;
        }
        PMReal converted;
        if (!value.IsEmpty() && TBStringUtils::ConvertStringToPoints(value, converted)) points = converted;
    };
    measure(width, container.X(), frameWidth);
    measure(height, container.Y(), frameHeight);
    if (!fTextStyler) return;
    TBTextUtils::DeleteText(story, at, 5);
    UIDRef frame = UIDRef::gNull;
    fTextStyler->HTMLFragment_InsertImage(story, at, source, url, frameWidth, frameHeight, style, shape, swatch,
                                          clipping, fitting, frame);
    Utils<ITBUtils> utils;
    // The label can be set only on a frame that was really made; a null frame means there is
    // nothing to hold it.
    if (frame != UIDRef::gNull && !label.IsEmpty() && utils)
        utils->SetScriptLabel(InterfacePtr<IScript>(frame, IID_ISCRIPT), label);
}

// ---- Footnotes

void TBHTMLTextFragment::ApplyFootnoteTags(Element* element, ITextModel* story, int32 at)
{
    if (element->fTagName == kFragmentFootnoteTagName) InsertFootnote(at, element->GetLength(), story);
}

// Moves the element's text into a new footnote and leaves a reference character in its place. The
// steps run in one condition chain, so the first that fails stops the rest and the sequence keeps
// its failure state. An empty element still gets a footnote, an empty one.
ErrorCode TBHTMLTextFragment::InsertFootnote(int32 at, int32 length, ITextModel* story)
{
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (!commands) return kFailure;
    // All or nothing: a reference without its footnote would point at nothing.
    TBAbortableCmdSequenceContext sequence(kFailure);
    const auto run = [](ICommand* command) {
        InterfacePtr<ICommand> held(command);
        return held && CmdUtils::ProcessCommand(held) == kSuccess;
    };
    ErrorCode result = kFailure;
    InterfacePtr<ICommand> create;
    // The reference goes in at the element's start and pushes its text one place on. With at = 10
    // and length = 4 the text then stands at 11 to 14, hence at + 1 in the copy and the delete
    // below.
    if (run(commands->InsertCmd(at, boost::make_shared<WideString>(std::u16string(1, kTextChar_FootnoteReference)))) &&
        (create = InterfacePtr<ICommand>(FootnoteUtils::CreateFootnoteCmd(story->GetUIDRef(), at))) &&
        CmdUtils::ProcessCommand(create) == kSuccess && create->GetItemList()->Length() == 1) {
        int32 threadStart = -1;
        const int32 span = story->GetOwnedThreadSpan((*create->GetItemList())[0], 0, &threadStart);
        boost::shared_ptr<TextScrap> scrap;
        // A span of 1 is the new footnote's thread with no text of its own yet. The order matters
        // after that: threadStart was read while the element's text was still in place, so the
        // paste must come before the delete, which could move the thread.
        if (span == 1 && (length == 0 || story->CopyRange(at + 1, length, scrap) == kSuccess) &&
            (length == 0 ||
             (run(commands->PasteCmd(threadStart, scrap)) && TBTextUtils::DeleteText(story, at + 1, length)))) {
            result = kSuccess;
            sequence.SetState(kSuccess);
        }
    }
    // Cleared on success and failure alike, so that one footnote that couldn't be made doesn't
    // block the formatting of the elements after it. The result still tells the caller.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// ---- Tables

void TBHTMLTextFragment::Element_TABLE::InsertIntoStory(ITextModel* story, int32 at)
{
    // The "#" that held the table's place.
    TBTextUtils::DeleteText(story, at, 1);
    if (!fTable || !story || fTable->Insert(story, at, nullptr, nullptr, nullptr)) return;
    // Where the host takes no table (inside a cell), the cells' flat text stands in its
    // place, cells apart by tabs and rows by returns, rather than nothing.
    int32 position = at;
    // Advances only when the text really went in, so one failed insertion doesn't shift the pieces
    // after it.
    const auto put = [&](const PMString& text) {
        if (!text.IsEmpty() && TBTextUtils::InsertText(story, text, position)) position += text.CharCount();
    };
    for (int32 row = 0; row < fTable->GetRowCount(); ++row) {
        if (row > 0) put(PMString("\r"));
        for (int32 column = 0; column < fTable->GetColCount(); ++column) {
            if (column > 0) put(PMString("\t"));
            const TBHTMLTableCell* cell = fTable->PeekCell(column, row);
            // Cells covered by a span have no content of their own, but their tab has been written
            // already. A cell over two columns followed by "B" gives "A", two tabs and "B", which
            // keeps the columns aligned with the other rows.
            if (!cell || cell->fColSpan == 0 || cell->fRowSpan == 0) continue;
            if (auto* fragment = static_cast<TBHTMLTextFragment*>(cell->GetContentFragment())) {
                int32 length = 0;
                // Text only: the cell fragment's elements are not applied here. The length is
                // needed to find where the next cell starts.
                fragment->InsertText(story, position, length);
                position += length;
            } else {
                put(cell->fText);
            }
        }
    }
}

