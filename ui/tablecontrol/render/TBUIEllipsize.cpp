// Fitting a cell's text into one line: the text is cut to what the width can possibly hold
// before it is measured at all (half the width in characters, at most 512), then cut in
// proportion with some slack, and only then shortened one character at a time, so that a
// long text is measured a few times only.

#include "TBUIRenderSupport.h"
#include "TBUITableRenderer.h"

#include "drawing/IInterfaceFonts.h"
#include "drawing/StringUtils.h"

#include <map>
#include <tuple>

namespace {

constexpr int32 kLongestFittedText = 512;
constexpr double kFitTolerance = 1e-8;

// The widths the fitting adds or reserves, measured once per font: fonts differ in the
// width of the ellipsis as much as in any other text.
struct FontMeasures {
    PMReal fEllipsisWidth = -1;
    PMReal fPilcrowWidth = -1;
    PMReal fNotWidth = -1;
};

using FontKey = std::tuple<int32, std::u16string, double, int32>;

const PMString& EllipsisText()
{
    static const PMString ellipsis = [] {
        PMString text("...");
        text.Translate();
        text.SetTranslatable(kFalse);
        return text;
    }();
    return ellipsis;
}

const FontMeasures& MeasuresFor(IGraphicsContext* context, const InterfaceFontInfo& font)
{
    static std::map<FontKey, FontMeasures> measured;
    FontMeasures& measures = measured[FontKey(font.fID, font.fName.Units(), ToDouble(font.fSize), font.fStyle)];
    if (ToDouble(measures.fEllipsisWidth) < 0) {
        measures.fEllipsisWidth = StringUtils::PMMeasureStringDroverized(context, EllipsisText(), font).X();
        PMString pilcrow;
        pilcrow.AppendW(static_cast<textchar>(TBUIRenderSupport::kPilcrow));
        PMString notSign;
        notSign.AppendW(static_cast<textchar>(TBUIRenderSupport::kNotSign));
        measures.fPilcrowWidth = StringUtils::PMMeasureString(context, pilcrow, font).X();
        measures.fNotWidth = StringUtils::PMMeasureString(context, notSign, font).X();
    }
    return measures;
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xd800 && unit <= 0xdbff;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xdc00 && unit <= 0xdfff;
}

// Characters, a surrogate pair counting as one.
int32 CountCharacters(const PMString& text)
{
    int32 count = 0;
    const std::u16string& units = text.Units();
    for (size_t i = 0; i < units.size(); ++i, ++count)
        if (IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) ++i;
    return count;
}

void KeepCharacters(PMString& text, int32 count)
{
    std::u16string& units = text.Units();
    size_t at = 0;
    for (int32 kept = 0; at < units.size() && kept < count; ++kept)
        at += IsHighSurrogate(units[at]) && at + 1 < units.size() && IsLowSurrogate(units[at + 1]) ? 2 : 1;
    units.resize(at);
}

void RemoveLastCharacter(PMString& text)
{
    std::u16string& units = text.Units();
    if (units.empty()) return;
    const bool pair = units.size() >= 2 && IsLowSurrogate(units.back()) && IsHighSurrogate(units[units.size() - 2]);
    units.resize(units.size() - (pair ? 2 : 1));
}

PMReal MeasureShown(IGraphicsContext* context, const PMString& text, const InterfaceFontInfo& font,
                    const FontMeasures& measures)
{
    PMReal width = StringUtils::PMMeasureStringDroverized(context, text, font).X();
    // Line breaks measure as nothing but are shown as a character each.
    for (const char16_t unit : text.Units()) {
        if (unit == u'\r') width += measures.fPilcrowWidth;
        if (unit == u'\n') width += measures.fNotWidth;
    }
    return width;
}

}  // namespace

bool16 TBUITableRenderer::EllipsizeToWidth(IGraphicsContext* context, PMString& text, const InterfaceFontInfo& font,
                                           const PMReal& maxWidth)
{
    text.SetTranslatable(kFalse);
    const FontMeasures& measures = MeasuresFor(context, font);

    int32 count = CountCharacters(text);
    // No cell shows more characters than half its width in units.
    const int32 possible = static_cast<int32>(ToDouble(maxWidth)) / 2;
    if (possible > 0 && possible < count) {
        KeepCharacters(text, possible);
        count = possible;
    }
    if (count > kLongestFittedText) KeepCharacters(text, kLongestFittedText);

    const PMReal width = MeasureShown(context, text, font, measures);
    if (width <= maxWidth + kFitTolerance) {
        TBUIRenderSupport::ShowControlCharacters(text);
        return kFalse;
    }
    const PMReal limit = maxWidth - measures.fEllipsisWidth;
    if (limit <= PMReal(kFitTolerance)) {
        text.Clear();
        return kFalse;
    }
    // The width exceeds maxWidth, which exceeds the ellipsis: it is not 0.
    const int32 characters = CountCharacters(text);
    const int32 estimate = static_cast<int32>(characters * ToDouble(limit * 1.1) / ToDouble(width));
    if (characters - estimate > 0) KeepCharacters(text, estimate);
    TBUIRenderSupport::ShowControlCharacters(text);
    while (!text.IsEmpty()) {
        RemoveLastCharacter(text);
        text.StripWhiteSpace(PMString::kTrailingWhiteSpace);
        if (StringUtils::PMMeasureStringDroverized(context, text, font).X() <= limit + kFitTolerance) break;
    }
    text.Append(EllipsisText());
    text.SetTranslatable(kFalse);
    return kTrue;
}
