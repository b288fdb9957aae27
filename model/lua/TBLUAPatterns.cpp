/*
 * Matches Lua patterns by recursive backtracking and builds find, match, gmatch and gsub on the
 * one matcher. Except for a plain-text find, an entry fills a MatchState with Prepare, calls
 * Restart before it tries a start position and then Match, which returns the end of the match or
 * null and leaves the captures in the state for PushCapture and PushCaptures. Step and StepOver
 * count the work and hand it on in batches; SpendRest pays what is left when a search ends.
 */
#include "TBLUAPatterns.h"

#include "TBLUARunLimits.h"

#include <lua.hpp>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Everything here raises Lua errors by a long jump: the functions keep nothing on their stacks
// that would need destroying.
namespace {

// Sizes the capture array; StartCapture raises an error on the thirty-third capture rather than
// write past it.
constexpr int kMaxCaptures = 32;
// A capture's length while it is open, and the mark of a position capture "()".
constexpr std::ptrdiff_t kCaptureOpen = -1;
// Negative like kCaptureOpen, so neither mark can be taken for a real length, which is zero or
// more.
constexpr std::ptrdiff_t kCapturePosition = -2;
// How deep the matcher may recurse; past it the pattern is "too complex", as Lua says.
constexpr int kMaxDepth = 200;
constexpr char kEscape = '%';
constexpr const char kSpecials[] = "^$*+?.([%-";
// Steps are handed to the run's limits in batches of this many.
constexpr int kStepBatch = 1024;

// Points into the subject and copies nothing, so the subject string must outlive it.
struct Capture {
    const char* fStart;
    std::ptrdiff_t fLength;
};

// The pointers stay fixed for a whole search, fLevel and fDepth start afresh at each start
// position, and fSteps runs on across positions.
struct MatchState {
    const char* fSubject;
    const char* fSubjectEnd;
    const char* fPatternEnd;
    lua_State* fLua;
    // Recursion levels still allowed: it counts down from kMaxDepth.
    int fDepth;
    // Captures begun so far, open or closed; array entries from here up hold nothing valid.
    int fLevel;
    int64_t fSteps;
    Capture fCaptures[kMaxCaptures];
};

// The ctype functions take 0 to 255, while a plain char may be signed: byte 0xE9 would reach them
// as -23.
unsigned char Byte(char c)
{
    return static_cast<unsigned char>(c);
}

// Leaves fLevel and fDepth unset, so Restart has to come before the first Match.
void Prepare(MatchState& ms, lua_State* L, const char* subject, size_t subjectLength, const char* pattern,
             size_t patternLength)
{
    ms.fLua = L;
    ms.fSubject = subject;
    ms.fSubjectEnd = subject + subjectLength;
    ms.fPatternEnd = pattern + patternLength;
    ms.fSteps = 0;
}

// fSteps is left alone, so the work of failed start positions keeps adding up towards a batch.
void Restart(MatchState& ms)
{
    ms.fLevel = 0;
    ms.fDepth = kMaxDepth;
}

void Step(MatchState& ms, int64_t steps = 1)
{
    ms.fSteps += steps;
    if (ms.fSteps < kStepBatch) return;
    steps = ms.fSteps;
    // Cleared before Spend, which may leave by a Lua error. With 1000 steps pending and 30 more,
    // all 1030 are spent and the count starts again at zero.
    ms.fSteps = 0;
    TBLUARunLimits::Spend(ms.fLua, steps);
}

// A step of the search that reads `bytes` of the pattern or the subject (a set, a capture
// compared again): a set of a million characters, scanned at every position, is no step.
void StepOver(MatchState& ms, std::ptrdiff_t bytes)
{
    Step(ms, 1 + bytes / TBLUARunLimits::kBytesPerInstruction);
}

// Pays the up to 1023 steps that filled no batch; without it many short searches would cost
// nothing.
void SpendRest(MatchState& ms)
{
    const int64_t steps = ms.fSteps;
    ms.fSteps = 0;
    TBLUARunLimits::Spend(ms.fLua, steps);
}

// Where the single-character class at `p` ends.
const char* ClassEnd(MatchState& ms, const char* p)
{
    // `p` must lie before the pattern's end. For "[a-z]+" the result points at the "+", for "%d"
    // just past the "d", which is where Match looks for a repeat character.
    const char* const start = p;
    switch (*p++) {
        case kEscape:
            if (p == ms.fPatternEnd) luaL_error(ms.fLua, "malformed pattern (ends with '%%')");
            return p + 1;
        case '[':
            if (*p == '^') ++p;
            // The first character of a set is itself, "]" included.
            do {
                // The loop condition may read at the pattern's end, but the NUL there is no "]",
                // so an unclosed set comes back to this check.
                if (p == ms.fPatternEnd) luaL_error(ms.fLua, "malformed pattern (missing ']')");
                // The character after "%" is stepped over, so the "]" in "[%]" does not close the
                // set.
                if (*(p++) == kEscape && p < ms.fPatternEnd) ++p;
            } while (*p != ']');
            StepOver(ms, p - start);
            return p + 1;
        default:
            return p;
    }
}

// `letter` is what follows the "%"; lowering it lets one switch serve both a class and its
// complement.
bool InClass(int c, int letter)
{
    bool in = false;
    switch (std::tolower(letter)) {
        case 'a':
            in = std::isalpha(c);
            break;
        case 'c':
            in = std::iscntrl(c);
            break;
        case 'd':
            in = std::isdigit(c);
            break;
        case 'g':
            in = std::isgraph(c);
            break;
        case 'l':
            in = std::islower(c);
            break;
        case 'p':
            in = std::ispunct(c);
            break;
        case 's':
            in = std::isspace(c);
            break;
        case 'u':
            in = std::isupper(c);
            break;
        case 'w':
            in = std::isalnum(c);
            break;
        case 'x':
            in = std::isxdigit(c);
            break;
        // Lua still takes the old class of the zero byte.
        case 'z':
            in = c == 0;
            break;
        default:
            // An escaped character that names no class stands for itself, as in "%.". It returns
            // here because the complement below would turn an upper-case one round.
            return letter == c;
    }
    // An upper-case class letter is the complement.
    return std::isupper(letter) ? !in : in;
}

// `p` is the set's "[", `end` its "]".
bool InSet(int c, const char* p, const char* end)
{
    // The answer for a hit: true for "[abc]", false for "[^abc]". Running out of items gives the
    // opposite.
    bool wanted = true;
    if (*(p + 1) == '^') {
        wanted = false;
        ++p;
    }
    while (++p < end) {
        if (*p == kEscape) {
            ++p;
            if (InClass(c, Byte(*p))) return wanted;
        } else if (*(p + 1) == '-' && p + 2 < end) {
            // Moves to the upper end of the range, so the lower end is two back. A "-" right
            // before the closing bracket starts no range: "[a-]" takes "a" or "-".
            p += 2;
            if (Byte(*(p - 2)) <= c && c <= Byte(*p)) return wanted;
        } else if (Byte(*p) == c) {
            return wanted;
        }
    }
    return !wanted;
}

bool SingleMatch(MatchState& ms, const char* s, const char* p, const char* classEnd)
{
    // Nothing matches at the subject's end, not even ".", which is what stops the loops of
    // MaxExpand and MinExpand.
    if (s >= ms.fSubjectEnd) return false;
    const int c = Byte(*s);
    switch (*p) {
        case '.':
            return true;
        case kEscape:
            return InClass(c, Byte(*(p + 1)));
        case '[':
            StepOver(ms, classEnd - p);
            return InSet(c, p, classEnd - 1);
        default:
            return Byte(*p) == c;
    }
}

const char* Match(MatchState& ms, const char* s, const char* p);

// `p` is at the two delimiters after "%b". For "%b()" on "(a(b)c)d" the depth goes 1, 2, 1, 0 and
// the result points at the "d".
const char* MatchBalance(MatchState& ms, const char* s, const char* p)
{
    if (p >= ms.fPatternEnd - 1) luaL_error(ms.fLua, "malformed pattern (missing arguments to '%%b')");
    if (s >= ms.fSubjectEnd || *s != *p) return nullptr;
    const char open = *p;
    const char close = *(p + 1);
    int depth = 1;
    while (++s < ms.fSubjectEnd) {
        Step(ms);
        // The closing character is tested first, so that with equal delimiters, as in "%b||", the
        // second one ends the match.
        if (*s == close) {
            if (--depth == 0) return s + 1;
        } else if (*s == open) {
            ++depth;
        }
    }
    return nullptr;
}

// For "a*ab" on "aaab" the count reaches 3; the rest "ab" fails after three and matches after two.
// `classEnd + 1` skips the repeat character.
const char* MaxExpand(MatchState& ms, const char* s, const char* p, const char* classEnd)
{
    std::ptrdiff_t count = 0;
    while (SingleMatch(ms, s + count, p, classEnd)) {
        Step(ms);
        ++count;
    }
    // The longest run first, then shorter ones.
    for (; count >= 0; --count)
        if (const char* end = Match(ms, s + count, classEnd + 1)) return end;
    return nullptr;
}

// Tries the rest of the pattern first and takes one more character only when that fails, so the
// shortest run wins.
const char* MinExpand(MatchState& ms, const char* s, const char* p, const char* classEnd)
{
    for (;;) {
        if (const char* end = Match(ms, s, classEnd + 1)) return end;
        if (!SingleMatch(ms, s, p, classEnd)) return nullptr;
        ++s;
    }
}

// `what` is one of the two negative marks. The rest of the pattern is matched inside this call, so
// its failure is known here and the capture can be withdrawn.
const char* StartCapture(MatchState& ms, const char* s, const char* p, std::ptrdiff_t what)
{
    if (ms.fLevel >= kMaxCaptures) luaL_error(ms.fLua, "too many captures");
    ms.fCaptures[ms.fLevel].fStart = s;
    ms.fCaptures[ms.fLevel].fLength = what;
    ++ms.fLevel;
    const char* end = Match(ms, s, p);
    if (!end) --ms.fLevel;
    return end;
}

// Finds the innermost open capture: in "((a)b)" the first ")" closes level 1 and the second level
// 0.
int CaptureToClose(MatchState& ms)
{
    for (int level = ms.fLevel - 1; level >= 0; --level)
        if (ms.fCaptures[level].fLength == kCaptureOpen) return level;
    return luaL_error(ms.fLua, "invalid pattern capture");
}

const char* EndCapture(MatchState& ms, const char* s, const char* p)
{
    const int level = CaptureToClose(ms);
    ms.fCaptures[level].fLength = s - ms.fCaptures[level].fStart;
    const char* end = Match(ms, s, p);
    // Opened again because an outer repeat may try this ")" elsewhere: "(a*)a" on "aaa" first
    // closes with length 3, fails, and then closes with 2.
    if (!end) ms.fCaptures[level].fLength = kCaptureOpen;
    return end;
}

// "%1" is level 0, so "%0" gives -1 and is refused, as is a capture referred to before it is
// closed.
int CheckCapture(MatchState& ms, int digit)
{
    const int level = digit - '1';
    if (level < 0 || level >= ms.fLevel || ms.fCaptures[level].fLength == kCaptureOpen)
        return luaL_error(ms.fLua, "invalid capture index %%%d", level + 1);
    return level;
}

const char* MatchCapture(MatchState& ms, const char* s, int digit)
{
    const int level = CheckCapture(ms, digit);
    // A position capture's negative mark becomes a huge unsigned length, so the comparison with
    // what is left of the subject fails before memcmp runs.
    const size_t length = static_cast<size_t>(ms.fCaptures[level].fLength);
    StepOver(ms, static_cast<std::ptrdiff_t>(length));
    if (static_cast<size_t>(ms.fSubjectEnd - s) >= length && std::memcmp(ms.fCaptures[level].fStart, s, length) == 0)
        return s + length;
    return nullptr;
}

// Returns where the match of the whole remaining pattern ends, or null. Captures and repeats
// recurse, because they may have to come back and try something else; the other items just move
// `s` and `p` on in the loop.
const char* Match(MatchState& ms, const char* s, const char* p)
{
    // The level is given back at the end of the function. An error skips that, but Restart sets
    // the count again for the next search.
    if (ms.fDepth-- == 0) luaL_error(ms.fLua, "pattern too complex");
    // A null `s` is failure: the branches that set it and continue end the loop here.
    while (s) {
        Step(ms);
        if (p == ms.fPatternEnd) break;
        if (*p == '(') {
            s = *(p + 1) == ')' ? StartCapture(ms, s, p + 2, kCapturePosition)
                                : StartCapture(ms, s, p + 1, kCaptureOpen);
            break;
        }
        if (*p == ')') {
            s = EndCapture(ms, s, p + 1);
            break;
        }
        // Only a "$" that ends the pattern is an anchor; elsewhere it falls through and matches
        // itself.
        if (*p == '$' && p + 1 == ms.fPatternEnd) {
            if (s != ms.fSubjectEnd) s = nullptr;
            break;
        }
        if (*p == kEscape && *(p + 1) == 'b') {
            s = MatchBalance(ms, s, p + 2);
            // Steps over the "%b" and its two delimiters.
            if (s) p += 4;
            continue;
        }
        if (*p == kEscape && *(p + 1) == 'f') {
            p += 2;
            if (*p != '[') luaL_error(ms.fLua, "missing '[' after '%%f' in pattern");
            const char* classEnd = ClassEnd(ms, p);
            // A zero byte stands for what lies before the subject and after it, so "%f[%a]"
            // matches at the start of "cat". The frontier consumes nothing: only `p` moves.
            const int before = s == ms.fSubject ? 0 : Byte(*(s - 1));
            const int here = s < ms.fSubjectEnd ? Byte(*s) : 0;
            StepOver(ms, 2 * (classEnd - p));
            if (!InSet(before, p, classEnd - 1) && InSet(here, p, classEnd - 1)) {
                p = classEnd;
                continue;
            }
            s = nullptr;
            break;
        }
        if (*p == kEscape && std::isdigit(Byte(*(p + 1)))) {
            s = MatchCapture(ms, s, Byte(*(p + 1)));
            if (s) p += 2;
            continue;
        }
        const char* classEnd = ClassEnd(ms, p);
        // The pattern is a Lua string: a NUL follows its end.
        const char repeat = classEnd < ms.fPatternEnd ? *classEnd : '\0';
        if (!SingleMatch(ms, s, p, classEnd)) {
            // These three repeats accept no occurrence at all; with "+" or no repeat the mismatch
            // is final.
            if (repeat == '*' || repeat == '?' || repeat == '-') {
                p = classEnd + 1;
                continue;
            }
            s = nullptr;
            break;
        }
        if (repeat == '?') {
            // Tries with the character first; if the rest then fails, the loop goes on from the
            // same `s` without it.
            if (const char* end = Match(ms, s + 1, classEnd + 1)) {
                s = end;
                break;
            }
            p = classEnd + 1;
            continue;
        }
        if (repeat == '+') {
            // The first occurrence has just matched, so the expansion starts behind it and may
            // then find none.
            s = MaxExpand(ms, s + 1, p, classEnd);
            break;
        }
        if (repeat == '*') {
            s = MaxExpand(ms, s, p, classEnd);
            break;
        }
        if (repeat == '-') {
            s = MinExpand(ms, s, p, classEnd);
            break;
        }
        // One character without a repeat is handled in the loop, so a long literal pattern uses up
        // no recursion depth.
        ++s;
        p = classEnd;
    }
    ++ms.fDepth;
    return s;
}

void PushCapture(MatchState& ms, int index, const char* s, const char* e)
{
    if (index >= ms.fLevel) {
        // Without captures, index 0 stands for the whole match; that is how "%1" in a replacement
        // works for a pattern such as "%w+".
        if (index != 0) luaL_error(ms.fLua, "invalid capture index %%%d", index + 1);
        lua_pushlstring(ms.fLua, s, static_cast<size_t>(e - s));
        return;
    }
    const Capture& capture = ms.fCaptures[index];
    // The pattern ended before the capture's ")", as in "(a".
    if (capture.fLength == kCaptureOpen) luaL_error(ms.fLua, "unfinished capture");
    if (capture.fLength == kCapturePosition)
        lua_pushinteger(ms.fLua, static_cast<lua_Integer>(capture.fStart - ms.fSubject) + 1);
    else
        lua_pushlstring(ms.fLua, capture.fStart, static_cast<size_t>(capture.fLength));
}

// The captures, or the whole match when there are none and `s` is given.
int PushCaptures(MatchState& ms, const char* s, const char* e)
{
    // Find passes a null `s` once it has pushed the positions, so a pattern without captures adds
    // nothing to them.
    const int count = ms.fLevel == 0 && s ? 1 : ms.fLevel;
    // Up to 32 captures can exceed the 20 free slots that Lua guarantees a C function.
    luaL_checkstack(ms.fLua, count, "too many captures");
    for (int i = 0; i < count; ++i) PushCapture(ms, i, s, e);
    return count;
}

lua_Integer RelativePosition(lua_Integer position, size_t length)
{
    if (position >= 0) return position;
    // For length 5, -1 becomes 5, -5 becomes 1 and -6 becomes 0. The negation is unsigned because
    // the smallest integer has no signed opposite.
    if (static_cast<size_t>(0) - static_cast<size_t>(position) > length) return 0;
    return static_cast<lua_Integer>(length) + position + 1;
}

bool HasSpecials(const char* pattern, size_t length)
{
    // strchr also finds the terminator of kSpecials, so a zero byte in the pattern has to be ruled
    // out first.
    for (size_t i = 0; i < length; ++i)
        if (pattern[i] != '\0' && std::strchr(kSpecials, pattern[i])) return true;
    return false;
}

int Find(lua_State* L, bool find)
{
    size_t subjectLength = 0;
    size_t patternLength = 0;
    const char* subject = luaL_checklstring(L, 1, &subjectLength);
    const char* pattern = luaL_checklstring(L, 2, &patternLength);
    lua_Integer init = RelativePosition(luaL_optinteger(L, 3, 1), subjectLength);
    if (init < 1) init = 1;
    // One past the last byte is still a valid start: an empty pattern found from 4 in "abc" gives
    // 4 and 3. From 5 the answer is nil.
    if (init > static_cast<lua_Integer>(subjectLength) + 1) {
        lua_pushnil(L);
        return 1;
    }
    // `match` always takes the matcher, even for plain text, so that its result comes from
    // PushCaptures.
    if (find && (lua_toboolean(L, 4) || !HasSpecials(pattern, patternLength))) {
        // memmem is linear in the subject's length.
        TBLUARunLimits::Spend(L, static_cast<int64>(subjectLength - static_cast<size_t>(init) + 1) /
                                     TBLUARunLimits::kBytesPerInstruction);
        const void* found =
            memmem(subject + init - 1, subjectLength - static_cast<size_t>(init) + 1, pattern, patternLength);
        if (!found) {
            lua_pushnil(L);
            return 1;
        }
        // Zero-based: "lo" in "hello" is at 3, so the script gets 4 and 5.
        const auto at = static_cast<lua_Integer>(static_cast<const char*>(found) - subject);
        lua_pushinteger(L, at + 1);
        lua_pushinteger(L, at + static_cast<lua_Integer>(patternLength));
        return 2;
    }
    MatchState ms;
    // The "^" is taken off here because Match would treat it as an ordinary character.
    const bool anchored = *pattern == '^';
    if (anchored) {
        ++pattern;
        --patternLength;
    }
    Prepare(ms, L, subject, subjectLength, pattern, patternLength);
    const char* start = subject + init - 1;
    // The position after the last byte is tried too, since a pattern may match the empty string
    // there; an anchored one gets a single try.
    do {
        Restart(ms);
        if (const char* end = Match(ms, start, pattern)) {
            SpendRest(ms);
            if (!find) return PushCaptures(ms, start, end);
            lua_pushinteger(L, static_cast<lua_Integer>(start - subject) + 1);
            // An exclusive zero-based end is the same number as the inclusive one-based end Lua
            // expects.
            lua_pushinteger(L, static_cast<lua_Integer>(end - subject));
            return PushCaptures(ms, nullptr, nullptr) + 2;
        }
    } while (start++ < ms.fSubjectEnd && !anchored);
    SpendRest(ms);
    lua_pushnil(L);
    return 1;
}

int StringFind(lua_State* L)
{
    return Find(L, true);
}

int StringMatch(lua_State* L)
{
    return Find(L, false);
}

// Lives in a userdata without a finalizer, so it may hold only plain data. Its pointers lead into
// the strings kept as the iterator's first two upvalues.
struct GMatchState {
    const char* fSource;
    const char* fPattern;
    const char* fLastMatch;
    MatchState fMatch;
};

int GMatchNext(lua_State* L)
{
    auto* gm = static_cast<GMatchState*>(lua_touserdata(L, lua_upvalueindex(3)));
    // The iterator may be called from another coroutine than the one that made it.
    gm->fMatch.fLua = L;
    for (const char* source = gm->fSource; source <= gm->fMatch.fSubjectEnd; ++source) {
        Restart(gm->fMatch);
        const char* end = Match(gm->fMatch, source, gm->fPattern);
        // Skips an empty match right where the last one ended: "%a*" on "abc" yields "abc" once,
        // not a further empty string at the end.
        if (end && end != gm->fLastMatch) {
            gm->fSource = gm->fLastMatch = end;
            SpendRest(gm->fMatch);
            return PushCaptures(gm->fMatch, source, end);
        }
    }
    SpendRest(gm->fMatch);
    // No results read as nil in a generic for, which ends the loop.
    return 0;
}

int StringGMatch(lua_State* L)
{
    size_t subjectLength = 0;
    size_t patternLength = 0;
    const char* subject = luaL_checklstring(L, 1, &subjectLength);
    const char* pattern = luaL_checklstring(L, 2, &patternLength);
    // The subject and the pattern stay alive as upvalues of the iterator.
    lua_settop(L, 2);
    auto* gm = static_cast<GMatchState*>(lua_newuserdata(L, sizeof(GMatchState)));
    Prepare(gm->fMatch, L, subject, subjectLength, pattern, patternLength);
    gm->fSource = subject;
    // A leading "^" stays in the pattern here, so gmatch matches it as a literal character.
    gm->fPattern = pattern;
    // Null equals no end pointer, so the first match counts even when it is empty.
    gm->fLastMatch = nullptr;
    // Subject, pattern and state become upvalues 1 to 3 in stack order; GMatchNext fetches the
    // third.
    lua_pushcclosure(L, GMatchNext, 3);
    return 1;
}

void AddReplacementText(MatchState& ms, luaL_Buffer& buffer, const char* s, const char* e)
{
    lua_State* L = ms.fLua;
    size_t length = 0;
    // A number as replacement is turned into a string in its stack slot by this call.
    const char* replacement = lua_tolstring(L, 3, &length);
    StepOver(ms, static_cast<std::ptrdiff_t>(length));
    for (size_t i = 0; i < length; ++i) {
        if (replacement[i] != kEscape) {
            luaL_addchar(&buffer, replacement[i]);
            continue;
        }
        // A "%" that ends the replacement makes the next read hit the terminating NUL, which
        // raises the error below.
        ++i;
        if (!std::isdigit(Byte(replacement[i]))) {
            if (replacement[i] != kEscape) luaL_error(L, "invalid use of '%c' in replacement string", kEscape);
            luaL_addchar(&buffer, replacement[i]);
        } else if (replacement[i] == '0') {
            luaL_addlstring(&buffer, s, static_cast<size_t>(e - s));
        } else {
            PushCapture(ms, replacement[i] - '1', s, e);
            // A position capture is an integer, so it becomes text first; removing the original
            // leaves one value on top for the buffer to take.
            luaL_tolstring(L, -1, nullptr);
            lua_remove(L, -2);
            luaL_addvalue(&buffer);
        }
    }
}

void AddReplacement(MatchState& ms, luaL_Buffer& buffer, const char* s, const char* e, int kind)
{
    lua_State* L = ms.fLua;
    if (kind == LUA_TFUNCTION) {
        // A function gets all captures, or the whole match without any; a table is looked up by
        // the first of them alone.
        lua_pushvalue(L, 3);
        const int count = PushCaptures(ms, s, e);
        lua_call(L, count, 1);
    } else if (kind == LUA_TTABLE) {
        PushCapture(ms, 0, s, e);
        lua_gettable(L, 3);
    } else {
        // The text went straight into the buffer, so there is no value left on the stack to add.
        AddReplacementText(ms, buffer, s, e);
        return;
    }
    if (!lua_toboolean(L, -1)) {
        // Nil or false keeps what matched.
        lua_pop(L, 1);
        // Put in place of the popped result, so that each way down to luaL_addvalue has exactly
        // one value on top.
        lua_pushlstring(L, s, static_cast<size_t>(e - s));
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(&buffer);
}

int StringGSub(lua_State* L)
{
    size_t subjectLength = 0;
    size_t patternLength = 0;
    const char* source = luaL_checklstring(L, 1, &subjectLength);
    const char* pattern = luaL_checklstring(L, 2, &patternLength);
    const int kind = lua_type(L, 3);
    // The default cannot be reached too early: a subject of n bytes has at most n + 1 places for a
    // match. Zero or less replaces nothing.
    const lua_Integer most = luaL_optinteger(L, 4, static_cast<lua_Integer>(subjectLength) + 1);
    luaL_argcheck(L, kind == LUA_TNUMBER || kind == LUA_TSTRING || kind == LUA_TFUNCTION || kind == LUA_TTABLE, 3,
                  "string/function/table expected");
    const bool anchored = *pattern == '^';
    if (anchored) {
        ++pattern;
        --patternLength;
    }
    luaL_Buffer buffer;
    // From here the buffer may keep a stack slot of its own, so whatever is pushed must be gone
    // again before the next addition.
    luaL_buffinit(L, &buffer);
    MatchState ms;
    Prepare(ms, L, source, subjectLength, pattern, patternLength);
    const char* lastMatch = nullptr;
    lua_Integer count = 0;
    while (count < most) {
        Restart(ms);
        const char* end = Match(ms, source, pattern);
        if (end && end != lastMatch) {
            ++count;
            AddReplacement(ms, buffer, source, end, kind);
            source = lastMatch = end;
        } else if (source < ms.fSubjectEnd) {
            // No match here, or just an empty one where the last ended: one character is copied
            // and the search moves on, so the loop always advances.
            luaL_addchar(&buffer, *source++);
        } else {
            break;
        }
        if (anchored) break;
    }
    SpendRest(ms);
    // The part not searched any more, once the limit is reached or an anchored pattern has had its
    // try.
    luaL_addlstring(&buffer, source, static_cast<size_t>(ms.fSubjectEnd - source));
    luaL_pushresult(&buffer);
    lua_pushinteger(L, count);
    return 2;
}

}  // namespace

namespace TBLUAPatterns {

// Changes nothing when the state has no string table; entries of other names stay as they are.
void Register(lua_State* state)
{
    if (lua_getglobal(state, "string") == LUA_TTABLE) {
        const luaL_Reg functions[] = {{"find", StringFind},
                                      {"match", StringMatch},
                                      {"gmatch", StringGMatch},
                                      {"gsub", StringGSub},
                                      {nullptr, nullptr}};
        luaL_setfuncs(state, functions, 0);
    }
    // The lookup pushes a value even when it is no table, so the pop stands outside the condition.
    lua_pop(state, 1);
}

}  // namespace TBLUAPatterns
