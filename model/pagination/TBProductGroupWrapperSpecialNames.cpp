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
const PMString kNext("next ", PMString::kDontTranslateDuringCall);
const PMString kPrev("prev ", PMString::kDontTranslateDuringCall);
const PMString kPositionInGroup("positioningroup", PMString::kDontTranslateDuringCall);
const PMString kGroupIndex("groupindex", PMString::kDontTranslateDuringCall);
const PMString kGroupsBelow("groupsbelow", PMString::kDontTranslateDuringCall);
const PMString kFirstInGroup("firstingroup", PMString::kDontTranslateDuringCall);

// The name with a "next " or "prev " prefix (in any case) taken off, and the sibling
// position it points at; without a prefix the node's own position.
struct SiblingName {
    PMString fRest;
    int32 fOwn = -1;
    int32 fIndex = -1;
    bool HasPrefix() const { return fIndex != fOwn; }
};

SiblingName SplitSiblingPrefix(const ITBProductGroupWrapper* node, const PMString& name, bool trim)
{
    SiblingName split;
    split.fOwn = node->IndexPosition();
    split.fIndex = split.fOwn;
    split.fRest = name;
    split.fRest.ToLower();
    if (split.fRest.StartsWith(kNext)) {
        split.fRest.Remove(0, kNext.CharCount());
        ++split.fIndex;
    } else if (split.fRest.StartsWith(kPrev)) {
        split.fRest.Remove(0, kPrev.CharCount());
        --split.fIndex;
    }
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

int32 FieldTypeOf(const ITBField* field)
{
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    return definition ? definition->GetType() : ITBFieldDefinition::kAlpha;
}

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
    PMString level = name.Substring(kFirstInGroup.CharCount());
    level.StripWhiteSpace();
    if (leaf && !level.IsEmpty()) {
        for (const ITBProductGroupWrapper* up = leaf->GetParent(); up && first; up = up->GetParent()) {
            if (up->GetType() != ITBProductGroupWrapper::kGroupWrapper) continue;
            if (up->GetGroupName() == level) break;
            first = up->GetIndexInParent() == 0;
        }
    }
    if (logging) log->SuperLog(ITBDebugUtils::kLogNormal, "StringValue = %s\n", first ? "yes" : "no");
    return PMString(first ? "yes" : "no", PMString::kDontTranslateDuringCall);
}

int32 GroupIndex(const ITBProductGroupWrapper* node)
{
    const PMString groupName = node->GetGroupName();
    int32 count = 0;
    for (const ITBProductGroupWrapper* at = node; at; at = at->GetParent())
        if (at->GetType() == ITBProductGroupWrapper::kGroupWrapper && at->GetGroupName() == groupName) ++count;
    return count;
}

void SpecialContent(const ITBProductGroupWrapper* node, const PMString& name, PMString& text, PMReal& number)
{
    const SiblingName split = SplitSiblingPrefix(node, name, true);
    if (split.HasPrefix() && node->GetFieldByName(split.fRest)) {
        const ITBProductGroupWrapper* parent = node->GetParent();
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
    const int32 position = node->IndexPosition();
    if (name.IsEqual(kFirst, false)) return SetTruth(node->IsFirstIndexPosition() != 0, text, number);
    if (name.IsEqual(kLast, false)) return SetTruth(node->IsLastIndexPosition() != 0, text, number);
    // -1 counts as odd, as the parentless node's position.
    if (name.IsEqual(kOdd, false)) return SetTruth(position % 2 != 0, text, number);
    if (name.IsEqual(kEven, false)) return SetTruth(position % 2 == 0, text, number);
    if (name.IsEqual(kOnlyRecord, false)) return SetTruth(!node->HasSiblings() && node->Length() < 2, text, number);
    if (name.StartsWith(kFirstInGroup)) {
        text = FirstInGroup(node, name);
        number = text == PMString("yes") ? 1 : 0;
        return;
    }
    if (name.StartsWith(kIndex) || name.StartsWith(kPositionInGroup)) return SetNumber(position + 1, text, number);
    if (name.IsEqual(kGroupIndex, false)) return SetNumber(GroupIndex(node), text, number);
    if (name.IsEqual(kGroupsBelow, false))
        return SetNumber(TBProductGroupWrapperCommon::CountLevelsBelowWithSameName(node, node->GetGroupName()), text,
                         number);
    if (name.StartsWith(kGroupCount)) {
        int32 count = node->Length();
        if (node->GetType() != ITBProductGroupWrapper::kGroupWrapper)
            count = node->GetParent() ? node->GetParent()->Length() : 0;
        return SetNumber(count, text, number);
    }
    if (name.StartsWith(kCountUnique)) {
        const PMString field = FieldAfter(name, kCountUnique);
        const ITBProductGroupWrapper* counted = node;
        if (node->GetType() != ITBProductGroupWrapper::kGroupWrapper && node->GetParent()) counted = node->GetParent();
        Utils<ITBProductGroupWrapperUtils> utils;
        if (!utils) throw TBError(__FILE__, __LINE__);
        K2Vector<PMString> values;
        utils->GetUniqueValues(const_cast<ITBProductGroupWrapper*>(counted), field, values);
        return SetNumber(values.Length(), text, number);
    }
    if (name.StartsWith(kLength)) {
        const PMString fieldName = FieldAfter(name, kLength);
        const ITBField* field = node->GetFieldByName(fieldName);
        if (!field) throw TBError(kTBSpecialNameNoFieldErr, fieldName);
        return SetNumber(field->GetFormattedContent().CharCount(), text, number);
    }
    throw TBError(kTBSpecialNameUnknownErr, name);
}

}  // namespace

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

int32 TBProductGroupWrapperCommon::GetFieldType(const PMString& name, bool16) const
{
    if (const ITBField* field = GetFieldByName(name)) return FieldTypeOf(field);
    const SiblingName split = SplitSiblingPrefix(this, name, false);
    if (!split.HasPrefix()) {
        const bool numeric = name.StartsWith(kIndex) || name.StartsWith(kGroupCount) || name.StartsWith(kCountUnique) ||
                             name.StartsWith(kLength);
        return numeric ? ITBFieldDefinition::kNumeric : ITBFieldDefinition::kAlpha;
    }
    const ITBProductGroupWrapper* sibling = Sibling(this, split.fIndex);
    const ITBField* field = sibling ? sibling->GetFieldByName(split.fRest) : nullptr;
    return field ? FieldTypeOf(field) : ITBFieldDefinition::kAlpha;
}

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
