#pragma once
// The host's real number for geometry and measures. Comparisons carry the host's
// tolerance, so that values that went through a matrix and back still compare equal;
// arithmetic is plain double arithmetic.

#include "base/BaseTypes.h"

#include <iosfwd>

class IPMStream;

// Two reals closer than this are equal; ordering compares outside this band.
constexpr double kPMRealTolerance = 1e-8;

class PMReal {
public:
    constexpr PMReal() = default;
    constexpr PMReal(double value) : fValue(value) {}  // NOLINT: the host converts numbers implicitly

    constexpr double GetValue() const { return fValue; }
    void ReadWrite(IPMStream* stream);

    constexpr PMReal& operator+=(PMReal o) { fValue += o.fValue; return *this; }
    constexpr PMReal& operator-=(PMReal o) { fValue -= o.fValue; return *this; }
    constexpr PMReal& operator*=(PMReal o) { fValue *= o.fValue; return *this; }
    constexpr PMReal& operator/=(PMReal o) { fValue /= o.fValue; return *this; }
    constexpr PMReal operator-() const { return PMReal(-fValue); }

    friend constexpr PMReal operator+(PMReal a, PMReal b) { return a.fValue + b.fValue; }
    friend constexpr PMReal operator-(PMReal a, PMReal b) { return a.fValue - b.fValue; }
    friend constexpr PMReal operator*(PMReal a, PMReal b) { return a.fValue * b.fValue; }
    friend constexpr PMReal operator/(PMReal a, PMReal b) { return a.fValue / b.fValue; }

    friend constexpr bool operator==(PMReal a, PMReal b)
    {
        double d = a.fValue - b.fValue;
        return (d < 0 ? -d : d) <= kPMRealTolerance;
    }
    friend constexpr bool operator<(PMReal a, PMReal b) { return a.fValue < b.fValue - kPMRealTolerance; }
    friend constexpr bool operator>(PMReal a, PMReal b) { return b < a; }
    friend constexpr bool operator<=(PMReal a, PMReal b) { return !(b < a); }
    friend constexpr bool operator>=(PMReal a, PMReal b) { return !(a < b); }

    friend std::ostream& operator<<(std::ostream& os, PMReal r);

private:
    double fValue = 0.0;
};

constexpr double ToDouble(PMReal r) { return r.GetValue(); }
constexpr PMReal Abs(PMReal r) { return r.GetValue() < 0 ? -r : r; }
// Nearest integer, halves away from zero; clamped to the int32 range.
int32 ToInt32(PMReal r);
// Nearest whole number, halves away from zero.
PMReal Round(PMReal r);
