#pragma once
// The list text of cleansing options: each pair written as its find-what text, "=", its
// change-to text and ";", with every "=" and ";" inside either text doubled, which is
// exactly what the model's cleansing parser undoes. Two forms cannot be written so that
// they read back: a change-to text that starts with "=" (its first "=" would join the
// separator) and a find-what text that starts with ";" behind an earlier pair (it would
// join that pair's closing ";"). The list dialog, its preview and the option editor all
// write and check pairs through here.

#include "base/PMString.h"
#include "base/WideString.h"

#include <utility>
#include <vector>

class TBUICleansingListText {
public:
    using Pair = std::pair<WideString, WideString>;

    // Appends "find=change;" to `text`, escaped.
    static void AppendPair(WideString& text, const WideString& findWhat, const WideString& changeTo);
    // The pairs joined, in order.
    static WideString Join(const std::vector<Pair>& pairs);
    // Which of the two forms a pair is in, if any, at that place (`first`: the first pair of
    // the text). `findWhat` is the whole find-what text, its kind's prefix included. Both the
    // list and the option editor decide through here; each says it in its own words.
    enum eUnwritable { kWritable, kChangeStartsWithEquals, kFindStartsWithSemicolon };
    static eUnwritable Unwritable(const WideString& findWhat, const WideString& changeTo, bool first);
    // The list's string key saying why the pair cannot be written at that place, or an empty
    // text when it can.
    static PMString Refusal(const WideString& findWhat, const WideString& changeTo, bool first);
    // The pairs of a list text as the model reads them, unescaped and unconverted. Empty
    // without the model's class factory.
    static std::vector<Pair> Read(const PMString& text);
};
