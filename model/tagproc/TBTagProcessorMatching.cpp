// Whether document text already shows a field's content: lenient in the ways typesetting
// changes text (typographic quotes, zero-width no-break spaces, ignorable white space).

#include "TBTagProcessor.h"

#include "ITBFieldDefinition.h"
#include "ITBTextOptions.h"
#include "ITBTextStyler.h"
#include "TBConditionalTextProcessor.h"
#include "TBHTMLTextFragment.h"
#include "TBTextOptions.h"
#include "TBTextUtils.h"

#include "base/GridAddress.h"
#include "base/GridArea.h"
#include "base/UnicodeClass.h"
#include "base/UnicodeUtils.h"
#include "base/WideString.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableFrame.h"
#include "tables/ITableModel.h"
#include "text/ILanguage.h"
#include "text/ITextModel.h"

#include <array>
#include <optional>
#include <string_view>

const textchar TBTagProcessor::fIgnoreWhitespaceChars[] = {0x200B, 0xFFFC, 0xE02C, 0x0018, 0};

namespace {

constexpr UTF32TextChar kZeroWidthNoBreakSpace = 0xFEFF;
constexpr textchar kTableContinuation = 0x0017;

// Reads UTF-16 text by code points.
class UnitsCursor {
public:
    explicit UnitsCursor(std::u16string_view text) : fText(text) {}
    bool AtEnd() const { return fAt >= fText.size(); }
    UTF32TextChar Get() const { return UnicodeUtils::CodePointAt(fText, fAt, &fUnits); }
    void Next()
    {
        if (!fUnits) Get();
        fAt += fUnits ? fUnits : 1;
        fUnits = 0;
    }

private:
    std::u16string_view fText;
    size_t fAt = 0;
    mutable size_t fUnits = 0;
};

// `quotes` answers the language's quotation marks, or null when the language is unknown; it
// is asked only where two characters differ, which text shown as placed never does.
template <class Document, class Quotes>
bool16 Match(Quotes quotes, Document document, UnitsCursor content, bool ignoreWhiteSpace, const PMString& ignoreChars)
{
    const auto ignorable = [&](UTF32TextChar c) {
        return ignoreWhiteSpace && TBTagProcessor::IsIgnoreWhitespaceChar(c, ignoreChars);
    };
    const auto sameQuote = [&](UTF32TextChar d, UTF32TextChar c) {
        // Every pairing below has a straight quote on one side.
        if (c != u'\'' && c != u'"' && d != u'\'' && d != u'"') return false;
        const std::array<textchar, 4>* marks = quotes();
        if (!marks) return false;
        const auto singleQuote = [&](UTF32TextChar x) { return x == (*marks)[0] || x == (*marks)[1]; };
        const auto doubleQuote = [&](UTF32TextChar x) { return x == (*marks)[2] || x == (*marks)[3]; };
        return (singleQuote(d) && c == u'\'') || (doubleQuote(d) && c == u'"') || (singleQuote(c) && d == u'\'') ||
               (doubleQuote(c) && d == u'"');
    };
    while (!document.AtEnd() && !content.AtEnd()) {
        const UTF32TextChar d = document.Get();
        const UTF32TextChar c = content.Get();
        if (d == c) {
            document.Next();
            content.Next();
        } else if (ignorable(d) || d == kZeroWidthNoBreakSpace) {
            document.Next();
        } else if (ignorable(c) || c == kZeroWidthNoBreakSpace) {
            content.Next();
        } else if (sameQuote(d, c)) {
            document.Next();
            content.Next();
        } else {
            return kFalse;
        }
    }
    if (ignoreWhiteSpace) {
        while (!document.AtEnd() && ignorable(document.Get())) document.Next();
        while (!content.AtEnd() && ignorable(content.Get())) content.Next();
    }
    return document.AtEnd() && content.AtEnd() ? kTrue : kFalse;
}

bool ShowsUnitForUnit(const ITextModel* story, const InDesign::TextRange& range, std::u16string_view content)
{
    if (range.Length() != static_cast<int32>(content.size()) || range.Start() < 0 ||
        range.End() > story->TotalLength())
        return false;
    for (size_t i = 0; i < content.size(); ++i)
        if (story->GetChar(range.Start() + static_cast<int32>(i)) != content[i]) return false;
    return true;
}

bool Contains(const PMString& text, UTF32TextChar c)
{
    if (c <= 0xFFFF) return text.IndexOfWChar(static_cast<textchar>(c)) >= 0;
    std::u16string pair;
    UnicodeUtils::AppendCodePoint(pair, c);
    return text.Units().find(pair) != std::u16string::npos;
}

}  // namespace

bool16 TBTagProcessor::IsIgnoreWhitespaceChar(UTF32TextChar c, const PMString& ignoreChars)
{
    if (Contains(ignoreChars, c)) return kTrue;
    for (const textchar* always = fIgnoreWhitespaceChars; *always; ++always)
        if (c == *always) return kTrue;
    // The meta list's own characters (the space among them) count only when a field lists them.
    if (Contains(TBTextOptions::GetDefaultWhiteSpaceMetaList(), c)) return kFalse;
    return UnicodeClass::IsIgnoredCharacter(c);
}

bool16 TBTagProcessor::_ContentMatches(ILanguage* language, const ITextModel* story, int32 start, int32 end,
                                       const PMString& content, int16 ignoreWhiteSpace, const PMString& ignoreChars)
{
    if (!language || !story) return kFalse;
    const std::array<textchar, 4> quotes = language->GetQuotes();
    const WideString document = story->GetText(start, end - start);
    return Match([&] { return &quotes; }, UnitsCursor(document.Units()), UnitsCursor(content.Units()),
                 ignoreWhiteSpace == 1, ignoreChars);
}

bool16 TBTagProcessor::_ContentMatches(ILanguage* language, const WideString& document, const PMString& content,
                                       int16 ignoreWhiteSpace, const PMString& ignoreChars)
{
    if (!language) return kFalse;
    const std::array<textchar, 4> quotes = language->GetQuotes();
    return Match([&] { return &quotes; }, UnitsCursor(document.Units()), UnitsCursor(content.Units()),
                 ignoreWhiteSpace == 1, ignoreChars);
}

ILanguage* TBTagProcessor::QueryLanguage(const InDesign::TextRange& range)
{
    ITextModel* story = range.GetModel();
    if (!story) return nullptr;
    return TBTextUtils::QueryLanguage(story->GetUIDRef(), range.Start(), range.Length());
}

bool16 TBTagProcessor::ContentMatches(const InDesign::TextRange& range, const PMString& content,
                                      int16 ignoreWhiteSpace, const PMString& ignoreChars)
{
    ITextModel* story = range.GetModel();
    if (!story) return kFalse;
    // The range's language is a look-up of its attributes: made only when a quotation mark
    // has to be compared.
    bool asked = false;
    std::optional<std::array<textchar, 4>> quotes;
    const auto languageQuotes = [&]() -> const std::array<textchar, 4>* {
        if (!asked) {
            asked = true;
            if (InterfacePtr<ILanguage> language(QueryLanguage(range)); language) quotes = language->GetQuotes();
        }
        return quotes ? &*quotes : nullptr;
    };
    // The range's text in one piece: stepping through the story by code point asks it for
    // every character several times over.
    // Text shown as placed is the content unit for unit: no character of it needs a rule, and
    // the story is read in place.
    if (ShowsUnitForUnit(story, range, content.Units())) return kTrue;
    const WideString document = story->GetText(range.Start(), range.Length());
    return Match(languageQuotes, UnitsCursor(document.Units()), UnitsCursor(content.Units()), ignoreWhiteSpace == 1,
                 ignoreChars);
}

bool16 TBTagProcessor::ContentMatches_FormattedField(ITBProject* dataSource, ITBRecord* record,
                                                     ITBFieldDefinition* definition, const InDesign::TextRange& range,
                                                     const PMString& formattedContent)
{
    if (!definition) return kFalse;
    const ITBTextOptions& options = definition->GetTextOptions();
    const int16 ignoreWhiteSpace = options.GetIgnoreWhiteSpaceChanges() ? 1 : 0;
    PMString plain;
    bool16 holdsTable = kFalse;
    Utils<ITBTextStyler> styler;
    // Without a styler the codes cannot be read, so the field is taken as changed and rewritten.
    if (!styler) return kFalse;
    styler->RemoveStyleCodes(definition, record, dataSource, formattedContent, plain, options.GetContentHasHTMLTags(),
                             holdsTable);

    ITextModel* story = range.GetModel();
    if (options.GetEmbedTagsInContent()) {
        InterfacePtr<ILanguage> language(QueryLanguage(range));
        if (!story || !language) return kFalse;
        // The kept codes are hidden text under the formatting condition; reading the range
        // with its hidden text gives the content as it was inserted.
        WideString document;
        TBHTMLConditionalTextProcessor().GetText(document, story, range.Start(), range.End(), kFalse, kTrue, kTrue);
        const auto shows = [&](const PMString& expected) {
            return _ContentMatches(language, document, expected, ignoreWhiteSpace, options.GetIgnoreWhitespaceChars());
        };
        if (options.GetHTMLType() != ITBTextOptions::kHTMLTypeEN) return shows(formattedContent);
        // HTML rendered as fragments keeps its codes as the parser writes them back. The
        // styler's own engine, which inserts such fields too while the fragment renderer is
        // missing, keeps them as written: either form is the field's content.
        TBHTMLTextFragment fragment(options.GetHTMLFlags());
        fragment.CleanupHTML(WideString(formattedContent));
        return shows(PMString(fragment.GetText())) || shows(formattedContent) ? kTrue : kFalse;
    }
    if (holdsTable) {
        InterfacePtr<ILanguage> language(QueryLanguage(range));
        if (!story || !language) return kFalse;
        WideString document;
        GetContent_TABLE(story, range, document);
        return _ContentMatches(language, document, plain, ignoreWhiteSpace, options.GetIgnoreWhitespaceChars());
    }
    const bool tabular = definition->GetType() == ITBFieldDefinition::kTabular;
    return ContentMatches(range, plain, (ignoreWhiteSpace == 1 || tabular) ? 1 : 0, options.GetIgnoreWhitespaceChars());
}

void TBTagProcessor::GetContent_TABLE(ITextModel* story, const InDesign::TextRange& range, WideString& out)
{
    if (!story) return;
    const WideString text = story->GetText(range.Start(), range.Length());
    for (size_t i = 0; i < text.Units().size(); ++i) {
        const textchar c = text.Units()[i];
        if (c == kTableContinuation) continue;
        if (c != kTextChar_TableAnchor) {
            out.Units().push_back(c);
            continue;
        }
        UIDRef tableRef;
        if (!TBTextUtils::RangeContainsTable(story, range.Start() + static_cast<int32>(i), 1, tableRef)) continue;
        InterfacePtr<ITableModel> table(tableRef, IID_ITABLEMODEL);
        if (!table) continue;
        for (const GridAddress& cell : table->GetCellsInArea(table->GetTotalArea())) {
            int32 start = 0;
            int32 length = 0;
            if (!TBTextUtils::GetTableCellStartLength(cell, table, start, length)) continue;
            if (length > 1) {
                // The cell's text without its end character, the invisible anchors left out.
                const WideString cellText = story->GetText(start, length - 1);
                for (textchar unit : cellText.Units())
                    if (unit != 0xFEFF && unit != 0xFFFC) out.Units().push_back(unit);
            }
            for (char16_t bar : std::u16string_view(u"|||")) out.Units().push_back(bar);
        }
    }
}
