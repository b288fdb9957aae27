#include "TBExternalDataJoinIndex.h"

#include "ITBExternalDataSource.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBExternalDataLinkComparison.h"
#include "TBExternalDataLinkLogic.h"

#include <algorithm>

namespace {

using Comparisons = std::vector<const TBExternalDataLinkComparison*>;

// Collects the comparisons of the tree, and apart those whose truth the whole condition
// needs (reached from the root through "and" nodes only). False for a node of a kind the
// index does not know.
bool Collect(const ITBExternalDataLinkCondition& node, bool required, Comparisons& all, Comparisons& conjuncts)
{
    if (const auto* comparison = dynamic_cast<const TBExternalDataLinkComparison*>(&node)) {
        all.push_back(comparison);
        if (required) conjuncts.push_back(comparison);
        return true;
    }
    if (!dynamic_cast<const TBExternalDataLinkLogic*>(&node)) return false;
    const bool childrenRequired = required && node.GetType() != ITBExternalDataLinkCondition::eOr;
    for (const auto& child : node)
        if (!child || !Collect(*child, childrenRequired, all, conjuncts)) return false;
    return true;
}

ITBField* FieldAt(ITBRecord* record, int32 index)
{
    if (!record || index < 0 || index >= record->GetNumberOfFields()) return nullptr;
    return record->GetFieldByIndex(static_cast<int16>(index));
}

// The views service compares numbers and dates by value, everything else as text ignoring case.
bool ComparesAsText(const ITBField& field)
{
    const ITBFieldDefinition* definition = field.GetFieldDefinition();
    if (!definition) return true;
    const auto type = definition->GetType();
    return type != ITBFieldDefinition::kNumeric && type != ITBFieldDefinition::kDateTime;
}

std::u16string KeyOf(const ITBField& field)
{
    PMString text(field.GetFormattedContent());
    text.ToLower();
    return std::move(text.Units());
}

bool Owns(const std::vector<std::shared_ptr<ITBExternalDataSource>>& owners, int32 position, const PMString& name)
{
    if (position < 0 || static_cast<size_t>(position) >= owners.size() || !owners[position]) return false;
    return owners[position]->GetName() == name;
}

}  // namespace

std::unique_ptr<TBExternalDataJoinIndex> TBExternalDataJoinIndex::Build(
    const ITBExternalDataLink& link, ITBRecordList* records, int32 first, int32 end,
    const std::vector<std::shared_ptr<ITBExternalDataSource>>& fieldOwners, const std::vector<PMString>& rewritten)
{
    const auto root = link.GetCondition();
    if (!root || !records) return nullptr;
    Comparisons all, conjuncts;
    if (!Collect(*root, true, all, conjuncts)) return nullptr;

    auto index = std::unique_ptr<TBExternalDataJoinIndex>(new TBExternalDataJoinIndex);
    const auto isRewritten = [&](int32 position) {
        return std::any_of(rewritten.begin(), rewritten.end(),
                           [&](const PMString& name) { return Owns(fieldOwners, position, name); });
    };
    for (const TBExternalDataLinkComparison* comparison : all) {
        if (comparison->GetKind() != ITBExternalDataLinkCondition::kFieldWithField) continue;
        // A name missing from the field list fails every evaluation: the walk reports it.
        if (comparison->GetLHSIndex() < 0 || comparison->GetRHSIndex() < 0) return nullptr;
        // A row field that the link's own joins rewrite changes while its candidates are tried.
        if (isRewritten(comparison->GetRHSIndex())) return nullptr;
        index->fFieldComparisons.push_back(comparison);
    }
    for (const TBExternalDataLinkComparison* comparison : conjuncts) {
        if (comparison->GetKind() != ITBExternalDataLinkCondition::kFieldWithField) continue;
        if (comparison->GetOperator() != ITBDSVFilter::kEquals) continue;
        if (!Owns(fieldOwners, comparison->GetLHSIndex(), link.GetDataSourceName())) continue;
        index->fKey = comparison;
        break;
    }
    if (!index->fKey) return nullptr;
    // Logic nodes on the way are all "and" nodes (the key is required), so with no other
    // comparison the tree is true exactly when the key is.
    index->fKeyIsWholeCondition = all.size() == 1;
    index->fPositions.reserve(static_cast<size_t>(std::max(end - first, 0)));

    for (int32 position = first; position < end; ++position) {
        ITBRecord* record = records->GetAt(position);
        // A candidate whose compared field is missing or a placeholder makes the walk fail.
        for (const TBExternalDataLinkComparison* comparison : index->fFieldComparisons) {
            ITBField* field = FieldAt(record, comparison->GetLHSIndex());
            if (!field || field->IsPlaceHolder()) return nullptr;
        }
        ITBField* key = FieldAt(record, index->fKey->GetLHSIndex());
        if (!ComparesAsText(*key)) return nullptr;
        index->fPositions[KeyOf(*key)].push_back(position);
    }
    return index;
}

const std::vector<int32>* TBExternalDataJoinIndex::Candidates(ITBRecord* row) const
{
    for (const TBExternalDataLinkComparison* comparison : fFieldComparisons) {
        ITBField* field = FieldAt(row, comparison->GetRHSIndex());
        if (!field || field->IsPlaceHolder()) return nullptr;
    }
    static const std::vector<int32> none;
    const auto found = fPositions.find(KeyOf(*FieldAt(row, fKey->GetRHSIndex())));
    return found == fPositions.end() ? &none : &found->second;
}
