/*
 * Keeps two tolerant reals as a coordinate pair and does vector arithmetic on them coordinate by
 * coordinate, the binary operators being built on the compound ones.
 */
#pragma once
// A point (or a vector) in page coordinates: x to the right, y downwards, in points.

#include "base/PMReal.h"

#include <iosfwd>

class IPMStream;

class PMPoint {
public:
    // Gives (0, 0), since PMReal starts at zero; PMMatrix relies on this for the default centre of
    // Rotate and Scale.
    constexpr PMPoint() = default;
    constexpr PMPoint(PMReal x, PMReal y) : fX(x), fY(y) {}

    constexpr const PMReal& X() const { return fX; }
    constexpr const PMReal& Y() const { return fY; }
    // Hands out the stored coordinate itself, so p.X() += 2 moves the point; the reference lives
    // only as long as the point.
    constexpr PMReal& X() { return fX; }
    constexpr PMReal& Y() { return fY; }
    constexpr void X(PMReal x) { fX = x; }
    constexpr void Y(PMReal y) { fY = y; }

    constexpr PMPoint& operator+=(const PMPoint& o) { fX += o.fX; fY += o.fY; return *this; }
    constexpr PMPoint& operator-=(const PMPoint& o) { fX -= o.fX; fY -= o.fY; return *this; }
    // `a` is a copy, so the caller's operands stay unchanged.
    friend constexpr PMPoint operator+(PMPoint a, const PMPoint& b) { return a += b; }
    friend constexpr PMPoint operator-(PMPoint a, const PMPoint& b) { return a -= b; }
    friend constexpr PMPoint operator*(const PMPoint& p, PMReal k) { return PMPoint(p.fX * k, p.fY * k); }
    constexpr PMPoint operator-() const { return PMPoint(-fX, -fY); }
    // Both coordinates within the host tolerance.
    friend constexpr bool operator==(const PMPoint& a, const PMPoint& b) { return a.fX == b.fX && a.fY == b.fY; }

    void ReadWrite(IPMStream* stream);
    friend std::ostream& operator<<(std::ostream& os, const PMPoint& p);

private:
    PMReal fX;
    PMReal fY;
};
