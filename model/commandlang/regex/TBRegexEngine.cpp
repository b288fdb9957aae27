// The calls of libtzmodel_regex.so over Boost.Regex (see TBRegexCalls.h).

#include "TBRegexCalls.h"

#include <boost/regex.hpp>

#include <iterator>
#include <memory>
#include <stdexcept>

// Runs Boost.Regex behind a table of function pointers. Compile makes an expression, the searching
// and replacing calls borrow it by reference, and Free ends its life. The calls that run the
// engine turn its exceptions into return values. Replace also steers the engine through its
// iterators: CountedIterator limits what is read and BoundedAppender what is written, and each
// stops the work by throwing from inside the engine.
struct TBRegexExpression {
    boost::wregex fExpression;
};

namespace {

TBRegexExpression* Compile(const std::wstring& pattern, bool ignoreCase, const std::locale* locale,
                           std::string& error)
{
    try {
        // The unique_ptr frees the object when assign throws on a bad pattern; release hands it to
        // the caller, who must give it back to Free.
        auto made = std::make_unique<TBRegexExpression>();
        boost::regex_constants::syntax_option_type flags = boost::regex_constants::perl;
        if (ignoreCase) {
            // Must come before assign: imbue discards a pattern already compiled, and the locale
            // takes effect while the pattern is being compiled. Without ignoreCase the locale is
            // not used at all.
            if (locale) made->fExpression.imbue(*locale);
            flags |= boost::regex_constants::icase;
        }
        made->fExpression.assign(pattern, flags);
        return made.release();
    } catch (const std::exception& failure) {
        error = failure.what();
        return nullptr;
    }
}

void Free(TBRegexExpression* expression)
{
    // Null is accepted, so the result of a failed Compile may be passed.
    delete expression;
}

bool Search(const TBRegexExpression& expression, std::wstring_view text, std::vector<TBRegexGroup>& groups)
{
    // Cleared first, so that every false return leaves no groups from an earlier search.
    groups.clear();
    boost::match_results<std::wstring_view::const_iterator> found;
    try {
        if (!boost::regex_search(text.begin(), text.end(), found, expression.fExpression)) return false;
    } catch (const std::exception&) {
        return false;
    }
    groups.resize(found.size());
    for (std::size_t group = 0; group < found.size(); ++group) {
        // A group that took no part keeps position -1 and length 0. For (a)|(b) on "xb", groups 0
        // and 2 are at position 1 with length 1, while group 1 stays at -1.
        if (!found[static_cast<int>(group)].matched) continue;
        groups[group].fPosition = found.position(group);
        groups[group].fLength = found.length(static_cast<int>(group));
    }
    return true;
}

bool EachMatch(const TBRegexExpression& expression, const std::wstring& text, const std::vector<std::wstring>& names,
               std::vector<std::vector<TBRegexGroup>>& matches, std::string& error)
{
    matches.clear();
    try {
        for (boost::wsregex_iterator match(text.begin(), text.end(), expression.fExpression), last; match != last;
             ++match) {
            // The entry gets one default group per name before any lookup, so its indexes follow
            // names and not the order of groups in the pattern.
            std::vector<TBRegexGroup>& groups = matches.emplace_back(names.size());
            for (std::size_t n = 0; n < names.size(); ++n) {
                const auto& sub = (*match)[names[n]];
                if (!sub.matched) continue;
                groups[n].fPosition = match->position(names[n]);
                groups[n].fLength = sub.length();
            }
        }
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
    return true;
}

// Not derived from std::exception, so the general handler in Replace can't mistake it for a
// failure of the engine.
struct TooLong {};

// Appends to a text and gives up as soon as it would pass its limit, so that a replacement
// that runs away costs no more memory than the limit.
class BoundedAppender {
public:
    using iterator_category = std::output_iterator_tag;
    using value_type = void;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = void;

    BoundedAppender(std::wstring& out, std::size_t limit) : fOut(&out), fLimit(limit) {}
    BoundedAppender& operator=(wchar_t c)
    {
        // Tested before appending: with a limit of 3 the third character still fits and the fourth
        // throws.
        if (fOut->size() >= fLimit) throw TooLong();
        fOut->push_back(c);
        return *this;
    }
    // Dereferencing and incrementing do nothing, so in the usual *it++ = c only the assignment
    // appends.
    BoundedAppender& operator*() { return *this; }
    BoundedAppender& operator++() { return *this; }
    BoundedAppender operator++(int) { return *this; }

private:
    // A pointer keeps the appender assignable, and copies made by the engine append to the same
    // string.
    std::wstring* fOut;
    std::size_t fLimit;
};

// Being a std::exception, it ends as kFailed in Replace.
struct TooComplex : std::runtime_error {
    TooComplex() : std::runtime_error("the replacement reads its text more often than allowed") {}
};

// A position in the text that counts each character read through it against the reads left:
// Boost bounds each search on its own, and a text of many matches, each found only after
// backtracking over the rest of the text, would take as many of those searches as it has
// matches.
class CountedIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = wchar_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const wchar_t*;
    using reference = const wchar_t&;

    CountedIterator() = default;
    CountedIterator(const wchar_t* at, std::ptrdiff_t* readsLeft) : fAt(at), fReadsLeft(readsLeft) {}

    reference operator*() const
    {
        // Counts down before testing: a limit of 2 allows two reads and the third throws. Reading
        // the same character again counts again, whereas moving and comparing are free.
        if (--*fReadsLeft < 0) throw TooComplex();
        return *fAt;
    }
    // Goes through operator*, so indexed reads are counted too.
    reference operator[](difference_type offset) const { return *(*this + offset); }
    CountedIterator& operator++()
    {
        ++fAt;
        return *this;
    }
    CountedIterator operator++(int)
    {
        CountedIterator was = *this;
        ++fAt;
        return was;
    }
    CountedIterator& operator--()
    {
        --fAt;
        return *this;
    }
    CountedIterator operator--(int)
    {
        CountedIterator was = *this;
        --fAt;
        return was;
    }
    CountedIterator& operator+=(difference_type offset)
    {
        fAt += offset;
        return *this;
    }
    CountedIterator& operator-=(difference_type offset)
    {
        fAt -= offset;
        return *this;
    }
    friend CountedIterator operator+(CountedIterator at, difference_type offset) { return at += offset; }
    friend CountedIterator operator+(difference_type offset, CountedIterator at) { return at += offset; }
    friend CountedIterator operator-(CountedIterator at, difference_type offset) { return at -= offset; }
    friend difference_type operator-(const CountedIterator& a, const CountedIterator& b) { return a.fAt - b.fAt; }
    friend bool operator==(const CountedIterator& a, const CountedIterator& b) { return a.fAt == b.fAt; }
    friend auto operator<=>(const CountedIterator& a, const CountedIterator& b) { return a.fAt <=> b.fAt; }

private:
    const wchar_t* fAt = nullptr;
    // Points at a counter local to Replace and shared by all copies, so an iterator must not be
    // read after that call ends.
    std::ptrdiff_t* fReadsLeft = nullptr;
};

TBRegexReplaced Replace(const TBRegexExpression& expression, const std::wstring& text, const std::wstring& format,
                        std::size_t limit, std::ptrdiff_t readLimit, std::wstring& out)
{
    // out must be a different string from text and format, since it is emptied before they are
    // read. After kTooLong or kFailed it holds the part written so far.
    out.clear();
    try {
        std::ptrdiff_t readsLeft = readLimit;
        const CountedIterator first(text.data(), &readsLeft);
        boost::regex_replace(BoundedAppender(out, limit), first, first + static_cast<std::ptrdiff_t>(text.size()),
                             expression.fExpression, format, boost::match_default);
        return TBRegexReplaced::kReplaced;
    } catch (const TooLong&) {
        return TBRegexReplaced::kTooLong;
    } catch (const std::exception&) {
        return TBRegexReplaced::kFailed;
    }
}

// Filled by position, so the order must follow the fields of TBRegexCalls.
const TBRegexCalls kCalls{&Compile, &Free, &Search, &EachMatch, &Replace};

}  // namespace

extern "C" __attribute__((visibility("default"))) const TBRegexCalls* TBRegexCallsOf()
{
    return &kCalls;
}
