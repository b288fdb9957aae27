#pragma once
// The texts a template item carries to say how it takes part in population: the parameters
// of a script-label call, the position code that chooses which product of a group an item
// is filled with (an index, an index path, the record with the highest or lowest value of a
// field, or "ALL" to repeat it per record), and the populate-with and group-label attributes.

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"

class IHierarchy;
class ITBProductGroupWrapper;

namespace TBPositionCodes {

// Keys of the pagination attributes read here.
constexpr const char* kPositionKey = "0x92100kTBPaginationPositionAttributeStringKey";
constexpr const char* kPopulateWithKey = "0x92100kTypeAttributeStringKey";
constexpr const char* kGroupLabelKey = "0x92100kGroupLabelAttributeStringKey";

// Takes the first comma-separated parameter off `rest`; a parameter that begins with a
// single quote runs to the next single quote not doubled. False when nothing is left.
bool16 GetParameterFromString(PMString& rest, PMString& parameter);
// Whether the code repeats its item once per record ("ALL" at its start).
bool16 IsAllPositionIndex(const PMString& code);
// The text between `open` and the first `close` after it in an "ALL" code, white space kept
// inside; empty without them. Each bracket pair is read alone, so a group and a field in
// one code do not run into each other.
PMString GetParameterFromAllPositionIndexString(const PMString& code, textchar open, textchar close);
// The group of "ALL(group)" and the field of "ALL[field]".
PMString GetGroupNameFromAllPositionIndexString(const PMString& code);
PMString GetFieldNameFromPositionIndexString(const PMString& code);

// The item's position code; empty without attributes, without the code, or when the code
// computes itself with field commands (it is then no position code).
PMString GetPositionCodeAsString(IHierarchy* item);
// The code as a whole number; -1 when absent, empty or not a whole number.
int32 GetPositionCode(IHierarchy* item);
int32 GetPositionCode(const PMString& code);

// The product the code chooses within `product`, borrowed, or nil (the item is then not
// populated): "n" the n-th child (from 1), "2:1" the first child of the second, and
// "HIGHEST{field}" or "LOWEST{field}" the record with the greatest or least value of the
// field (by its type: alphabetic or numeric), the first met among equals. Raises 341296 for
// any other code and 341297 for a field the product does not have.
ITBProductGroupWrapper* ParsePositionCodeString(const PMString& code, ITBProductGroupWrapper* product);
// The child at the 1-based `index`; nil out of range and for a record.
ITBProductGroupWrapper* GetProductByPositionIndex(ITBProductGroupWrapper* product, int32 index);
// The record below `product` (depth first, in child order) with the extreme value of
// `field`, and that value; nil for an empty group. 341297 for a record without the field.
ITBProductGroupWrapper* FindHighestAlpha(ITBProductGroupWrapper* product, const PMString& field, PMString& value);
ITBProductGroupWrapper* FindLowestAlpha(ITBProductGroupWrapper* product, const PMString& field, PMString& value);
ITBProductGroupWrapper* FindHighestNumeric(ITBProductGroupWrapper* product, const PMString& field, PMReal& value);
ITBProductGroupWrapper* FindLowestNumeric(ITBProductGroupWrapper* product, const PMString& field, PMReal& value);

// The populate-with attribute; empty for an item without attributes or without that one.
PMString GetPopulateWith(IHierarchy* item);
// The group-label attribute, read for items populated with an item or a group; empty for an
// item without attributes, error 341302 naming the attribute for one with attributes but
// without the label.
PMString GetGroupNameAsString(IHierarchy* item);
// `product` or the first node below it (pre-order) whose group name is `name`, letter case
// aside; nil when none is.
ITBProductGroupWrapper* FindKeyInProductGroupWrapperHierarchy(ITBProductGroupWrapper* product, const PMString& name);

}  // namespace TBPositionCodes
