#pragma once
// The JMESPath query language over JSON values: an expression is compiled once and can
// then search any number of documents. Nothing thrown inside the engine leaves it: a
// failure comes back as an error with its kind and a message.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// Objects keep their members in document order, so that a query hands an object back as
// it was written.
using JMESPathValue = nlohmann::ordered_json;

// The error kinds of the language, plus kLimit for a search that went past the engine's
// bounds on its steps or on the values it makes, and kInternal for what the language does
// not name (memory exhaustion and the like).
enum class JMESPathErrorKind {
    kNone,
    kSyntax,
    kInvalidType,
    kInvalidArity,
    kUnknownFunction,
    kInvalidValue,
    kLimit,
    kInternal
};

struct JMESPathError {
    JMESPathErrorKind fKind = JMESPathErrorKind::kNone;
    // "<kind>: <what went wrong>", the kind written as the language writes it
    // ("syntax", "invalid-type", "invalid-arity", "unknown-function", "invalid-value",
    // "limit").
    std::string fMessage;
    // Byte offset in the expression of the token at fault; meaningful for the errors found
    // while compiling (syntax, arity, unknown function, a zero slice step).
    std::size_t fPosition = 0;
};

struct JMESPathResult {
    bool fSucceeded = false;
    JMESPathValue fValue;  // null when the search failed
    JMESPathError fError;
};

struct JMESPathNode;

class JMESPathExpression {
public:
    // Compiles `text`. A text that is no expression gives an object whose IsValid() is false.
    explicit JMESPathExpression(std::string_view text);
    ~JMESPathExpression();
    JMESPathExpression(JMESPathExpression&&) noexcept;
    JMESPathExpression& operator=(JMESPathExpression&&) noexcept;
    JMESPathExpression(const JMESPathExpression&) = delete;
    JMESPathExpression& operator=(const JMESPathExpression&) = delete;

    bool IsValid() const { return fRoot != nullptr; }
    // Why compiling failed (kind kNone for a valid expression).
    const JMESPathError& GetCompileError() const { return fCompileError; }

    // Applies the expression to `document`. On an invalid expression this answers its
    // compile error. A few hundred characters of expression can make values that double at
    // every step from a document of a few bytes: a search is stopped, with a limit error
    // naming the bound, after JMESPathInterpreter::kMaxSteps steps or once the values it
    // made come to more than JMESPathInterpreter::kMaxBytes.
    JMESPathResult Search(const JMESPathValue& document) const;

private:
    std::unique_ptr<JMESPathNode> fRoot;
    JMESPathError fCompileError;
};

// Compiles and searches in one step.
JMESPathResult JMESPathSearch(std::string_view expression, const JMESPathValue& document);
