/*
 * Builds the syntax tree by precedence climbing over the token list. Expression reads one operand
 * through Prefix and then lets Infix extend it while the next token binds tighter than the
 * caller's level; the other methods handle single constructs and call back into Expression for
 * their parts. Projections take the rest of a path as their right-hand side, which applies to each
 * element. Two limits guard the stack: one on the recursion while parsing, one on the height of
 * the finished tree, and runs of steps are joined into wide nodes to keep that height low.
 */
#include "JMESPathParser.h"

#include "JMESPathException.h"
#include "JMESPathFunctions.h"

#include <algorithm>
#include <utility>

namespace {

using NodePtr = std::unique_ptr<JMESPathNode>;

// Tokens binding less tightly than this end the right-hand side of a projection.
constexpr int kProjectionStop = 10;

// Deeper nesting is refused, so that neither parsing nor searching nor freeing a tree can
// run the stack dry. Only nesting counts: a chain of steps (pipes, "||", "&&", projections
// one after the other) is built as one node that the search walks in a loop.
constexpr int kParserMaxDepth = 256;

// How tightly a token holds on to the expression at its left. Tokens with 0 end an expression,
// since no level is below 0. In "a || b && c" the right side of "||" is read at level 2, so "&&"
// with 3 is taken into it and the result is a || (b && c).
int BindingPower(JMESPathTokenKind kind)
{
    switch (kind) {
        case JMESPathTokenKind::kPipe:
            return 1;
        case JMESPathTokenKind::kOr:
            return 2;
        case JMESPathTokenKind::kAnd:
            return 3;
        case JMESPathTokenKind::kEqual:
        case JMESPathTokenKind::kNotEqual:
        case JMESPathTokenKind::kLess:
        case JMESPathTokenKind::kLessOrEqual:
        case JMESPathTokenKind::kGreater:
        case JMESPathTokenKind::kGreaterOrEqual:
            return 5;
        // Lies below kProjectionStop, unlike the other brackets: in "a[*].b[]" the flatten ends
        // the projection and merges its whole result instead of working on each b.
        case JMESPathTokenKind::kFlatten:
            return 9;
        case JMESPathTokenKind::kStar:
            return 20;
        case JMESPathTokenKind::kFilter:
            return 21;
        case JMESPathTokenKind::kDot:
            return 40;
        case JMESPathTokenKind::kNot:
            return 45;
        case JMESPathTokenKind::kLeftBrace:
            return 50;
        case JMESPathTokenKind::kLeftBracket:
            return 55;
        // The highest power, so a parenthesis attaches to the name right before it: in "a.f(b)"
        // the call is f(b), applied to the result of a.
        case JMESPathTokenKind::kLeftParen:
            return 60;
        default:
            return 0;
    }
}

[[noreturn]] void TooDeep(std::size_t position)
{
    throw JMESPathException(JMESPathErrorKind::kSyntax, "the expression is nested too deeply", position);
}

NodePtr MakeNode(JMESPathNodeKind kind, std::size_t position)
{
    return std::make_unique<JMESPathNode>(kind, position);
}

// Keeps fHeight at one more than the tallest child. The child must be complete when it is added,
// because later growth below it would not reach the parent's height. This limit is needed besides
// DepthGuard: "a == b == c" and so on is read in a loop, without recursion, yet makes the tree one
// level deeper for each operator.
void AddChild(JMESPathNode& parent, NodePtr child)
{
    parent.fHeight = std::max(parent.fHeight, child->fHeight + 1);
    if (parent.fHeight > static_cast<std::size_t>(kParserMaxDepth)) TooDeep(parent.fPosition);
    parent.fChildren.push_back(std::move(child));
}

NodePtr MakeNode(JMESPathNodeKind kind, std::size_t position, NodePtr first, NodePtr second = nullptr)
{
    NodePtr node = MakeNode(kind, position);
    AddChild(*node, std::move(first));
    if (second) AddChild(*node, std::move(second));
    return node;
}

NodePtr CurrentNode(std::size_t position)
{
    return MakeNode(JMESPathNodeKind::kCurrent, position);
}

// `left` and then `right`, for the kinds whose children are taken in turn (pipes, "||",
// "&&"): a run of them becomes one node with many children instead of a tree as deep as
// the run is long.
NodePtr Join(JMESPathNodeKind kind, std::size_t position, NodePtr left, NodePtr right)
{
    // For "a || b || c" the first call makes a node of a and b, and the second finds that node as
    // `left` and appends c, so the height stays at 2.
    if (left->fKind != kind) return MakeNode(kind, position, std::move(left), std::move(right));
    AddChild(*left, std::move(right));
    return left;
}

// A node of `kind` over what `source` gives: a projection with the expression it projects
// (`right`) and a filter's `condition`, or a flatten. It only works on what `source`
// gives, so where `source` is the deeper side (projections one after the other) it becomes
// the next step of a chain after `source`, and the tree stays flat however long the run.
NodePtr OverResultOf(JMESPathNodeKind kind, std::size_t position, NodePtr source, NodePtr right = nullptr,
                     NodePtr condition = nullptr)
{
    // Heights are read before the pointers are moved, since a moved-from pointer is null. A
    // missing right side or condition counts as 0.
    const std::size_t othersHeight = std::max(right ? right->fHeight : 0, condition ? condition->fHeight : 0);
    // The direct form is kept while it costs at most one extra level. In "a[][]" the first flatten
    // has a source of height 1 and nests; its projection has height 3, so the second flatten
    // becomes a step after it. Further "[]" add steps to the same chain and the height stays at 4.
    const bool chained = source->fHeight > othersHeight + 1;
    // In a chain the node works on the current value, which is the result of the step before it.
    NodePtr node = MakeNode(kind, position, chained ? CurrentNode(position) : std::move(source));
    // The order matters to whoever walks the tree: the source is child 0, the projected expression
    // child 1 and the condition child 2.
    if (right) AddChild(*node, std::move(right));
    if (condition) AddChild(*node, std::move(condition));
    if (!chained) return node;
    const std::size_t chainPosition = source->fPosition;
    return Join(JMESPathNodeKind::kSubExpression, chainPosition, std::move(source), std::move(node));
}

JMESPathComparator ComparatorOf(JMESPathTokenKind kind)
{
    switch (kind) {
        case JMESPathTokenKind::kNotEqual:
            return JMESPathComparator::kNotEqual;
        case JMESPathTokenKind::kLess:
            return JMESPathComparator::kLess;
        case JMESPathTokenKind::kLessOrEqual:
            return JMESPathComparator::kLessOrEqual;
        case JMESPathTokenKind::kGreater:
            return JMESPathComparator::kGreater;
        case JMESPathTokenKind::kGreaterOrEqual:
            return JMESPathComparator::kGreaterOrEqual;
        // Also covers kEqual itself; the caller passes nothing but the six comparison tokens.
        default:
            return JMESPathComparator::kEqual;
    }
}

bool IsIdentifier(JMESPathTokenKind kind)
{
    return kind == JMESPathTokenKind::kUnquotedIdentifier || kind == JMESPathTokenKind::kQuotedIdentifier;
}

// Counts nested Expression calls for as long as it lives. It catches what the tree height cannot:
// a run of opening parentheses recurses without making any node.
class DepthGuard {
public:
    DepthGuard(int& depth, std::size_t position) : fDepth(depth)
    {
        // When this throws the destructor does not run and the count stays raised, which has no
        // effect because the exception also ends the parser that owns it.
        if (++fDepth > kParserMaxDepth) TooDeep(position);
    }
    ~DepthGuard() { --fDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& fDepth;
};

}  // namespace

// Throws on any fault, so a returned tree covers the whole expression.
std::unique_ptr<JMESPathNode> JMESPathParser::Parse(std::string_view expression)
{
    JMESPathParser parser(JMESPathLexer::Tokenize(expression));
    NodePtr root = parser.Expression(0);
    // Expression stops at a token it cannot use without complaining. This check turns what is left
    // over, such as the b in "a b" or a stray "]", into an error.
    if (parser.Current().fKind != JMESPathTokenKind::kEnd) parser.Unexpected(parser.Current());
    return root;
}

// Looking past the last token gives kEnd, so callers can test further ahead without checking the
// length.
JMESPathTokenKind JMESPathParser::Lookahead(std::size_t ahead) const
{
    const std::size_t index = std::min(fIndex + ahead, fTokens.size() - 1);
    return fTokens[index].fKind;
}

// Returns the token passed over and stays on kEnd once there, so reading on after the end keeps
// giving kEnd. The reference stays valid while parsing goes on, as the list is not changed in
// size.
JMESPathToken& JMESPathParser::Advance()
{
    JMESPathToken& token = fTokens[fIndex];
    if (fIndex + 1 < fTokens.size()) ++fIndex;
    return token;
}

void JMESPathParser::Expect(JMESPathTokenKind kind)
{
    if (Current().fKind != kind) {
        throw JMESPathException(JMESPathErrorKind::kSyntax,
                                std::string("expected ") + JMESPathLexer::Describe(kind) + ", found " +
                                    JMESPathLexer::Describe(Current().fKind),
                                Current().fPosition);
    }
    Advance();
}

// Both branches throw, which is why methods that return a node can end with a call to this.
void JMESPathParser::Unexpected(const JMESPathToken& token) const
{
    if (token.fKind == JMESPathTokenKind::kEnd) {
        throw JMESPathException(JMESPathErrorKind::kSyntax, "the expression is incomplete", token.fPosition);
    }
    throw JMESPathException(JMESPathErrorKind::kSyntax,
                            std::string("unexpected ") + JMESPathLexer::Describe(token.fKind), token.fPosition);
}

// Reads the longest expression whose operators bind tighter than `bindingPower`. As the comparison
// is strict, operators of equal power group to the left: the right side of the first "==" in "a ==
// b == c" is just b, giving (a == b) == c.
JMESPathParser::NodePtr JMESPathParser::Expression(int bindingPower)
{
    DepthGuard guard(fDepth, Current().fPosition);
    NodePtr left = Prefix(Advance());
    while (bindingPower < BindingPower(Current().fKind)) left = Infix(std::move(left));
    return left;
}

// Handles a token that starts an expression. It has already been consumed, so Current() is the one
// after it. Forms without a left side, such as "[0]" or "*", get a current node as their source.
JMESPathParser::NodePtr JMESPathParser::Prefix(JMESPathToken& token)
{
    const std::size_t position = token.fPosition;
    switch (token.fKind) {
        case JMESPathTokenKind::kLiteral: {
            NodePtr node = MakeNode(JMESPathNodeKind::kLiteral, position);
            // The value may be moved out because the parser does not go back to a token it has
            // consumed.
            node->fValue = std::move(token.fValue);
            return node;
        }
        case JMESPathTokenKind::kQuotedIdentifier:
            // Names and calls are told apart by the next token only, so the refusal has to happen
            // here, before the name becomes a field node that no longer shows its quotes.
            if (Current().fKind == JMESPathTokenKind::kLeftParen) {
                throw JMESPathException(JMESPathErrorKind::kSyntax, "a quoted identifier cannot name a function",
                                        position);
            }
            [[fallthrough]];
        case JMESPathTokenKind::kUnquotedIdentifier: {
            NodePtr node = MakeNode(JMESPathNodeKind::kField, position);
            node->fName = token.fText;
            return node;
        }
        case JMESPathTokenKind::kStar: {
            NodePtr right = Current().fKind == JMESPathTokenKind::kRightBracket
                                ? CurrentNode(position)
                                : ParseProjectionRight(BindingPower(JMESPathTokenKind::kStar));
            return MakeNode(JMESPathNodeKind::kValueProjection, position, CurrentNode(position), std::move(right));
        }
        case JMESPathTokenKind::kFilter:
            return ParseFilter(CurrentNode(position), position);
        case JMESPathTokenKind::kLeftBrace:
            return ParseMultiSelectHash(position);
        case JMESPathTokenKind::kLeftParen: {
            // The level starts again at 0 inside parentheses, so even a pipe is allowed there. No
            // node is made for the parentheses; the shape of the tree holds the grouping.
            NodePtr inner = Expression(0);
            Expect(JMESPathTokenKind::kRightParen);
            return inner;
        }
        case JMESPathTokenKind::kFlatten: {
            NodePtr flatten = MakeNode(JMESPathNodeKind::kFlatten, position, CurrentNode(position));
            NodePtr right = ParseProjectionRight(BindingPower(JMESPathTokenKind::kFlatten));
            return MakeNode(JMESPathNodeKind::kListProjection, position, std::move(flatten), std::move(right));
        }
        case JMESPathTokenKind::kNot:
            // Comparisons bind less tightly than "!", so "!a == b" means (!a) == b.
            return MakeNode(JMESPathNodeKind::kNot, position, Expression(BindingPower(JMESPathTokenKind::kNot)));
        case JMESPathTokenKind::kLeftBracket:
            return ParsePrefixBracket(token);
        case JMESPathTokenKind::kCurrent:
            return CurrentNode(position);
        case JMESPathTokenKind::kExpressionReference:
            // Level 0 takes in everything up to the comma or parenthesis that ends the argument,
            // so "&a || b" refers to the whole of a || b.
            return MakeNode(JMESPathNodeKind::kExpressionReference, position, Expression(0));
        default:
            break;
    }
    Unexpected(token);
}

// Extends `left` by the operator at the current token. Called only when that token has a power
// above the caller's level, which does not mean it can stand here: a star after an operand gets
// this far and is refused at the end.
JMESPathParser::NodePtr JMESPathParser::Infix(NodePtr left)
{
    const JMESPathToken& token = Advance();
    const std::size_t position = token.fPosition;
    const JMESPathTokenKind kind = token.fKind;
    switch (kind) {
        case JMESPathTokenKind::kDot: {
            if (Current().fKind == JMESPathTokenKind::kStar) {
                Advance();
                // The projection takes in everything that binds tighter than a star, so the
                // rest of a dotted path is applied to each value, not to the projection.
                NodePtr right = ParseProjectionRight(BindingPower(JMESPathTokenKind::kStar));
                return OverResultOf(JMESPathNodeKind::kValueProjection, position, std::move(left), std::move(right));
            }
            return Subscript(std::move(left), ParseDotRight(BindingPower(JMESPathTokenKind::kDot)));
        }
        case JMESPathTokenKind::kPipe:
        case JMESPathTokenKind::kOr:
        case JMESPathTokenKind::kAnd: {
            const JMESPathNodeKind nodeKind = kind == JMESPathTokenKind::kPipe ? JMESPathNodeKind::kPipe
                                              : kind == JMESPathTokenKind::kOr ? JMESPathNodeKind::kOr
                                                                               : JMESPathNodeKind::kAnd;
            // Reading the right side at the operator's own level leaves the next operator of the
            // same kind to the loop in Expression, which is what lets Join gather a run into one
            // node.
            NodePtr right = Expression(BindingPower(kind));
            return Join(nodeKind, position, std::move(left), std::move(right));
        }
        case JMESPathTokenKind::kLeftParen:
            return ParseFunction(std::move(left), position);
        case JMESPathTokenKind::kFilter:
            return ParseFilter(std::move(left), position);
        case JMESPathTokenKind::kEqual:
        case JMESPathTokenKind::kNotEqual:
        case JMESPathTokenKind::kLess:
        case JMESPathTokenKind::kLessOrEqual:
        case JMESPathTokenKind::kGreater:
        case JMESPathTokenKind::kGreaterOrEqual: {
            NodePtr right = Expression(BindingPower(kind));
            NodePtr node = MakeNode(JMESPathNodeKind::kComparator, position, std::move(left), std::move(right));
            node->fComparator = ComparatorOf(kind);
            return node;
        }
        case JMESPathTokenKind::kFlatten: {
            // Two nodes are made: the flatten that merges the arrays, and a projection over its
            // result, so that in "a[].b" the b is applied to each merged element.
            NodePtr flatten = OverResultOf(JMESPathNodeKind::kFlatten, position, std::move(left));
            NodePtr right = ParseProjectionRight(BindingPower(JMESPathTokenKind::kFlatten));
            return OverResultOf(JMESPathNodeKind::kListProjection, position, std::move(flatten), std::move(right));
        }
        case JMESPathTokenKind::kLeftBracket: {
            const JMESPathTokenKind next = Current().fKind;
            if (next == JMESPathTokenKind::kNumber || next == JMESPathTokenKind::kColon) {
                return ProjectIfSlice(std::move(left), ParseIndexOrSlice());
            }
            // After an operand only a number, a colon or a star may follow the bracket. A
            // multi-select needs a dot there: "a.[b]" is accepted, "a[b]" is not.
            Expect(JMESPathTokenKind::kStar);
            Expect(JMESPathTokenKind::kRightBracket);
            NodePtr right = ParseProjectionRight(BindingPower(JMESPathTokenKind::kStar));
            return OverResultOf(JMESPathNodeKind::kListProjection, position, std::move(left), std::move(right));
        }
        default:
            break;
    }
    Unexpected(token);
}

JMESPathParser::NodePtr JMESPathParser::ParsePrefixBracket(const JMESPathToken& bracket)
{
    const JMESPathTokenKind next = Current().fKind;
    if (next == JMESPathTokenKind::kNumber || next == JMESPathTokenKind::kColon) {
        return ProjectIfSlice(CurrentNode(bracket.fPosition), ParseIndexOrSlice());
    }
    // Two tokens are needed to decide: "[*]" projects over the current array, while "[*, a]" and
    // "[*.a]" are multi-select lists whose first entry starts with a star.
    if (next == JMESPathTokenKind::kStar && Lookahead(1) == JMESPathTokenKind::kRightBracket) {
        Advance();
        Advance();
        NodePtr right = ParseProjectionRight(BindingPower(JMESPathTokenKind::kStar));
        return MakeNode(JMESPathNodeKind::kListProjection, bracket.fPosition, CurrentNode(bracket.fPosition),
                        std::move(right));
    }
    return ParseMultiSelectList(bracket.fPosition);
}

JMESPathParser::NodePtr JMESPathParser::ParseIndexOrSlice()
{
    const std::size_t position = Current().fPosition;
    // A colon in first or second place marks a slice, as in "[:2]" or "[1:]"; otherwise the number
    // alone is an index.
    if (Current().fKind == JMESPathTokenKind::kColon || Lookahead(1) == JMESPathTokenKind::kColon) {
        return ParseSlice(position);
    }
    NodePtr node = MakeNode(JMESPathNodeKind::kIndex, position);
    node->fIndex = Advance().fNumber;
    Expect(JMESPathTokenKind::kRightBracket);
    return node;
}

// Reads up to three optional numbers separated by colons, through the closing bracket. In
// "[1:5:2]" they become start, stop and step; in "[::-1]" only the step is set, and parts left out
// stay empty for the search to fill in.
JMESPathParser::NodePtr JMESPathParser::ParseSlice(std::size_t position)
{
    NodePtr node = MakeNode(JMESPathNodeKind::kSlice, position);
    std::optional<std::int64_t>* parts[3] = {&node->fSliceStart, &node->fSliceStop, &node->fSliceStep};
    int part = 0;
    while (Current().fKind != JMESPathTokenKind::kRightBracket) {
        const JMESPathToken& token = Current();
        // A third colon fails here, and a second number for the same part fails in the branch
        // below, so `part` cannot run past the array.
        if (token.fKind == JMESPathTokenKind::kColon && part < 2) {
            ++part;
        } else if (token.fKind == JMESPathTokenKind::kNumber && !parts[part]->has_value()) {
            *parts[part] = token.fNumber;
        } else {
            Unexpected(token);
        }
        Advance();
    }
    Advance();
    // An omitted step is an empty optional, which does not compare equal to 0, so only a written 0
    // is refused.
    if (node->fSliceStep == 0) {
        throw JMESPathException(JMESPathErrorKind::kInvalidValue, "a slice step cannot be 0", position);
    }
    return node;
}

JMESPathParser::NodePtr JMESPathParser::ParseMultiSelectList(std::size_t position)
{
    NodePtr node = MakeNode(JMESPathNodeKind::kMultiSelectList, position);
    // The expression is read before looking for the bracket, so an empty list, or one ending in a
    // comma, is an error.
    while (true) {
        AddChild(*node, Expression(0));
        if (Current().fKind == JMESPathTokenKind::kRightBracket) break;
        Expect(JMESPathTokenKind::kComma);
    }
    Advance();
    return node;
}

JMESPathParser::NodePtr JMESPathParser::ParseMultiSelectHash(std::size_t position)
{
    NodePtr node = MakeNode(JMESPathNodeKind::kMultiSelectHash, position);
    while (true) {
        if (!IsIdentifier(Current().fKind)) Unexpected(Current());
        // Each key is stored just before its value is parsed, which keeps fKeys[i] and
        // fChildren[i] a pair. Repeated keys are not refused here.
        node->fKeys.push_back(Advance().fText);
        Expect(JMESPathTokenKind::kColon);
        AddChild(*node, Expression(0));
        if (Current().fKind == JMESPathTokenKind::kRightBrace) break;
        Expect(JMESPathTokenKind::kComma);
    }
    Advance();
    return node;
}

// The name has already been parsed as a field node; only its text and position are taken over, so
// errors about the function point to its name and not to the parenthesis.
JMESPathParser::NodePtr JMESPathParser::ParseFunction(NodePtr name, std::size_t parenPosition)
{
    if (name->fKind != JMESPathNodeKind::kField) {
        throw JMESPathException(JMESPathErrorKind::kSyntax, "only a name can be called as a function", parenPosition);
    }
    NodePtr node = MakeNode(JMESPathNodeKind::kFunction, name->fPosition);
    node->fName = name->fName;
    // The empty argument list needs its own branch, because Expression would refuse the closing
    // parenthesis.
    if (Current().fKind == JMESPathTokenKind::kRightParen) {
        Advance();
    } else {
        while (true) {
            AddChild(*node, Expression(0));
            if (Current().fKind == JMESPathTokenKind::kRightParen) break;
            Expect(JMESPathTokenKind::kComma);
        }
        Advance();
    }
    // Looked up after the arguments, so a syntax error inside them is reported before an unknown
    // name. The number of arguments is known only now as well.
    node->fFunction = JMESPathFunctions::Find(node->fName);
    if (!node->fFunction) {
        throw JMESPathException(JMESPathErrorKind::kUnknownFunction, "there is no function " + node->fName + "()",
                                node->fPosition);
    }
    JMESPathFunctions::CheckArity(*node->fFunction, node->fChildren.size(), node->fPosition);
    return node;
}

// The condition is parsed before the right side because it comes first in the text, but is handed
// over last, to end up as child 2.
JMESPathParser::NodePtr JMESPathParser::ParseFilter(NodePtr left, std::size_t position)
{
    NodePtr condition = Expression(0);
    Expect(JMESPathTokenKind::kRightBracket);
    NodePtr right = ParseProjectionRight(BindingPower(JMESPathTokenKind::kFilter));
    return OverResultOf(JMESPathNodeKind::kFilterProjection, position, std::move(left), std::move(right),
                        std::move(condition));
}

// Reads what a projection applies to each element. When the next token ends the projection, this
// is a current node, so each element is passed on unchanged.
JMESPathParser::NodePtr JMESPathParser::ParseProjectionRight(int bindingPower)
{
    const JMESPathToken& token = Current();
    if (BindingPower(token.fKind) < kProjectionStop) return CurrentNode(token.fPosition);
    if (token.fKind == JMESPathTokenKind::kLeftBracket || token.fKind == JMESPathTokenKind::kFilter) {
        // The bracket is not consumed: Expression meets it as a prefix, where it works on the
        // current element. So "a[*][0]" takes the first item of each element, not the first
        // element of the result.
        return Expression(bindingPower);
    }
    if (token.fKind == JMESPathTokenKind::kDot) {
        Advance();
        return ParseDotRight(bindingPower);
    }
    Unexpected(token);
}

// Reads what may follow a dot, which the caller has already consumed. Names and stars are left for
// Expression to consume, while for a multi-select the opening bracket is consumed here, as the
// parsers called expect to start after it.
JMESPathParser::NodePtr JMESPathParser::ParseDotRight(int bindingPower)
{
    const JMESPathToken& token = Current();
    const std::size_t position = token.fPosition;
    if (IsIdentifier(token.fKind) || token.fKind == JMESPathTokenKind::kStar) return Expression(bindingPower);
    if (token.fKind == JMESPathTokenKind::kLeftBracket) {
        Advance();
        return ParseMultiSelectList(position);
    }
    if (token.fKind == JMESPathTokenKind::kLeftBrace) {
        Advance();
        return ParseMultiSelectHash(position);
    }
    Unexpected(token);
}

// Applies `right` to the result of `left`. A current node at the left adds nothing and is dropped,
// so "@.a" gives the same tree as "a". In "a.b.c" the c is appended to the node holding a and b,
// and a long path stays at the same height.
JMESPathParser::NodePtr JMESPathParser::Subscript(NodePtr left, NodePtr right)
{
    if (left->fKind == JMESPathNodeKind::kCurrent) return right;
    if (left->fKind == JMESPathNodeKind::kSubExpression) {
        AddChild(*left, std::move(right));
        return left;
    }
    const std::size_t position = left->fPosition;
    return MakeNode(JMESPathNodeKind::kSubExpression, position, std::move(left), std::move(right));
}

JMESPathParser::NodePtr JMESPathParser::ProjectIfSlice(NodePtr left, NodePtr index)
{
    // The kind must be read before the node is moved into Subscript, whose result may be a
    // different node.
    const bool isSlice = index->fKind == JMESPathNodeKind::kSlice;
    NodePtr subscripted = Subscript(std::move(left), std::move(index));
    if (!isSlice) return subscripted;
    const std::size_t position = subscripted->fPosition;
    // A slice gives an array, so the rest of the path applies to each of its elements: "a[0:2].b"
    // takes b from the first two. After a plain index the path simply goes on from the one
    // element.
    NodePtr right = ParseProjectionRight(BindingPower(JMESPathTokenKind::kStar));
    return OverResultOf(JMESPathNodeKind::kListProjection, position, std::move(subscripted), std::move(right));
}
