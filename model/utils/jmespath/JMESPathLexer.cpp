/*
 * Turns the text of an expression into a flat list of tokens in one pass from left to right. The
 * whole text is first checked for UTF-8; then a scanner skips blanks, picks the kind of token from
 * its first character and moves its position past what it consumed. Quoted forms are decoded on
 * the way, two of them through the JSON parser, so that the tokens own finished values and do not
 * point into the expression. The first fault throws and no partial list comes back.
 */
#include "JMESPathLexer.h"

#include "JMESPathException.h"

#include <limits>

namespace {

// Indices and slice bounds beyond this are clamped: no array comes near it, and the
// arithmetic on them (adding an array length) cannot overflow.
constexpr std::int64_t kNumberLimit = std::int64_t{1} << 62;

// Names without quotes are ASCII only. The bytes of a multi-byte character match none of these
// ranges, so a name such as "é" has to be written as a quoted identifier.
bool IsIdentifierStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsIdentifierChar(char c)
{
    return IsIdentifierStart(c) || (c >= '0' && c <= '9');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The deepest nesting accepted in a JSON literal: 256 open brackets pass, the 257th is refused.
constexpr int kMaxLiteralDepth = 256;

// Whether the arrays and objects of JSON text nest at most `limit` deep; brackets inside
// strings do not count.
bool NestedAtMost(std::string_view json, int limit)
{
    // Only the depth is tracked, not whether brackets pair up; the JSON parser that runs
    // afterwards rejects mismatched ones. The text [[1],{}] reaches depth 2.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            // The character after a backslash is skipped, so that an escaped quote does not end
            // the string and expose brackets that belong to its text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // Stops at the first bracket past the limit, without reading the rest.
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

[[noreturn]] void Fail(const std::string& detail, std::size_t position)
{
    throw JMESPathException(JMESPathErrorKind::kSyntax, detail, position);
}

// Offset of the first byte that does not belong to well-formed UTF-8, or npos. Raw strings
// and names are copied into results as they stand, so they must already be valid text.
std::size_t FindInvalidUTF8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t minimum = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // 0x80 to 0xBF can only continue a character, and 0xC0 and 0xC1 could only start an
        // overlong form of an ASCII one, so two-byte leads begin at 0xC2.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            minimum = 0x10000;
        } else {
            return i;
        }
        // A character cut off by the end of the text is invalid, and this check keeps the loop
        // below from reading past it.
        if (i + length > text.size()) return i;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3
        // and 4. For E2 82 AC that gives 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364,
        // which is U+20AC.
        std::uint32_t code = lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return i;
            code = (code << 6) | (next & 0x3F);
        }
        // Refuses overlong forms (E0 80 80 would decode to 0, below 0x800), values beyond the
        // Unicode range, and surrogates, which UTF-8 does not allow.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return i;
        i += length;
    }
    return std::string_view::npos;
}

// Holds the read position for one expression. Each token method starts with fPos on the token's
// first character and leaves it just after the last one. The view must outlive the scanner.
class Scanner {
public:
    explicit Scanner(std::string_view expression) : fText(expression) {}

    std::vector<JMESPathToken> Run()
    {
        std::vector<JMESPathToken> tokens;
        while (true) {
            while (fPos < fText.size() && IsBlank(fText[fPos])) ++fPos;
            if (fPos >= fText.size()) break;
            tokens.push_back(Next());
        }
        // The closing token sits one past the last byte, so an error about missing input points to
        // the end. An empty or blank expression yields this token alone.
        JMESPathToken end;
        end.fKind = JMESPathTokenKind::kEnd;
        end.fPosition = fText.size();
        tokens.push_back(std::move(end));
        return tokens;
    }

private:
    // Past the end this gives '\0', which equals none of the characters it is compared with, so
    // callers need no length check of their own.
    char Peek(std::size_t ahead = 0) const { return fPos + ahead < fText.size() ? fText[fPos + ahead] : '\0'; }

    // Besides building the token this moves fPos, so any look at the following characters must
    // come before the call.
    JMESPathToken Make(JMESPathTokenKind kind, std::size_t start, std::size_t length)
    {
        JMESPathToken token;
        token.fKind = kind;
        token.fPosition = start;
        fPos = start + length;
        return token;
    }

    // One of two tokens: `two` when the next character is `second`, else `one`.
    JMESPathToken Either(char second, JMESPathTokenKind two, JMESPathTokenKind one)
    {
        const std::size_t start = fPos;
        if (Peek(1) == second) return Make(two, start, 2);
        return Make(one, start, 1);
    }

    // Needs fPos on a character that is not blank. Names and numbers are tried first, since they
    // start with a range of characters; the rest is decided by a single one.
    JMESPathToken Next()
    {
        const std::size_t start = fPos;
        const char c = fText[fPos];
        if (IsIdentifierStart(c)) return Identifier();
        if (IsDigit(c) || c == '-') return Number();
        switch (c) {
            case '.':
                return Make(JMESPathTokenKind::kDot, start, 1);
            case '*':
                return Make(JMESPathTokenKind::kStar, start, 1);
            case ']':
                return Make(JMESPathTokenKind::kRightBracket, start, 1);
            case '{':
                return Make(JMESPathTokenKind::kLeftBrace, start, 1);
            case '}':
                return Make(JMESPathTokenKind::kRightBrace, start, 1);
            case '(':
                return Make(JMESPathTokenKind::kLeftParen, start, 1);
            case ')':
                return Make(JMESPathTokenKind::kRightParen, start, 1);
            case ',':
                return Make(JMESPathTokenKind::kComma, start, 1);
            case ':':
                return Make(JMESPathTokenKind::kColon, start, 1);
            case '@':
                return Make(JMESPathTokenKind::kCurrent, start, 1);
            case '[':
                // The two-character forms must touch: "[]" is one flatten token, while "[ ]" gives
                // two separate brackets.
                if (Peek(1) == ']') return Make(JMESPathTokenKind::kFlatten, start, 2);
                if (Peek(1) == '?') return Make(JMESPathTokenKind::kFilter, start, 2);
                return Make(JMESPathTokenKind::kLeftBracket, start, 1);
            case '|':
                return Either('|', JMESPathTokenKind::kOr, JMESPathTokenKind::kPipe);
            case '&':
                return Either('&', JMESPathTokenKind::kAnd, JMESPathTokenKind::kExpressionReference);
            case '!':
                return Either('=', JMESPathTokenKind::kNotEqual, JMESPathTokenKind::kNot);
            case '<':
                return Either('=', JMESPathTokenKind::kLessOrEqual, JMESPathTokenKind::kLess);
            case '>':
                return Either('=', JMESPathTokenKind::kGreaterOrEqual, JMESPathTokenKind::kGreater);
            case '=':
                if (Peek(1) == '=') return Make(JMESPathTokenKind::kEqual, start, 2);
                // Fail does not return, so this case cannot run on into the next one.
                Fail("'=' is no operator (did you mean '=='?)", start);
            case '"':
                return QuotedIdentifier();
            case '\'':
                return RawString();
            case '`':
                return Literal();
            default:
                break;
        }
        Fail(std::string("unexpected character '") + c + "'", start);
    }

    JMESPathToken Identifier()
    {
        const std::size_t start = fPos;
        std::size_t end = start;
        while (end < fText.size() && IsIdentifierChar(fText[end])) ++end;
        JMESPathToken token = Make(JMESPathTokenKind::kUnquotedIdentifier, start, end - start);
        token.fText.assign(fText.substr(start, end - start));
        return token;
    }

    // Reads an optional minus and a run of digits. Fractions and exponents are not part of a
    // number here; "1.5" gives a number, a dot and a number.
    JMESPathToken Number()
    {
        const std::size_t start = fPos;
        std::size_t end = start;
        const bool negative = fText[end] == '-';
        if (negative) ++end;
        if (end >= fText.size() || !IsDigit(fText[end])) Fail("'-' must be followed by digits", start);
        std::int64_t magnitude = 0;
        for (; end < fText.size() && IsDigit(fText[end]); ++end) {
            // The test comes before the multiplication, so magnitude * 10 cannot overflow. Once at
            // the limit the value stays there, as the limit is itself above a tenth of it, and the
            // remaining digits are still consumed.
            magnitude = magnitude <= kNumberLimit / 10 ? magnitude * 10 + (fText[end] - '0') : kNumberLimit;
        }
        JMESPathToken token = Make(JMESPathTokenKind::kNumber, start, end - start);
        token.fNumber = negative ? -magnitude : magnitude;
        return token;
    }

    // The text between the opening delimiter at fPos and the next unescaped one; a
    // backslash keeps itself and the character after it. fPos moves past the closing one.
    std::string Delimited(char delimiter, const char* what)
    {
        const std::size_t start = fPos;
        std::string text;
        std::size_t i = start + 1;
        while (true) {
            // The error points to the opening delimiter, since the end of the text says little
            // about which quote was left open.
            if (i >= fText.size()) Fail(std::string("unclosed ") + what, start);
            const char c = fText[i];
            if (c == delimiter) break;
            if (c == '\\') {
                if (i + 1 >= fText.size()) Fail(std::string("unclosed ") + what, start);
                // The pair is kept whole, because what an escape means differs between the
                // callers: JSON decodes its own, the other forms only undo the delimiter.
                text += c;
                ++i;
            }
            text += fText[i];
            ++i;
        }
        fPos = i + 1;
        return text;
    }

    // Removes the backslash in front of a delimiter and leaves every other escape as written. With
    // a single quote as delimiter, it\'s becomes it's, while \n stays two characters.
    static std::string Unescape(const std::string& text, char delimiter)
    {
        std::string out;
        out.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == delimiter) {
                out += delimiter;
                ++i;
            } else {
                out += text[i];
            }
        }
        return out;
    }

    JMESPathToken QuotedIdentifier()
    {
        const std::size_t start = fPos;
        const std::string body = Delimited('"', "quoted identifier");
        JMESPathValue name = JMESPathValue::parse("\"" + body + "\"", nullptr, false);
        if (name.is_discarded() || !name.is_string()) Fail("invalid quoted identifier", start);
        JMESPathToken token;
        token.fKind = JMESPathTokenKind::kQuotedIdentifier;
        token.fPosition = start;
        token.fText = name.get<std::string>();
        return token;
    }

    // The text becomes a string value without going through JSON, so a raw string '1' is the
    // string "1", whereas the literal `1` is a number.
    JMESPathToken RawString()
    {
        const std::size_t start = fPos;
        JMESPathToken token;
        token.fKind = JMESPathTokenKind::kLiteral;
        token.fPosition = start;
        token.fValue = Unescape(Delimited('\'', "raw string"), '\'');
        return token;
    }

    JMESPathToken Literal()
    {
        const std::size_t start = fPos;
        // Escaped backticks have to be undone before parsing, as \` is no valid JSON escape.
        // Escapes such as \n pass through and are decoded by the JSON parser.
        const std::string json = Unescape(Delimited('`', "literal"), '`');
        // Searching and releasing values recurse along their nesting, as compiling does
        // along the expression's.
        if (!NestedAtMost(json, kMaxLiteralDepth)) Fail("literal is nested too deeply", start);
        JMESPathValue value = JMESPathValue::parse(json, nullptr, false);
        if (value.is_discarded()) Fail("literal is not valid JSON", start);
        JMESPathToken token;
        token.fKind = JMESPathTokenKind::kLiteral;
        token.fPosition = start;
        token.fValue = std::move(value);
        return token;
    }

    std::string_view fText;
    std::size_t fPos = 0;
};

}  // namespace

std::vector<JMESPathToken> JMESPathLexer::Tokenize(std::string_view expression)
{
    // Checked once for the whole text, so the scanner can copy bytes into names and strings
    // without looking at their encoding again.
    const std::size_t invalid = FindInvalidUTF8(expression);
    if (invalid != std::string_view::npos) Fail("the expression is not valid UTF-8", invalid);
    return Scanner(expression).Run();
}

const char* JMESPathLexer::Describe(JMESPathTokenKind kind)
{
    switch (kind) {
        case JMESPathTokenKind::kEnd:
            return "the end of the expression";
        case JMESPathTokenKind::kUnquotedIdentifier:
            return "an identifier";
        case JMESPathTokenKind::kQuotedIdentifier:
            return "a quoted identifier";
        case JMESPathTokenKind::kNumber:
            return "a number";
        case JMESPathTokenKind::kLiteral:
            return "a literal";
        case JMESPathTokenKind::kDot:
            return "'.'";
        case JMESPathTokenKind::kStar:
            return "'*'";
        case JMESPathTokenKind::kFlatten:
            return "'[]'";
        case JMESPathTokenKind::kFilter:
            return "'[?'";
        case JMESPathTokenKind::kLeftBracket:
            return "'['";
        case JMESPathTokenKind::kRightBracket:
            return "']'";
        case JMESPathTokenKind::kLeftBrace:
            return "'{'";
        case JMESPathTokenKind::kRightBrace:
            return "'}'";
        case JMESPathTokenKind::kLeftParen:
            return "'('";
        case JMESPathTokenKind::kRightParen:
            return "')'";
        case JMESPathTokenKind::kComma:
            return "','";
        case JMESPathTokenKind::kColon:
            return "':'";
        case JMESPathTokenKind::kPipe:
            return "'|'";
        case JMESPathTokenKind::kOr:
            return "'||'";
        case JMESPathTokenKind::kAnd:
            return "'&&'";
        case JMESPathTokenKind::kNot:
            return "'!'";
        case JMESPathTokenKind::kCurrent:
            return "'@'";
        case JMESPathTokenKind::kExpressionReference:
            return "'&'";
        case JMESPathTokenKind::kEqual:
            return "'=='";
        case JMESPathTokenKind::kNotEqual:
            return "'!='";
        case JMESPathTokenKind::kLess:
            return "'<'";
        case JMESPathTokenKind::kLessOrEqual:
            return "'<='";
        case JMESPathTokenKind::kGreater:
            return "'>'";
        case JMESPathTokenKind::kGreaterOrEqual:
            return "'>='";
    }
    // Reached only for a value outside the enumeration, since the switch names each of its kinds.
    return "a token";
}
