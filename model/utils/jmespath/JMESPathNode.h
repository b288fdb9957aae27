#pragma once
// The syntax tree the parser builds and the interpreter walks.

#include "JMESPath.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct JMESPathFunction;

enum class JMESPathNodeKind {
    kCurrent,              // @, and the implicit current node of projections and filters
    kField,                // fName of an object
    kSubExpression,        // fChildren applied one after the other, each to the previous result
    kIndex,                // fIndex of an array (negative counts from the end)
    kSlice,                // fSliceStart:fSliceStop:fSliceStep of an array
    kListProjection,       // fChildren[1] over each element of the array fChildren[0]
    kValueProjection,      // fChildren[1] over each member value of the object fChildren[0]
    kFilterProjection,     // like kListProjection, for the elements where fChildren[2] is true
    kFlatten,              // the array fChildren[0] with nested arrays merged one level
    kComparator,           // fChildren[0] fComparator fChildren[1]
    kOr,                   // fChildren[0] || fChildren[1] || ...
    kAnd,                  // fChildren[0] && fChildren[1] && ...
    kNot,                  // !fChildren[0]
    kPipe,                 // fChildren applied one after the other, as kSubExpression
    kMultiSelectList,      // [fChildren...]
    kMultiSelectHash,      // {fKeys[i]: fChildren[i], ...}
    kLiteral,              // fValue
    kFunction,             // fFunction(fChildren...)
    kExpressionReference,  // &fChildren[0]
};

enum class JMESPathComparator { kEqual, kNotEqual, kLess, kLessOrEqual, kGreater, kGreaterOrEqual };

struct JMESPathNode {
    explicit JMESPathNode(JMESPathNodeKind kind, std::size_t position) : fKind(kind), fPosition(position) {}

    JMESPathNodeKind fKind;
    std::size_t fPosition;  // byte offset of the node's first token in the expression
    std::size_t fHeight = 1;
    std::vector<std::unique_ptr<JMESPathNode>> fChildren;
    std::string fName;
    std::vector<std::string> fKeys;
    JMESPathValue fValue;
    std::int64_t fIndex = 0;
    std::optional<std::int64_t> fSliceStart;
    std::optional<std::int64_t> fSliceStop;
    std::optional<std::int64_t> fSliceStep;
    JMESPathComparator fComparator = JMESPathComparator::kEqual;
    const JMESPathFunction* fFunction = nullptr;
};
