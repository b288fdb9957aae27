/*
 * Compares a field of a candidate record either with a field of the parent row or with a fixed
 * value. PrepareForEvaluation turns the field names into positions and rejects unusable value
 * comparisons, Evaluate then reads the fields by position and leaves the comparing to the
 * utilities. Setup errors are thrown as TBError instead of counting as "no match". Validate is
 * independent of this and reports missing sources and fields as bits.
 */
#include "TBExternalDataLinkComparison.h"

#include "ITBDSVUtilities.h"
#include "ITBExternalDataManager.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBXMLClassMapper.h"
#include "TBError.h"
#include "TBID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

// Powers of two, so that several findings fit in one result: a missing left field and a missing
// right source give 2 + 4 = 6.
enum eValidationBits : int32 { kNoLHSSource = 1, kNoLHSField = 2, kNoRHSSource = 4, kNoRHSField = 8 };

[[noreturn]] void Fail(const char* text)
{
    throw TBError(1, PMString(text, PMString::kDontTranslateDuringCall));
}

ITBField* ComparedFieldAt(ITBRecord* record, int32 index)
{
    // An unresolved name has the index -1 and ends here as null. The range is checked before the
    // index is narrowed to int16.
    if (!record || index < 0 || index >= record->GetNumberOfFields()) return nullptr;
    return record->GetFieldByIndex(static_cast<int16>(index));
}

// Whether the project of the source has a field of that name (the prefix taken off).
bool CheckFieldExists(const ITBExternalDataSource& source, const PMString& combinedName)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return false;
    // The field definitions are the configuration's: the records stay where they are.
    InterfacePtr<ITBProject> configuration(manager->QueryProjectConfigurationByName(source.GetName()));
    InterfacePtr<ITBFieldDefinitionList> definitions(configuration, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) return false;
    // Combined names carry the source's prefix, which the project's own definitions lack: with the
    // prefix "p_", "p_city" is looked up as "city".
    const PMString name = combinedName.Substring(source.GetFieldPrefix().CharCount());
    return definitions->GetIndexByName(name) >= 0;
}

// The value must be a number and nothing else: "10x" would otherwise compare as 10.
bool IsWholeNumber(const PMString& text)
{
    // Fractions and exponents pass as well: " 12.5 " and "1e3" are accepted.
    const std::string bytes = text.GetUTF8String();
    const char* start = bytes.c_str();
    while (std::isspace(static_cast<unsigned char>(*start))) ++start;
    char* end = nullptr;
    std::strtod(start, &end);
    // Nothing was parsed, as with an empty text or "abc".
    if (end == start) return false;
    while (std::isspace(static_cast<unsigned char>(*end))) ++end;
    return *end == '\0';
}

}  // namespace

TBExternalDataLinkComparison::TBExternalDataLinkComparison(int32 kind, const PMString& lhs,
                                                           ITBDSVFilter::eOperand op, const PMString& rhs)
    : fLHS(lhs), fRHS(rhs), fComparisionType(kind), fComparisonOperator(op)
{
    fType = eComparison;
}

bool16 TBExternalDataLinkComparison::Evaluate(ITBRecord* record, ITBRecord* parentRow) const
{
    if (fComparisionType == kFieldWithField) {
        // With either side absent there is nothing to compare, and the condition does not exclude
        // the pair.
        if (!record || !parentRow) return kTrue;
        ITBField* left = ComparedFieldAt(record, fLHSIndex);
        ITBField* right = ComparedFieldAt(parentRow, fRHSIndex);
        // The left name is looked up in the candidate and the right one in the parent row, so
        // swapping the two arguments changes the result.
        if (!left || !right) Fail("field not found");
        if (left->IsPlaceHolder() || right->IsPlaceHolder()) Fail("can't compare placeholder fields");
        return Utilities()->FieldMatches(nullptr, record, left, fComparisonOperator, right);
    }
    if (fComparisionType == kFieldWithValue) {
        ITBField* field = ComparedFieldAt(record, fLHSIndex);
        // A record that lacks the field is compared through the row it would join.
        if (!field || field->IsPlaceHolder()) field = ComparedFieldAt(parentRow, fLHSIndex);
        if (!field) Fail("field not found");
        return Utilities()->FieldMatches(nullptr, parentRow, field, fComparisonOperator, fRHS);
    }
    // A comparison of any other kind matches nothing.
    return kFalse;
}

ITBDSVUtilities* TBExternalDataLinkComparison::Utilities() const
{
    // The pointer found by PrepareForEvaluation spares a lookup for each pair of records. An
    // unprepared comparison looks the utilities up on every call.
    if (fUtilities) return fUtilities;
    Utils<ITBDSVUtilities> utilities;
    if (!utilities) throw TBError(__FILE__, __LINE__);
    return utilities.get();
}

void TBExternalDataLinkComparison::PrepareForEvaluation(ITBFieldDefinitionList* fields)
{
    // Cleared first so that a failed lookup does not leave the pointer of an earlier preparation.
    fUtilities = nullptr;
    if (Utils<ITBDSVUtilities> utilities; utilities) fUtilities = utilities.get();
    fLHSIndex = fields ? fields->GetIndexByName(fLHS) : -1;
    fRHSIndex = fields ? fields->GetIndexByName(fRHS) : -1;
    // Field comparisons pass even with an unknown name; Evaluate throws for them once it has both
    // records. For a value comparison fRHS is a literal, so its index is not used.
    if (fComparisionType != kFieldWithValue) return;
    const ITBFieldDefinition* definition =
        fLHSIndex >= 0 ? fields->GetByIndex(static_cast<uint32>(fLHSIndex)) : nullptr;
    if (!definition) Fail("invalid field name");
    if (definition->GetType() != ITBFieldDefinition::kNumeric) return;
    // Checked once here, before any record is compared, and only for numeric fields; other types
    // take the value as it is.
    if (!IsWholeNumber(fRHS)) Fail("failed to convert string to number");
}

void TBExternalDataLinkComparison::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper || mapper->IsDumping()) return;
    // The type is only written. Reading does not check it, so the caller must already have picked
    // this class for the node.
    if (mapper->IsWriting()) {
        PMString type(kComparisonTypeAttributeValue);
        mapper->ReadWriteAttribute(PMString(kTypeAttributeName), type, kFalse);
    }
    mapper->ReadWriteAttribute(PMString("lhs"), fLHS, kFalse);
    mapper->ReadWriteAttribute(PMString("rhs"), fRHS, kFalse);
    mapper->ReadWriteAttribute(PMString("comparisiontype"), fComparisionType, kFalse);
    // The operator passes through an int32 because the mapper fills its argument by reference. If
    // reading leaves op alone, the current operator stays.
    int32 op = fComparisonOperator;
    // These attribute names are the stored format; with a changed spelling, XML written before
    // would no longer deliver its value.
    mapper->ReadWriteAttribute(PMString("omparisonoperator"), op, kFalse);
    fComparisonOperator = static_cast<ITBDSVFilter::eOperand>(op);
}

void TBExternalDataLinkComparison::GetComparisonParameters(int32& kind, PMString& lhs, ITBDSVFilter::eOperand& op,
                                                           PMString& rhs) const
{
    kind = fComparisionType;
    lhs = fLHS;
    op = fComparisonOperator;
    rhs = fRHS;
}

bool16 TBExternalDataLinkComparison::ThisOrChildrenHasValidationError(ITBExternalDataManager* manager) const
{
    return Validate(manager) != 0 ? kTrue : kFalse;
}

int32 TBExternalDataLinkComparison::Validate(ITBExternalDataManager* manager) const
{
    // Without a manager no source can be found: the result is 1 for a value comparison and 1 + 4 =
    // 5 for two fields.
    if (!manager) return kNoLHSSource | (fComparisionType == kFieldWithField ? kNoRHSSource : 0);
    int32 bits = 0;
    // Without a source the field test has nothing to look in, so only the source's bit is set.
    if (auto source = manager->FindDataSourceByFieldName(fLHS)) {
        if (!CheckFieldExists(*source, fLHS)) bits |= kNoLHSField;
    } else {
        bits |= kNoLHSSource;
    }
    // The right side of a value comparison is a literal and has no source or field to look for.
    if (fComparisionType != kFieldWithField) return bits;
    if (auto source = manager->FindDataSourceByFieldName(fRHS)) {
        if (!CheckFieldExists(*source, fRHS)) bits |= kNoRHSField;
    } else {
        bits |= kNoRHSSource;
    }
    return bits;
}
