#pragma once
// A node of a relationship's condition tree: "and" and "or" nodes combine their children,
// comparisons test a field of the candidate record against a field of the parent row
// (kind 1) or against a fixed value (kind 2) with a view filter operator. Nodes are plain
// objects held by shared pointers; a node owns its children.
//
// Failures of evaluation and preparation are TBError code 1 with the texts "field not
// found", "can't compare placeholder fields", "invalid field name" and "failed to convert
// string to number".

#include "ITBDSVFilter.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"

#include <memory>
#include <vector>

class ITBExternalDataManager;
class ITBFieldDefinitionList;
class ITBRecord;
class ITBXMLClassMapper;

class ITBExternalDataLinkCondition {
public:
    enum eType : int32 { eComparison = 0, eAnd = 1, eOr = 2 };
    // The kinds of a comparison; any other value never matches.
    static constexpr int32 kFieldWithField = 1;
    static constexpr int32 kFieldWithValue = 2;

    using Ptr = std::shared_ptr<ITBExternalDataLinkCondition>;
    using Children = std::vector<Ptr>;

    virtual ~ITBExternalDataLinkCondition() = default;

    // `parentRow` is nil for a root link.
    virtual bool16 Evaluate(ITBRecord* record, ITBRecord* parentRow) const = 0;
    virtual bool16 HasChildren() const = 0;
    virtual Children::const_iterator begin() const = 0;
    virtual Children::const_iterator end() const = 0;
    virtual Children::iterator begin() = 0;
    virtual Children::iterator end() = 0;
    virtual void clear() = 0;
    // On the node's own element: "type", then the children as "condition" elements or the
    // comparison's "lhs", "rhs", "comparisiontype" and "omparisonoperator" (spelled as
    // stored files have them).
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    // Resolves the field names of the comparisons to positions in `fields`.
    virtual void PrepareForEvaluation(ITBFieldDefinitionList* fields) = 0;
    // Logic nodes append and return the new child; comparisons return an empty pointer.
    virtual Ptr AddChildLogic(eType type) = 0;
    virtual Ptr AddChildComparison(int32 kind, const PMString& lhs, ITBDSVFilter::eOperand op,
                                   const PMString& rhs) = 0;
    // A comparison copies its values out; a logic node leaves them.
    virtual void GetComparisonParameters(int32& kind, PMString& lhs, ITBDSVFilter::eOperand& op,
                                         PMString& rhs) const = 0;
    virtual eType GetType() const = 0;
    virtual void SetType(eType type) = 0;
    virtual bool16 ThisOrChildrenHasValidationError(ITBExternalDataManager* manager) const = 0;
    // A comparison's bits: 1 no source owns the left field, 2 its source's project lacks it,
    // 4 and 8 the same for the right field of kind 1; 0 when valid (always for logic nodes).
    virtual int32 Validate(ITBExternalDataManager* manager) const = 0;
};
