#pragma once
// The built-in functions of the language, each with its parameter types. Arity is checked
// when an expression is compiled, types when a function is called.

#include "JMESPath.h"

#include <cstddef>
#include <string_view>
#include <vector>

class JMESPathInterpreter;
struct JMESPathNode;

// One argument as the function sees it: a value, or the expression of an &reference.
struct JMESPathFunctionArgument {
    const JMESPathValue* fValue = nullptr;
    const JMESPathNode* fExpression = nullptr;
};

// Parameter types, combined with |.
enum JMESPathParameterType : unsigned {
    kJMESPathNumber = 1u << 0,
    kJMESPathString = 1u << 1,
    kJMESPathBoolean = 1u << 2,
    kJMESPathArray = 1u << 3,
    kJMESPathObject = 1u << 4,
    kJMESPathNull = 1u << 5,
    kJMESPathExpression = 1u << 6,
    kJMESPathArrayOfNumbers = 1u << 7,
    kJMESPathArrayOfStrings = 1u << 8,
    kJMESPathAny =
        kJMESPathNumber | kJMESPathString | kJMESPathBoolean | kJMESPathArray | kJMESPathObject | kJMESPathNull,
};

using JMESPathFunctionBody = JMESPathValue (*)(const std::vector<JMESPathFunctionArgument>& arguments,
                                               JMESPathInterpreter& interpreter);

struct JMESPathFunction {
    std::string_view fName;
    std::vector<unsigned> fParameters;
    bool fVariadic = false;  // the last parameter may repeat (at least once)
    JMESPathFunctionBody fBody = nullptr;
};

class JMESPathFunctions {
public:
    JMESPathFunctions() = delete;

    static const JMESPathFunction* Find(std::string_view name);

    // Throws invalid-arity, naming `position`, when `count` arguments do not fit.
    static void CheckArity(const JMESPathFunction& function, std::size_t count, std::size_t position);

    // Checks the argument types and runs the function.
    static JMESPathValue Call(const JMESPathFunction& function, const std::vector<JMESPathFunctionArgument>& arguments,
                              JMESPathInterpreter& interpreter);
};
