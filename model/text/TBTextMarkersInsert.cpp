// Inserting field markers and field specifiers.

#include "TBTextMarkers.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTextOptions.h"
#include "TBTextUtils.h"

#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextAttrString.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace {

// U+FEFF has no visible width and fits one UTF-16 unit, so a marker takes exactly one story
// position. The position arithmetic below counts on that.
constexpr textchar kMarkerChar = 0xFEFF;

}  // namespace

// Empty text is a success that changes nothing, so callers may pass a name or content without
// testing it first; a null story is a failure.
bool16 TBTextMarkers::InsertText(ITextModel* story, const PMString& text, int32 position)
{
    if (!story) return kFalse;
    if (text.IsEmpty()) return kTrue;
    return TBTextUtils::InsertText(story, text, position);
}

bool16 TBTextMarkers::InsertHiddenCharacter(ITextModel* story, int32 position, int32 count)
{
    if (!story || count < 1) return kFalse;
    // All markers go in as one insertion, so a pair is either there as a whole or not at all.
    const std::u16string markers(static_cast<size_t>(count), static_cast<char16_t>(kMarkerChar));
    if (TBTextUtils::InsertText(story, reinterpret_cast<const textchar*>(markers.data()), count, position))
        return kTrue;
    // The failure is told by the return value; a global error code left set would make later
    // commands fail as well.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kFalse;
}

bool16 TBTextMarkers::DeleteText(ITextModel* story, int32 position, int32 length)
{
    return TBTextUtils::DeleteText(story, position, length);
}

bool16 TBTextMarkers::ApplyCharacterStyleSheet(ITBFieldDefinition* definition, ITextModel* story, int32 start,
                                               int32 length)
{
    // Content with style codes is formatted by its own codes.
    if (definition && definition->GetTextOptions().GetContentHasStyleTags()) return kTrue;
    return TBTextUtils::ApplyCharacterStyleSheet(definition, story, start, length);
}

bool16 TBTextMarkers::InsertFieldMarker(ITextModel* story, int32 position, eBoundsType type, const PMString& fieldName)
{
    if (!InsertHiddenCharacter(story, position, 1)) return kFalse;
    InterfacePtr<ITBTagBoundsAttrData> attribute(QueryAttribute(type, fieldName));
    if (!attribute) return kFalse;
    // The last argument, 1, keeps additional data, unlike MarkStartAndEnd, which passes 0.
    return ApplyCharAttribute(story, position, attribute.get(), 1);
}

bool16 TBTextMarkers::InsertFieldMarker(ITextModel* story, int32 position, eBoundsType type, ITBProject* project,
                                        ITBRecord* record, ITBField* field, int16 error)
{
    if (!InsertHiddenCharacter(story, position, 1)) return kFalse;
    return ApplyCharAttribute(story, position, type, project, record, field, error, 1);
}

bool16 TBTextMarkers::InsertFieldMarker(ITextModel* story, int32 position, eBoundsType type,
                                        const PMString& projectName, const PMString& key, const PMString& fieldName)
{
    if (!InsertHiddenCharacter(story, position, 1)) return kFalse;
    return ApplyCharAttribute(story, position, type, projectName, key, fieldName, 0, 1);
}

bool16 TBTextMarkers::InsertStartEndFieldMarkerPair(ITextModel* story, int32 position, ITBProject* project,
                                                    ITBRecord* record, ITBField* field, int16 error)
{
    // Both characters go in before either attribute, so the end marker's place is known to be
    // `position` + 1 and nothing is inserted between the two steps.
    if (!InsertHiddenCharacter(story, position, 2)) return kFalse;
    return ApplyCharAttribute(story, position, ITBTagBoundsAttrData::eFieldStart, project, record, field, error, 1) &&
           ApplyCharAttribute(story, position + 1, ITBTagBoundsAttrData::eFieldEnd, project, record, field, error, 1);
}

bool16 TBTextMarkers::InsertStartAndEndFieldMarker(ITextModel* story, int32 position, const PMString& projectName,
                                                   const PMString& key, const PMString& fieldName,
                                                   const PMString& additionalData)
{
    if (!InsertHiddenCharacter(story, position, 2)) return kFalse;
    return MarkStartAndEnd(story, position, position + 1, projectName, key, fieldName, additionalData);
}

bool16 TBTextMarkers::InsertStartAndEndFieldMarkerAroundSpace(ITextModel* story, int32 position,
                                                              const PMString& projectName, const PMString& key,
                                                              const PMString& fieldName, const PMString& additionalData)
{
    if (!story) return kFalse;
    // One insertion: all three characters take what the two markers alone would.
    static constexpr textchar kAroundSpace[] = {kMarkerChar, u' ', kMarkerChar};
    if (!TBTextUtils::InsertText(story, kAroundSpace, 3, position)) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFalse;
    }
    // With `position` 10 the start marker is at 10, the space at 11 and the end marker at 12.
    return MarkStartAndEnd(story, position, position + 2, projectName, key, fieldName, additionalData);
}

bool16 TBTextMarkers::MarkStartAndEnd(ITextModel* story, int32 startAt, int32 endAt, const PMString& projectName,
                                      const PMString& key, const PMString& fieldName, const PMString& additionalData)
{
    // Both attributes are fetched before either is applied, so when one can't be had the story's
    // characters are left without half a pair.
    InterfacePtr<ITBTagBoundsAttrData> start(
        QueryAttribute(ITBTagBoundsAttrData::eFieldStart, projectName, key, fieldName, 0));
    InterfacePtr<ITBTagBoundsAttrData> end(
        QueryAttribute(ITBTagBoundsAttrData::eFieldEnd, projectName, key, fieldName, 0));
    if (!start || !end) return kFalse;
    if (!additionalData.IsEmpty()) {
        // The data is set on the attribute before it is applied; the end marker's attribute is
        // left without any.
        InterfacePtr<ITextAttrString> data(start, IID_ITEXTATTRSTRING);
        if (!data) return kFalse;
        data->Set(additionalData);
    }
    // Applied without keeping: the new pair's data is exactly what was asked for.
    return ApplyCharAttribute(story, startAt, start.get(), 0) && ApplyCharAttribute(story, endAt, end.get(), 0);
}

bool16 TBTextMarkers::InsertFieldSpecifier(ITBFieldDefinition* definition, ITextModel* story, int32 position)
{
    if (!definition || !story) return kFalse;
    // True when the insertion point is right before the story's last character, as in a story of
    // length 1 at position 0. The space then stands behind everything inserted here and is taken
    // out at the end.
    const bool addedSpace = position == story->TotalLength() - 1;
    if (addedSpace && !InsertText(story, PMString(" "), position)) return kFalse;
    const PMString name = definition->GetName();
    const int32 n = name.CharCount();
    // The pair goes in first and the name between it afterwards. For a name of 4 characters at
    // position 10 the markers start at 10 and 11; the name at 11 then pushes the end marker to 15.
    // An empty name leaves just the pair.
    if (!InsertFieldMarker(story, position, ITBTagBoundsAttrData::eSpecifierStart, name) ||
        !InsertFieldMarker(story, position + 1, ITBTagBoundsAttrData::eSpecifierEnd, name))
        return kFalse;
    if (n >= 1 && !InsertText(story, name, position + 1)) return kFalse;
    // The name took the start marker's attribute from the character before it.
    if (n >= 1 && !ClearAttribute(story, position + 1, n)) return kFalse;
    // The span `n` + 2 takes in the name and both markers.
    if (!ApplyCharacterStyleSheet(definition, story, position, n + 2)) return kFalse;
    // In the example above the markers and name fill 10 to 15, so the space is at 16, which is
    // `position` + `n` + 2.
    if (addedSpace && !DeleteText(story, position + n + 2, 1)) return kFalse;
    return kTrue;
}

bool16 TBTextMarkers::InsertFieldSpecifierByReplacement(ITBFieldDefinition* definition, ITextModel* story,
                                                        RangeData& range)
{
    if (!definition || !story) return kFalse;
    const PMString name = definition->GetName();
    // Marker, name and marker form one text, so the old content is exchanged in a single
    // replacement and no position has to be adjusted between steps.
    auto text = boost::shared_ptr<WideString>(new WideString);
    text->Append(kMarkerChar);
    text->Append(WideString(name));
    text->Append(kMarkerChar);
    const int32 count = text->CharCount();
    int32 start = range.Start();
    int32 length = range.Length();
    if (!TBTextUtils::BetterReplaceText(story, text, start, length)) return kFalse;
    // Must come before the markers get their attributes: it covers the whole new text, markers
    // included, and would strip them again if it ran later.
    if (!ClearAttribute(story, start, count)) return kFalse;
    InterfacePtr<ITBTagBoundsAttrData> first(QueryAttribute(ITBTagBoundsAttrData::eSpecifierStart, name));
    InterfacePtr<ITBTagBoundsAttrData> last(QueryAttribute(ITBTagBoundsAttrData::eSpecifierEnd, name));
    if (!first || !last) return kFalse;
    if (!ApplyCharAttribute(story, start, first.get(), 1) ||
        !ApplyCharAttribute(story, start + count - 1, last.get(), 1))
        return kFalse;
    if (!ApplyCharacterStyleSheet(definition, story, start, count)) return kFalse;
    // The range is handed back without the markers. A name of 4 characters at 20 gives `count` 6
    // and markers at 20 and 25, so the range becomes 21 to 25, its end not included.
    range = RangeData(start + 1, start + count - 1);
    return kTrue;
}
