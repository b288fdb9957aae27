/*
 * Turns the texts stored on a template item into decisions about which product populates it. The
 * item functions read an attribute as text, and ParsePositionCodeString then walks from a given
 * product down to the node the code names, by child index or by comparing a field across the
 * records below. Extreme searches share one recursive template that differs in how a field is read
 * and compared. No state is kept between calls, and product pointers handed back belong to the
 * tree that was passed in. A product that can't be found comes back as nil, while malformed codes
 * and missing fields raise TBError.
 */
#include "TBPositionCodes.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductGroupWrapper.h"
#include "TBEmbeddedCommandParser.h"
#include "TBError.h"
#include "TBID.h"
#include "TBStringUtils.h"
#include "TBTemplateKeys.h"

#include "layout/IHierarchy.h"
#include "objectmodel/InterfacePtr.h"

#include <memory>
#include <string>

namespace TBPositionCodes {

bool16 GetParameterFromString(PMString& rest, PMString& parameter)
{
    if (rest.IsEmpty()) return kFalse;
    // The separator stays in `rest` after a parameter is taken and is dropped here on the next
    // call. From "a,b" the first call yields "a" and leaves ",b"; the second yields "b". Just one
    // comma is removed, so "a,,b" gives an empty parameter between the two. A lone trailing comma
    // ends the list instead of giving an empty last parameter.
    if (rest[0] == ',') {
        rest.Remove(0, 1);
        if (rest.IsEmpty()) return kFalse;
    }
    if (rest[0] == '\'' && rest.CharCount() > 1) {
        int32 q = rest.IndexOfWChar('\'', 1);
        for (;;) {
            // Without a closing quote the whole remainder becomes the parameter, opening quote
            // included.
            if (q < 0) {
                parameter = rest;
                rest = PMString();
                return kTrue;
            }
            if (q == rest.CharCount() - 1) {
                parameter = rest.Substring(1, q - 1);
                rest = PMString();
                return kTrue;
            }
            // A quote not followed by another one closes the parameter. For 'a''b',c the quote at
            // 2 is doubled, so the search resumes at 4 and finds the end at 5; the parameter is
            // a''b, with its inner quotes still doubled, and ",c" remains.
            if (rest[q + 1] != '\'') {
                parameter = rest.Substring(1, q - 1);
                rest.Remove(0, q + 1);
                return kTrue;
            }
            q = rest.IndexOfWChar('\'', q + 2);
        }
    }
    const int32 comma = rest.IndexOfWChar(',');
    if (comma < 0) {
        parameter = rest;
        rest = PMString();
        return kTrue;
    }
    parameter = rest.Substring(0, comma);
    rest.Remove(0, comma);
    return kTrue;
}

bool16 IsAllPositionIndex(const PMString& code)
{
    // This is a prefix test, so "ALL", "ALL(group)" and "ALL[field]" pass alike.
    return code.StartsWith(PMString("ALL"));
}

PMString GetParameterFromAllPositionIndexString(const PMString& code, textchar open, textchar close)
{
    PMString t(code);
    t.StripWhiteSpace();
    if (t.CharCount() < 3) return PMString();
    // Drops the three letters of the keyword without checking them, so callers should have
    // established an "ALL" code first. From "ALL(grp)[fld]" this leaves "(grp)[fld]"; for the
    // square brackets `at` is 5 and `end` is 9, and the three characters from 6 give "fld".
    t.Remove(0, 3);
    const int32 at = t.IndexOfWChar(open);
    if (at < 0) return PMString();
    const int32 end = t.IndexOfWChar(close, at);
    if (end < 0) return PMString();
    return t.Substring(at + 1, end - at - 1);
}

PMString GetGroupNameFromAllPositionIndexString(const PMString& code)
{
    return GetParameterFromAllPositionIndexString(code, '(', ')');
}

PMString GetFieldNameFromPositionIndexString(const PMString& code)
{
    return GetParameterFromAllPositionIndexString(code, '[', ']');
}

namespace {

InterfacePtr<ITBPaginationPageItemAttributes> AttributesOf(IHierarchy* item)
{
    return InterfacePtr<ITBPaginationPageItemAttributes>(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
}

// The attribute of an item that must carry it once it has attributes at all.
PMString RequiredAttribute(IHierarchy* item, const char* key)
{
    InterfacePtr<ITBPaginationPageItemAttributes> attributes = AttributesOf(item);
    if (!attributes) return PMString();
    PMString value;
    if (!attributes->GetAttribute(TemplateKey(key), value)) throw TBError(kTBAttributeMissingErr, TemplateKeyText(key));
    return value;
}

bool16 IsGroup(const ITBProductGroupWrapper* product)
{
    const int32 kind = product->GetType();
    // Whatever is not one of the two record types counts as a group, including any type added
    // later.
    return kind != ITBProductGroupWrapper::kRecordWrapper && kind != ITBProductGroupWrapper::kRelationalRecordWrapper;
}

// The whole text must be the number: the host's reading stops at the first character that
// is no digit, which would take the path "2:1" for the index 2.
bool16 WholeNumber(const PMString& text, int32& number)
{
    // Testing bytes also refuses digits from other scripts, whose UTF-8 bytes lie outside '0' to
    // '9'.
    const std::string digits = text.GetUTF8String();
    size_t at = !digits.empty() && (digits[0] == '-' || digits[0] == '+') ? 1 : 0;
    if (at >= digits.size()) return kFalse;
    for (; at < digits.size(); ++at)
        if (digits[at] < '0' || digits[at] > '9') return kFalse;
    bool failed = false;
    // `number` may have been written even when the result is false, so callers must go by the
    // result and not by the number.
    number = text.GetAsNumber(&failed);
    return failed ? kFalse : kTrue;
}

ITBField* FieldOf(ITBProductGroupWrapper* record, const PMString& field)
{
    ITBField* found = record->GetFieldByNameIgnoringWhiteSpace(field);
    if (!found) throw TBError(kTBPositionCodeFieldErr, field);
    return found;
}

// One walk for the four extremes: `better(candidate, best)` says whether a value beats the
// best so far; among equals the first met stays.
template <class Value, class Read, class Better>
ITBProductGroupWrapper* FindExtreme(ITBProductGroupWrapper* product, const PMString& field, Value& value, Read read,
                                    Better better)
{
    if (!product) return nullptr;
    if (!IsGroup(product)) {
        // A record is its own extreme: the recursion ends here, and a record lacking the field
        // stops the entire search with an error.
        value = read(FieldOf(product, field));
        return product;
    }
    ITBProductGroupWrapper* chosen = nullptr;
    for (int32 i = 0; i < product->Length(); ++i) {
        // Each child works on a copy, so a losing branch can't disturb the best value found so
        // far.
        Value candidate = value;
        ITBProductGroupWrapper* found =
            FindExtreme(product->GetByIndex(static_cast<uint32>(i)), field, candidate, read, better);
        if (!found) continue;
        // The first record found is taken without comparison, so the starting value never
        // competes. With -5 and -3 and a start of 0.0, the highest is -3, not 0. Empty subgroups
        // were skipped above, and when no record is found `value` stays as it came in.
        if (!chosen || better(candidate, value)) {
            chosen = found;
            value = candidate;
        }
    }
    return chosen;
}

PMString ReadAlpha(ITBField* field)
{
    return field->GetFormattedContent();
}
PMReal ReadNumeric(ITBField* field)
{
    return field->GetContentAsReal();
}

}  // namespace

PMString GetPositionCodeAsString(IHierarchy* item)
{
    InterfacePtr<ITBPaginationPageItemAttributes> attributes = AttributesOf(item);
    PMString code;
    if (!attributes || !attributes->GetAttribute(TemplateKey(kPositionKey), code)) return PMString();
    // A code with embedded functions is reported like an absent one, so GetPositionCode gives -1
    // for it.
    if (TBEmbeddedCommandParser::ContainsEmbeddedFunctions(code)) return PMString();
    return code;
}

int32 GetPositionCode(IHierarchy* item)
{
    return GetPositionCode(GetPositionCodeAsString(item));
}

int32 GetPositionCode(const PMString& code)
{
    int32 number = -1;
    // The code "-1" gives the same result as an unreadable one; neither selects a product, as
    // indexes start at 1.
    return WholeNumber(code, number) ? number : -1;
}

ITBProductGroupWrapper* GetProductByPositionIndex(ITBProductGroupWrapper* product, int32 index)
{
    // The lower bound must be checked before the cast: index 0 would otherwise become a huge
    // unsigned number. The upper bound is left to GetByIndex.
    if (!product || index < 1 || !IsGroup(product)) return nullptr;
    return product->GetByIndex(static_cast<uint32>(index - 1));
}

// Expects a code that is present and not of the "ALL" kind: an empty text or a plain "ALL" is
// neither number nor braces and raises kTBPositionCodeErr.
ITBProductGroupWrapper* ParsePositionCodeString(const PMString& code, ITBProductGroupWrapper* product)
{
    if (code.Contains(PMString(":"))) {
        ITBProductGroupWrapper* current = product;
        for (int32 i = 0; current; ++i) {
            // GetItem hands over a new string that must be freed, and nil marks the end of the
            // path. For "2:1", step 0 moves to the second child, step 1 to that child's first
            // child, and step 2 ends the loop. A step that finds no product also ends it, leaving
            // later steps unread.
            std::unique_ptr<PMString> item(TBStringUtils::GetItem(code, PMString(":"), i));
            if (!item) break;
            int32 number = 0;
            // A step that is no number leads nowhere: the path ends without a product.
            if (!WholeNumber(*item, number)) return nullptr;
            current = GetProductByPositionIndex(current, number);
        }
        return current;
    }
    int32 number = 0;
    if (WholeNumber(code, number)) return GetProductByPositionIndex(product, number);

    PMString text(code);
    text.StripWhiteSpace();
    const int32 open = text.IndexOfWChar('{');
    const int32 close = open < 0 ? -1 : text.IndexOfWChar('}', open);
    if (open < 0 || close < 0) throw TBError(kTBPositionCodeErr, text);
    // For "LOWEST{Price}", `open` is 6 and `close` is 12: the keyword is the first six characters
    // and the field the five from 7. Upper-casing lets "lowest {Price}" through as well.
    PMString keyword = text.Substring(0, open);
    keyword.StripWhiteSpace();
    keyword.ToUpper();
    const bool highest = keyword == PMString("HIGHEST", PMString::kDontTranslateDuringCall);
    if (!highest && keyword != PMString("LOWEST", PMString::kDontTranslateDuringCall))
        throw TBError(kTBPositionCodeErr, text);
    PMString field = text.Substring(open + 1, close - open - 1);
    field.StripWhiteSpace();
    // Comes after the syntax checks, so a malformed code raises its error even when there is no
    // product.
    if (!product) return nullptr;
    // The field's type is read once, from `product` itself, so all records below are compared in
    // the same way. This needs the starting node to answer for the field, besides each record
    // visited.
    ITBField* sample = product->GetFieldByNameIgnoringWhiteSpace(field);
    if (!sample) throw TBError(kTBPositionCodeFieldErr, field);
    ITBFieldDefinition* definition = sample->GetFieldDefinition();
    if (!definition) throw TBError(__FILE__, __LINE__);
    switch (definition->GetType()) {
        case ITBFieldDefinition::kAlpha: {
            PMString value;
            return highest ? FindHighestAlpha(product, field, value) : FindLowestAlpha(product, field, value);
        }
        case ITBFieldDefinition::kNumeric: {
            PMReal value = 0.0;
            return highest ? FindHighestNumeric(product, field, value) : FindLowestNumeric(product, field, value);
        }
        default:
            // Fields of other types have no ordering here, so the item gets no product.
            return nullptr;
    }
}

ITBProductGroupWrapper* FindHighestAlpha(ITBProductGroupWrapper* product, const PMString& field, PMString& value)
{
    // The comparison is on formatted text and is case-sensitive. The strict test keeps the earlier
    // of two equal records. Unlike the numeric searches, this one leaves the caller's `value`
    // untouched when no record is found.
    return FindExtreme(product, field, value, ReadAlpha,
                       [](const PMString& a, const PMString& b) { return a.Compare(kTrue, b) > 0; });
}

ITBProductGroupWrapper* FindLowestAlpha(ITBProductGroupWrapper* product, const PMString& field, PMString& value)
{
    return FindExtreme(product, field, value, ReadAlpha,
                       [](const PMString& a, const PMString& b) { return a.Compare(kTrue, b) < 0; });
}

ITBProductGroupWrapper* FindHighestNumeric(ITBProductGroupWrapper* product, const PMString& field, PMReal& value)
{
    // Gives the caller a defined 0.0 when nothing is found; it has no influence on which record
    // wins.
    value = 0.0;
    return FindExtreme(product, field, value, ReadNumeric, [](const PMReal& a, const PMReal& b) { return a > b; });
}

ITBProductGroupWrapper* FindLowestNumeric(ITBProductGroupWrapper* product, const PMString& field, PMReal& value)
{
    value = 0.0;
    return FindExtreme(product, field, value, ReadNumeric, [](const PMReal& a, const PMReal& b) { return a < b; });
}

PMString GetPopulateWith(IHierarchy* item)
{
    // The pagination module leaves the attribute unset on items it was never asked about (any
    // item of a rule placed without pagination): unset is "nothing special", not an error.
    InterfacePtr<ITBPaginationPageItemAttributes> attributes = AttributesOf(item);
    PMString value;
    if (!attributes || !attributes->GetAttribute(TemplateKey(kPopulateWithKey), value)) return PMString();
    return value;
}

PMString GetGroupNameAsString(IHierarchy* item)
{
    return RequiredAttribute(item, kGroupLabelKey);
}

ITBProductGroupWrapper* FindKeyInProductGroupWrapperHierarchy(ITBProductGroupWrapper* product, const PMString& name)
{
    if (!product) return nullptr;
    // The node is tested before its children, so an outer group wins over a nested one of the same
    // name, and an earlier branch is searched to its full depth before the next sibling.
    if (product->GetGroupName().IsEqual(name, false)) return product;
    for (int32 i = 0; i < product->Length(); ++i)
        if (ITBProductGroupWrapper* found =
                FindKeyInProductGroupWrapperHierarchy(product->GetByIndex(static_cast<uint32>(i)), name))
            return found;
    return nullptr;
}

}  // namespace TBPositionCodes
