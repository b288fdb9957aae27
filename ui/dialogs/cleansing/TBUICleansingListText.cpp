/*
 * Writes cleansing pairs as one text and reads such a text back. Writing happens here in
 * AppendPair, which Join repeats for a whole list; reading is left to the model's own parser, so
 * both sides must agree on the doubling. AppendPair does not check its input: callers ask
 * Unwritable or Refusal first.
 */
#include "TBUICleansingListText.h"

#include "ITBClassFactory.h"
#include "ITBTextOptions.h"
#include "TBID.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <memory>

namespace {

// Doubles each separator character: "a=b;" becomes "a==b;;".
void CleansingListAppendEscaped(std::u16string& out, const std::u16string& side)
{
    for (const char16_t unit : side) {
        out.push_back(unit);
        if (unit == u'=' || unit == u';') out.push_back(unit);
    }
}

}  // namespace

void TBUICleansingListText::AppendPair(WideString& text, const WideString& findWhat, const WideString& changeTo)
{
    std::u16string& out = text.Units();
    // Room for the worst case, every unit doubled plus the two separators: texts of 3 and 2 units
    // reserve 12 more.
    out.reserve(out.size() + 2 * (findWhat.Units().size() + changeTo.Units().size()) + 2);
    CleansingListAppendEscaped(out, findWhat.Units());
    out.push_back(u'=');
    CleansingListAppendEscaped(out, changeTo.Units());
    out.push_back(u';');
}

WideString TBUICleansingListText::Join(const std::vector<Pair>& pairs)
{
    WideString text;
    for (const Pair& pair : pairs) AppendPair(text, pair.first, pair.second);
    return text;
}

// The change-to test comes first, so a pair in both forms reports the equals sign. For example "a"
// to "=b" would be written "a===b;", where the separator can't be told from the doubled sign.
TBUICleansingListText::eUnwritable TBUICleansingListText::Unwritable(const WideString& findWhat,
                                                                       const WideString& changeTo, bool first)
{
    if (!changeTo.empty() && changeTo[0] == u'=') return kChangeStartsWithEquals;
    if (!first && !findWhat.empty() && findWhat[0] == u';') return kFindStartsWithSemicolon;
    return kWritable;
}

PMString TBUICleansingListText::Refusal(const WideString& findWhat, const WideString& changeTo, bool first)
{
    switch (Unwritable(findWhat, changeTo, first)) {
    case kChangeStartsWithEquals: return PMString("0x53500kTBCleansingListChangeStartsWithEqualsKey");
    case kFindStartsWithSemicolon: return PMString("0x53500kTBCleansingListFindStartsWithSemicolonKey");
    case kWritable: break;
    }
    return PMString();
}

std::vector<TBUICleansingListText::Pair> TBUICleansingListText::Read(const PMString& text)
{
    std::vector<Pair> pairs;
    Utils<ITBClassFactory> factory;
    std::unique_ptr<ITBTextOptions> options(factory ? factory->NewTextOptions() : nullptr);
    if (!options) return pairs;
    options->SetCleansingOptions(text);
    // The pairs are walked after this build step and copied out, since the options object dies
    // with this method.
    options->BuildReplaceSetNoConversion();
    for (auto pair = options->BeginStringPairs(); pair != options->EndStringPairs(); ++pair)
        pairs.emplace_back(WideString(pair->first), WideString(pair->second));
    return pairs;
}
