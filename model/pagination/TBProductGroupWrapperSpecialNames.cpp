// The special field names every node answers: values no data source holds (first, last,
// position, counts, lengths) and the fields of the next and previous sibling.

#include "TBProductGroupWrapperCommon.h"

#include "ITBDebugUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProductGroupWrapperUtils.h"
#include "TBError.h"
#include "TBID.h"

#include "objectmodel/Utils.h"

#include <algorithm>
#include <string>

namespace {

const PMString kFirst("first", PMString::kDontTranslateDuringCall);
const PMString kLast("last", PMString::kDontTranslateDuringCall);
const PMString kIndex("index", PMString::kDontTranslateDuringCall);
const PMString kOdd("odd", PMString::kDontTranslateDuringCall);
const PMString kEven("even", PMString::kDontTranslateDuringCall);
const PMString kOnlyRecord("onlyrecord", PMString::kDontTranslateDuringCall);
const PMString kCountUnique("countunique", PMString::kDontTranslateDuringCall);
const PMString kGroupCount("groupcount", PMString::kDontTranslateDuringCall);
const PMString kLength("length", PMString::kDontTranslateDuringCall);
// The trailing space belongs to both prefixes, so "nextprice" is not a sibling name. Both must
// keep the same length, because SplitSiblingPrefix cuts either one off by the length of kNext.
const PMString kNext("next ", PMString::kDontTranslateDuringCall);
const PMString kPrev("prev ", PMString::kDontTranslateDuringCall);
const PMString kPositionInGroup("positioningroup", PMString::kDontTranslateDuringCall);
const PMString kGroupIndex("groupindex", PMString::kDontTranslateDuringCall);
const PMString kGroupsBelow("groupsbelow", PMString::kDontTranslateDuringCall);
const PMString kFirstInGroup("firstingroup", PMString::kDontTranslateDuringCall);

// The special names are ASCII words: a name of ASCII units alone compares with them by its
// letters' ASCII case, which answers as the Unicode case folding does without building folded
// copies per question. Any other name takes the folding.
bool IsASCII(const std::u16string& units)
{
    return std::all_of(units.begin(), units.end(), [](char16_t unit) { return unit < 0x80; });
}

char16_t ASCIILower(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

// `keyword` is lower case.
bool EqualsIgnoringCase(const PMString& name, const PMString& keyword)
{
    // The loop below indexes both strings by the same position, so the lengths have to be compared
    // first. Only `name` is lowered: a keyword with a capital letter would never match on this
    // path.
    const std::u16string& units = name.Units();
    if (!IsASCII(units)) return name.IsEqual(keyword, false);
    const std::u16string& word = keyword.Units();
    if (units.size() != word.size()) return false;
    for (size_t i = 0; i < units.size(); ++i)
        if (ASCIILower(units[i]) != word[i]) return false;
    return true;
}

bool StartsWithExactly(const PMString& name, const PMString& prefix)
{
    // compare() clips the range to the name's length, so a name shorter than the prefix is simply
    // unequal and needs no check of its own.
    return name.Units().compare(0, prefix.Units().size(), prefix.Units()) == 0;
}

// Whether the name begins with `prefix` (lower case) in any case. No unit outside ASCII
// lowers to a letter of "next " or "prev ", so a name whose first units are not ASCII has
// neither prefix.
bool StartsWithIgnoringCase(const PMString& name, const PMString& prefix)
{
    const std::u16string& units = name.Units();
    const std::u16string& word = prefix.Units();
    if (units.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (ASCIILower(units[i]) != word[i]) return false;
    return true;
}

// The name with a "next " or "prev " prefix (in any case) taken off and lower-cased, and the
// sibling position it points at; without a prefix the node's own position `own`.
struct SiblingName {
    // Stays empty when the name has no prefix, so it may be used only after HasPrefix().
    PMString fRest;
    int32 fOwn = -1;
    int32 fIndex = -1;
    // A prefix moves the index by exactly one, so a difference from the own position is enough to
    // tell that there was one.
    bool HasPrefix() const { return fIndex != fOwn; }
};

// Turns a name into a sibling position and a field name. With `own` 2, "Next Price" gives position
// 3 and "price", while "prev price" gives 1. The position isn't checked against the parent here:
// "prev " at position 0 gives -1, and the callers have to handle that.
SiblingName SplitSiblingPrefix(int32 own, const PMString& name, bool trim)
{
    SiblingName split;
    split.fOwn = own;
    split.fIndex = own;
    const bool next = StartsWithIgnoringCase(name, kNext);
    if (!next && !StartsWithIgnoringCase(name, kPrev)) return split;
    split.fIndex = next ? own + 1 : own - 1;
    split.fRest = name.Substring(kNext.CharCount());
    std::u16string& rest = split.fRest.Units();
    if (IsASCII(rest))
        std::transform(rest.begin(), rest.end(), rest.begin(), ASCIILower);
    else
        split.fRest.ToLower();
    // Takes off further spaces after the prefix, so that "next   price" also asks for "price".
    if (trim) split.fRest.StripWhiteSpace();
    return split;
}

// The sibling at `index`, nil when there is none there.
ITBProductGroupWrapper* Sibling(const ITBProductGroupWrapper* node, int32 index)
{
    const ITBProductGroupWrapper* parent = node->GetParent();
    if (!parent || index < 0 || index >= parent->Length()) return nullptr;
    return parent->GetByIndex(static_cast<uint32>(index));
}

void SetTruth(bool truth, PMString& text, PMReal& number)
{
    text = PMString(truth ? "yes" : "no", PMString::kDontTranslateDuringCall);
    number = truth ? 1 : 0;
}

// The text is produced from the number, so the two outputs agree. It must be cleared first, as
// AppendNumber adds to what is there.
void SetNumber(double value, PMString& text, PMReal& number)
{
    number = value;
    text.Clear();
    text.AppendNumber(number, -1, kFalse, kFalse);
}

// The rest after a special name that needs a field; raises when nothing follows it.
PMString FieldAfter(const PMString& name, const PMString& special)
{
    if (name.CharCount() == special.CharCount()) throw TBError(kTBSpecialNameNoParameterErr, special);
    PMString field = name.Substring(special.CharCount());
    field.StripWhiteSpace();
    return field;
}

// A field without a definition is treated as text.
int32 FieldTypeOf(const ITBField* field)
{
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    return definition ? definition->GetType() : ITBFieldDefinition::kAlpha;
}

// Answers "yes" when the node's first record opens the group named after the keyword. Without a
// level, only the record's position in its direct parent counts. With one, each group between the
// record and that level must also be the first in its parent: for level Category, a record at 0 in
// a Color group that sits at 1 gives "no".
PMString FirstInGroup(const ITBProductGroupWrapper* node, const PMString& name)
{
    auto* self = const_cast<ITBProductGroupWrapper*>(node);
    const ITBProductGroupWrapper* leaf = self->GetFirstRecordWrapper();
    // A group without records is the first of nothing.
    bool first = leaf && leaf->GetIndexInParent() == 0;
    Utils<ITBDebugUtils> log;
    const bool logging = log && log->IsLogging();
    if (logging)
        log->SuperLog(ITBDebugUtils::kLogNormal, "StringValue = %s IndexInParent = %d\n", first ? "yes" : "no",
                      node->GetIndexInParent());
    // The level is whatever follows the keyword; blanks around it don't count.
    PMString level = name.Substring(kFirstInGroup.CharCount());
    level.StripWhiteSpace();
    if (leaf && !level.IsEmpty()) {
        for (const ITBProductGroupWrapper* up = leaf->GetParent(); up && first; up = up->GetParent()) {
            if (up->GetType() != ITBProductGroupWrapper::kGroupWrapper) continue;
            // The position of the named group itself is not tested, because only the levels inside
            // it decide whether the record is its first.
            if (up->GetGroupName() == level) break;
            first = up->GetIndexInParent() == 0;
        }
    }
    if (logging) log->SuperLog(ITBDebugUtils::kLogNormal, "StringValue = %s\n", first ? "yes" : "no");
    return PMString(first ? "yes" : "no", PMString::kDontTranslateDuringCall);
}

// Counts the groups with this node's group name on the path to the root, the node itself included
// if it is a group. With three nested Category groups, the outermost gives 1 and the innermost 3.
int32 GroupIndex(const ITBProductGroupWrapper* node)
{
    const PMString groupName = node->GetGroupName();
    int32 count = 0;
    for (const ITBProductGroupWrapper* at = node; at; at = at->GetParent())
        if (at->GetType() == ITBProductGroupWrapper::kGroupWrapper && at->GetGroupName() == groupName) ++count;
    return count;
}

// Fills `text` and `number` together or throws TBError. The sibling form is tried before the
// keywords. Keywords that take no parameter are compared whole, so "first" doesn't catch
// "firstingroup"; those tested as a prefix match in exact case only.
void SpecialContent(const ITBProductGroupWrapper* node, const PMString& name, PMString& text, PMReal& number)
{
    const int32 position = node->IndexPosition();
    const SiblingName split = SplitSiblingPrefix(position, name, true);
    // The node must have the field itself for the sibling form to apply; otherwise the name goes
    // on to the keywords and, if none matches, ends in the unknown name error.
    if (split.HasPrefix() && node->GetFieldByName(split.fRest)) {
        const ITBProductGroupWrapper* parent = node->GetParent();
        // Running off either end of the parent is an ordinary result, not an error: "prev price"
        // on the first child gives an empty text and -1.
        if (!parent || split.fIndex < 0 || split.fIndex >= parent->Length()) {
            text.Clear();
            number = -1;
            return;
        }
        const ITBProductGroupWrapper* sibling = Sibling(node, split.fIndex);
        if (!sibling) throw TBError(__FILE__, __LINE__);
        const ITBField* field = sibling->GetFieldByName(split.fRest);
        if (!field) throw TBError(kTBSpecialNameUnknownErr, split.fRest);
        text = field->GetFormattedContent();
        number = field->GetContentAsReal();
        return;
    }
    // Positions count from 0, so among siblings the first one is even and the second odd.
    if (EqualsIgnoringCase(name, kFirst)) return SetTruth(node->IsFirstIndexPosition() != 0, text, number);
    if (EqualsIgnoringCase(name, kLast)) return SetTruth(node->IsLastIndexPosition() != 0, text, number);
    // -1 counts as odd, as the parentless node's position.
    if (EqualsIgnoringCase(name, kOdd)) return SetTruth(position % 2 != 0, text, number);
    if (EqualsIgnoringCase(name, kEven)) return SetTruth(position % 2 == 0, text, number);
    // One child is still allowed, so a group around a single record qualifies too, as long as it
    // has no siblings.
    if (EqualsIgnoringCase(name, kOnlyRecord))
        return SetTruth(!node->HasSiblings() && node->Length() < 2, text, number);
    if (StartsWithExactly(name, kFirstInGroup)) {
        text = FirstInGroup(node, name);
        number = text == PMString("yes") ? 1 : 0;
        return;
    }
    // The shown number counts from 1: position 0 reads as 1, and the parentless position -1 as 0.
    if (StartsWithExactly(name, kIndex) || StartsWithExactly(name, kPositionInGroup))
        return SetNumber(position + 1, text, number);
    if (EqualsIgnoringCase(name, kGroupIndex)) return SetNumber(GroupIndex(node), text, number);
    if (EqualsIgnoringCase(name, kGroupsBelow))
        return SetNumber(TBProductGroupWrapperCommon::CountLevelsBelowWithSameName(node, node->GetGroupName()), text,
                         number);
    // A group reports its direct children, not the records further down. A record reports how many
    // children its parent has, or 0 without a parent.
    if (StartsWithExactly(name, kGroupCount)) {
        int32 count = node->Length();
        if (node->GetType() != ITBProductGroupWrapper::kGroupWrapper)
            count = node->GetParent() ? node->GetParent()->Length() : 0;
        return SetNumber(count, text, number);
    }
    if (StartsWithExactly(name, kCountUnique)) {
        const PMString field = FieldAfter(name, kCountUnique);
        // A record asks on behalf of its parent, so siblings get the same count. Only direct
        // children are compared: red, blue, red and one child without the field give 2.
        const ITBProductGroupWrapper* counted = node;
        if (node->GetType() != ITBProductGroupWrapper::kGroupWrapper && node->GetParent()) counted = node->GetParent();
        Utils<ITBProductGroupWrapperUtils> utils;
        if (!utils) throw TBError(__FILE__, __LINE__);
        K2Vector<PMString> values;
        utils->GetUniqueValues(const_cast<ITBProductGroupWrapper*>(counted), field, values);
        return SetNumber(values.Length(), text, number);
    }
    if (StartsWithExactly(name, kLength)) {
        const PMString fieldName = FieldAfter(name, kLength);
        const ITBField* field = node->GetFieldByName(fieldName);
        if (!field) throw TBError(kTBSpecialNameNoFieldErr, fieldName);
        // Measures the formatted content, so a number shown as "12.50" has length 5 whatever its
        // stored value.
        return SetNumber(field->GetFormattedContent().CharCount(), text, number);
    }
    throw TBError(kTBSpecialNameUnknownErr, name);
}

}  // namespace

// Turns the exceptions of SpecialContent into a result code, 0 for success and 1 for failure, so a
// TBError doesn't reach the caller. `error` may be nil if the message isn't wanted.
int32 TBProductGroupWrapperCommon::GetSpecialFieldNameContent(const PMString& name, PMString& text, PMReal& number,
                                                              PMString* error) const
{
    try {
        SpecialContent(this, name, text, number);
        return 0;
    } catch (const TBError& failure) {
        if (error) *error = failure.GetErrorText();
        return 1;
    }
}

// A real field of that name wins over any special meaning. After that a sibling name takes the
// type of the sibling's field, and is text if there is no such sibling or field.
int32 TBProductGroupWrapperCommon::GetFieldType(const PMString& name, bool16) const
{
    if (const ITBField* field = GetFieldByName(name)) return FieldTypeOf(field);
    const SiblingName split = SplitSiblingPrefix(IndexPosition(), name, false);
    if (!split.HasPrefix()) {
        const bool numeric = StartsWithExactly(name, kIndex) || StartsWithExactly(name, kGroupCount) ||
                             StartsWithExactly(name, kCountUnique) || StartsWithExactly(name, kLength);
        return numeric ? ITBFieldDefinition::kNumeric : ITBFieldDefinition::kAlpha;
    }
    const ITBProductGroupWrapper* sibling = Sibling(this, split.fIndex);
    const ITBField* field = sibling ? sibling->GetFieldByName(split.fRest) : nullptr;
    return field ? FieldTypeOf(field) : ITBFieldDefinition::kAlpha;
}

// Counts groups, not depth: two sibling groups of that name below the node give 2. The node itself
// isn't counted, and the search passes through groups of other names, so matches beneath them are
// found as well.
int32 TBProductGroupWrapperCommon::CountLevelsBelowWithSameName(const ITBProductGroupWrapper* node,
                                                                const PMString& groupName)
{
    int32 count = 0;
    for (int32 i = 0; i < node->Length(); ++i) {
        const ITBProductGroupWrapper* child = node->GetByIndex(static_cast<uint32>(i));
        if (!child) continue;
        if (child->GetType() == kGroupWrapper && child->GetGroupName() == groupName) ++count;
        count += CountLevelsBelowWithSameName(child, groupName);
    }
    return count;
}
