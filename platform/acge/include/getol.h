#pragma once

/** Tolerances of geometric comparisons: two points are equal when closer than equalPoint(),
 *  two vectors when their difference is shorter than equalVector(). Both default to 1e-10. */
class AcGeTol {
public:
    AcGeTol() = default;

    /** Distance below which two points compare equal. */
    double equalPoint() const { return equalPoint_; }
    /** Length below which a vector (or a vector difference) counts as zero. */
    double equalVector() const { return equalVector_; }
    void setEqualPoint(double value) { equalPoint_ = value; }
    void setEqualVector(double value) { equalVector_ = value; }

private:
    double equalPoint_ = 1.0e-10;
    double equalVector_ = 1.0e-10;
};
