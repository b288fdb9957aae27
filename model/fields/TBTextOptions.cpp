#include "TBTextOptions.h"

#include "ITBCommandLanguage.h"
#include "ITBEmbeddedCommandParser.h"
#include "ITBPreferences.h"
#include "ITBRegExUtils.h"
#include "TBCleansingParser.h"
#include "TBCommandTable.h"
#include "TBError.h"
#include "TBStringUtils.h"
#include "TBTextConversions.h"
#include "TBUntranslatable.h"

#include "base/IPMStream.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int16 kTextOptionsStreamVersion = 5;

const char16_t kRegExPrefix[] = u"REGEX:";
const char16_t kRegExV2Prefix[] = u"REGEXV2:";
const char16_t kSuperscriptDecimals[] = u"SUPERSCRIPTDECIMALS";

// Characters a font for superscript decimals draws as the raised digits 0 to 9.
const char16_t kSuperscriptDigits[] = u"=!\u201D#\u00A4%&/()";

PMString MetaConverted(const PMString& list)
{
    PMString characters = Untranslatable(list);
    TBTextConversions::ConvertFromUI(characters);
    return characters;
}

enum class PairKind { kPlain, kRegEx, kRegExV2 };

// Which kind of pair `key` starts and, for an expression, its pattern.
PairKind KindOf(const PMString& key, PMString& pattern)
{
    const std::u16string& units = key.Units();
    if (units.size() >= 6 && units[5] == u':' && units.compare(0, 6, kRegExPrefix) == 0) {
        pattern = Untranslatable(key.Substring(6));
        return PairKind::kRegEx;
    }
    if (units.size() >= 8 && units[7] == u':' && units.compare(0, 8, kRegExV2Prefix) == 0) {
        pattern = Untranslatable(key.Substring(8));
        return PairKind::kRegExV2;
    }
    return PairKind::kPlain;
}

// The decimals after the first comma raised and joined to the integer part; false when the
// text has no comma.
bool SuperscriptDecimals(PMString& working)
{
    const PMString comma(",", PMString::kDontTranslateDuringCall);
    std::unique_ptr<PMString> integer(TBStringUtils::GetItem(working, comma, 0));
    std::unique_ptr<PMString> decimals(TBStringUtils::GetItem(working, comma, 1));
    if (!decimals) return false;
    for (char16_t& c : decimals->Units())
        if (c >= u'0' && c <= u'9') c = kSuperscriptDigits[c - u'0'];
    if (!integer) return false;
    working = Untranslatable(*integer + *decimals);
    return true;
}

// Replaces every `find` in `working` by `with`, searching on after each insertion.
bool ReplaceAll(PMString& working, const PMString& find, const PMString& with)
{
    if (find.IsEmpty() || !working.Contains(find)) return false;
    TBStringUtils::Replace(working, find, with);
    return true;
}

// Whether replacing every `find` in `working` by `with` would make it longer than the bound
// the expression pairs keep to, and longer than it was.
bool WouldGrowBeyondBound(const PMString& working, const PMString& find, const PMString& with)
{
    const std::u16string& units = working.Units();
    const size_t findLength = find.Units().size();
    const size_t withLength = with.Units().size();
    if (findLength == 0 || withLength <= findLength) return false;
    const size_t limit = std::max<size_t>(ITBRegExUtils::kMaxReplacedLength, units.size());
    const size_t growth = withLength - findLength;
    // Short texts cannot reach the bound even if they were nothing but `find`: no search.
    if (units.size() / findLength <= (limit - units.size()) / growth) return false;
    size_t length = units.size();
    for (size_t at = units.find(find.Units()); at != std::u16string::npos;
         at = units.find(find.Units(), at + findLength)) {
        length += growth;
        if (length > limit) return true;
    }
    return false;
}

// The text cleansing leaves when it stops at the bound: why, in place of the content.
PMString TooLongMessage(const PMString& fieldName)
{
    PMString message("0x53500kTBCleansingTooLongKey");
    message.Translate();
    TBStringUtils::Replace(message, Untranslatable(PMString("~2")),
                           Untranslatable(PMString::AsNumber(ITBRegExUtils::kMaxReplacedLength)));
    TBStringUtils::Replace(message, Untranslatable(PMString("~1")), Untranslatable(fieldName));
    return Untranslatable(message);
}

// Whether replacing each target by the key gives back exactly the text the pair was applied
// to. That holds when the target begins with the key: a target that stood in the text before
// is itself rewritten, and the first key in the text starts the first target in the output.
// Any other target may have stood in the data as it is, so putting the key there would
// change text nobody edited; an empty side cannot be found again, and an expression's or a
// field command's output is not known here.
bool IsExactlyReversible(const ITBTextOptions::StringPair& pair)
{
    PMString pattern;
    if (KindOf(pair.first, pattern) != PairKind::kPlain) return false;
    const std::u16string& key = pair.first.Units();
    const std::u16string& target = pair.second.Units();
    if (key.empty() || target.compare(0, key.size(), key) != 0) return false;
    return TBCommandTable::ContainsEmbeddedFunctions(pair.second) == kFalse;
}

// Whether `later`, applied after a pair and not undone, can neither make nor break any of
// that pair's `target`s: a plain pair with a known target that is not empty (so it joins no
// neighbours), sharing no character with `target`.
bool LeavesTargetsAlone(const ITBTextOptions::StringPair& later, const PMString& target)
{
    PMString pattern;
    if (KindOf(later.first, pattern) != PairKind::kPlain || later.second.IsEmpty()) return false;
    if (TBCommandTable::ContainsEmbeddedFunctions(later.second)) return false;
    const std::u16string& characters = target.Units();
    const auto shares = [&](const PMString& side) {
        return side.Units().find_first_of(characters) != std::u16string::npos;
    };
    return !shares(later.first) && !shares(later.second);
}

// The field command language runs the commands of decorations and replacements: a later
// subsystem, reached through its service, asked for once per use of the options. Without it
// no command can run, which is an error rather than a text left as written.
Utils<ITBCommandLanguage> TextOptionsCommandLanguage()
{
    Utils<ITBCommandLanguage> language;
    if (!language) throw TBError(__FILE__, __LINE__);
    return language;
}

// `text` with its field commands run for `record`; false, with `out` untouched, when they fail.
bool RunCommands(const ITBCommandLanguage& language, const PMString& fieldName, ITBRecord* record, const PMString& text,
                 PMString& out)
{
    const std::unique_ptr<ITBEmbeddedCommandParser> parser(language.NewParser(fieldName));
    PMString error;  // a failed command only costs its output here
    return parser->ParseAndExecuteRecordOnlyCommands(nullptr, record, text, out, &error) != kFalse;
}

ITBPreferences* QueryApplicationPreferences()
{
    ISession* session = GetExecutionContextSession();
    if (!session) return nullptr;
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    if (!workspace) return nullptr;
    return static_cast<ITBPreferences*>(workspace->QueryInterface(IID_ITBPREFERENCES));
}

}  // namespace

const PMString& TBTextOptions::GetDefaultWhiteSpaceMetaList()
{
    static const PMString list(" ^i^y^t^n^p^S^-^f^>^m^3^4^%^/^s^<^|", PMString::kDontTranslateDuringCall);
    return list;
}

const PMString& TBTextOptions::GetDefaultStripOnUpdateDataSourceMetaList()
{
    static const PMString list("^m^=^>^f^|^s^<^-^~^k", PMString::kDontTranslateDuringCall);
    return list;
}

TBTextOptions::TBTextOptions()
{
    InterfacePtr<ITBPreferences> preferences(QueryApplicationPreferences());
    if (preferences) fIgnoreWhiteSpaceChanges = preferences->GetIgnoreWhiteSpaceChanges() ? kTrue : kFalse;
    // The converted lists are derived at once, so that a new object already answers with
    // the characters its lists name.
    fWhiteSpaceMetaList = GetDefaultWhiteSpaceMetaList();
    fIgnoreWhitespaceChars = MetaConverted(fWhiteSpaceMetaList);
    fUpdateWhiteSpaceMetaList = GetDefaultWhiteSpaceMetaList();
    fUpdateIgnoreWhitespaceChars = MetaConverted(fUpdateWhiteSpaceMetaList);
    fStripOnUpdateDataSourceMetaList = GetDefaultStripOnUpdateDataSourceMetaList();
    fStripOnUpdateDataSourceChars = MetaConverted(fStripOnUpdateDataSourceMetaList);
    SetDirty(kFalse);
}

TBTextOptions::TBTextOptions(ClearedTag)
    : fTagged(kFalse), fContentHasHTMLTags(kFalse), fHTMLType(kHTMLTypeST)
{
}

TBTextOptions::TBTextOptions(const TBTextOptions& other) : TBTextOptions(ClearedTag{})
{
    SetDirty(kFalse);
    *this = other;
}

TBTextOptions& TBTextOptions::operator=(const TBTextOptions& other)
{
    if (this != &other) Copy(&other);
    return *this;
}

bool16 TBTextOptions::operator==(const TBTextOptions& other) const
{
    const bool same = fCleansingOptions == other.fCleansingOptions && fCharacterStyle == other.fCharacterStyle &&
                      fPrefix == other.fPrefix && fSuffix == other.fSuffix && fTagged == other.fTagged &&
                      fContentHasHTMLTags == other.fContentHasHTMLTags &&
                      fContentHasStyleTags == other.fContentHasStyleTags &&
                      fPreserveLocalFormattingOnUpdate == other.fPreserveLocalFormattingOnUpdate &&
                      fEmbedTagsInContent == other.fEmbedTagsInContent &&
                      fIgnoreWhiteSpaceChanges == other.fIgnoreWhiteSpaceChanges && fLanguage == other.fLanguage &&
                      fWhiteSpaceMetaList == other.fWhiteSpaceMetaList &&
                      fUpdatesPreserveWhitespace == other.fUpdatesPreserveWhitespace &&
                      fUpdateWhiteSpaceMetaList == other.fUpdateWhiteSpaceMetaList &&
                      fStripOnUpdateDataSource == other.fStripOnUpdateDataSource && fHTMLType == other.fHTMLType &&
                      fStripOnUpdateDataSourceMetaList == other.fStripOnUpdateDataSourceMetaList &&
                      fHTMLFlags == other.fHTMLFlags;
    return same ? kTrue : kFalse;
}

void TBTextOptions::Copy(const ITBTextOptions* other)
{
    if (!other || other == this) return;
    SetCleansingOptions(other->GetCleansingOptions());
    SetCharacterStyle(other->GetCharacterStyle());
    SetPrefix(other->GetPrefix());
    SetSuffix(other->GetSuffix());
    SetTagged(other->GetTagged());
    SetContentHasStyleTags(other->GetContentHasStyleTags());
    SetIgnoreWhiteSpaceChanges(other->GetIgnoreWhiteSpaceChanges());
    SetLanguage(other->GetLanguage());
    SetContentHasHTMLTags(other->GetContentHasHTMLTags());
    SetPreserveLocalFormattingOnUpdate(other->GetPreserveLocalFormattingOnUpdate());
    SetEmbedTagsInContent(other->GetEmbedTagsInContent());
    SetWhiteSpaceMetaList(other->GetWhiteSpaceMetaList());
    SetUpdatesPreserveWhitespace(other->GetUpdatesPreserveWhitespace());
    SetUpdateWhiteSpaceMetaList(other->GetUpdateWhiteSpaceMetaList());
    SetStripOnUpdateDataSource(other->GetStripOnUpdateDataSource());
    SetStripOnUpdateDataSourceMetaList(other->GetStripOnUpdateDataSourceMetaList());
    SetHTMLType(other->GetHTMLType());
    SetHTMLFlags(other->GetHTMLFlags());
}

void TBTextOptions::SetHTMLType(eHTMLType type)
{
    if (type == fHTMLType) return;
    SetDirty(kTrue);
    fHTMLType = type;
}

void TBTextOptions::SetHTMLFlags(int32 flags)
{
    if (flags == fHTMLFlags) return;
    SetDirty(kTrue);
    fHTMLFlags = flags;
}

void TBTextOptions::SetCleansingOptions(const PMString& options)
{
    SetText(fCleansingOptions, options);
    BuildReplaceSet();
}

void TBTextOptions::SetPrefix(const PMString& prefix)
{
    SetText(fPrefix, prefix);
    PlaceDecorations();
}

void TBTextOptions::SetSuffix(const PMString& suffix)
{
    SetText(fSuffix, suffix);
    PlaceDecorations();
}

void TBTextOptions::PlaceDecorations()
{
    fPrefixPlaced = MetaConverted(fPrefix);
    fSuffixPlaced = MetaConverted(fSuffix);
    fPrefixHasCommands = TBCommandTable::ContainsEmbeddedFunctions(fPrefixPlaced) != kFalse;
    fSuffixHasCommands = TBCommandTable::ContainsEmbeddedFunctions(fSuffixPlaced) != kFalse;
}

void TBTextOptions::SetWhiteSpaceMetaList(const PMString& list)
{
    SetMetaList(fWhiteSpaceMetaList, fIgnoreWhitespaceChars, list);
}

void TBTextOptions::SetUpdateWhiteSpaceMetaList(const PMString& list)
{
    SetMetaList(fUpdateWhiteSpaceMetaList, fUpdateIgnoreWhitespaceChars, list);
}

void TBTextOptions::SetStripOnUpdateDataSourceMetaList(const PMString& list)
{
    SetMetaList(fStripOnUpdateDataSourceMetaList, fStripOnUpdateDataSourceChars, list);
}

void TBTextOptions::SetDirty(bool16 dirty)
{
    fDirty = dirty ? kTrue : kFalse;
    if (dirty) ++fRevisionNumber;
}

void TBTextOptions::SetText(PMString& member, const PMString& value)
{
    if (value == member) return;
    SetDirty(kTrue);
    member = Untranslatable(value);
}

void TBTextOptions::SetFlag(bool16& member, bool16 value)
{
    const bool16 normalised = value ? kTrue : kFalse;
    if (normalised == member) return;
    SetDirty(kTrue);
    member = normalised;
}

void TBTextOptions::SetMetaList(PMString& list, PMString& characters, const PMString& value)
{
    SetText(list, value);
    characters = MetaConverted(list);
}

void TBTextOptions::BuildReplaceSet()
{
    BuildReplaceSet(kTrue);
}

void TBTextOptions::BuildReplaceSetNoConversion()
{
    BuildReplaceSet(kFalse);
}

void TBTextOptions::BuildReplaceSet(bool16 convert)
{
    fReplaceSet.clear();
    fReplaceSetHasEmbeddedFunctions = false;
    const std::u16string& units = fCleansingOptions.Units();
    TBCleansingParser parser(units.data(), static_cast<int32>(units.size()));
    PMString key;
    PMString value;
    // The caret codes are converted here, as the options' other settings are, rather than by
    // the parser's GetNextPair, which asks a running host's general utilities for the same.
    while (parser.GetNextPairNoConversion(key, value)) {
        if (convert) {
            TBTextConversions::ConvertFromUI(key);
            TBTextConversions::ConvertFromUI(value);
        }
        fReplaceSet.emplace_back(key, value);
        if (!fReplaceSetHasEmbeddedFunctions)
            fReplaceSetHasEmbeddedFunctions = TBCommandTable::ContainsEmbeddedFunctions(value) != kFalse;
    }
}

int32 TBTextOptions::FindInvalidPair(PMString& message) const
{
    Utils<ITBRegExUtils> regex;
    if (!regex) return -1;
    // The pairs as BuildReplaceSet converts them, whichever form the set holds now.
    const std::u16string& units = fCleansingOptions.Units();
    TBCleansingParser parser(units.data(), static_cast<int32>(units.size()));
    PMString key;
    PMString value;
    for (int32 index = 0; parser.GetNextPairNoConversion(key, value); ++index) {
        TBTextConversions::ConvertFromUI(key);
        PMString pattern;
        const PairKind kind = KindOf(key, pattern);
        if (kind == PairKind::kPlain || pattern.Units() == kSuperscriptDecimals) continue;
        if (!regex->CheckPattern(pattern, kind == PairKind::kRegEx ? 1 : 2, message)) return index;
    }
    return -1;
}

bool16 TBTextOptions::ApplyCleansing(const PMString& fieldName, ITBRecord* record, const PMString& text,
                                     PMString& result) const
{
    if (fReplaceSet.empty()) return kFalse;
    if (&result == &text) {
        const PMString given(text);
        return ApplyCleansing(fieldName, record, given, result);
    }
    // Most texts hold none of the keys: nothing is copied until a pair occurs. The first plain
    // pair that occurs commits the cleansing to a changed text, which is then built straight
    // into `result`; an expression's trial, which may change nothing, goes to a text apart.
    PMString* working = nullptr;
    PMString apart;
    const auto trial = [&]() -> PMString& {
        if (!working) {
            apart = text;
            working = &apart;
        }
        return *working;
    };
    bool changed = false;
    PMString commandsOutput;
    std::optional<Utils<ITBCommandLanguage>> language;
    for (const StringPair& pair : fReplaceSet) {
        const PMString& key = pair.first;
        const PMString* replacement = &pair.second;
        if (record && fReplaceSetHasEmbeddedFunctions && TBCommandTable::ContainsEmbeddedFunctions(pair.second)) {
            if (!language) language.emplace(TextOptionsCommandLanguage());
            commandsOutput = pair.second;
            RunCommands(*language->get(), fieldName, record, pair.second, commandsOutput);
            replacement = &commandsOutput;
        }

        if (text.IsEmpty() && key.IsEmpty()) {
            if (!working) working = &result;
            *working = *replacement;
            changed = true;
            continue;
        }
        PMString pattern;
        const PairKind kind = KindOf(key, pattern);
        // A few growing pairs in a row would otherwise multiply the text until memory runs out.
        bool tooLong = false;
        if (kind == PairKind::kPlain) {
            tooLong = WouldGrowBeyondBound(working ? *working : text, key, *replacement);
            if (tooLong || key.IsEmpty()) {
                // An empty key occurs nowhere.
            } else if (working) {
                if (working->Contains(key)) {
                    TBStringUtils::Replace(*working, key, *replacement);
                    changed = true;
                }
            } else if (TBStringUtils::Replace(text, key, *replacement, result)) {
                result.SetTranslatable(text.GetTranslatable());
                working = &result;
                changed = true;
            }
        } else if (pattern.Units() == kSuperscriptDecimals) {
            if (SuperscriptDecimals(trial())) changed = true;
        } else if (Utils<ITBRegExUtils> regex; regex) {
            const bool16 replaced = kind == PairKind::kRegEx
                                        ? regex->ProcessRegExReplacement_OLD(pattern, *replacement, trial())
                                        : regex->ProcessRegExReplacement_NEW(pattern, *replacement, trial());
            if (replaced) changed = true;
            tooLong = regex->WasLastReplacementTooLong() != kFalse;
        }
        if (tooLong) {
            result = TooLongMessage(fieldName);
            return kTrue;
        }
    }
    if (changed && working != &result) result = *working;
    return changed ? kTrue : kFalse;
}

bool16 TBTextOptions::UnApplyCleansing(const PMString& text, PMString& result) const
{
    if (fReplaceSet.empty()) return kFalse;
    PMString working = text;
    bool changed = false;
    // Each pair saw the output of those before it, so the last is undone first. The pairs
    // that stay applied are what an earlier pair's targets must be safe from.
    std::vector<const StringPair*> leftApplied;
    for (auto pair = fReplaceSet.rbegin(); pair != fReplaceSet.rend(); ++pair) {
        const bool undone = IsExactlyReversible(*pair) &&
                            std::all_of(leftApplied.begin(), leftApplied.end(), [&](const StringPair* later) {
                                return LeavesTargetsAlone(*later, pair->second);
                            });
        if (!undone) {
            leftApplied.push_back(&*pair);
            continue;
        }
        if (ReplaceAll(working, pair->second, pair->first)) changed = true;
    }
    if (changed) result = working;
    return changed ? kTrue : kFalse;
}

void TBTextOptions::Apply(ITBRecord* record, const PMString& text, PMString& result, const PMString& fieldName) const
{
    if (text.IsEmpty()) {
        result.clear();
        return;
    }
    if (fPrefix.IsEmpty() && fSuffix.IsEmpty()) {
        result = text;
        return;
    }
    // Decorated where the text is when the caller builds it in place (formatting does, for
    // every field): no text of its own per field.
    std::optional<Utils<ITBCommandLanguage>> language;
    const auto decoration = [&](const PMString& placed, bool hasCommands, PMString& out) -> const PMString& {
        if (!record || !hasCommands) return placed;
        if (!language) language.emplace(TextOptionsCommandLanguage());
        if (!RunCommands(*language->get(), fieldName, record, placed, out)) out.clear();
        return out;
    };
    PMString prefixOutput;
    PMString suffixOutput;
    const PMString& prefix = decoration(fPrefixPlaced, fPrefixHasCommands, prefixOutput);
    const PMString& suffix = decoration(fSuffixPlaced, fSuffixHasCommands, suffixOutput);
    std::u16string& units = result.Units();
    if (&result == &text) {
        units.insert(0, prefix.Units());
    } else {
        units.reserve(prefix.Units().size() + text.Units().size() + suffix.Units().size());
        units = prefix.Units();
        units += text.Units();
    }
    units += suffix.Units();
    result.SetTranslatable(kFalse);
}

bool16 TBTextOptions::IsFormatted() const
{
    return !fCleansingOptions.IsEmpty() || !fPrefix.IsEmpty() || !fSuffix.IsEmpty() ? kTrue : kFalse;
}

void TBTextOptions::ReadWrite(IPMStream* stream)
{
    if (!stream) return;
    int16 version = kTextOptionsStreamVersion;
    stream->XferInt16(version);
    fCharacterStyle.ReadWrite(stream);
    fCleansingOptions.ReadWrite(stream);
    fPrefix.ReadWrite(stream);
    fSuffix.ReadWrite(stream);
    if (stream->IsReading()) {
        for (PMString* text : {&fCharacterStyle, &fCleansingOptions, &fPrefix, &fSuffix})
            text->SetTranslatable(kFalse);
        BuildReplaceSet();
        PlaceDecorations();
    }
    if (version > 1) {
        fLanguage.ReadWrite(stream);
        fLanguage.SetTranslatable(kFalse);
    }
    if (version > 2) stream->XferBool(fTagged);
    if (version > 3) stream->XferBool(fContentHasStyleTags);
    if (version > 4) stream->XferBool(fIgnoreWhiteSpaceChanges);
    else if (stream->IsReading()) fIgnoreWhiteSpaceChanges = kFalse;
}
