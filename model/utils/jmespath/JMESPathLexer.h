#pragma once
// Splits a JMESPath expression into tokens. Literals (`...`), raw strings ('...') and
// quoted identifiers ("...") are decoded here; a fault throws JMESPathException (syntax)
// with the byte offset where it was found.

#include "JMESPath.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class JMESPathTokenKind {
    kEnd,
    kUnquotedIdentifier,
    kQuotedIdentifier,
    kNumber,
    kLiteral,  // a `json` literal or a 'raw string'
    kDot,
    kStar,
    kFlatten,  // []
    kFilter,   // [?
    kLeftBracket,
    kRightBracket,
    kLeftBrace,
    kRightBrace,
    kLeftParen,
    kRightParen,
    kComma,
    kColon,
    kPipe,
    kOr,
    kAnd,
    kNot,
    kCurrent,
    kExpressionReference,
    kEqual,
    kNotEqual,
    kLess,
    kLessOrEqual,
    kGreater,
    kGreaterOrEqual,
};

struct JMESPathToken {
    JMESPathTokenKind fKind = JMESPathTokenKind::kEnd;
    std::size_t fPosition = 0;
    std::string fText;         // identifiers: the name
    JMESPathValue fValue;      // literals and raw strings
    std::int64_t fNumber = 0;  // numbers, saturated far beyond any array length
};

class JMESPathLexer {
public:
    // All tokens of `expression`, ending with one kEnd token.
    static std::vector<JMESPathToken> Tokenize(std::string_view expression);

    // Readable name of a token kind for messages.
    static const char* Describe(JMESPathTokenKind kind);
};
