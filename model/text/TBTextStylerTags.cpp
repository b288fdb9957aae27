// The styler's handlers of FONT, P, LI, IMG and A codes in field content with style codes:
// each formats from the code's position, as far as its range or its closing code reaches.

#include "TBTextStyler.h"

#include "ITBCommands.h"
#include "ITBGraphicUtils.h"
#include "TBStringUtils.h"
#include "TBTextUtils.h"

#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/TextIDs.h"

#include <unicode/uchar.h>

namespace {

// Only the key is lower-cased, so the name must be given in lower case. "FACE" matches "face";
// "fac" fails on its length inside the loop, and "facet" at the final check that no units are left
// over.
bool KeyIs(const PMString& key, const char* name)
{
    const std::u16string& units = key.Units();
    size_t i = 0;
    for (; name[i]; ++i)
        if (i >= units.size() || u_tolower(units[i]) != static_cast<unsigned char>(name[i])) return false;
    return i == units.size();
}

// Returned by value, so a range-based for can loop over the call itself: the temporary lives until
// the loop ends.
K2Vector<std::pair<PMString, PMString>> TagParameters(const TBTagInstance& instance)
{
    K2Vector<std::pair<PMString, PMString>> parameters;
    TBTextStyler::ParseTagsParams(instance.fParameters, parameters);
    return parameters;
}

// A measurement in points, or -1 when the value is missing or is none.
PMReal MeasureOrUnset(const PMString& value)
{
    PMReal points;
    if (value.IsEmpty() || !TBStringUtils::ConvertStringToPoints(value, points)) return PMReal(-1.0);
    return points;
}

}  // namespace

void TBTextStyler::HandleFontTag(const TBTagInstance& instance, ITextModel* story, int32 start, int32 span)
{
    // Parameters take effect in the order written, each with its own call, so a repeated key is
    // applied again over the earlier value. Other keys are ignored.
    for (const auto& [key, value] : TagParameters(instance)) {
        if (KeyIs(key, "face"))
            ApplyFontFace(story, start, span, value);
        else if (KeyIs(key, "size"))
            ApplyFontSize(story, start, span, value);
        else if (KeyIs(key, "color"))
            ApplyFontColor(story, start, span, value);
    }
}

void TBTextStyler::HandleParagraphTag(const TBTagInstance& instance, ITextModel* story, int32 start, int32 span)
{
    for (const auto& [key, value] : TagParameters(instance))
        if (KeyIs(key, "align")) ApplyJustifyParagraphTag(story, start, span, value);
}

// Searches onward from fCurrentInstance rather than from the item passed in, so the item must be
// the instance now being handled. The first closing code ends the item, whatever was opened in
// between, and closing is written only on success.
bool16 TBTextStyler::FindClosingTag(const TBTagInstance& item, TBTagInstance& closing) const
{
    if (item.fKind != TBTagInstance::kSimpleTag || item.fHTMLTag.fTagID != kLineItemOn) return kFalse;
    for (size_t i = static_cast<size_t>(fCurrentInstance) + 1; i < fTagInstances.size(); ++i) {
        const TBTagInstance& candidate = fTagInstances[i];
        if (candidate.fKind != TBTagInstance::kSimpleTag || candidate.fHTMLTag.fTagID != kLineItemOff) continue;
        closing = candidate;
        return kTrue;
    }
    return kFalse;
}

void TBTextStyler::HandleLineItemOnTag(const TBTagInstance& instance, ITextModel* story, int32 start, int32)
{
    for (const auto& [key, value] : TagParameters(instance)) {
        if (!KeyIs(key, "style")) continue;
        // The item's own paragraphs only: up to its "</LI>", and nothing without one.
        TBTagInstance closing;
        if (!FindClosingTag(instance, closing)) continue;
        // Works from positions instead of the span passed in: a start of 40 and a closing code at
        // 65 format 25 characters. The style is looked up by FindStyle, not in the cache of tag
        // names.
        ApplyStyleSheet(value, kParaAttrStrandBoss, story, start, closing.fPosition - start);
    }
}

// Only looks ahead: fCurrentInstance does not move, so the closing code is still there to be
// handled in its turn.
bool16 TBTextStyler::PeekNextHyperlinkEnd(TBTagInstance& closing) const
{
    for (size_t i = static_cast<size_t>(fCurrentInstance) + 1; i < fTagInstances.size(); ++i) {
        const TBTagInstance& candidate = fTagInstances[i];
        if (candidate.fKind != TBTagInstance::kSimpleTag || candidate.fHTMLTag.fTagID != kHyperlinkEnd) continue;
        closing = candidate;
        return kTrue;
    }
    return kFalse;
}

void TBTextStyler::ApplyHyperlinkStart(const TBTagInstance& instance, ITextModel* story, int32 start, int32)
{
    for (const auto& [key, value] : TagParameters(instance)) {
        if (!KeyIs(key, "href")) continue;
        // A link runs to its "</A>"; a link never closed links nothing.
        TBTagInstance closing;
        if (!PeekNextHyperlinkEnd(closing)) continue;
        int32 length = closing.fPosition - start;
        // A link around no text has length 0, its closing code lying at the start itself, and is
        // left out.
        if (length > 0) TBTextUtils::InsertHyperlink(story, start, length, value);
    }
}

void TBTextStyler::HandleImageTag(const TBTagInstance& instance, ITextModel* story, int32 start, int32)
{
    // All values are gathered before anything is placed, because the parameters may come in any
    // order while the url, style and fitting need the frame that the source creates. A repeated
    // key keeps its last value.
    PMString source, height, width, url, style, fitting;
    for (const auto& [key, value] : TagParameters(instance)) {
        if (KeyIs(key, "src"))
            source = value;
        else if (KeyIs(key, "height"))
            height = value;
        else if (KeyIs(key, "width"))
            width = value;
        else if (KeyIs(key, "url"))
            url = value;
        else if (KeyIs(key, "style"))
            style = value;
        else if (KeyIs(key, "fitting"))
            fitting = value;
    }
    if (source.IsEmpty()) return;
    UIDRef frame = UIDRef::gNull;
    // The error is cleared at once, and the frame, preset to null, decides whether the work goes
    // on.
    if (InsertImage(source, story, start, CurrentField(), MeasureOrUnset(width), MeasureOrUnset(height), frame) !=
        kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    // A formatting rule placed in the image's stead, or a failure, leaves no frame to dress.
    if (frame == UIDRef::gNull) return;
    Utils<ITBGraphicUtils> graphics;
    if (!graphics) return;
    if (!url.IsEmpty()) graphics->InsertHyperlink(frame, url);
    if (!style.IsEmpty()) ApplyImageObjectStyle(frame, style);
    // Runs after the object style, so the content is fitted to the frame as the style leaves it.
    graphics->FitContentProportionally(frame, 0);
    PMString upper(fitting);
    upper.ToUpper();
    UIDRef content;
    Utils<ITBCommands> commands;
    // Compared in upper case, so the tag may spell the value in any case; another value leaves the
    // proportional fit in place. The content's reference serves only to show that the frame holds
    // something to fit to.
    if (commands && upper == PMString("FRAMETOCONTENT") && graphics->GetContentUIDRef(frame, content)) {
        InterfacePtr<ICommand> fit(commands->QueryFitFrameToContentCmd(frame));
        if (fit) commands->ProcessCommand(fit, kFalse, nullptr);
    }
    // Link, style and fitting are extras to a placed image: an error in them must not stop the
    // codes that follow.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
