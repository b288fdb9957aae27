/*
 * Maps points and rectangles through a 2D affine matrix of six numbers, treating a point as a row
 * vector. Translate, Scale, Rotate and Concat each add their step after the transform already
 * held, so the order of calls matters. The scale, angle and content getters store nothing: each
 * call splits the linear part anew.
 */
#include "base/PMMatrix.h"

#include "base/IPMStream.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>

namespace {

// Degrees in one radian: multiply to get degrees, divide to get radians.
constexpr double kDegrees = 180.0 / std::numbers::pi;

struct Decomposition {
    double xScale, yScale, angle, skew;  // angle and skew in radians
};

// Linear part = scale(sx, sy) . skew(k) . rotation(angle), applied in that order.
Decomposition Decompose(const double m[6])
{
    const double a = m[PMMatrix::kA], b = m[PMMatrix::kB], c = m[PMMatrix::kC], d = m[PMMatrix::kD];
    Decomposition r{};
    // The x scale is a length and so never negative; a reflection shows in the sign of yScale. A
    // mirror in x (a = -1, d = 1) reads as x scale 1, y scale -1 and a half turn.
    r.xScale = std::hypot(a, b);
    r.angle = std::atan2(-b, a);
    const double cs = std::cos(r.angle), sn = std::sin(r.angle);
    // Turning (c, d) back by the angle leaves the shear in x and the y scale in y. With a zero y
    // scale the skew has no meaning and is set to 0 to avoid the division.
    r.yScale = c * sn + d * cs;
    r.skew = r.yScale == 0.0 ? 0.0 : std::atan((c * cs - d * sn) / r.yScale);
    return r;
}

}  // namespace

PMPoint PMMatrix::Transform(const PMPoint& p) const
{
    const double x = p.X().GetValue(), y = p.Y().GetValue();
    return PMPoint(fM[kA] * x + fM[kC] * y + fM[kTX], fM[kB] * x + fM[kD] * y + fM[kTY]);
}

PMRect PMMatrix::Transform(const PMRect& r) const
{
    PMPoint corners[4] = {Transform(r.LeftTop()), Transform(PMPoint(r.Right(), r.Top())),
                          Transform(r.RightBottom()), Transform(PMPoint(r.Left(), r.Bottom()))};
    // Starts from a corner because Union keeps whatever point it starts with. After a rotation the
    // result is the upright box around the turned corners.
    PMRect box(corners[0], corners[0]);
    for (const PMPoint& p : corners) box.Union(PMRect(p, p));
    return box;
}

bool PMMatrix::Invert()
{
    const double a = fM[kA], b = fM[kB], c = fM[kC], d = fM[kD], tx = fM[kTX], ty = fM[kTY];
    const double det = a * d - b * c;
    // A uniform scale of 1e-8 has determinant 1e-16 against a limit of 1e-28 and inverts. Rows (1,
    // 2) and (2, 4) give 0, and the matrix is left as it was.
    const double size = std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(d)});
    // Relative to the matrix's own size, so that small but sound scales still invert.
    if (!std::isfinite(det) || std::fabs(det) <= 1e-12 * size * size || det == 0.0) return false;
    fM[kA] = d / det;
    fM[kB] = -b / det;
    fM[kC] = -c / det;
    fM[kD] = a / det;
    // The old translation, negated and sent through the inverted linear part: x scale 2 with tx 10
    // gives -5.
    fM[kTX] = (c * ty - d * tx) / det;
    fM[kTY] = (b * tx - a * ty) / det;
    return true;
}

PMMatrix PMMatrix::Inverse() const
{
    PMMatrix m = *this;
    // A matrix that has no inverse yields a default one with no sign of failure; Invert reports
    // it.
    return m.Invert() ? m : PMMatrix();
}

void PMMatrix::Rotate(PMReal degrees, const PMPoint& about)
{
    const double rad = degrees.GetValue() / kDegrees;
    const double cs = std::cos(rad), sn = std::sin(rad);
    // The fixed point goes to the origin, the turn is made there, and the point goes back. A turn
    // of 90 degrees about the origin takes (1, 0) to (0, -1).
    Translate(-about.X(), -about.Y());
    Concat(PMMatrix(cs, -sn, sn, cs, 0, 0));
    Translate(about.X(), about.Y());
}

void PMMatrix::Scale(PMReal sx, PMReal sy, const PMPoint& about)
{
    Translate(-about.X(), -about.Y());
    Concat(PMMatrix(sx, 0, 0, sy, 0, 0));
    Translate(about.X(), about.Y());
}

void PMMatrix::Translate(PMReal dx, PMReal dy)
{
    fM[kTX] += dx.GetValue();
    fM[kTY] += dy.GetValue();
}

void PMMatrix::Concat(const PMMatrix& n)
{
    const double* N = n.fM;
    // Old values are copied first, since later entries need ones already overwritten.
    const double a = fM[kA], b = fM[kB], c = fM[kC], d = fM[kD], tx = fM[kTX], ty = fM[kTY];
    fM[kA] = a * N[kA] + b * N[kC];
    fM[kB] = a * N[kB] + b * N[kD];
    fM[kC] = c * N[kA] + d * N[kC];
    fM[kD] = c * N[kB] + d * N[kD];
    fM[kTX] = tx * N[kA] + ty * N[kC] + N[kTX];
    fM[kTY] = tx * N[kB] + ty * N[kD] + N[kTY];
}

int32 PMMatrix::GetMatrixContent() const
{
    const Decomposition d = Decompose(fM);
    int32 content = kIdentityContent;
    if (PMReal(fM[kTX]) != 0.0 || PMReal(fM[kTY]) != 0.0) content |= kTranslationContent;
    if (PMReal(d.xScale) != 1.0 || PMReal(d.yScale) != 1.0) content |= kScaleContent;
    if (PMReal(d.angle) != 0.0) content |= kRotationContent;
    if (PMReal(d.skew) != 0.0) content |= kSkewContent;
    return content;
}

PMReal PMMatrix::GetXScale() const
{
    return Decompose(fM).xScale;
}

PMReal PMMatrix::GetYScale() const
{
    return Decompose(fM).yScale;
}

PMReal PMMatrix::GetRotationAngle() const
{
    return Decompose(fM).angle * kDegrees;
}

PMReal PMMatrix::GetSkewAngle() const
{
    return Decompose(fM).skew * kDegrees;
}

bool operator==(const PMMatrix& a, const PMMatrix& b)
{
    for (int i = 0; i < 6; ++i) {
        if (PMReal(a.fM[i]) != PMReal(b.fM[i])) return false;
    }
    return true;
}

void PMMatrix::ReadWrite(IPMStream* stream)
{
    for (double& v : fM) stream->XferReal(v);
}

std::ostream& operator<<(std::ostream& os, const PMMatrix& m)
{
    os << '[';
    for (int i = 0; i < 6; ++i) os << (i ? " " : "") << m.fM[i];
    return os << ']';
}
