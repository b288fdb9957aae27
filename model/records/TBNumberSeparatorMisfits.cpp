/*
 * Detects numbers whose thousands separator is not followed by three digits, and holds one such
 * value per field definition until it is collected for a warning. Keep and Take share one map
 * behind one mutex, so values can come from several threads. A definition's first value stays
 * until a Take whose predicate accepts it, after which the next one can be kept.
 */
#include "TBNumberSeparatorMisfits.h"

#include "ITBFieldDefinition.h"
#include "TBUntranslatable.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace {

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

std::mutex& KeptLock()
{
    static std::mutex lock;
    return lock;
}

std::map<const ITBFieldDefinition*, TBNumberSeparatorMisfits::Misfit>& Kept()
{
    static std::map<const ITBFieldDefinition*, TBNumberSeparatorMisfits::Misfit> kept;
    return kept;
}

}  // namespace

bool TBNumberSeparatorMisfits::Misfits(const PMString& text, const PMString& thousands)
{
    const std::u16string& units = text.Units();
    const std::u16string& separator = thousands.Units();
    if (separator.empty()) return false;
    for (size_t at = units.find(separator); at != std::u16string::npos; at = units.find(separator, at + 1)) {
        // A separator at the start or after a non-digit groups nothing, so ".5" is passed over.
        if (at == 0 || !IsDigit(units[at - 1])) continue;
        size_t digits = 0;
        for (size_t i = at + separator.size(); i < units.size() && IsDigit(units[i]); ++i) ++digits;
        // With ".", "173.44" has two digits after it and misfits; "1.234.567" has three each time
        // and fits. No digit at all, as in "5.", does not count.
        if (digits > 0 && digits != 3) return true;
    }
    return false;
}

void TBNumberSeparatorMisfits::Keep(const ITBFieldDefinition* definition, const PMString& text, double read)
{
    if (!definition) return;
    const std::lock_guard<std::mutex> held(KeptLock());
    auto& kept = Kept();
    // Tested before the map's operator[], which would add an entry.
    if (kept.count(definition)) return;
    Misfit& misfit = kept[definition];
    misfit.fField = definition->GetName();
    misfit.fText = text;
    misfit.fThousands = definition->GetImportThousandsSeparator();
    misfit.fDecimal = definition->GetImportDecimalSeparator();
    misfit.fRead = read;
}

std::vector<TBNumberSeparatorMisfits::Misfit> TBNumberSeparatorMisfits::Take(
    const std::function<bool(const ITBFieldDefinition*)>& ours)
{
    std::vector<Misfit> taken;
    const std::lock_guard<std::mutex> held(KeptLock());
    auto& kept = Kept();
    for (auto at = kept.begin(); at != kept.end();) {
        // The predicate runs with the mutex held: it must not call Keep or Take, which would lock
        // it again.
        if (!ours(at->first)) {
            ++at;
            continue;
        }
        taken.push_back(std::move(at->second));
        at = kept.erase(at);
    }
    return taken;
}

PMString TBNumberSeparatorMisfits::Warning(const PMString& source, const Misfit& misfit)
{
    char read[64];
    // Up to 15 significant digits without trailing zeros: 17344 shows as "17344".
    std::snprintf(read, sizeof read, "%.15g", misfit.fRead);
    const std::string text = "The field \"" + misfit.fField.GetUTF8String() + "\" of the data source \"" +
                             source.GetUTF8String() + "\" read \"" + misfit.fText.GetUTF8String() + "\" as " + read +
                             ": its thousands separator \"" + misfit.fThousands.GetUTF8String() +
                             "\" is not followed by three digits there, so the data's numbers do not fit the separators "
                             "in force (decimal \"" + misfit.fDecimal.GetUTF8String() +
                             "\"); give the field the data's decimalseparator and thousandsseparator.";
    return Untranslatable(PMString(text, PMString::kDontTranslateDuringCall));
}
