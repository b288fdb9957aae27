/*
 * Runs a compiled expression by walking its syntax tree, with Visit choosing the handler for each
 * node and the handlers calling Visit on their children. Results travel as handles: picking a
 * member or an element borrows it, while building a list, an object or a truth value owns it. Data
 * of an unsuitable type mostly gives null instead of an error. All handlers share two running
 * totals, steps and bytes, and passing either limit ends the search with an exception. New code
 * that copies values should go through Copy, so that the totals stay meaningful.
 */
#include "JMESPathInterpreter.h"

#include "JMESPathException.h"
#include "JMESPathFunctions.h"
#include "JMESPathValues.h"

#include <string>
#include <vector>

namespace {

// Python's slice rule for one end: negative counts from the end, and the result is
// clamped to the range a step in that direction can use.
std::int64_t AdjustSliceEnd(std::int64_t length, std::int64_t end, std::int64_t step)
{
    // For length 5, -2 becomes 3. An end still negative after the addition lies before the first
    // element.
    if (end < 0) {
        end += length;
        // Going backwards, -1 is the place just before index 0, so a stop there still lets the
        // loop reach the first element. Going forwards, the range begins at 0.
        if (end < 0) end = step < 0 ? -1 : 0;
    } else if (end >= length) {
        // For length 5 and end 9, a forward slice gets 5, one past the last element, and a
        // backward one gets 4, the last element itself. Together with the clamp above, this keeps
        // the slice's indexes inside the array.
        end = step < 0 ? length - 1 : length;
    }
    return end;
}

// What a value's node costs besides its texts: the value, and its slot in an array or an
// object.
constexpr std::int64_t kNodeBytes = 48;
// Text bytes read or copied for one step.
constexpr std::int64_t kBytesPerStep = 64;

}  // namespace

// The steps are added before the test, so the step that crosses the limit is the one that throws.
// Nothing here lowers the total.
void JMESPathInterpreter::Spend(std::int64_t steps)
{
    fSteps += steps;
    if (fSteps > kMaxSteps)
        throw JMESPathException(JMESPathErrorKind::kLimit,
                                "the search was stopped after " + std::to_string(kMaxSteps) + " steps");
}

// Called with an amount about to be made, it can stop the search before the memory is taken. Bytes
// also cost time: 640 of them add 10 steps, while fewer than 64 add none because the division
// rounds down.
void JMESPathInterpreter::Making(std::int64_t bytes)
{
    fBytes += bytes;
    if (fBytes > kMaxBytes)
        throw JMESPathException(JMESPathErrorKind::kLimit, "the search made values of more than " +
                                                               std::to_string(kMaxBytes / (1024 * 1024)) + " MB");
    Spend(bytes / kBytesPerStep);
}

// Charges a whole value, node by node. For {"a": [1, "xy"]} that is 49 + 48 + 48 + 50 = 195 bytes
// and 4 steps.
void JMESPathInterpreter::Made(const JMESPathValue& value)
{
    // Values the search made may nest deeper than any document: no recursion.
    std::vector<const JMESPathValue*> pending{&value};
    while (!pending.empty()) {
        const JMESPathValue* next = pending.back();
        pending.pop_back();
        std::int64_t bytes = kNodeBytes;
        if (next->is_string()) bytes += static_cast<std::int64_t>(next->get_ref<const std::string&>().size());
        if (next->is_object())
            for (const auto& item : next->items()) bytes += static_cast<std::int64_t>(item.key().size());
        // Small nodes round down to no steps in Making, so each one is given a step of its own.
        Spend(1);
        Making(bytes);
        if (next->is_structured())
            for (const auto& element : *next) pending.push_back(&element);
    }
}

JMESPathValue JMESPathInterpreter::Copy(const JMESPathValue& value)
{
    // The charge comes before the copy, so a value over the limit throws without being duplicated.
    Made(value);
    return value;
}

JMESPathValue JMESPathInterpreter::Copy(JMESPathHandle& handle)
{
    // Only a borrowed value is charged, since only that one is copied. An owned value is moved
    // out, so nested results are not counted again at each level. The handle's value must not be
    // read afterwards.
    if (!handle.IsOwned()) Made(handle.Get());
    return handle.Take();
}

// The returned handle may borrow from `current` or from the tree, so both must outlive it.
// Handlers that search a temporary value copy what they keep.
JMESPathHandle JMESPathInterpreter::Visit(const JMESPathNode& node, const JMESPathValue& current)
{
    // Each visited node costs a step, which bounds expressions that repeat work over large arrays
    // even when they make few values.
    Spend(1);
    switch (node.fKind) {
        case JMESPathNodeKind::kCurrent:
            return JMESPathHandle::Borrow(current);
        case JMESPathNodeKind::kField:
            return VisitField(node, current);
        case JMESPathNodeKind::kSubExpression:
        case JMESPathNodeKind::kPipe:
            return VisitChain(node, current);
        case JMESPathNodeKind::kIndex:
            return VisitIndex(node, current);
        case JMESPathNodeKind::kSlice:
            return VisitSlice(node, current);
        case JMESPathNodeKind::kListProjection:
            return VisitListProjection(node, current);
        case JMESPathNodeKind::kValueProjection:
            return VisitValueProjection(node, current);
        case JMESPathNodeKind::kFilterProjection:
            return VisitFilterProjection(node, current);
        case JMESPathNodeKind::kFlatten:
            return VisitFlatten(node, current);
        case JMESPathNodeKind::kComparator:
            return VisitComparator(node, current);
        case JMESPathNodeKind::kOr:
        case JMESPathNodeKind::kAnd: {
            // The first operand that settles the answer (true for "||", false for "&&"),
            // else the last.
            const bool settles = node.fKind == JMESPathNodeKind::kOr;
            // Stops before the last child, whose value is returned whatever its truth. The result
            // is the operand itself and not a boolean, and operands after the settling one are not
            // evaluated.
            for (std::size_t i = 0; i + 1 < node.fChildren.size(); ++i) {
                JMESPathHandle operand = Visit(*node.fChildren[i], current);
                if (JMESPathValues::IsTruthy(operand.Get()) == settles) return operand;
            }
            return Visit(*node.fChildren.back(), current);
        }
        case JMESPathNodeKind::kNot:
            // The temporary handle lives until the end of this statement, so the reference from
            // Get() is still valid inside IsTruthy.
            return JMESPathHandle::Own(!JMESPathValues::IsTruthy(Visit(*node.fChildren[0], current).Get()));
        case JMESPathNodeKind::kMultiSelectList:
            return VisitMultiSelectList(node, current);
        case JMESPathNodeKind::kMultiSelectHash:
            return VisitMultiSelectHash(node, current);
        case JMESPathNodeKind::kLiteral:
            // The literal stays in the syntax tree, so a result can point into the tree as well as
            // into the document.
            return JMESPathHandle::Borrow(node.fValue);
        case JMESPathNodeKind::kFunction:
            return VisitFunction(node, current);
        case JMESPathNodeKind::kExpressionReference:
            // VisitFunction takes references out of its arguments before visiting them, so only
            // one used elsewhere arrives here.
            throw JMESPathException(JMESPathErrorKind::kInvalidType,
                                    "an expression reference (&) can only be given to a function", node.fPosition);
    }
    return {};
}

// Each child searches the result of the one before it, the first one searches `current`.
JMESPathHandle JMESPathInterpreter::VisitChain(const JMESPathNode& node, const JMESPathValue& current)
{
    JMESPathHandle result = Visit(*node.fChildren[0], current);
    for (std::size_t i = 1; i < node.fChildren.size(); ++i) {
        // When a function's result is followed by an index, `result` owns the list and `next`
        // points at an element inside it. The copy must be made before the assignment below
        // destroys that list. If `result` is itself borrowed, its target lives on and no copy is
        // needed.
        JMESPathHandle next = Visit(*node.fChildren[i], result.Get());
        // What `next` borrows may live inside `result`, which is about to go.
        if (result.IsOwned() && !next.IsOwned()) next = JMESPathHandle::Own(Copy(next.Get()));
        result = std::move(next);
    }
    return result;
}

JMESPathHandle JMESPathInterpreter::VisitField(const JMESPathNode& node, const JMESPathValue& current)
{
    // A missing member and a value that is not an object both give null, so a longer path keeps
    // going without an error.
    if (!current.is_object()) return {};
    auto member = current.find(node.fName);
    if (member == current.end()) return {};
    return JMESPathHandle::Borrow(*member);
}

JMESPathHandle JMESPathInterpreter::VisitIndex(const JMESPathNode& node, const JMESPathValue& current)
{
    if (!current.is_array()) return {};
    const auto length = static_cast<std::int64_t>(current.size());
    // A negative index counts from the end: with length 3, -1 becomes 2, while -4 becomes -1 and
    // gives null.
    const std::int64_t index = node.fIndex < 0 ? node.fIndex + length : node.fIndex;
    if (index < 0 || index >= length) return {};
    return JMESPathHandle::Borrow(current[static_cast<std::size_t>(index)]);
}

JMESPathHandle JMESPathInterpreter::VisitSlice(const JMESPathNode& node, const JMESPathValue& current)
{
    if (!current.is_array()) return {};
    const auto length = static_cast<std::int64_t>(current.size());
    const std::int64_t step = node.fSliceStep.value_or(1);
    // An omitted start is the first element the step direction meets: index 0 going forwards, the
    // last index going backwards.
    const std::int64_t start =
        node.fSliceStart ? AdjustSliceEnd(length, *node.fSliceStart, step) : (step < 0 ? length - 1 : 0);
    // An omitted stop cannot be replaced by a written one when going backwards: a written -1 means
    // the last element, 4 for length 5, whereas the omitted stop is the bare -1 before index 0. So
    // [::-1] visits 4, 3, 2, 1, 0.
    const std::int64_t stop =
        node.fSliceStop ? AdjustSliceEnd(length, *node.fSliceStop, step) : (step < 0 ? -1 : length);
    JMESPathValue result = JMESPathValue::array();
    for (std::int64_t i = start; step > 0 ? i < stop : i > stop; i += step) {
        result.push_back(Copy(current[static_cast<std::size_t>(i)]));
    }
    return JMESPathHandle::Own(std::move(result));
}

// Nulls are dropped here, so a projection can return fewer elements than it was given. What is
// kept is copied or moved, so the results do not depend on the source list.
void JMESPathInterpreter::Project(const JMESPathNode& node, const JMESPathValue& element, JMESPathValue& results)
{
    JMESPathHandle value = Visit(node, element);
    if (!value.Get().is_null()) results.push_back(Copy(value));
}

JMESPathHandle JMESPathInterpreter::VisitListProjection(const JMESPathNode& node, const JMESPathValue& current)
{
    // `left` has to stay in scope for the whole loop, as it may own the list whose elements are
    // being visited.
    JMESPathHandle left = Visit(*node.fChildren[0], current);
    // Something that is not an array gives null, whereas an empty array gives an empty list.
    if (!left.Get().is_array()) return {};
    JMESPathValue results = JMESPathValue::array();
    for (const auto& element : left.Get()) Project(*node.fChildren[1], element, results);
    return JMESPathHandle::Own(std::move(results));
}

JMESPathHandle JMESPathInterpreter::VisitValueProjection(const JMESPathNode& node, const JMESPathValue& current)
{
    JMESPathHandle left = Visit(*node.fChildren[0], current);
    if (!left.Get().is_object()) return {};
    JMESPathValue results = JMESPathValue::array();
    // Results follow the object's own iteration order, and the keys are lost.
    for (const auto& element : left.Get()) Project(*node.fChildren[1], element, results);
    return JMESPathHandle::Own(std::move(results));
}

JMESPathHandle JMESPathInterpreter::VisitFilterProjection(const JMESPathNode& node, const JMESPathValue& current)
{
    JMESPathHandle left = Visit(*node.fChildren[0], current);
    if (!left.Get().is_array()) return {};
    JMESPathValue results = JMESPathValue::array();
    for (const auto& element : left.Get()) {
        // The condition is child 2 and is tested on the element as it was before projection; child
        // 1 runs only for elements that pass.
        if (JMESPathValues::IsTruthy(Visit(*node.fChildren[2], element).Get())) {
            Project(*node.fChildren[1], element, results);
        }
    }
    return JMESPathHandle::Own(std::move(results));
}

JMESPathHandle JMESPathInterpreter::VisitFlatten(const JMESPathNode& node, const JMESPathValue& current)
{
    JMESPathHandle left = Visit(*node.fChildren[0], current);
    if (!left.Get().is_array()) return {};
    JMESPathValue results = JMESPathValue::array();
    for (const auto& element : left.Get()) {
        if (element.is_array()) {
            // Merges one level only: [1, [2, [3]]] becomes [1, 2, [3]]. Unlike a projection, it
            // keeps nulls.
            for (const auto& inner : element) results.push_back(Copy(inner));
        } else {
            results.push_back(Copy(element));
        }
    }
    return JMESPathHandle::Own(std::move(results));
}

JMESPathHandle JMESPathInterpreter::VisitComparator(const JMESPathNode& node, const JMESPathValue& current)
{
    // Both sides are evaluated and kept in named handles, because `a` and `b` may refer to values
    // that those handles own.
    const JMESPathHandle left = Visit(*node.fChildren[0], current);
    const JMESPathHandle right = Visit(*node.fChildren[1], current);
    const JMESPathValue& a = left.Get();
    const JMESPathValue& b = right.Get();
    switch (node.fComparator) {
        case JMESPathComparator::kEqual:
            return JMESPathHandle::Own(JMESPathValues::Equal(a, b));
        case JMESPathComparator::kNotEqual:
            return JMESPathHandle::Own(!JMESPathValues::Equal(a, b));
        default:
            break;
    }
    // Order is defined for numbers only; anything else compares to null.
    if (!a.is_number() || !b.is_number()) return {};
    const int order = JMESPathValues::Compare(a, b);
    switch (node.fComparator) {
        case JMESPathComparator::kLess:
            return JMESPathHandle::Own(order < 0);
        case JMESPathComparator::kLessOrEqual:
            return JMESPathHandle::Own(order <= 0);
        case JMESPathComparator::kGreater:
            return JMESPathHandle::Own(order > 0);
        // Equality and inequality have already returned, so what is left is tested as greater or
        // equal.
        default:
            return JMESPathHandle::Own(order >= 0);
    }
}

JMESPathHandle JMESPathInterpreter::VisitMultiSelectList(const JMESPathNode& node, const JMESPathValue& current)
{
    // A null input gives null and not a list of nulls. For other inputs, a child that finds
    // nothing still puts a null in its place, so positions match the expression.
    if (current.is_null()) return {};
    JMESPathValue results = JMESPathValue::array();
    for (const auto& child : node.fChildren) {
        JMESPathHandle value = Visit(*child, current);
        results.push_back(Copy(value));
    }
    return JMESPathHandle::Own(std::move(results));
}

JMESPathHandle JMESPathInterpreter::VisitMultiSelectHash(const JMESPathNode& node, const JMESPathValue& current)
{
    if (current.is_null()) return {};
    JMESPathValue results = JMESPathValue::object();
    for (std::size_t i = 0; i < node.fChildren.size(); ++i) {
        JMESPathHandle value = Visit(*node.fChildren[i], current);
        // fKeys and fChildren run in parallel. If a key is repeated, the later child replaces the
        // earlier value.
        results[node.fKeys[i]] = Copy(value);
    }
    return JMESPathHandle::Own(std::move(results));
}

JMESPathHandle JMESPathInterpreter::VisitFunction(const JMESPathNode& node, const JMESPathValue& current)
{
    // The handles keep borrowed and computed arguments alive for the call.
    std::vector<JMESPathHandle> values(node.fChildren.size());
    // Both vectors get their full size up front. An argument may point at a value stored inside
    // its handle, so growing `values` later would leave that pointer dangling.
    std::vector<JMESPathFunctionArgument> arguments(node.fChildren.size());
    for (std::size_t i = 0; i < node.fChildren.size(); ++i) {
        const JMESPathNode& child = *node.fChildren[i];
        if (child.fKind == JMESPathNodeKind::kExpressionReference) {
            // The referenced expression is handed over without being run. Functions such as
            // sort_by visit it themselves, once per element.
            arguments[i].fExpression = child.fChildren[0].get();
        } else {
            values[i] = Visit(child, current);
            arguments[i].fValue = &values[i].Get();
        }
    }
    JMESPathValue result = JMESPathFunctions::Call(*node.fFunction, arguments, *this);
    // Charges the finished result, since most functions build theirs without counting. Join and
    // Map also charge while they work, because theirs can grow far beyond their input.
    Made(result);
    return JMESPathHandle::Own(std::move(result));
}
