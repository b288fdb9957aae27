#include "JMESPath.h"

#include "JMESPathException.h"
#include "JMESPathInterpreter.h"
#include "JMESPathNode.h"
#include "JMESPathParser.h"

#include <exception>
#include <new>

namespace {

const char* KindName(JMESPathErrorKind kind)
{
    switch (kind) {
        case JMESPathErrorKind::kSyntax:
            return "syntax";
        case JMESPathErrorKind::kInvalidType:
            return "invalid-type";
        case JMESPathErrorKind::kInvalidArity:
            return "invalid-arity";
        case JMESPathErrorKind::kUnknownFunction:
            return "unknown-function";
        case JMESPathErrorKind::kInvalidValue:
            return "invalid-value";
        case JMESPathErrorKind::kLimit:
            return "limit";
        case JMESPathErrorKind::kInternal:
            return "internal";
        case JMESPathErrorKind::kNone:
            break;
    }
    return "none";
}

JMESPathError InternalError(const char* what)
{
    return JMESPathException(JMESPathErrorKind::kInternal, what).ToError();
}

// Runs `work`, turning anything it throws into an error.
template <typename Work>
JMESPathError Guard(Work&& work)
{
    try {
        work();
        return {};
    } catch (const JMESPathException& failure) {
        return failure.ToError();
    } catch (const std::bad_alloc&) {
        return InternalError("out of memory");
    } catch (const std::exception& failure) {
        return InternalError(failure.what());
    } catch (...) {
        return InternalError("unknown failure");
    }
}

}  // namespace

JMESPathError JMESPathException::ToError() const
{
    JMESPathError error;
    error.fKind = fKind;
    error.fMessage = std::string(KindName(fKind)) + ": " + fDetail;
    error.fPosition = fPosition;
    return error;
}

JMESPathExpression::JMESPathExpression(std::string_view text)
{
    fCompileError = Guard([this, text]() { fRoot = JMESPathParser::Parse(text); });
}

JMESPathExpression::~JMESPathExpression() = default;
JMESPathExpression::JMESPathExpression(JMESPathExpression&&) noexcept = default;
JMESPathExpression& JMESPathExpression::operator=(JMESPathExpression&&) noexcept = default;

JMESPathResult JMESPathExpression::Search(const JMESPathValue& document) const
{
    JMESPathResult result;
    if (!fRoot) {
        result.fError = fCompileError;
        return result;
    }
    result.fError = Guard([this, &document, &result]() {
        JMESPathInterpreter interpreter;
        result.fValue = interpreter.Visit(*fRoot, document).Take();
    });
    result.fSucceeded = result.fError.fKind == JMESPathErrorKind::kNone;
    if (!result.fSucceeded) result.fValue = nullptr;
    return result;
}

JMESPathResult JMESPathSearch(std::string_view expression, const JMESPathValue& document)
{
    return JMESPathExpression(expression).Search(document);
}
