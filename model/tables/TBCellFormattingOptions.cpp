/*
 * Moves a cell's formatting between memory, the formatted content stream and other implementations
 * of the interface. One function both reads and writes, so the sequence of its calls is the stream
 * format: a field moved or added there changes what existing data means. Lists travel as a count
 * and their entries, and a stream that goes bad while reading ends the list with the entries read
 * whole. The UI colour has no members of its own; it lives in the stroke weight list and is
 * streamed and copied with it.
 */
#include "TBCellFormattingOptions.h"

#include "base/IPMStream.h"

#include <algorithm>

namespace {

// Reading splits the stored label at this sign: the label before it, the link's text after it.
const PMString& SectionSign()
{
    static const PMString sign(u"\u00A7");
    return sign;
}

void XferReal(IPMStream* stream, PMReal& value)
{
    // The stream carries doubles, so the value goes through one; on writing it is assigned back
    // the number just written.
    double number = ToDouble(value);
    stream->XferReal(number);
    value = number;
}

// The label followed by the linked field's text form, when the link names a project, a
// record and a field.
PMString LabelWithLink(const PMString& label, TBProjectProductFieldString link)
{
    // The link came in by value, so the call below works on a copy and leaves the caller's field
    // alone.
    PMString text(label);
    if (link.GetProjectName().IsEmpty() || link.GetRecordKey().IsEmpty() || link.GetFieldName().IsEmpty())
        return text;
    link.SerializeDeSerializeString(text, 1);
    return text;
}

// The count, then each key and its value. On reading the count is not trusted: entries are
// read until it or the stream runs out.
template <typename T, typename Xfer>
void XferKeyed(IPMStream* stream, std::vector<std::pair<int32, T>>& list, Xfer xfer)
{
    int32 count = static_cast<int32>(list.size());
    stream->XferInt32(count);
    if (!stream->IsReading()) {
        for (auto& [key, value] : list) {
            stream->XferInt32(key);
            xfer(stream, value);
        }
        return;
    }
    list.clear();
    for (int32 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
        int32 key = 0;
        T value{};
        stream->XferInt32(key);
        xfer(stream, value);
        // An entry cut off midway is dropped: with a count of 5 and a stream that fails in the
        // third entry, two remain.
        if (stream->GetStreamState() != IPMStream::kStreamStateGood) break;
        list.emplace_back(key, value);
    }
}

}  // namespace

bool16 TBCellFormattingOptions::AddRegExReplacement(const PMString& pattern, const PMString& replacement)
{
    // This call lets no pattern in twice and keeps the first replacement; to change one, the list
    // has to be cleared and rebuilt.
    const bool present = std::any_of(fReplacements.begin(), fReplacements.end(),
                                     [&pattern](const auto& pair) { return pair.first == pattern; });
    if (present) return kFalse;
    fReplacements.emplace_back(pattern, replacement);
    return kTrue;
}

bool16 TBCellFormattingOptions::GetRegExReplacement(int32 index, PMString& pattern, PMString& replacement) const
{
    // An index out of range leaves both outputs as they were.
    if (index < 0 || index >= GetRegExReplacementCount()) return kFalse;
    pattern = fReplacements[static_cast<size_t>(index)].first;
    replacement = fReplacements[static_cast<size_t>(index)].second;
    return kTrue;
}

void TBCellFormattingOptions::ReadWrite_ToFormattedContentFile(IPMStream* stream)
{
    // Writing joins label and link in a temporary string, so fScriptLabel itself does not gain the
    // link.
    PMString label = stream->IsReading() ? PMString() : LabelWithLink(fScriptLabel, fLinkedField);
    label.ReadWrite(stream);
    if (stream->IsReading()) {
        label.SetTranslatable(kFalse);
        const int32 separator = label.IndexOfString(SectionSign());
        if (separator >= 0) {
            PMString link = label.Substring(separator + 1);
            fLinkedField.SerializeDeSerializeString(link, 0);
            // Truncate takes the number of characters to cut from the end: for ab§xyz the sign is
            // at 2, the link is xyz, and 6 - 2 = 4 characters go, leaving ab.
            label.Truncate(label.CharCount() - separator);
        }
        fScriptLabel = label;
    }
    XferReal(stream, fCellHeight);
    XferReal(stream, fCellWidth);
    int32 count = static_cast<int32>(fReplacements.size());
    stream->XferInt32(count);
    if (stream->IsReading()) {
        // The count is not trusted: pairs are read until it or the stream runs out.
        fReplacements.clear();
        for (int32 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
            PMString pattern, replacement;
            pattern.ReadWrite(stream);
            replacement.ReadWrite(stream);
            if (stream->GetStreamState() != IPMStream::kStreamStateGood) break;
            fReplacements.emplace_back(pattern, replacement);
        }
    } else {
        for (auto& [pattern, replacement] : fReplacements) {
            pattern.ReadWrite(stream);
            replacement.ReadWrite(stream);
        }
    }
    fCellStyleName.ReadWrite(stream);
    fFill.ReadWrite(stream);
    fCellColor.ReadWrite(stream);

    // fCellKind and fStyleCode are not in this stream, so reading leaves them unchanged.
    XferReal(stream, fMinimumHeight);
    stream->XferInt32(fRowFlags);
    stream->XferInt32(fVerticalJustification);
    stream->XferInt32(fParagraphAlignment);
    fCellOptions.ReadWrite(stream);
    XferKeyed(stream, fStrokeWeights, [](IPMStream* s, PMReal& weight) { XferReal(s, weight); });
    XferKeyed(stream, fStrokeSwatches, [](IPMStream* s, PMString& swatch) { swatch.ReadWrite(s); });
    XferKeyed(stream, fStrokeTints, [](IPMStream* s, PMReal& tint) { XferReal(s, tint); });
}

void TBCellFormattingOptions::Copy(const ITBCellFormattingOptions* other)
{
    // The lists are cleared before they are refilled from other, so copying an object onto itself
    // would empty them.
    if (!other || other == this) return;
    fCellWidth = other->GetCellWidth();
    fCellHeight = other->GetCellHeight();
    // Rebuilds one list through the interface's count and index getters, as other may be a
    // different implementation; an index the getter refuses is left out.
    const auto keyed = [](auto count, auto nth, auto& into) {
        into.clear();
        for (int32 i = 0; i < count; ++i) {
            typename std::decay_t<decltype(into)>::value_type entry;
            if (nth(i, entry.first, entry.second)) into.push_back(entry);
        }
    };
    keyed(other->GetStrokeTintCount(), [other](int32 i, int32& k, PMReal& v) { return other->GetStrokeTint(i, k, v); },
          fStrokeTints);
    keyed(other->GetStrokeSwatchCount(),
          [other](int32 i, int32& k, PMString& v) { return other->GetStrokeSwatch(i, k, v); }, fStrokeSwatches);
    keyed(other->GetStrokeWeightCount(),
          [other](int32 i, int32& k, PMReal& v) { return other->GetStrokeWeight(i, k, v); }, fStrokeWeights);
    fCellStyleName = other->GetCellStyleName();
    fReplacements.clear();
    for (int32 i = 0; i < other->GetRegExReplacementCount(); ++i) {
        PMString pattern, replacement;
        if (other->GetRegExReplacement(i, pattern, replacement)) fReplacements.emplace_back(pattern, replacement);
    }
    fCellColor = other->GetCellColor();
    fParagraphAlignment = other->GetParagraphAlignment();
    fVerticalJustification = other->GetVerticalJustification();
    fCellKind = other->GetCellKind();
    fStyleCode = other->GetStyleCode();
    fCellOptions.Copy(other->GetCellOptions());
    fMinimumHeight = other->GetMinimumHeight();
    fFill = other->GetFill();
    fScriptLabel = other->GetScriptLabel();
    fRowFlags = other->GetRowFlags();
}

void TBCellFormattingOptions::SetUIRGBValues(const PMReal& red, const PMReal& green, const PMReal& blue)
{
    // Red, green and blue take keys 5, 6 and 7, replacing values already there.
    SetStrokeWeight(kUIRedKey, red);
    SetStrokeWeight(kUIRedKey + 1, green);
    SetStrokeWeight(kUIRedKey + 2, blue);
}

bool16 TBCellFormattingOptions::GetUIRGBValues(PMReal& red, PMReal& green, PMReal& blue) const
{
    PMReal* outputs[] = {&red, &green, &blue};
    for (int32 component = 0; component < 3; ++component) {
        const auto found = std::find_if(fStrokeWeights.begin(), fStrokeWeights.end(),
                                        [component](const auto& entry) { return entry.first == kUIRedKey + component; });
        // One missing component fails the call, but those found before it are already written:
        // with keys 5 and 6 alone, red and green are set.
        if (found == fStrokeWeights.end()) return kFalse;
        *outputs[component] = found->second;
    }
    return kTrue;
}
