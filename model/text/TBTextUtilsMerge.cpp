// Merging new text into a story by differences, so that the characters that stay keep
// their formatting and a field update is one undo step.

#include "TBTextUtils.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBTextOptions.h"
#include "base/UnicodeUtils.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <dtl/dtl.hpp>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// Limits how many units of the new text one search looks through for the next meeting point; the
// search through the old text has no such limit. If the texts meet again only beyond it, the rest
// of both becomes one single change.
constexpr int32 kLookAhead = 8192;

// Decides whether a pair of equal units counts as the texts meeting again. ai and bj are indexes
// into the whole arrays, while i and j are the distances from where the search began.
template <typename T>
bool Accepted(const T* a, int32 na, int32 ai, const T* b, int32 nb, int32 bj, int32 i, int32 j, int32 mode)
{
    // Mode 1 takes the first equal pair. In other modes a pair that skips much more of one text
    // than of the other may be a chance match, so from a difference of 3 on the next units must
    // agree too. With "ax" against "bcday" left, the two a's give i = 0 and j = 3; x and y differ,
    // so the pair is refused.
    if (mode == 1 || std::abs(i - j) < 3) return true;
    const bool aLast = ai == na - 1;
    const bool bLast = bj == nb - 1;
    // A last unit has no successor to compare. Two last units count as a match, a last unit
    // against one in the middle does not, and the test below never reads past either array.
    if (aLast && bLast) return true;
    return !aLast && !bLast && a[ai + 1] == b[bj + 1];
}

// The difference routine: an equal run, then the nearest point where the texts meet again
// (smallest i + j), pulled back over equal units, then every change shifted as far left as
// the equal units before it allow.
template <typename T>
void CalcDiff(const T* a, int32 na, const T* b, int32 nb, TBTextUtils::DiffList& list, int32 mode, int32 lookAhead)
{
    // Earlier content of the list is dropped. At the start of each round the fEqual and fDeleted
    // of all entries add up to ca, and the fEqual and fInserted to cb, which is what lets callers
    // walk both texts by summing. Two empty texts still give one entry, {0, 0, 0}.
    list.clear();
    int32 ca = 0;
    int32 cb = 0;
    bool finished = false;
    while (!finished) {
        int32 equal = 0;
        while (ca < na && cb < nb && a[ca] == b[cb]) {
            ++ca;
            ++cb;
            ++equal;
        }
        bool found = false;
        int32 bestI = 0;
        int32 bestJ = 0;
        // Once a pair is found, only pairs with a strictly smaller i + j are tried, so of two
        // equally near points the one that deletes less wins. With "xb" against "yb" left, x finds
        // no partner and b meets b at i = 1, j = 1: one unit deleted, one inserted.
        for (int32 i = 0; ca + i < na && (!found || i < bestI + bestJ); ++i) {
            for (int32 j = 0; j < lookAhead && cb + j < nb && (!found || i + j < bestI + bestJ); ++j) {
                if (b[cb + j] == a[ca + i] && Accepted(a, na, ca + i, b, nb, cb + j, i, j, mode)) {
                    bestI = i;
                    bestJ = j;
                    found = true;
                    break;
                }
            }
        }
        if (found) {
            while (bestI >= 1 && bestJ >= 1 && a[ca + bestI - 1] == b[cb + bestJ - 1]) {
                --bestI;
                --bestJ;
            }
            // The meeting pair itself is not counted here; ca and cb stop on it, and the next
            // round's equal run begins with it.
            list.push_back({equal, bestI, bestJ});
            ca += bestI;
            cb += bestJ;
        } else {
            // Without a meeting point everything left is deleted and inserted. This is also how
            // the list ends when one or both texts are used up, with zero counts where nothing is
            // left.
            list.push_back({equal, na - ca, nb - cb});
            ca = na;
            cb = nb;
            finished = true;
        }

        // Counts the equal units just before both positions, which is how far the change can slide
        // left. For old "ab" and new "aab" the first entry is {1, 0, 1} and back is 1; the entry
        // becomes {0, 0, 1}, and the next round adds {2, 0, 0}.
        int32 back = 0;
        while (ca - back - 1 >= 0 && cb - back - 1 >= 0 && a[ca - back - 1] == b[cb - back - 1]) ++back;
        if (back == 0) continue;
        const int32 initialBack = back;
        TBTextUtils::Diff entry = list.back();
        list.pop_back();
        // Kept because the loop below alters the entry before it is known whether the shift can be
        // used.
        const TBTextUtils::Diff unchanged = entry;
        while (back > 0) {
            // A deletion and an insertion that end alike lose the shared unit from both; otherwise
            // the unit comes off the equal run. Either way one unit of each text leaves the entry,
            // so the sums stay in step with ca and cb.
            if (entry.fDeleted > 0 && entry.fInserted > 0) {
                --entry.fDeleted;
                --entry.fInserted;
                --back;
            } else if (entry.fEqual > 0) {
                --entry.fEqual;
                --back;
            }
            // With its equal run used up, the change touches the one before it. The two are joined
            // into one entry, and the shift goes on through the earlier equal run; without an
            // earlier entry it stops with back above zero.
            if (entry.fEqual == 0 && (entry.fDeleted == 0 || entry.fInserted == 0) && back > 0) {
                if (list.empty()) break;
                const TBTextUtils::Diff previous = list.back();
                list.pop_back();
                entry.fEqual += previous.fEqual;
                entry.fDeleted += previous.fDeleted;
                entry.fInserted += previous.fInserted;
                finished = false;
            }
        }
        // If the texts ended and no entries were joined, the last entry goes back as it was: a
        // shifted one would leave the equal units at the end without an entry, as no further round
        // follows.
        if (finished) {
            list.push_back(unchanged);
        } else {
            // Only the units really moved are given back, so that the next round reads them again
            // as its equal run.
            ca -= initialBack - back;
            cb -= initialBack - back;
            list.push_back(entry);
        }
    }
}

// Reserves one place per unit, which is enough because a code point takes at least one.
// Differences taken over the result count code points, not the units by which the story is
// indexed.
std::vector<UTF32TextChar> CodePoints(const textchar* units, int32 count)
{
    std::vector<UTF32TextChar> points;
    points.reserve(static_cast<size_t>(count));
    const std::u16string_view text(units, static_cast<size_t>(count));
    for (size_t i = 0; i < text.size();) {
        size_t used = 1;
        points.push_back(UnicodeUtils::CodePointAt(text, i, &used));
        i += used;
    }
    return points;
}

boost::shared_ptr<WideString> Units(const textchar* units, int32 count)
{
    return boost::shared_ptr<WideString>(new WideString(std::u16string_view(units, static_cast<size_t>(count))));
}

// Tests for either half of a surrogate pair, so a lone half counts as well.
bool HasSupplementary(std::u16string_view units)
{
    return std::any_of(units.begin(), units.end(), [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; });
}

// The white space characters a field's text options keep in the story through updates.
std::u16string PreservedWhiteSpace(const ITBField* field, bool16 honourOptions)
{
    // An empty result means that no white space is held back, so MergeText2 carries out every
    // deletion.
    if (!honourOptions || !field) return {};
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!definition || !definition->GetTextOptions().GetUpdatesPreserveWhitespace()) return {};
    std::u16string kept;
    // The result is searched one unit at a time, where half of a surrogate pair could match half
    // of a different character; such units are left out.
    for (char16_t c : definition->GetTextOptions().GetUpdateIgnoreWhitespaceChars().Units())
        if (c < 0xD800 || c > 0xDFFF) kept.push_back(c);
    return kept;
}

// A length of 0 makes the entry an insertion, an empty text makes it a deletion. What the position
// counts is up to the caller: TextDiff and MergeText2 use different countings.
void AddReplacement(ITextModelCmds::ReplacementList& list, int32 position, int32 length, const std::u16string& text)
{
    ITextModel::SingleReplacementInfo info;
    info.fPosition = position;
    info.fLength = length;
    info.fText = WideString(std::u16string_view(text));
    list.push_back(std::move(info));
}

}  // namespace

void TBTextUtils::calcDiff(const textchar* oldUnits, int32 oldCount, const textchar* newUnits, int32 newCount,
                           DiffList& list, int32 mode, int32 lookAhead)
{
    CalcDiff(oldUnits, oldCount, newUnits, newCount, list, mode, lookAhead);
}

void TBTextUtils::calcDiff(const UTF32TextChar* oldUnits, int32 oldCount, const UTF32TextChar* newUnits,
                           int32 newCount, DiffList& list, int32 mode, int32 lookAhead)
{
    CalcDiff(oldUnits, oldCount, newUnits, newCount, list, mode, lookAhead);
}

// The caller owns the returned list and must delete it; null means that it could not be allocated.
TBTextUtils::DiffList* TBTextUtils::Diff16(int32 oldCount, const textchar* oldUnits, int32 newCount,
                                           const textchar* newUnits)
{
    auto* list = new (std::nothrow) DiffList;
    if (list) calcDiff(oldUnits, oldCount, newUnits, newCount, *list, 2, kLookAhead);
    return list;
}

// Compares whole code points, so no change can split a surrogate pair. Mode 1 is used here, which
// accepts any equal pair, unlike Diff16. The caller owns the list.
TBTextUtils::DiffList* TBTextUtils::Diff32(int32 oldCount, const textchar* oldUnits, int32 newCount,
                                           const textchar* newUnits)
{
    auto* list = new (std::nothrow) DiffList;
    if (!list) return nullptr;
    const std::vector<UTF32TextChar> oldPoints = CodePoints(oldUnits, oldCount);
    const std::vector<UTF32TextChar> newPoints = CodePoints(newUnits, newCount);
    calcDiff(oldPoints.data(), static_cast<int32>(oldPoints.size()), newPoints.data(),
             static_cast<int32>(newPoints.size()), *list, 1, kLookAhead);
    return list;
}

// Appends to the given list without clearing it, and returns kTrue only if this call added
// something. Positions count from the start of the compared text and take the earlier replacements
// as already made. Old "cat" and new "cart" give {2, 0, 1} and {1, 0, 0}, hence one entry:
// position 2, length 0, text "r".
bool16 TBTextUtils::TextDiff(int32 oldCount, const textchar* oldUnits, int32 newCount, const textchar* newUnits,
                             ReplacementList& replacements)
{
    DiffList list;
    calcDiff(oldUnits, oldCount, newUnits, newCount, list, 2, kLookAhead);
    const size_t before = replacements.size();
    int32 p = 0;
    int32 q = 0;
    for (const Diff& d : list) {
        p += d.fEqual;
        q += d.fEqual;
        const std::u16string inserted(newUnits + q, newUnits + q + d.fInserted);
        if (d.fDeleted > 0 && d.fInserted > 0) {
            AddReplacement(replacements, p, d.fDeleted, inserted);
        } else {
            if (d.fDeleted > 0) AddReplacement(replacements, p, d.fDeleted, {});
            if (d.fInserted > 0) AddReplacement(replacements, p, 0, inserted);
        }
        p += d.fInserted;
        q += d.fInserted;
    }
    return replacements.size() > before ? kTrue : kFalse;
}

// Makes the changes one after the other in the story. If a replacement fails, it returns at once
// and does not itself take back the changes already made.
bool16 TBTextUtils::MergeText(ITextModel* story, int32 start, int32 oldCount, const textchar* oldUnits,
                              int32 newCount, const textchar* newUnits)
{
    std::unique_ptr<DiffList> list(Diff16(oldCount, oldUnits, newCount, newUnits));
    if (!list) return kFalse;
    int32 p = start;
    int32 o = 0;
    int32 n = 0;
    bool changed = false;
    for (const Diff& d : *list) {
        p += d.fEqual;
        o += d.fEqual;
        n += d.fEqual;
        if (d.fDeleted >= 1 && d.fInserted >= 1) {
            changed = true;
            if (!ReplaceText(story, Units(newUnits + n, d.fInserted), p, d.fDeleted)) return kFalse;
        } else if (d.fDeleted >= 1) {
            changed = true;
            DeleteText(story, p, d.fDeleted);
        } else if (d.fInserted >= 1) {
            changed = true;
            // Without an old character there is nothing to repeat, so an empty range gets a plain
            // insertion.
            if (p == start && oldCount > 0) {
                // Replacing the first old character by the new text and itself gives the new
                // text that character's formatting, not the formatting before the range.
                std::u16string text(newUnits + n, newUnits + n + d.fInserted);
                text.push_back(oldUnits[o]);
                if (!ReplaceText(story, boost::shared_ptr<WideString>(new WideString(std::u16string_view(text))), p, 1))
                    return kFalse;
            } else {
                InsertText(story, newUnits + n, d.fInserted, p);
            }
        }
        // p is a position in the story as changed so far: inserted text pushes it on, while
        // deleted text has already closed up. o counts old units only and n new ones, so each
        // moves by its own side of the change.
        p += d.fInserted;
        n += d.fInserted;
        o += d.fDeleted;
    }
    // kFalse stands both for equal texts and for a failure above.
    return changed ? kTrue : kFalse;
}

bool16 TBTextUtils::MergeText2(ITextModel* story, int32 start, int32 oldCount, const textchar* oldUnits,
                               int32 newCount, const textchar* newUnits, const ITBField* field, bool16 honourOptions)
{
    if (!story) return kFalse;
    const std::u16string preserved = PreservedWhiteSpace(field, honourOptions);
    // The units both texts begin with are passed over as common by the difference routine
    // before anything else: they are left out of it, the script it makes stays the same.
    int32 same = 0;
    while (same < oldCount && same < newCount && oldUnits[same] == newUnits[same]) ++same;
    // Since the common beginning is cut off, unit 0 of both strings lies at start + same in the
    // story.
    const std::u16string before(oldUnits + same, oldUnits + oldCount);
    const std::u16string after(newUnits + same, newUnits + newCount);
    // Not the library's "huge" mode: it reserves tens of megabytes of path coordinates on
    // every call, which a field's few characters never need.
    dtl::Diff<char16_t, std::u16string> diff(before, after);
    diff.compose();

    auto list = boost::shared_ptr<ITextModelCmds::ReplacementList>(new ITextModelCmds::ReplacementList);
    // Positions here count the old text, whatever was inserted before them. p and rangeStart are
    // equal whenever a change begins; rangeLength and text gather that change until a unit that
    // stays closes it. With start 10, "abc" to "axc" begins at 11, records position 11, length 1,
    // text "x", and goes on at 13.
    int32 p = start + same;
    int32 rangeStart = p;
    int32 rangeLength = 0;
    std::u16string text;
    for (const auto& [unit, info] : diff.getSes().getSequence()) {
        // A deleted unit that is to be preserved is handled like a common one: it stays, ends the
        // pending change and takes up one old position. If spaces are preserved, "a b" merged with
        // "ab" yields no replacement.
        const bool keptWhiteSpace = info.type == dtl::SES_DELETE && preserved.find(unit) != std::u16string::npos;
        if (info.type == dtl::SES_DELETE && !keptWhiteSpace) {
            ++rangeLength;
            continue;
        }
        if (info.type == dtl::SES_ADD) {
            text.push_back(unit);
            continue;
        }
        if (info.type != dtl::SES_COMMON && !keptWhiteSpace) continue;
        // The step covers the replaced range and the staying unit that closed it, hence the extra
        // 1.
        if (rangeLength > 0) {
            AddReplacement(*list, rangeStart, rangeLength, text);
            p += rangeLength + 1;
        } else if (!text.empty()) {
            if (rangeStart == start) {
                // New text before the first old character takes that character's formatting.
                text.push_back(unit);
                AddReplacement(*list, rangeStart, 1, text);
            } else {
                AddReplacement(*list, rangeStart, 0, text);
            }
            ++p;
        } else {
            ++p;
        }
        text.clear();
        rangeStart = p;
        rangeLength = 0;
    }
    // A change at the very end has no staying unit after it to close it. An empty old text also
    // ends up here, as one insertion at start.
    if (rangeLength > 0 || !text.empty()) AddReplacement(*list, rangeStart, rangeLength, text);

    InterfacePtr<ITextModelCmds> commands(static_cast<ITextModelCmds*>(story->QueryInterface(IID_ITEXTMODELCMDS)));
    if (!commands) return kFalse;
    InterfacePtr<ICommand> command(commands->ReplaceCmd(list, nullptr, kTrue, kTrue));
    if (!command) return kFalse;
    if (CmdUtils::ProcessCommand(command) == kSuccess) return kTrue;
    // The failure is reported by the return value alone; the global error code is reset so that it
    // does not carry over to later commands.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kFalse;
}

// Returns kFalse for a range outside the story, for text that already agrees apart from curly
// quotes, and for a failed change.
bool16 TBTextUtils::FieldSensitiveMerge(ITextModel* story, int32 start, int32 length, const ITBField* field,
                                        const PMString& content, bool16 honourOptions)
{
    if (!story || start < 0 || length < 0 || start + length > story->TotalLength()) return kFalse;
    // The differences are taken against the story's own characters, so that their positions
    // are story positions: an automatic page number stays one character here. Typographer's
    // quotes are compared as straight ones (one character each), so that quotes the story
    // shows curly are not replaced by the straight ones of the data.
    std::u16string old = story->GetText(start, length).Units();
    for (char16_t& c : old) {
        if (c == 0x201C || c == 0x201D) c = u'"';
        else if (c == 0x2018 || c == 0x2019) c = u'\'';
    }
    const std::u16string& replacement = content.Units();
    if (old == replacement) return kFalse;
    // The merge compares single units and could keep one half of a surrogate pair while replacing
    // the other, so such texts are replaced as a whole.
    if (HasSupplementary(old) || HasSupplementary(replacement))
        return ReplaceText(story, Units(replacement.data(), content.CharCount()), start, length);

    if (field && !old.empty()) {
        const ITBFieldDefinition* definition = field->GetFieldDefinition();
        // Masked digits match no digit of the new number, so digits are replaced together instead
        // of some staying by chance. "12.50" becomes "__.__" in this local copy; against "12.75"
        // only the point is common, giving "12" at offset 0 and "75" at offset 3, each of length
        // 2.
        if (definition && definition->GetType() == ITBFieldDefinition::kNumeric)
            std::replace_if(old.begin(), old.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }, u'_');
    }
    return MergeText2(story, start, static_cast<int32>(old.size()), old.data(), content.CharCount(),
                      replacement.data(), field, honourOptions);
}
