#include "TBUIStringWrapper.h"

#include "base/UnicodeUtils.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/StringUtils.h"

#include <cmath>

namespace {

bool WrapperIsHigh(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool WrapperIsLow(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The boundary of code points at or before `n`.
int32 WrapperFloor(std::u16string_view text, int32 n)
{
    if (n > 0 && n < static_cast<int32>(text.size()) && WrapperIsLow(text[static_cast<size_t>(n)]) &&
        WrapperIsHigh(text[static_cast<size_t>(n - 1)]))
        return n - 1;
    return n;
}

int32 WrapperNext(std::u16string_view text, int32 n)
{
    const int32 length = static_cast<int32>(text.size());
    if (n >= length) return length;
    return WrapperFloor(text, n + 1) == n ? std::min(n + 2, length) : n + 1;
}

int32 WrapperPrevious(std::u16string_view text, int32 n)
{
    if (n <= 0) return 0;
    return WrapperFloor(text, n - 1);
}

PMReal WrapperWidth(std::u16string_view text, const InterfaceFontInfo& font)
{
    PMString part{text};
    part.SetTranslatable(kFalse);
    return StringUtils::PMMeasureString(nullptr, part, font).X();
}

}  // namespace

int32 TBUIStringWrapper::FitLength(std::u16string_view text, const InterfaceFontInfo& font, bool16* truncated,
                                   const PMReal& limit)
{
    if (truncated) *truncated = kFalse;
    const int32 length = static_cast<int32>(text.size());
    if (fWidthOfA < 0) fWidthOfA = WrapperWidth(u"a", font);
    double estimate = fWidthOfA.GetValue() > 0 ? std::trunc(limit.GetValue() / fWidthOfA.GetValue()) : length;
    if (estimate < 0) estimate = 0;
    enum Fit { kNarrower, kEqual, kWider };
    const auto fit = [&](int32 n) {
        const PMReal width = WrapperWidth(text.substr(0, static_cast<size_t>(n)), font);
        return width > limit ? kWider : width < limit ? kNarrower : kEqual;
    };
    // The search from the estimate one code point at a time, as the host's own wrapping
    // does, ends where the widths cross the limit; the widths grow with the count, so that
    // place is found by galloping from the estimate and halving, a few measurements a line
    // whatever the estimate's error. A search that grows to the end of the text has found
    // that all of it fits, without ever measuring the whole rest.
    const int32 start = WrapperFloor(text, estimate >= length ? length : static_cast<int32>(estimate));
    const Fit first = fit(start);
    if (start == length && first != kWider) return length;
    if (truncated) *truncated = kTrue;
    if (first == kEqual) return start;
    const bool growing = first == kNarrower;
    // `inside` keeps the estimate's class, `outside` is the first place of the other class
    // met: the crossing lies between them.
    int32 inside = start;
    int32 outside = -1;
    Fit outsideFit = kEqual;
    for (int32 step = 1;; step *= 2) {
        int32 next = inside;
        for (int32 k = 0; k < step && next != (growing ? length : 0); ++k)
            next = growing ? WrapperNext(text, next) : WrapperPrevious(text, next);
        if (next == inside) break;
        const Fit f = fit(next);
        if (growing && next == length && f != kWider) {
            if (truncated) *truncated = kFalse;
            return length;
        }
        if (f == first) {
            inside = next;
            continue;
        }
        outside = next;
        outsideFit = f;
        break;
    }
    if (outside < 0) return 0;  // shrunk to nothing and still too wide
    for (;;) {
        const int32 low = growing ? inside : outside;
        const int32 high = growing ? outside : inside;
        if (WrapperNext(text, low) >= high) break;
        int32 middle = WrapperFloor(text, low + (high - low) / 2);
        if (middle <= low) middle = WrapperNext(text, low);
        const Fit f = fit(middle);
        if (f == first) {
            inside = middle;
        } else {
            outside = middle;
            outsideFit = f;
        }
    }
    if (outsideFit == kEqual) return outside;
    // Grown past the limit: the last part that fitted; shrunk below it: the part before,
    // one code point wider than the longest that fits.
    return inside;
}

PMString TBUIStringWrapper::FitString(const PMString& text, const InterfaceFontInfo& font, bool16* truncated,
                                      const PMReal& limit)
{
    fWidthOfA = -1;
    const int32 n = FitLength(text.Units(), font, truncated, limit);
    PMString fitted{std::u16string_view(text.Units()).substr(0, static_cast<size_t>(n))};
    fitted.SetTranslatable(kFalse);
    return fitted;
}

int32 TBUIStringWrapper::WrapString(const PMString& text, const InterfaceFontInfo& font, K2Vector<PMString>& lines,
                                    const PMReal& limit)
{
    const std::u16string_view all = text.Units();
    const auto line = [&](size_t from, size_t count) {
        PMString piece{all.substr(from, count)};
        piece.SetTranslatable(kFalse);
        lines.push_back(std::move(piece));
    };
    fWidthOfA = -1;
    if (all.empty()) {
        line(0, 0);
        return 1;
    }
    int32 count = 0;
    size_t at = 0;
    while (at < all.size()) {
        const std::u16string_view rest = all.substr(at);
        bool16 cut = kFalse;
        const int32 fitted = FitLength(rest, font, &cut, limit);
        if (!cut) {
            line(at, rest.size());
            return count + 1;
        }
        int32 end = fitted;
        while (end > 0 && !UnicodeUtils::IsWhiteSpace(rest[static_cast<size_t>(end - 1)])) --end;
        if (end == 0) end = WrapperPrevious(rest, fitted);
        // Not even one code point fits, or a single one without white space: it goes on a
        // line of its own, so the text always moves on and nothing of it is dropped.
        if (end == 0) end = WrapperNext(rest, 0);
        line(at, static_cast<size_t>(end));
        ++count;
        at += static_cast<size_t>(end);
    }
    return count;
}
