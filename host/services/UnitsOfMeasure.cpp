// The measurement system on the session (kMeasurementSystemImpl) and its units, and the
// workspace unit settings (kUnitOfMeasureSettingsImpl, persistent).

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "services/IMeasurementSystem.h"
#include "services/IUnitOfMeasure.h"
#include "services/IUnitOfMeasureSettings.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\u00A0';
}

// ASCII digits only, which is what lets ReadNumber narrow them to char without loss.
bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Reads an optional sign and a decimal number ("12", "12.5", ".5", "12.") from `text` at
// `pos`; false when there are no digits.
bool ReadNumber(std::u16string_view text, size_t& pos, double& value)
{
    // Works on a copy, so `pos` and `value` are untouched on failure. From "-12.5mm" it reads
    // -12.5 and leaves `pos` at 5, on the first "m".
    size_t p = pos;
    bool negative = false;
    if (p < text.size() && (text[p] == u'-' || text[p] == u'+')) negative = text[p++] == u'-';
    std::string digits;
    bool any = false;
    bool point = false;
    for (; p < text.size(); ++p) {
        if (IsDigit(text[p])) {
            digits += static_cast<char>(text[p]);
            // Tracked apart from `digits`, which may hold just a point: "." and "-" have no digit
            // and are refused.
            any = true;
        } else if (text[p] == u'.' && !point) {
            // A second point ends the number, so "1.2.3" gives 1.2 and leaves ".3" for the caller
            // to judge.
            digits += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!any) return false;
    value = std::strtod(digits.c_str(), nullptr);
    if (negative) value = -value;
    pos = p;
    return true;
}

void SkipSpaces(std::u16string_view text, size_t& pos)
{
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
}

// Folds ASCII letters alone; other characters must match exactly. The length test comes first and
// keeps the index within both strings.
bool EqualsIgnoringCase(std::u16string_view text, std::u16string_view spelling)
{
    if (text.size() != spelling.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t a = text[i];
        char16_t b = spelling[i];
        if (a >= u'A' && a <= u'Z') a = static_cast<char16_t>(a - u'A' + u'a');
        if (b >= u'A' && b <= u'Z') b = static_cast<char16_t>(b - u'A' + u'a');
        if (a != b) return false;
    }
    return true;
}

// A unit with a fixed number of points per unit and the spellings it accepts after a
// number. `pointsSeparator` (picas "p", ciceros "c") also accepts the whole-unit-and-points
// form "1p6" and "p6".
class FixedUnit : public IUnitOfMeasure {
public:
    // `pointSize` is the size of the unit's own point in the points used everywhere else: 1 for
    // picas, a Didot point for ciceros. A zero separator turns the units-and-points form off, for
    // reading and writing alike.
    FixedUnit(const char* name, const char* abbreviation, double pointsPerUnit, std::vector<std::u16string> spellings,
              char16_t pointsSeparator = 0, double pointSize = 1.0)
        : fName(name),
          fAbbreviation(abbreviation),
          fPointsPerUnit(pointsPerUnit),
          fSpellings(std::move(spellings)),
          fPointsSeparator(pointsSeparator),
          fPointSize(pointSize)
    {
    }

    PMString GetName() const override { return PMString(fName); }
    PMString GetAbbreviation() const override { return PMString(fAbbreviation); }

    // Accepts a bare number as being in this unit, or a number followed by one of its spellings:
    // "25.4 mm" in millimeters gives 72 points. The two int32 arguments are ignored, and `points`
    // is written only on success.
    bool16 StringToPoints(const PMString& text, PMReal& points, int32, int32) const override
    {
        const std::u16string_view units = text.Units();
        size_t pos = 0;
        SkipSpaces(units, pos);
        size_t end = units.size();
        while (end > pos && IsSpace(units[end - 1])) --end;
        const std::u16string_view trimmed = units.substr(pos, end - pos);
        // Tried first, and failure is not final: in "2 picas" the "p" is found, but the head "2 "
        // is not wholly a number, so the text falls through to the spellings below.
        if (fPointsSeparator && ReadUnitsAndPoints(trimmed, points)) return kTrue;

        size_t p = 0;
        double value = 0;
        if (!ReadNumber(trimmed, p, value)) return kFalse;
        SkipSpaces(trimmed, p);
        const std::u16string_view rest = trimmed.substr(p);
        if (!rest.empty()) {
            bool known = false;
            for (const std::u16string& spelling : fSpellings) known = known || EqualsIgnoringCase(rest, spelling);
            // Another unit's suffix is refused, not converted: "3 mm" fails when asked of inches.
            if (!known) return kFalse;
        }
        points = value * fPointsPerUnit;
        return kTrue;
    }

    PMReal PointsToUnits(const PMReal& points) const override { return points.GetValue() / fPointsPerUnit; }
    PMReal UnitsToPoints(const PMReal& units) const override { return units.GetValue() * fPointsPerUnit; }

    // Writes text that StringToPoints can read back: the units-and-points form where there is a
    // separator, otherwise the number, a space and the abbreviation, which is among the spellings
    // of each such unit.
    void UnitsToString(const PMReal& units, PMString& text, int32, int32) const override
    {
        text.clear();
        if (fPointsSeparator) {
            // Whole units and the rest in the unit's points: 1.5 picas is "1p6".
            const double value = units.GetValue();
            const double whole = std::trunc(value);
            // Dividing by the point size gives the unit's own points: half a cicero is 6 Didot
            // points, not about 6.39 ordinary ones.
            const double rest = std::fabs(value - whole) * fPointsPerUnit / fPointSize;
            // The integer 0 cannot carry a sign, so -0.5 picas needs it written by hand to become
            // "-0p6".
            if (value < 0 && whole == 0) text.Append("-");
            text.AppendNumber(static_cast<int32>(whole));
            text.AppendW(fPointsSeparator);
            // A rest that rounds to zero thousandths is left out, so 2 picas is "2p".
            if (std::round(rest * 1000) != 0) text.AppendNumber(rest, 3, kFalse, kTrue);
            // Numbers and abbreviations are not keys for the string translation.
            text.SetTranslatable(kFalse);
            return;
        }
        text.AppendNumber(units.GetValue(), 3, kFalse, kTrue);
        text.Append(" ");
        text.Append(fAbbreviation);
        text.SetTranslatable(kFalse);
    }

private:
    // "1p6", "p6", "1p": whole units, the separator, points of the unit's own point size.
    bool ReadUnitsAndPoints(std::u16string_view text, PMReal& points) const
    {
        const size_t separator = text.find(fPointsSeparator);
        if (separator == std::u16string_view::npos) return false;
        const std::u16string_view head = text.substr(0, separator);
        const std::u16string_view tail = text.substr(separator + 1);
        double whole = 0;
        double rest = 0;
        bool negative = false;
        if (!head.empty()) {
            size_t p = 0;
            // The number must fill the head, so stray characters or spaces before the separator
            // fail the form.
            if (!ReadNumber(head, p, whole) || p != head.size()) return false;
            // Taken from the text and not from `whole`: "-0p6" reads as minus zero, which does not
            // compare below zero, and would lose its sign.
            negative = head[0] == u'-';
        } else if (tail.empty()) {
            // The separator alone has no number on either side and is refused.
            return false;
        }
        if (!tail.empty()) {
            size_t p = 0;
            // The sign belongs to the head. ReadNumber would accept one here, so "1p-6" has to be
            // turned down explicitly.
            if (!ReadNumber(tail, p, rest) || p != tail.size() || tail[0] == u'-' || tail[0] == u'+') return false;
        }
        // The parts are added as magnitudes and the sign applied last, so the points extend a
        // negative value: "-1p6" is -(12 + 6) = -18, not -6.
        const double magnitude = std::fabs(whole) * fPointsPerUnit + rest * fPointSize;
        points = negative ? -magnitude : magnitude;
        return true;
    }

    // Both pointers are kept without copying the text, so they must outlive the unit;
    // MeasurementSystem passes string literals.
    const char* fName;
    const char* fAbbreviation;
    double fPointsPerUnit;
    std::vector<std::u16string> fSpellings;
    char16_t fPointsSeparator;
    double fPointSize;
};

// Owns the list of units, which is filled in the constructor and not changed afterwards.
class MeasurementSystem : public CPMUnknown<IMeasurementSystem> {
public:
    explicit MeasurementSystem(IPMUnknown* boss) : CPMUnknown<IMeasurementSystem>(boss)
    {
        // A cicero is twelve Didot points of 0.376 mm.
        constexpr double kDidotPoint = 0.376 / 25.4 * 72.0;
        // The order of these calls is the index GetUnitOfMeasure takes, from Points at 0 to
        // Ciceros at 5. Inserting a unit in between would make an index held elsewhere name
        // another unit.
        fUnits.push_back(std::make_unique<FixedUnit>("Points", "pt", 1.0, std::vector<std::u16string>{u"pt", u"point", u"points"}));
        // An inch is 72 points and 25.4 mm, so a millimeter is about 2.835 points.
        fUnits.push_back(std::make_unique<FixedUnit>("Millimeters", "mm", 72.0 / 25.4, std::vector<std::u16string>{u"mm", u"millimeter", u"millimeters"}));
        fUnits.push_back(std::make_unique<FixedUnit>("Centimeters", "cm", 72.0 / 2.54, std::vector<std::u16string>{u"cm", u"centimeter", u"centimeters"}));
        fUnits.push_back(std::make_unique<FixedUnit>("Inches", "in", 72.0, std::vector<std::u16string>{u"in", u"inch", u"inches", u"\""}));
        // "p" is not among the spellings because the separator form already reads "2p".
        fUnits.push_back(std::make_unique<FixedUnit>("Picas", "p", 12.0, std::vector<std::u16string>{u"pica", u"picas"}, u'p'));
        // Twelve Didot points are about 12.79 points, and "1c6" is one and a half times that,
        // about 19.18.
        fUnits.push_back(std::make_unique<FixedUnit>("Ciceros", "c", 12.0 * kDidotPoint, std::vector<std::u16string>{u"cicero", u"ciceros"}, u'c', kDidotPoint));
    }

    int32 GetNumberOfUnits() const override { return static_cast<int32>(fUnits.size()); }
    // The unit remains owned by this object, so the caller must not delete it. An index outside
    // the list gives null.
    const IUnitOfMeasure* GetUnitOfMeasure(int32 index) const override
    {
        if (index < 0 || index >= GetNumberOfUnits()) return nullptr;
        return fUnits[static_cast<size_t>(index)].get();
    }

private:
    std::vector<std::unique_ptr<IUnitOfMeasure>> fUnits;
};

// Keeps one unit index for each axis, both 0 until set or read from a stream.
class UnitOfMeasureSettings : public CPMUnknown<IUnitOfMeasureSettings> {
public:
    explicit UnitOfMeasureSettings(IPMUnknown* boss) : CPMUnknown<IUnitOfMeasureSettings>(boss) {}

    int16 GetXUnit() const override { return fXUnit; }
    int16 GetYUnit() const override { return fYUnit; }
    void SetXUnit(int16 index) override
    {
        // Setting the present value again returns before PreDirty, so it does not mark the object
        // as changed.
        if (index == fXUnit) return;
        // Must come before the assignment, as it announces a change that is about to happen.
        PreDirty();
        fXUnit = index;
    }
    void SetYUnit(int16 index) override
    {
        if (index == fYUnit) return;
        PreDirty();
        fYUnit = index;
    }

    // Serves reading and writing alike, since the Xfer calls go in the direction of the stream.
    // Their order is the stored layout: version, X unit, Y unit.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        // A local copy, because XferInt16 takes a variable that it overwrites when reading.
        int16 version = kVersion;
        stream->XferInt16(version);
        stream->XferInt16(fXUnit);
        stream->XferInt16(fYUnit);
    }

private:
    static constexpr int16 kVersion = 1;
    int16 fXUnit = 0;
    int16 fYUnit = 0;
};

}  // namespace

// The measurement system is rebuilt by its constructor and has nothing to store; the settings have
// a ReadWrite and are registered as persistent.
REGISTER_HOST_IMPLEMENTATION(MeasurementSystem, kMeasurementSystemImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(UnitOfMeasureSettings, kUnitOfMeasureSettingsImpl)
