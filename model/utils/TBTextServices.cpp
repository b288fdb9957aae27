#include "TBTextServices.h"

#include "base/PMString.h"
#include "base/WideString.h"
#include "objectmodel/ObjectModel.h"
#include "text/ILanguage.h"
#include "user/ExternalClipboard.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <openssl/evp.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <dtl/dtl.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

namespace {

// ---- Digests ----

std::string ToHex(const unsigned char* bytes, size_t count)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        hex.push_back(kDigits[bytes[i] >> 4]);
        hex.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return hex;
}

// The digest bytes of `length` bytes; digests of in-memory data cannot fail short of the
// library itself failing, which answers an empty string.
std::string Digest(const EVP_MD* algorithm, const void* bytes, size_t length)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    static const char kNothing = 0;
    if (!EVP_Digest(length ? bytes : &kNothing, length, digest, &size, algorithm, nullptr)) return std::string();
    return std::string(reinterpret_cast<const char*>(digest), size);
}

std::string HexOf(const std::string& digest)
{
    return ToHex(reinterpret_cast<const unsigned char*>(digest.data()), digest.size());
}

// ---- Locales ----

// Indexed by the host's user-interface language number.
constexpr std::array<const char*, 41> kLocaleNames = {
    "",      "en_US", "en_GB", "de_DE", "fr_FR", "ja_JP", "es_ES", "pt_BR", "sv_SE", "da_DK", "nl_NL",
    "it_IT", "nb_NO", "fi_FI", "el_GR", "cs_CZ", "pl_PL", "hr_HR", "hu_HU", "ru_RU", "sk_SK", "sq_AL",
    "tr_TR", "ro_RO", "bg_BG", "be_BY", "et_EE", "lv_LV", "lt_LT", "sl_SI", "uk_UA", "he_IL", "ar_AE",
    "zh_CN", "zh_TW", "ko_KR", "ta_IN", "th_TH", "vi_VN", "en_AE", "en_IL",
};
constexpr int32 kEnglishLanguage = 1;

// Locale names come from date formats in configuration files: only plain names are
// handed to the C library, which would otherwise also take a path to locale files.
bool IsPlainLocaleName(const std::string& name)
{
    if (name.size() > 64) return false;
    for (char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.' || c == '@';
        if (!plain) return false;
    }
    return name.find("..") == std::string::npos;
}

// The process's locale with its time category from `name`, or null when the C library has
// no such locale. A bare name ("fr_FR") is tried in its UTF-8 form first, because the
// results are handed on as UTF-8.
locale_t MakeTimeLocale(const std::string& name)
{
    locale_t base = duplocale(LC_GLOBAL_LOCALE);
    if (!base) return nullptr;
    const bool bare = !name.empty() && name.find_first_of(".@") == std::string::npos;
    const std::string candidates[] = {bare ? name + ".UTF-8" : name, name};
    for (const std::string& candidate : candidates) {
        // On success newlocale takes `base` over; on failure `base` stays ours.
        if (locale_t made = newlocale(LC_TIME_MASK, candidate.c_str(), base)) return made;
    }
    freelocale(base);
    return nullptr;
}

// Loading a locale costs far more than formatting one date, and formatted content formats
// every date field of every record: each name is loaded once and kept (refusals too). The
// names are checked and short, so the table stays small.
locale_t TimeLocale(const std::string& name)
{
    if (!IsPlainLocaleName(name)) return nullptr;
    static std::mutex guard;
    // Never destroyed: a thread may still format while the process exits, and the locales
    // live as long as the process anyway.
    static auto* loaded = new std::map<std::string, locale_t>;
    const std::lock_guard<std::mutex> lock(guard);
    auto found = loaded->find(name);
    if (found == loaded->end()) found = loaded->emplace(name, MakeTimeLocale(name)).first;
    return found->second;
}

std::string SwapSeparators(std::string name)
{
    for (char& c : name) {
        if (c == '_')
            c = '-';
        else if (c == '-')
            c = '_';
    }
    return name;
}

// The time locale of a format's prefix name (`prefixed`), else of the application's locale,
// "_" and "-" swapped once when the C library refuses the name as written. Every date field
// of every record asks, mostly for the few locales of its columns: the calling thread keeps
// what it last found for a few names, keyed by the prefix or by the host's locale.
locale_t FormatLocale(std::string_view prefix, bool prefixed)
{
    struct Known {
        std::string fKey;
        locale_t fLocale = nullptr;
    };
    constexpr size_t kKept = 8;
    thread_local std::array<Known, kKept> known;
    thread_local size_t count = 0;
    thread_local size_t next = 0;
    std::string key(1, prefixed ? 'p' : 'a');
    key += prefixed ? prefix : std::string_view(ObjectModel::Get().GetLocale());
    for (size_t i = 0; i < count; ++i)
        if (known[i].fKey == key) return known[i].fLocale;
    const std::string name = prefixed ? std::string(prefix) : TBTextServices::GetApplicationLocale();
    locale_t locale = TimeLocale(name);
    if (!locale && prefixed) locale = TimeLocale(SwapSeparators(name));
    Known& slot = known[count < kKept ? count++ : next];
    if (count == kKept) next = (next + 1) % kKept;
    slot.fKey = std::move(key);
    slot.fLocale = locale;
    return locale;
}

// The calling thread's time locale for one format: the one named by the format's prefix
// ("[de_DE]%A"), else the application's. A name the C library refuses (after swapping "_"
// and "-" once) leaves the thread's locale as it is. The thread's locale comes back when
// the object goes.
class ScopedTimeLocale {
public:
    explicit ScopedTimeLocale(const char* format) : fFormat(format)
    {
        std::string_view prefix;
        bool prefixed = false;
        if (format[0] == '[') {
            if (const char* close = std::strchr(format + 1, ']')) {
                prefix = std::string_view(format + 1, static_cast<size_t>(close - format - 1));
                fFormat = close + 1;
                prefixed = true;
            }
        }
        fLocale = FormatLocale(prefix, prefixed);
        if (fLocale) fPrevious = uselocale(fLocale);
    }
    ~ScopedTimeLocale()
    {
        if (fLocale) uselocale(fPrevious);
    }
    ScopedTimeLocale(const ScopedTimeLocale&) = delete;
    ScopedTimeLocale& operator=(const ScopedTimeLocale&) = delete;

    const char* Format() const { return fFormat; }

private:
    const char* fFormat;
    locale_t fLocale = nullptr;
    locale_t fPrevious = nullptr;
};

// The character set the thread's time names are written in.
std::string TimeCodeset()
{
#ifdef __GLIBC__
    // The time category may use another set than the character category.
    const char* codeset = nl_langinfo(_NL_TIME_CODESET);
#else
    const char* codeset = nl_langinfo(CODESET);
#endif
    return codeset ? codeset : "";
}

bool IsUTF8OrASCII(const std::string& codeset)
{
    return codeset.empty() || codeset == "UTF-8" || codeset == "utf8" || codeset == "ANSI_X3.4-1968" ||
           codeset == "ASCII";
}

// Text in the thread's time character set as UTF-8; the bytes as they are when the set
// cannot be converted.
std::string TimeTextToUTF8(const char* text, size_t count)
{
    const std::string codeset = TimeCodeset();
    if (IsUTF8OrASCII(codeset)) return std::string(text, count);
    iconv_t converter = iconv_open("UTF-8", codeset.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(text, count);
    std::string result(count * 4, '\0');
    char* in = const_cast<char*>(text);
    size_t inLeft = count;
    char* out = result.data();
    size_t outLeft = result.size();
    const size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (done == static_cast<size_t>(-1)) return std::string(text, count);
    result.resize(result.size() - outLeft);
    return result;
}

// ---- Dates written by hand ----

// A format of date fields read once: literal ASCII text and the conversions whose text is digits
// or a name of the format's locale. Anything else (another conversion, a modifier, a width,
// other characters, which strftime hands to the locale's character set) is left to strftime.
class HandFormat {
public:
    // False when the format is not one this writes.
    bool Read(const std::u16string& format)
    {
        fSteps.clear();
        fNamesLocale = nullptr;
        size_t at = 0;
        std::string_view prefix;
        std::string prefixBytes;
        bool prefixed = false;
        if (!format.empty() && format[0] == u'[') {
            const size_t close = format.find(u']', 1);
            if (close != std::u16string::npos) {
                for (size_t i = 1; i < close; ++i) {
                    if (format[i] >= 0x80) return false;
                    prefixBytes.push_back(static_cast<char>(format[i]));
                }
                prefix = prefixBytes;
                prefixed = true;
                at = close + 1;
            }
        }
        bool names = false;
        for (; at < format.size(); ++at) {
            const char16_t c = format[at];
            if (c >= 0x80 || c == 0) return false;
            if (c != u'%') {
                fSteps.push_back(static_cast<char>(c));
                continue;
            }
            if (++at == format.size()) return false;
            switch (format[at]) {
                case u'd': case u'm': case u'Y': case u'H': case u'M': case u'S': case u'y': case u'j':
                    break;
                case u'B': case u'b': case u'A': case u'a':
                    names = true;
                    break;
                case u'%':
                    fSteps.push_back('%');
                    continue;
                default:
                    return false;
            }
            fSteps.push_back('\0');
            fSteps.push_back(static_cast<char>(format[at]));
        }
        if (fSteps.empty()) return false;
        if (!names) return true;
        // Names come from the locale strftime would take; without one of ours the thread's own
        // applies, which may change under us.
        fNamesLocale = FormatLocale(prefix, prefixed);
        return fNamesLocale != nullptr && ReadNames();
    }

    // False when the time lies beyond what this writes (years of other than four digits) or
    // the text would not fit strftime's room.
    bool Write(const tm& time, std::u16string& out) const
    {
        if (time.tm_year < 1000 - 1900 || time.tm_year > 9999 - 1900 || time.tm_mon < 0 || time.tm_mon > 11 ||
            time.tm_mday < 1 || time.tm_mday > 31 || time.tm_hour < 0 || time.tm_hour > 23 || time.tm_min < 0 ||
            time.tm_min > 59 || time.tm_sec < 0 || time.tm_sec > 60 || time.tm_wday < 0 || time.tm_wday > 6 ||
            time.tm_yday < 0 || time.tm_yday > 365)
            return false;
        out.clear();
        size_t bytes = 0;
        const auto digits = [&](int value, int count) {
            char16_t written[4];
            for (int i = count; i-- > 0; value /= 10) written[i] = static_cast<char16_t>(u'0' + value % 10);
            out.append(written, static_cast<size_t>(count));
            bytes += static_cast<size_t>(count);
        };
        const auto name = [&](const Name& n) {
            out += n.fUnits;
            bytes += n.fBytes;
        };
        for (size_t i = 0; i < fSteps.size(); ++i) {
            if (fSteps[i] != '\0') {
                out.push_back(static_cast<char16_t>(fSteps[i]));
                ++bytes;
                continue;
            }
            switch (fSteps[++i]) {
                case 'd': digits(time.tm_mday, 2); break;
                case 'm': digits(time.tm_mon + 1, 2); break;
                case 'Y': digits(time.tm_year + 1900, 4); break;
                case 'y': digits((time.tm_year + 1900) % 100, 2); break;
                case 'H': digits(time.tm_hour, 2); break;
                case 'M': digits(time.tm_min, 2); break;
                case 'S': digits(time.tm_sec, 2); break;
                case 'j': digits(time.tm_yday + 1, 3); break;
                case 'B': name(fMonths[time.tm_mon]); break;
                case 'b': name(fShortMonths[time.tm_mon]); break;
                case 'A': name(fDays[time.tm_wday]); break;
                default: name(fShortDays[time.tm_wday]); break;
            }
        }
        // strftime writes at most 254 bytes.
        return bytes < 255 && !out.empty();
    }

private:
    struct Name {
        std::u16string fUnits;
        size_t fBytes = 0;  // as strftime writes it
    };

    // Each name as strftime writes it under the locale, as TBTextServices::strftime hands it on.
    bool ReadNames()
    {
        const locale_t previous = uselocale(fNamesLocale);
        bool read = true;
        const auto one = [&](const char* conversion, tm& time, Name& n) {
            char buffer[255];
            const size_t count = ::strftime(buffer, sizeof buffer, conversion, &time);
            const std::string utf8 = TimeTextToUTF8(buffer, count);
            n.fBytes = count;
            n.fUnits = UTF16Of(utf8);
            read = read && count > 0;
        };
        for (int i = 0; i < 12; ++i) {
            tm time{};
            time.tm_year = 100;
            time.tm_mday = 1;
            time.tm_mon = i;
            one("%B", time, fMonths[static_cast<size_t>(i)]);
            one("%b", time, fShortMonths[static_cast<size_t>(i)]);
        }
        for (int i = 0; i < 7; ++i) {
            tm time{};
            time.tm_year = 100;
            time.tm_mday = 1;
            time.tm_wday = i;
            one("%A", time, fDays[static_cast<size_t>(i)]);
            one("%a", time, fShortDays[static_cast<size_t>(i)]);
        }
        uselocale(previous);
        return read;
    }

    static std::u16string UTF16Of(const std::string& utf8)
    {
        PMString text;
        text.SetUTF8String(utf8);
        return text.Units();
    }

    // Literal characters, and for each conversion a NUL and its letter.
    std::string fSteps;
    locale_t fNamesLocale = nullptr;
    std::array<Name, 12> fMonths;
    std::array<Name, 12> fShortMonths;
    std::array<Name, 7> fDays;
    std::array<Name, 7> fShortDays;
};

// The formats the calling thread last read, with the host's locale they were read under (the
// names of a format without a locale of its own follow it).
class HandFormats {
public:
    // Nil when the format is not one HandFormat writes.
    const HandFormat* Find(const PMString& format)
    {
        const std::string& hostLocale = ObjectModel::Get().GetLocale();
        for (Entry& entry : fEntries)
            if (entry.fUsed && entry.fFormat == format.Units() && entry.fHostLocale == hostLocale)
                return entry.fWritten ? &entry.fHand : nullptr;
        Entry& entry = fEntries[fNext];
        fNext = (fNext + 1) % fEntries.size();
        entry.fUsed = true;
        entry.fFormat = format.Units();
        entry.fHostLocale = hostLocale;
        entry.fWritten = entry.fHand.Read(entry.fFormat);
        return entry.fWritten ? &entry.fHand : nullptr;
    }

    static HandFormats& OfThisThread()
    {
        thread_local HandFormats formats;
        return formats;
    }

private:
    struct Entry {
        bool fUsed = false;
        bool fWritten = false;
        std::u16string fFormat;
        std::string fHostLocale;
        HandFormat fHand;
    };
    std::array<Entry, 8> fEntries;
    size_t fNext = 0;
};

// Floor division and remainder: dates before 1970 (and before year 0) count down, not
// towards zero.
int64 FloorDiv(int64 a, int64 b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

int64 FloorMod(int64 a, int64 b)
{
    return a - FloorDiv(a, b) * b;
}

// Days since 1970-01-01 of a proleptic Gregorian date, month 1-12 (civil-from-days and
// its inverse below count in 400-year eras of 146097 days, from 1 March).
int64 DaysFromCivil(int64 year, int64 month, int64 day)
{
    year -= month <= 2;
    const int64 era = FloorDiv(year, 400);
    const int64 yearOfEra = year - era * 400;
    const int64 dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64 days, int64& year, int64& month, int64& day)
{
    days += 719468;
    const int64 era = FloorDiv(days, 146097);
    const int64 dayOfEra = days - era * 146097;
    const int64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64 shifted = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    month = shifted < 10 ? shifted + 3 : shifted - 9;
    year = yearOfEra + era * 400 + (month <= 2);
}

}  // namespace

std::string TBTextServices::SHA1Encode(const std::string& data, int16 hex)
{
    const std::string digest = Digest(EVP_sha1(), data.data(), data.size());
    return hex ? HexOf(digest) : digest;
}

bool16 TBTextServices::SHA1Encode(WideString& digest, const char* bytes, int length, int16 hex)
{
    if (length < 0 || (length > 0 && !bytes)) return kFalse;
    const std::string raw = Digest(EVP_sha1(), bytes, static_cast<size_t>(length));
    if (hex) {
        digest = WideString(HexOf(raw).c_str());
        return kTrue;
    }
    digest.clear();
    for (char byte : raw) digest.Append(static_cast<textchar>(static_cast<unsigned char>(byte)));
    return kTrue;
}

std::string TBTextServices::SHA256Encode(const std::string& data)
{
    return HexOf(Digest(EVP_sha256(), data.data(), data.size()));
}

size_t TBTextServices::strftime(PMString& out, const char* format, const tm* time)
{
    out.clear();
    out.SetTranslatable(kFalse);
    if (!format || !time) return 0;
    ScopedTimeLocale locale(format);
    char buffer[255];
    const size_t count = ::strftime(buffer, sizeof buffer, locale.Format(), time);
    if (count == 0) return 0;
    out.SetUTF8String(TimeTextToUTF8(buffer, count));
    return count;
}

bool16 TBTextServices::FormatTime(PMString& out, const PMString& format, const tm& time)
{
    out.SetTranslatable(kFalse);
    if (const HandFormat* hand = HandFormats::OfThisThread().Find(format); hand && hand->Write(time, out.Units()))
        return kTrue;
    return strftime(out, format.GetUTF8String().c_str(), &time) != 0 && !out.IsEmpty() ? kTrue : kFalse;
}

char* TBTextServices::strptime(const char* text, const char* format, tm* time)
{
    if (!text || !format || !time) return nullptr;
    ScopedTimeLocale locale(format);
    char* end = ::strptime(text, locale.Format(), time);
    // Normalised even when parsing failed, as callers have always had it. A parsed time
    // names no zone: it is normalised as UTC, so that no zone's daylight-saving gap moves it.
    BreakDownUTC(SecondsFromUTC(*time), time);
    return end;
}

int64 TBTextServices::SecondsFromUTC(const tm& time)
{
    const int64 year = int64{time.tm_year} + 1900 + FloorDiv(time.tm_mon, 12);
    const int64 month = FloorMod(time.tm_mon, 12) + 1;
    const int64 days = DaysFromCivil(year, month, 1) + time.tm_mday - 1;
    return days * 86400 + int64{time.tm_hour} * 3600 + int64{time.tm_min} * 60 + time.tm_sec;
}

bool16 TBTextServices::BreakDownUTC(int64 seconds, tm* time)
{
    if (!time) return kFalse;
    const int64 days = FloorDiv(seconds, 86400);
    const int64 inDay = seconds - days * 86400;
    int64 year = 0;
    int64 month = 0;
    int64 day = 0;
    CivilFromDays(days, year, month, day);
    if (year - 1900 < std::numeric_limits<int>::min() || year - 1900 > std::numeric_limits<int>::max()) return kFalse;
    time->tm_year = static_cast<int>(year - 1900);
    time->tm_mon = static_cast<int>(month - 1);
    time->tm_mday = static_cast<int>(day);
    time->tm_hour = static_cast<int>(inDay / 3600);
    time->tm_min = static_cast<int>(inDay / 60 % 60);
    time->tm_sec = static_cast<int>(inDay % 60);
    time->tm_wday = static_cast<int>(FloorMod(days + 4, 7));  // 1970-01-01 was a Thursday
    time->tm_yday = static_cast<int>(days - DaysFromCivil(year, 1, 1));
    time->tm_isdst = 0;
    time->tm_gmtoff = 0;
    time->tm_zone = "GMT";
    return kTrue;
}

const char* TBTextServices::GetLocaleName(int32 uiLanguage)
{
    if (uiLanguage == 39 || uiLanguage == 40) uiLanguage = kEnglishLanguage;
    if (uiLanguage < 0 || uiLanguage >= static_cast<int32>(kLocaleNames.size())) return "en_US";
    return kLocaleNames[static_cast<size_t>(uiLanguage)];
}

const char* TBTextServices::GetApplicationLocale()
{
    // The host names its user-interface language by the locale of its string tables; the
    // language number is that name's place in the table.
    const std::string& host = ObjectModel::Get().GetLocale();
    const auto found = std::find(kLocaleNames.begin(), kLocaleNames.end(), host);
    if (found == kLocaleNames.end()) return "en_US";
    return GetLocaleName(static_cast<int32>(std::distance(kLocaleNames.begin(), found)));
}

int TBTextServices::LinguisticCompare(const PMString& a, const PMString& b, ILanguage* language)
{
    if (!language) return LinguisticCompare(a, b, GetApplicationLocale());
    return LinguisticCompare(a, b, language->GetICULocaleName().GetUTF8String().c_str());
}

int TBTextServices::LinguisticCompare(const PMString& a, const PMString& b, const char* icuLocale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale(icuLocale), status));
    if (U_FAILURE(status) || !collator) return a.Compare(kFalse, b);
    const std::u16string& left = a.Units();
    const std::u16string& right = b.Units();
    const UCollationResult result = collator->compare(left.data(), static_cast<int32_t>(left.size()), right.data(),
                                                      static_cast<int32_t>(right.size()), status);
    if (U_FAILURE(status)) return a.Compare(kFalse, b);
    if (result == UCOL_LESS) return -1;
    if (result == UCOL_GREATER) return 1;
    return 0;
}

namespace {

// One unit of an edit script.
struct DiffStep {
    enum Kind : int8 { kCommon, kDeleted, kInserted };
    Kind fKind;
    char16_t fUnit;
};

// The shortest edit script may put a deletion or insertion behind common text that it could
// as well stand in front of ("abc" to "bbc": "a" deleted, then a "b" inserted behind the
// "b"). Such a run is moved in front of that text when that joins it to the change before
// it, so that a replaced run comes out as one replacement. The texts both sides spell stay
// the same: each step moves the run's last unit, which equals the common unit before the
// run, behind it.
void SlideEditsToEarlierChanges(std::vector<DiffStep>& steps)
{
    const size_t count = steps.size();
    for (size_t start = 0; start < count;) {
        if (steps[start].fKind == DiffStep::kCommon) {
            ++start;
            continue;
        }
        size_t end = start;
        while (end < count && steps[end].fKind == steps[start].fKind) ++end;
        size_t commonStart = start;
        while (commonStart > 0 && steps[commonStart - 1].fKind == DiffStep::kCommon) --commonStart;
        const size_t common = start - commonStart;
        if (commonStart == 0 || common == 0) {
            start = end;
            continue;
        }
        // Try the whole move on a copy: it is made only when it reaches the change before.
        std::vector<char16_t> block;
        for (size_t i = start; i < end; ++i) block.push_back(steps[i].fUnit);
        std::vector<char16_t> moved;  // the common units as they stand behind the run
        bool reaches = true;
        for (size_t t = 0; t < common && reaches; ++t) {
            const char16_t before = steps[start - 1 - t].fUnit;
            if (block.back() != before) {
                reaches = false;
                break;
            }
            moved.push_back(block.back());
            block.pop_back();
            block.insert(block.begin(), before);
        }
        if (reaches) {
            const DiffStep::Kind kind = steps[start].fKind;
            for (size_t i = 0; i < block.size(); ++i) steps[commonStart + i] = {kind, block[i]};
            for (size_t i = 0; i < moved.size(); ++i)
                steps[commonStart + block.size() + i] = {DiffStep::kCommon, moved[moved.size() - 1 - i]};
        }
        start = end;
    }
}

}  // namespace

bool16 TBTextServices::TextDiff(
    int oldLength, const unsigned short* oldText, int newLength, const unsigned short* newText,
    K2Vector<ITextModel::SingleReplacementInfo, K2Allocator<ITextModel::SingleReplacementInfo>>& replacements)
{
    if (oldLength < 0 || newLength < 0) return kFalse;
    if ((oldLength > 0 && !oldText) || (newLength > 0 && !newText)) return kFalse;
    const std::u16string before(reinterpret_cast<const char16_t*>(oldText), static_cast<size_t>(oldLength));
    const std::u16string after(reinterpret_cast<const char16_t*>(newText), static_cast<size_t>(newLength));
    dtl::Diff<char16_t, std::u16string> diff(before, after);
    diff.compose();
    std::vector<DiffStep> steps;
    for (const auto& [unit, info] : diff.getSes().getSequence())
        steps.push_back({info.type == dtl::SES_COMMON ? DiffStep::kCommon
                         : info.type == dtl::SES_DELETE ? DiffStep::kDeleted
                                                        : DiffStep::kInserted,
                         unit});
    SlideEditsToEarlierChanges(steps);

    const size_t countBefore = replacements.size();
    ITextModel::SingleReplacementInfo run;
    bool inRun = false;
    int32 position = 0;  // in the old text
    auto endRun = [&] {
        if (inRun) replacements.push_back(run);
        inRun = false;
    };
    for (const DiffStep& step : steps) {
        if (step.fKind == DiffStep::kCommon) {
            endRun();
            ++position;
            continue;
        }
        if (!inRun) {
            run = ITextModel::SingleReplacementInfo{position, 0, WideString()};
            inRun = true;
        }
        if (step.fKind == DiffStep::kDeleted) {
            ++run.fLength;
            ++position;
        } else {
            run.fText.Append(static_cast<textchar>(step.fUnit));
        }
    }
    endRun();
    return replacements.size() > countBefore ? kTrue : kFalse;
}

ErrorCode TBTextServices::CopyTextToClipboard(const PMString& text)
{
    ExternalClipboard::SetText(text);
    return kSuccess;
}
