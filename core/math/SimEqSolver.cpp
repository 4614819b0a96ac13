/*
 * Solves linear systems in a working copy of the caller's matrix. Solve validates the matrix,
 * sizes the arrays, eliminates downwards, substitutes back upwards and then sorts the results into
 * the order of the unknowns. Rows and columns are never moved in memory: _rm and _cm map a
 * position in the elimination to the real row and column, and swapping their entries does the
 * pivoting.
 */
#include "core/math/SimEqSolver.h"

#include "engine/core/Log.h"

#include <cmath>
#include <string>
#include <utility>

namespace KorvaEngine
{
// Non-positive sizes leave values empty, and Solve then rejects the matrix. Widening before the
// multiplication avoids int overflow.
MathHelper::SimEqSolver::Matrix::Matrix(int rowCount, int columnCount)
    : rows(rowCount), columns(columnCount),
      values(rowCount > 0 && columnCount > 0
                 ? static_cast<size_t>(rowCount) * static_cast<size_t>(columnCount)
                 : 0,
             0.0f)
{
}

MathHelper::SimEqSolver::SimEqSolver(int numEqs, int numUnknowns)
{
    SetSize(numEqs, numUnknowns);
}

namespace
{
// Elimination pivots over one column per equation, so there must be at least as many unknowns.
bool DescribesSystem(int numEqs, int numUnknowns)
{
    return numEqs > 0 && numUnknowns >= numEqs;
}
} // namespace

// On failure the previous size and arrays stay in place. An unchanged size returns early without
// clearing anything, which is fine because Solve refills what it reads.
bool MathHelper::SimEqSolver::SetSize(int numEqs, int numUnknowns)
{
    if (numUnknowns == -1)
        numUnknowns = numEqs;
    if (!DescribesSystem(numEqs, numUnknowns))
    {
        Orvel::LogError(std::string(LOG_TAG) + "SimEqSolver: cannot solve " + std::to_string(numEqs) +
                        " equations in " + std::to_string(numUnknowns) + " unknowns");
        return false;
    }
    const int columns = numUnknowns + 1;
    if (numEqs == _nr && columns == _nc)
        return true;
    _nr = numEqs;
    _nc = columns;
    _lm.assign(static_cast<size_t>(_nr) * static_cast<size_t>(_nc), 0.0f);
    _rm.assign(static_cast<size_t>(_nr), 0);
    _cm.assign(static_cast<size_t>(_nc), 0);
    _cmi.assign(static_cast<size_t>(_nc), 0);
    _sv.assign(static_cast<size_t>(_nr), 0.0f);
    return true;
}

const std::vector<float>* MathHelper::SimEqSolver::Solve(const Matrix& m)
{
    // The matrix fields are public, so the sizes may disagree with the number of values; copying
    // such a matrix would make At read out of bounds.
    const bool sized = m.rows > 0 && m.columns > 0 &&
                       m.values.size() == static_cast<size_t>(m.rows) * static_cast<size_t>(m.columns);
    if (!sized || !DescribesSystem(m.rows, m.columns - 1))
    {
        Orvel::LogError(std::string(LOG_TAG) + "SimEqSolver: matrix of " + std::to_string(m.rows) + " x " +
                        std::to_string(m.columns) + " with " + std::to_string(m.values.size()) +
                        " values is not a system");
        return nullptr;
    }
    SetSize(m.rows, m.columns - 1);

    // 1. Working copy, identity permutations, no pivot.
    _lm = m.values;
    for (int i = 0; i < _nr; ++i)
        _rm[static_cast<size_t>(i)] = i;
    for (int i = 0; i < _nc; ++i)
        _cm[static_cast<size_t>(i)] = i;
    _pr = 0;
    _pc = 0;
    _pv = 0.0f;

    // Pivoting only swaps columns below _nr, so the right-hand side stays in its real column and
    // needs no lookup through _cm.
    const int rhs = _nc - 1;
    // 2. Forward elimination, pivoting on the largest remaining element.
    for (int sr = 0; sr < _nr; ++sr)
    {
        _pv = 0.0f;
        for (int r = sr; r < _nr; ++r)
        {
            // Stopping at _nr leaves surplus unknowns out of the pivoting, which is why they count
            // as 0.
            for (int c = sr; c < _nr; ++c)
            {
                const float v = At(_rm[static_cast<size_t>(r)], _cm[static_cast<size_t>(c)]);
                if (std::fabs(v) > std::fabs(_pv))
                {
                    _pr = r;
                    _pc = c;
                    _pv = v;
                }
            }
        }
        // No nonzero pivot is left, so the equations are dependent or contradictory. The test is
        // exact: a nearly singular system still passes.
        if (_pv == 0.0f)
            return nullptr;
        std::swap(_rm[static_cast<size_t>(sr)], _rm[static_cast<size_t>(_pr)]);
        std::swap(_cm[static_cast<size_t>(sr)], _cm[static_cast<size_t>(_pc)]);

        const int pivotRow = _rm[static_cast<size_t>(sr)];
        const int pivotColumn = _cm[static_cast<size_t>(sr)];
        for (int c = sr + 1; c < _nc; ++c)
            At(pivotRow, _cm[static_cast<size_t>(c)]) /= _pv;
        At(pivotRow, pivotColumn) = 1.0f;

        // Clears the pivot column in the rows below. For x + 2y = 5 and 3x + 4y = 11 the pivot is
        // 4, so the second row becomes 0.75, 1, 2.75 and the first -0.5, 0, -0.5; the next pivot,
        // -0.5, gives x = 1.
        for (int r = sr + 1; r < _nr; ++r)
        {
            const int row = _rm[static_cast<size_t>(r)];
            const float f = At(row, pivotColumn);
            if (f == 0.0f)
                continue;
            At(row, pivotColumn) = 0.0f;
            for (int c = sr + 1; c < _nc; ++c)
            {
                const int column = _cm[static_cast<size_t>(c)];
                At(row, column) -= f * At(pivotRow, column);
            }
        }
    }

    // 3. Back substitution: only the right-hand sides still matter.
    for (int sr = _nr - 1; sr > 0; --sr)
    {
        // Goes from the last pivot upwards, so this row's right-hand side is already final when it
        // is subtracted. In the example above, 2.75 - 0.75 * 1 = 2 = y.
        const int row = _rm[static_cast<size_t>(sr)];
        const int column = _cm[static_cast<size_t>(sr)];
        for (int r = 0; r < sr; ++r)
        {
            const int above = _rm[static_cast<size_t>(r)];
            const float f = At(above, column);
            if (f == 0.0f)
                continue;
            At(above, column) = 0.0f;
            At(above, rhs) -= f * At(row, rhs);
        }
    }

    // 4. Unknown i sits in the row that pivoted on its column.
    for (int c = 0; c < _nc; ++c)
        _cmi[static_cast<size_t>(_cm[static_cast<size_t>(c)])] = c;
    // _cmi inverts _cm. In the example x was pivoted second, so _cmi[0] is 1 and _rm[1] leads to
    // real row 0.
    for (int i = 0; i < _nr; ++i)
        _sv[static_cast<size_t>(i)] = At(_rm[static_cast<size_t>(_cmi[static_cast<size_t>(i)])], rhs);
    // Points at a member, so the next successful Solve overwrites the values.
    return &_sv;
}
} // namespace KorvaEngine
