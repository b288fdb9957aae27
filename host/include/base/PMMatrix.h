#pragma once
// A 2x3 affine matrix [a b c d tx ty] acting on row vectors:
//   x' = a*x + c*y + tx,   y' = b*x + d*y + ty.
// Rotate, Scale, Translate and Concat all append: the new transformation is applied
// after the ones the matrix already holds. Angles are degrees; a positive angle turns
// counter-clockwise as seen on the page (y grows downwards).

#include "base/PMRect.h"

#include <iosfwd>

class IPMStream;

class PMMatrix {
public:
    enum Element : int32 { kA = 0, kB, kC, kD, kTX, kTY };
    // Bits answered by GetMatrixContent.
    enum MatrixContent : int32 {
        kIdentityContent = 0,
        kTranslationContent = 1,
        kScaleContent = 2,
        kRotationContent = 4,
        kSkewContent = 8,
    };

    constexpr PMMatrix() = default;
    constexpr PMMatrix(PMReal a, PMReal b, PMReal c, PMReal d, PMReal tx, PMReal ty)
        : fM{a.GetValue(), b.GetValue(), c.GetValue(), d.GetValue(), tx.GetValue(), ty.GetValue()}
    {
    }

    PMReal operator[](Element e) const { return fM[e]; }
    void Set(Element e, PMReal v) { fM[e] = v.GetValue(); }
    PMPoint GetTranslation() const { return PMPoint(fM[kTX], fM[kTY]); }
    bool IsIdentity() const { return *this == PMMatrix(); }

    PMPoint Transform(const PMPoint& p) const;
    void Transform(PMPoint* p) const { *p = Transform(*p); }
    // The bounding box of the transformed corners.
    PMRect Transform(const PMRect& r) const;
    void Transform(PMRect* r) const { *r = Transform(*r); }

    // Leaves a singular matrix unchanged and answers false.
    bool Invert();
    PMMatrix Inverse() const;  // identity when singular
    PMReal Determinant() const { return fM[kA] * fM[kD] - fM[kB] * fM[kC]; }

    void Rotate(PMReal degrees, const PMPoint& about = PMPoint());
    void Scale(PMReal sx, PMReal sy, const PMPoint& about = PMPoint());
    void Translate(PMReal dx, PMReal dy);
    void Concat(const PMMatrix& then);

    // What the matrix does, as MatrixContent bits, from the decomposition
    // scale(x, y) . skew . rotation . translation (applied in that order).
    int32 GetMatrixContent() const;
    PMReal GetXScale() const;
    PMReal GetYScale() const;  // negative for a mirrored matrix
    PMReal GetRotationAngle() const;  // degrees in (-180, 180]
    PMReal GetSkewAngle() const;  // degrees

    // a then b.
    friend PMMatrix operator*(PMMatrix a, const PMMatrix& b)
    {
        a.Concat(b);
        return a;
    }
    friend bool operator==(const PMMatrix& a, const PMMatrix& b);

    void ReadWrite(IPMStream* stream);
    friend std::ostream& operator<<(std::ostream& os, const PMMatrix& m);

private:
    double fM[6] = {1, 0, 0, 1, 0, 0};
};

inline constexpr PMMatrix kIdentityMatrix{};
