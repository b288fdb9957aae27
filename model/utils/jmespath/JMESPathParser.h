#pragma once
// Builds the syntax tree of a JMESPath expression by top-down operator precedence (each
// token has a binding power; projections take the tokens that bind tighter than
// kProjectionStop as their right-hand side). Functions are looked up and their argument
// counts checked here, so that an unknown name fails before any document is seen.
// Faults throw JMESPathException.

#include "JMESPathLexer.h"
#include "JMESPathNode.h"

#include <memory>
#include <string_view>
#include <vector>

class JMESPathParser {
public:
    static std::unique_ptr<JMESPathNode> Parse(std::string_view expression);

private:
    explicit JMESPathParser(std::vector<JMESPathToken> tokens) : fTokens(std::move(tokens)) {}

    using NodePtr = std::unique_ptr<JMESPathNode>;

    NodePtr Expression(int bindingPower);
    NodePtr Prefix(JMESPathToken& token);
    NodePtr Infix(NodePtr left);

    NodePtr ParsePrefixBracket(const JMESPathToken& bracket);
    NodePtr ParseIndexOrSlice();
    NodePtr ParseSlice(std::size_t position);
    NodePtr ParseMultiSelectList(std::size_t position);
    NodePtr ParseMultiSelectHash(std::size_t position);
    NodePtr ParseFunction(NodePtr name, std::size_t parenPosition);
    NodePtr ParseFilter(NodePtr left, std::size_t position);
    NodePtr ParseProjectionRight(int bindingPower);
    NodePtr ParseDotRight(int bindingPower);
    NodePtr Subscript(NodePtr left, NodePtr index);
    NodePtr ProjectIfSlice(NodePtr left, NodePtr index);

    const JMESPathToken& Current() const { return fTokens[fIndex]; }
    JMESPathTokenKind Lookahead(std::size_t ahead) const;
    JMESPathToken& Advance();
    void Expect(JMESPathTokenKind kind);
    [[noreturn]] void Unexpected(const JMESPathToken& token) const;

    std::vector<JMESPathToken> fTokens;
    std::size_t fIndex = 0;
    int fDepth = 0;
};
