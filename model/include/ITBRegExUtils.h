#pragma once
// The regular-expression service, on the utility boss, in two generations side by side:
// the first (Compile, Match, the token replacement and ProcessRegExReplacement_OLD) speaks
// the system's own small pattern language; the second (the _NEW operations) speaks the
// Perl syntax of Boost.Regex with its format strings ("$1", "$&").
//
// One instance serves every caller and keeps the last compiled pattern and match, so a
// caller finishes Compile, Match and the position reads before anyone else compiles.

#include "TBID.h"

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBRecord;

class ITBRegExUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBREGEXUTILS;

    // Result codes of ParseTokenizedString.
    enum { kTokensDone = 0, kTokenMalformed = 1, kTokenNotMatched = 4, kTokenNoRecord = 5 };
    // The length, in UTF-16 units, beyond which neither replacement lengthens a text.
    enum { kMaxReplacedLength = 4000000 };

    // False when the pattern does not compile; the previous pattern is gone either way.
    virtual bool16 Compile(const PMString& pattern) = 0;
    // The same, the pattern then matching letters of either case.
    virtual bool16 CompileIgnoringCase(const PMString& pattern) = 0;
    // Whether the compiled pattern matches somewhere in `text`; records where (in code
    // points of the text), or -1 and -1 when it does not.
    virtual bool16 Match(const PMString& text) = 0;
    virtual int32 GetMatchStart() const = 0;
    // One past the last character of the match.
    virtual int32 GetMatchEnd() const = 0;
    // Replaces each token "{field=pattern}" of `source` by the part of the record's field
    // content that the pattern matches, into `output`; one of the result codes above.
    virtual int32 ParseTokenizedString(ITBRecord* record, const PMString& source, PMString& output) = 0;
    // Replaces the matches left to right, "\1" to "\9" in `replacement` standing for the
    // groups ("\U\1", "\L\1" for the group upper- or lower-cased). A pattern starting with
    // "^" replaces once; an empty match ends the run. True when something was replaced.
    // Neither replacement makes a text longer than kMaxReplacedLength unless it was longer
    // already: such a replacement is not made (see WasLastReplacementTooLong).
    virtual bool16 ProcessRegExReplacement_OLD(const PMString& pattern, const PMString& replacement,
                                               PMString& text) = 0;
    // Every match, empty ones included, replaced with the Perl format `replacement`; true
    // when the text changed. A pattern that does not compile changes nothing, nor does one
    // whose searches together read more than 16M characters and 16 per character of the
    // text (backtracking over the rest of the text for each of many matches).
    virtual bool16 ProcessRegExReplacement_NEW(const PMString& pattern, const PMString& replacement,
                                               PMString& text) = 0;
    // Whether the last replacement was not made because its result would have been longer than
    // kMaxReplacedLength and longer than the text it started from.
    virtual bool16 WasLastReplacementTooLong() const = 0;
    // Whether the pattern matches somewhere in `text`; false for an empty or invalid pattern.
    virtual bool16 RegexSearch_NEW(const PMString& pattern, const PMString& text) = 0;
    // Whether `pattern` compiles in `generation` (1: the own language, 2: Boost's Perl
    // syntax); when it does not, `message` is the engine's own reason. An empty pattern
    // compiles: it replaces nothing.
    virtual bool16 CheckPattern(const PMString& pattern, int32 generation, PMString& message) = 0;
};
