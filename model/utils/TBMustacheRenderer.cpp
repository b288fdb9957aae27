/*
 * Turns template text into output in stages: the text is cut into tokens, lines holding nothing
 * but control tags lose their blanks, the flat list becomes a tree of sections, and a renderer
 * walks that tree with a stack of contexts for looking up names. Delimiter changes matter only
 * while cutting, and standalone lines must be stripped before the tree is built, because the tree
 * no longer shows where lines end. Rendering counts its work and leaves by an exception once the
 * limit is passed.
 */
#include "TBMustacheRenderer.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class TokenType {
    kText,
    kVariable,
    kUnescapedVariable,
    kSectionOpen,
    kInvertedOpen,
    kSectionClose,
    kComment,
    kPartial,
    kDelimiterChange
};

struct Token {
    TokenType fType = TokenType::kText;
    std::string fText;  // text tokens: the text; tags: the name
    bool fEndsLine = false;
    bool fBlank = false;  // a text token of blanks and line ends only
};

bool IsBlankText(const std::string& text)
{
    return text.find_first_not_of(" \r\n\t") == std::string::npos;
}

// Strips spaces only; a tab or line end inside a tag stays part of its name. Text of nothing but
// spaces gives an empty string.
std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Good for one run: the current delimiters and the collected tokens are its state, and Run moves
// the tokens out at the end.
class Tokenizer {
public:
    std::vector<Token> Run(const std::string& text)
    {
        std::size_t textStart = 0;
        std::size_t pos = 0;
        while (pos < text.size()) {
            if (text.compare(pos, fOpen.size(), fOpen) != 0) {
                ++pos;
                continue;
            }
            const std::size_t inner = pos + fOpen.size();
            // A triple mustache ends with "}" before the closing delimiter.
            std::size_t close = std::string::npos;
            // For "{{{a}}}" `inner` is at "{a}}}". The search finds the first "}", and stepping
            // one further leaves "{a}" as the content and "}}" as the closing delimiter.
            if (inner < text.size() && text[inner] == '{') {
                close = text.find("}" + fClose, inner);
                if (close != std::string::npos) ++close;
            }
            if (close == std::string::npos) close = text.find(fClose, inner);
            // A tag that is never closed ends the scan; the text from textStart on, opening
            // delimiter included, is then added as plain text.
            if (close == std::string::npos) break;
            // The text before the tag goes in first, since the tokens must stay in template order.
            AddText(text.substr(textStart, pos - textStart));
            // The tag may change the delimiters: step over the one that closed it first.
            pos = close + fClose.size();
            textStart = pos;
            AddTag(text.substr(inner, close - inner));
        }
        AddText(text.substr(textStart));
        return std::move(fTokens);
    }

private:
    // Text is cut after every line end, so that standalone lines can be found.
    void AddText(const std::string& text)
    {
        // "a\nb" becomes "a\n", which ends its line, and "b", which does not. Empty text adds no
        // token, so back() below has a character to read.
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            end = end == std::string::npos ? text.size() : end + 1;
            Token token;
            token.fText = text.substr(start, end - start);
            token.fEndsLine = token.fText.back() == '\n';
            token.fBlank = IsBlankText(token.fText);
            fTokens.push_back(std::move(token));
            start = end;
        }
    }

    void AddTag(const std::string& content)
    {
        Token token;
        // The size test keeps a lone "=" from serving as both ends, which would make size() - 2
        // wrap around.
        if (content.size() >= 2 && content.front() == '=' && content.back() == '=') {
            token.fType = TokenType::kDelimiterChange;
            ChangeDelimiters(content.substr(1, content.size() - 2));
        } else if (content.size() >= 2 && content.front() == '{' && content.back() == '}') {
            token.fType = TokenType::kUnescapedVariable;
            token.fText = Trim(content.substr(1, content.size() - 2));
        } else {
            const std::string trimmed = Trim(content);
            token.fType = TokenType::kVariable;
            // One character is skipped for a tag with a leading sign; the default case sets this
            // back to 0 so that a plain variable keeps its first letter.
            std::size_t nameStart = 1;
            // An empty tag has no front character; the '\0' sends it to the default case as a
            // variable with an empty name.
            switch (trimmed.empty() ? '\0' : trimmed.front()) {
                case '#':
                    token.fType = TokenType::kSectionOpen;
                    break;
                case '^':
                    token.fType = TokenType::kInvertedOpen;
                    break;
                case '/':
                    token.fType = TokenType::kSectionClose;
                    break;
                case '&':
                    token.fType = TokenType::kUnescapedVariable;
                    break;
                case '!':
                    token.fType = TokenType::kComment;
                    break;
                case '>':
                    token.fType = TokenType::kPartial;
                    break;
                default:
                    nameStart = 0;
                    break;
            }
            // The second trim lets "# name" and "#name" give the same name.
            token.fText = Trim(trimmed.substr(std::min(nameStart, trimmed.size())));
        }
        fTokens.push_back(std::move(token));
    }

    void ChangeDelimiters(const std::string& content)
    {
        std::istringstream words(content);
        std::string open;
        std::string close;
        // Both words are needed, otherwise the old delimiters stay in force. "<% %>" sets the pair
        // for the tags that follow; further words are ignored.
        if (words >> open >> close) {
            fOpen = open;
            fClose = close;
        }
    }

    std::string fOpen = "{{";
    std::string fClose = "}}";
    std::vector<Token> fTokens;
};

// Variables are not control tags: they can write output, so a line that holds one keeps its blanks
// and its line end.
bool IsControlTag(TokenType type)
{
    return type != TokenType::kText && type != TokenType::kVariable && type != TokenType::kUnescapedVariable;
}

// A line that holds control tags (sections, comments, partials, delimiter changes) and
// otherwise only blanks disappears entirely, its line end included.
std::vector<Token> StripStandaloneLines(std::vector<Token> tokens)
{
    std::vector<Token> kept;
    kept.reserve(tokens.size());
    std::size_t lineStart = 0;
    bool hasControl = false;
    bool hasContent = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (IsControlTag(tokens[i].fType)) {
            hasControl = true;
        } else if (tokens[i].fType != TokenType::kText || !tokens[i].fBlank) {
            hasContent = true;
        }
        // A line closes at a token with a line end or at the last token, so a final line without a
        // line end is judged too.
        if (!tokens[i].fEndsLine && i + 1 != tokens.size()) continue;
        const bool standalone = hasControl && !hasContent;
        for (std::size_t k = lineStart; k <= i; ++k) {
            // Only the blanks go; the tags stay because the tree is built from them. In "
            // {{#a}}\n" the two spaces and the line end are dropped and the section opening is
            // kept.
            const bool blankText = tokens[k].fType == TokenType::kText && tokens[k].fBlank;
            if (!(standalone && blankText)) kept.push_back(std::move(tokens[k]));
        }
        lineStart = i + 1;
        hasControl = hasContent = false;
    }
    return kept;
}

struct Element {
    // Points into the token vector given to BuildTree, which must outlive the tree and must not be
    // changed meanwhile.
    const Token* fToken = nullptr;
    std::vector<Element> fChildren;  // sections: their content
};

// Rendering and releasing the tree recurse along nested sections, and so does looking up
// a dotted name along its parts; templates come from data source settings, so both are
// bounded before the stack is.
constexpr std::size_t kMaxDepth = 256;

// Sections nest by count, as mstch matches them: any opening deepens, any closing ends
// the innermost. A section without its end renders nothing, and so does a template whose
// sections nest deeper than kMaxDepth.
std::vector<Element> BuildTree(const std::vector<Token>& tokens)
{
    std::vector<Element> root;
    // A section stays here until its end is met and only then moves into its parent, which is why
    // one without an end vanishes together with its content.
    std::vector<Element> open;  // the sections being filled, innermost last
    // Worked out anew at each use, because pushing or popping `open` changes the target and can
    // move the elements.
    auto current = [&]() -> std::vector<Element>& { return open.empty() ? root : open.back().fChildren; };
    for (const Token& token : tokens) {
        if (token.fType == TokenType::kSectionOpen || token.fType == TokenType::kInvertedOpen) {
            // 256 sections may be open at once; the 257th opening gives up the whole tree, not
            // just that section.
            if (open.size() == kMaxDepth) return {};
            open.push_back(Element{&token, {}});
        } else if (token.fType == TokenType::kSectionClose) {
            // A closing tag with no section open is ignored.
            if (open.empty()) continue;
            // The section is moved out before the pop destroys its slot, and after the pop
            // current() is its parent, or the root.
            Element done = std::move(open.back());
            open.pop_back();
            current().push_back(std::move(done));
        } else if (token.fType == TokenType::kText || token.fType == TokenType::kVariable ||
                   token.fType == TokenType::kUnescapedVariable) {
            current().push_back(Element{&token, {}});
        }
    }
    return root;
}

// Works in a single pass over the input, so the "&" of an entity just written is not escaped
// again: "a<b" becomes "a&lt;b". Other bytes pass unchanged, which keeps UTF-8 sequences whole.
std::string EscapeHTML(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '\'':
                out += "&#39;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '/':
                out += "&#x2F;";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

// Decides between a section and its inverted form: null, zero, false, the empty string and the
// empty list count as empty. A map does not, even one without members, so a section over it is
// rendered.
bool IsEmpty(const mstch::node& node)
{
    if (boost::get<std::nullptr_t>(&node)) return true;
    if (const auto* value = boost::get<int>(&node)) return *value == 0;
    if (const auto* value = boost::get<double>(&node)) return *value == 0;
    if (const auto* value = boost::get<bool>(&node)) return !*value;
    if (const auto* value = boost::get<std::string>(&node)) return value->empty();
    if (const auto* value = boost::get<mstch::array>(&node)) return value->empty();
    return false;
}

// Keeps the contexts as a stack of pointers, innermost last. It owns none of the nodes, so the
// context given to the constructor must outlive the rendering.
class Renderer {
public:
    explicit Renderer(const mstch::node& context) { fStack.push_back(&context); }

    std::string Render(const std::vector<Element>& elements)
    {
        std::string out;
        for (const Element& element : elements) RenderElement(element, out);
        return out;
    }

private:
    // Exactly kMaxSteps steps pass and the next one throws. The counter is mutable because the
    // const lookups are charged as well.
    void Charge(std::size_t steps) const
    {
        fSteps += steps;
        if (fSteps > TBMustacheRenderer::kMaxSteps) throw TBMustacheRenderer::TooMuchWork();
    }

    void Write(const std::string& text, std::string& out) const
    {
        // Charged before the append, so that output beyond the limit is never added.
        Charge(text.size());
        out += text;
    }

    void RenderElement(const Element& element, std::string& out)
    {
        Charge(1);
        const Token& token = *element.fToken;
        switch (token.fType) {
            case TokenType::kText:
                Write(token.fText, out);
                break;
            case TokenType::kVariable:
                Write(Stringify(Find(token.fText), true), out);
                break;
            case TokenType::kUnescapedVariable:
                Write(Stringify(Find(token.fText), false), out);
                break;
            case TokenType::kSectionOpen:
                RenderSection(element, out);
                break;
            case TokenType::kInvertedOpen:
                // The null context makes "." render nothing inside an inverted section, while
                // other names are still found in the contexts further out.
                if (IsEmpty(Find(token.fText))) RenderWith(kNull, element.fChildren, out);
                break;
            default:
                break;
        }
    }

    void RenderSection(const Element& element, std::string& out)
    {
        const mstch::node& node = Find(element.fToken->fText);
        if (IsEmpty(node)) return;
        const auto* items = boost::get<mstch::array>(&node);
        // A value that is not a list gives one pass with itself as the context: where `a` is a map
        // with b = 1, "{{#a}}{{b}}{{/a}}" gives "1".
        if (!items) {
            RenderWith(node, element.fChildren, out);
            return;
        }
        // Each item is the context of one pass; an item that is itself a list is not unrolled.
        for (const mstch::node& item : *items) RenderWith(item, element.fChildren, out);
    }

    void RenderWith(const mstch::node& node, const std::vector<Element>& elements, std::string& out)
    {
        // Push and pop must stay paired, or later siblings would see this context. When
        // TooMuchWork skips the pop, the renderer itself is discarded with its stack.
        fStack.push_back(&node);
        for (const Element& element : elements) RenderElement(element, out);
        fStack.pop_back();
    }

    const mstch::node* Member(const mstch::node& node, const std::string& name) const
    {
        Charge(1);
        if (name == ".") return &node;
        const auto* map = boost::get<mstch::map>(&node);
        if (!map) return nullptr;
        auto it = map->find(name);
        // A member that exists but holds null still counts as found, and so hides a member of the
        // same name further out.
        return it == map->end() ? nullptr : &it->second;
    }

    // "a.b.c": the prefix is looked up like any name, the last part only inside it. A name
    // of more than kMaxDepth parts names nothing.
    const mstch::node& Find(const std::string& name) const
    {
        // The dots are counted before the lookup starts, because FindParts calls itself once for
        // each of them.
        if (static_cast<std::size_t>(std::count(name.begin(), name.end(), '.')) > kMaxDepth) return kNull;
        Charge(name.size());
        return FindParts(name, name.size());
    }

    // The name's first `length` characters. Prefixes are not copied: a long name repeated
    // by sections would otherwise cost its length again for each of its parts.
    const mstch::node& FindParts(const std::string& name, std::size_t length) const
    {
        // For "a.b.c" the calls go down to "a", which is searched through the stack; then `b` is
        // looked for inside that node and `c` inside the result. If the innermost `a` has no `b`,
        // an outer `a` is not tried.
        const std::string_view prefix(name.data(), length);
        const std::size_t dot = prefix.rfind('.');
        if (prefix != "." && dot != std::string_view::npos) {
            const mstch::node* member =
                Member(FindParts(name, dot), std::string(prefix.substr(dot + 1)));
            // A missing part yields the null node, in which the remaining parts find nothing
            // either, so a broken path renders as empty text.
            return member ? *member : kNull;
        }
        const std::string copied = length == name.size() ? std::string() : std::string(prefix);
        // A name without dots is used by reference; only a shortened prefix needs a string of its
        // own for the map lookup.
        const std::string& part = length == name.size() ? name : copied;
        // Innermost context first, so that a list item's own member wins over one of the same name
        // outside the list.
        for (auto it = fStack.rbegin(); it != fStack.rend(); ++it) {
            if (const mstch::node* member = Member(**it, part)) return *member;
        }
        return kNull;
    }

    // Null, lists and maps give empty text. Only strings are escaped, as the text of numbers and
    // booleans holds none of the escaped characters.
    static std::string Stringify(const mstch::node& node, bool escape)
    {
        if (const auto* value = boost::get<std::string>(&node)) return escape ? EscapeHTML(*value) : *value;
        if (const auto* value = boost::get<int>(&node)) return std::to_string(*value);
        if (const auto* value = boost::get<bool>(&node)) return *value ? "true" : "false";
        // The shortest text that reads back as the same number, where mstch would cut
        // it to six digits ("1.23457e+06" for 1234567.5).
        if (const auto* value = boost::get<double>(&node)) {
            // The shortest form of a double takes at most 24 characters, so the conversion fits
            // and its error code needs no check.
            char text[32];
            const auto written = std::to_chars(text, text + sizeof text, *value);
            return std::string(text, written.ptr);
        }
        return {};
    }

    // Lookups return references, so "not found" needs a node that lasts beyond the call.
    static inline const mstch::node kNull = nullptr;
    std::vector<const mstch::node*> fStack;
    mutable std::size_t fSteps = 0;
};

}  // namespace

TBMustacheRenderer::TooMuchWork::TooMuchWork()
    : std::runtime_error("Template rendering stopped after " + std::to_string(kMaxSteps) +
                         " steps: its sections repeat over lists too often")
{
}

// Each call starts with a fresh tokenizer and renderer, so neither changed delimiters nor used-up
// steps carry over to the next template. TooMuchWork passes through to the caller.
std::string TBMustacheRenderer::Render(const std::string& templateText, const mstch::node& context)
{
    const std::vector<Token> tokens = StripStandaloneLines(Tokenizer().Run(templateText));
    return Renderer(context).Render(BuildTree(tokens));
}
