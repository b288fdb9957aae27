#pragma once
// Applies a syntax tree to a JSON value. Runtime faults (a function given the wrong type,
// an expression reference where a value is needed) throw JMESPathException.

#include "JMESPathHandle.h"
#include "JMESPathNode.h"

#include <cstdint>

class JMESPathInterpreter {
public:
    // The bounds of one search: a node visited or a value copied is a step, and the values
    // it makes are counted by their nodes and texts (never given back, so that the bound is
    // on the work of making them too). Past either, a limit error.
    static constexpr std::int64_t kMaxSteps = 10'000'000;
    static constexpr std::int64_t kMaxBytes = 64 * 1024 * 1024;

    // The result of `node` applied to `current`. The result may borrow from `current`:
    // the caller keeps `current` alive while it uses the result.
    JMESPathHandle Visit(const JMESPathNode& node, const JMESPathValue& current);

    // The handle's value as one the caller keeps: a borrowed one is copied, and counted.
    JMESPathValue Copy(JMESPathHandle& handle);
    JMESPathValue Copy(const JMESPathValue& value);
    // Counts what the search made in `value`: its nodes as steps and bytes.
    void Made(const JMESPathValue& value);
    // Counts `bytes` about to be made, before making them.
    void Making(std::int64_t bytes);

private:
    JMESPathHandle VisitChain(const JMESPathNode& node, const JMESPathValue& current);
    JMESPathHandle VisitField(const JMESPathNode& node, const JMESPathValue& current);
    JMESPathHandle VisitIndex(const JMESPathNode& node, const JMESPathValue& current);
    JMESPathHandle VisitSlice(const JMESPathNode& node, const JMESPathValue& current);
    JMESPathHandle VisitListProjection(const JMESPathNode& node, const JMESPathValue& current);
    JMESPathHandle VisitValueProjection(const JMESPathNode& node, const JMESPathValue& current);
    JMESPathHandle VisitFilterProjection(const JMESPathNode& node, const JMESPathValue& current);
    JMESPathHandle VisitFlatten(const JMESPathNode& node, const JMESPathValue& current);
    JMESPathHandle VisitComparator(const JMESPathNode& node, const JMESPathValue& current);
    JMESPathHandle VisitMultiSelectList(const JMESPathNode& node, const JMESPathValue& current);
    JMESPathHandle VisitMultiSelectHash(const JMESPathNode& node, const JMESPathValue& current);
    JMESPathHandle VisitFunction(const JMESPathNode& node, const JMESPathValue& current);

    // Appends `node` applied to `element` to `results` unless that is null.
    void Project(const JMESPathNode& node, const JMESPathValue& element, JMESPathValue& results);
    void Spend(std::int64_t steps);

    std::int64_t fSteps = 0;
    std::int64_t fBytes = 0;
};
