#pragma once
// Solves a small system of linear equations by Gauss-Jordan elimination with full pivoting. Keeps its
// working arrays between calls and reallocates them only when the system's size changes.

#include "core/math/MathHelper.h"

#include <vector>

namespace KorvaEngine
{
class MathHelper::SimEqSolver
{
public:
    /// Coefficients of a system, row-major: one row per equation, one column per unknown and a last column
    /// with the right-hand sides.
    struct Matrix
    {
        int rows = 0;
        int columns = 0;
        std::vector<float> values;

        Matrix() = default;
        Matrix(int rowCount, int columnCount);
        /// row and column must lie inside the matrix.
        float& operator()(int row, int column) { return values[static_cast<size_t>(row * columns + column)]; }
        float operator()(int row, int column) const
        {
            return values[static_cast<size_t>(row * columns + column)];
        }
    };

    SimEqSolver() = default;
    /// numUnknowns -1 means as many unknowns as equations.
    SimEqSolver(int numEqs, int numUnknowns = -1);

    /// Sizes the working arrays for numEqs equations (numUnknowns -1: as many unknowns as equations).
    /// False with a log line when the sizes cannot describe a system.
    bool SetSize(int numEqs, int numUnknowns = -1);
    /// The solution, one value per equation (the same array on every call; unknowns beyond the number of
    /// equations count as 0), or null when the system is singular or m does not describe a system.
    const std::vector<float>* Solve(const Matrix& m);

private:
    float& At(int row, int column) { return _lm[static_cast<size_t>(row * _nc + column)]; }

    std::vector<float> _lm;
    int _nr = 0;
    int _nc = 0;
    std::vector<int> _rm;
    std::vector<int> _cm;
    std::vector<int> _cmi;
    int _pr = 0;
    int _pc = 0;
    float _pv = 0.0f;
    std::vector<float> _sv;
};
} // namespace KorvaEngine
