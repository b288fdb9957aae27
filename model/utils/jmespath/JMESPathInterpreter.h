#pragma once
// Applies a syntax tree to a JSON value. Runtime faults (a function given the wrong type,
// an expression reference where a value is needed) throw JMESPathException.

#include "JMESPathHandle.h"
#include "JMESPathNode.h"

class JMESPathInterpreter {
public:
    // The result of `node` applied to `current`. The result may borrow from `current`:
    // the caller keeps `current` alive while it uses the result.
    JMESPathHandle Visit(const JMESPathNode& node, const JMESPathValue& current);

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
};
