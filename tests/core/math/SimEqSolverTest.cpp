/*
 * Checks a solver for linear equations against known and seeded random systems, then the
 * closest-point and quadratic helpers of the same class. A system is one matrix whose rows are
 * equations and whose last column is the right-hand side. Solve returns a pointer to the unknowns,
 * or null when the system is singular or has an unusable shape. The pointer leads to an array that
 * the solver reuses, so a result lasts until the next Solve. The helpers return whether they found
 * an answer and write it to their last arguments.
 */
#include "core/math/SimEqSolver.h"
#include "engine/core/Random.h"
#include "tests/support/LogCapture.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace
{
using KorvaEngine::MathHelper;
using Solver = MathHelper::SimEqSolver;

// Replaces the values, row by row, without checking their number against the size. The refusal
// test relies on this to build a 2 by 3 matrix that holds three values.
Solver::Matrix MakeMatrix(int rows, int columns, const std::vector<float>& values)
{
    Solver::Matrix m(rows, columns);
    m.values = values;
    return m;
}

// The column count includes the right-hand side, so a square system has rows + 1 columns. The
// solution has one entry per row, even when there are more unknowns.
struct SystemCase
{
    const char* what;
    int rows;
    int columns;
    std::vector<float> values;
    /// Empty for a singular system.
    std::vector<float> solution;
};

const std::vector<SystemCase>& Systems()
{
    // The two by two case reads x + y = 3 and x - y = 1, so x = 2 and y = 1. Using 1e-6 as the
    // pivot would magnify a rounding error in the second unknown a million times in the first, so
    // that case needs a row swap. In the wide case, x + 2y = 4, y counts as 0 and x = 4 is
    // returned alone. Dependent rows that agree with each other have endlessly many solutions and
    // still count as singular.
    static const std::vector<SystemCase> systems = {
        {"one equation", 1, 2, {4, 2}, {0.5f}},
        {"two by two", 2, 3, {1, 1, 3, 1, -1, 1}, {2, 1}},
        {"zeros on the diagonal need pivoting", 3, 4, {0, 1, 1, 5, 1, 0, 1, 4, 1, 1, 0, 3}, {1, 2, 3}},
        {"three by three", 3, 4, {2, 1, -1, 8, -3, -1, 2, -11, -2, 1, 2, -3}, {2, 3, -1}},
        {"four by four", 4, 5, {1, 2, 0, 0, 5, 0, 1, 3, 0, 11, 0, 0, 1, 4, 19, 2, 0, 0, 1, 6}, {1, 2, 3, 4}},
        {"small pivot beside a large one", 2, 3, {1e-6f, 1, 1, 1, 1, 2}, {1.000001f, 0.999999f}},
        {"more unknowns than equations: the rest count as 0", 1, 3, {1, 2, 4}, {4}},
        {"dependent rows", 2, 3, {1, 2, 3, 2, 4, 6}, {}},
        {"all zeros", 2, 3, {0, 0, 0, 0, 0, 0}, {}},
        {"third row the sum of the others", 3, 4, {1, 2, 4, 1, 2, 1, 2, 1, 3, 3, 6, 2}, {}},
        {"zero column", 2, 3, {1, 0, 1, 2, 0, 2}, {}},
    };
    return systems;
}

TEST(SimEqSolverTest, SolvesOrReportsSingularOnATableOfSystems)
{
    // One solver serves the whole table, so it has to resize between systems and carry nothing
    // over from a singular one.
    Solver solver;
    for (const SystemCase& c : Systems())
    {
        const std::vector<float>* solution = solver.Solve(MakeMatrix(c.rows, c.columns, c.values));
        if (c.solution.empty())
        {
            EXPECT_EQ(solution, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(solution, nullptr) << c.what;
        ASSERT_EQ(solution->size(), c.solution.size()) << c.what;
        for (size_t i = 0; i < c.solution.size(); ++i)
            EXPECT_NEAR((*solution)[i], c.solution[i], 1e-4f) << c.what << ", unknown " << i;
    }
}

TEST(SimEqSolverTest, RandomSystemsSatisfyTheirEquations)
{
    Orvel::Random::Seed(7);
    Solver solver(5);
    for (int trial = 0; trial < 50; ++trial)
    {
        // Sizes cycle from 1 to 5: trial 0 has one equation, trial 4 has five and trial 5 has one
        // again. The solver starts out sized for 5.
        const int n = 1 + trial % 5;
        Solver::Matrix m(n, n + 1);
        for (float& v : m.values)
            v = Orvel::Random::Range(-10.0f, 10.0f);
        const std::vector<float>* solution = solver.Solve(m);
        ASSERT_NE(solution, nullptr);
        for (int r = 0; r < n; ++r)
        {
            // Puts the solution back into the equations, since no known answer exists. This reads
            // m after the solve, so it also depends on Solve leaving its input alone.
            float sum = 0.0f;
            for (int c = 0; c < n; ++c)
                sum += m(r, c) * (*solution)[static_cast<size_t>(c)];
            EXPECT_NEAR(sum, m(r, n), 2e-3f) << "trial " << trial << " row " << r;
        }
    }
}

TEST(SimEqSolverTest, ReturnsTheSameArrayAndLeavesTheInputAlone)
{
    Solver solver(2);
    const Solver::Matrix m = MakeMatrix(2, 3, {1, 1, 3, 1, -1, 1});
    const std::vector<float>* first = solver.Solve(m);
    // 2x = 2 and 4y = 8 give (1, 2). The first pointer now reads these values too, so a caller who
    // needs an earlier result must copy it before solving again.
    const std::vector<float>* second = solver.Solve(MakeMatrix(2, 3, {2, 0, 2, 0, 4, 8}));
    EXPECT_EQ(first, second);
    EXPECT_FLOAT_EQ((*second)[0], 1.0f);
    EXPECT_FLOAT_EQ((*second)[1], 2.0f);
    EXPECT_EQ(m.values, (std::vector<float>{1, 1, 3, 1, -1, 1}));
    // A different size resizes the solver, and back again.
    ASSERT_NE(solver.Solve(MakeMatrix(1, 2, {2, 6})), nullptr);
    const std::vector<float>* again = solver.Solve(m);
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ((*again)[0], 2.0f);
}

TEST(SimEqSolverTest, MatricesThatAreNotSystemsAreRefused)
{
    Solver solver;
    KfTest::LogCapture log;
    // More equations than unknowns would pivot past the last unknown's column.
    EXPECT_EQ(solver.Solve(MakeMatrix(3, 3, {1, 0, 1, 0, 1, 1, 1, 1, 2})), nullptr);
    EXPECT_EQ(solver.Solve(MakeMatrix(0, 0, {})), nullptr);
    // Two rows of three need six values and this matrix holds three, so the storage has to be
    // checked as well as the shape.
    EXPECT_EQ(solver.Solve(MakeMatrix(2, 3, {1, 2, 3})), nullptr);
    EXPECT_FALSE(solver.SetSize(0));
    EXPECT_FALSE(solver.SetSize(3, 2));
    // Three refusals from Solve and two from SetSize make five errors. The valid size set
    // afterwards shows that the solver stays usable.
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 5) << log.Dump();
    EXPECT_TRUE(solver.SetSize(3));
}

TEST(ClosestPointOnLinesTest, SkewIntersectingAndParallelLines)
{
    // Starting at -1 means that a 0 found later was written by the call.
    float a = -1.0f;
    float b = -1.0f;
    // Skew: the x axis and a line along z through (0, 1, 5).
    ASSERT_TRUE(MathHelper::ClosestPointOnLines(glm::vec3(0.0f), glm::vec3(1, 0, 0), glm::vec3(0, 1, 5),
                                                glm::vec3(0, 0, 1), a, b));
    // The results count lengths of the direction vectors from the given points: (0, 1, 5) - 5 *
    // (0, 0, 1) = (0, 1, 0), straight above the origin.
    EXPECT_NEAR(a, 0.0f, 1e-6f);
    EXPECT_NEAR(b, -5.0f, 1e-6f);
    // Crossing at (2, 2, 0).
    ASSERT_TRUE(MathHelper::ClosestPointOnLines(glm::vec3(0.0f), glm::vec3(1, 1, 0), glm::vec3(2, 0, 0),
                                                glm::vec3(0, 1, 0), a, b));
    // The direction (1, 1, 0) is not of unit length, so a is 2 and not the distance 2.83.
    EXPECT_NEAR(a, 2.0f, 1e-5f);
    EXPECT_NEAR(b, 2.0f, 1e-5f);
    // Parallel lines, and a line without a direction, have no single closest pair.
    EXPECT_FALSE(MathHelper::ClosestPointOnLines(glm::vec3(0.0f), glm::vec3(1, 1, 0), glm::vec3(0, 0, 3),
                                                 glm::vec3(2, 2, 0), a, b));
    // Both still held 2 from the crossing lines, so a failed call clears them.
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FALSE(MathHelper::ClosestPointOnLines(glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0, 0, 3),
                                                 glm::vec3(1, 0, 0), a, b));
}

TEST(ClosestPointOnLinesTest, ConnectingSegmentIsPerpendicularToBothLines)
{
    Orvel::Random::Seed(11);
    const auto randomVector = []
    {
        return glm::vec3(Orvel::Random::Range(-5.0f, 5.0f), Orvel::Random::Range(-5.0f, 5.0f),
                         Orvel::Random::Range(-5.0f, 5.0f));
    };
    for (int trial = 0; trial < 100; ++trial)
    {
        const glm::vec3 pointA = randomVector(), dirA = randomVector(), pointB = randomVector(),
                        dirB = randomVector();
        float a = 0.0f;
        float b = 0.0f;
        ASSERT_TRUE(MathHelper::ClosestPointOnLines(pointA, dirA, pointB, dirB, a, b));
        // The shortest connection between two lines is at right angles to both, so a part of the
        // gap along either line means that a or b is off.
        const glm::vec3 gap = (pointA + a * dirA) - (pointB + b * dirB);
        // Normalising turns the dot product into a plain length, so the tolerance does not depend
        // on how long the random direction is.
        EXPECT_NEAR(glm::dot(gap, glm::normalize(dirA)), 0.0f, 2e-3f) << "trial " << trial;
        EXPECT_NEAR(glm::dot(gap, glm::normalize(dirB)), 0.0f, 2e-3f) << "trial " << trial;
    }
}

TEST(ClosestPointOnLineTest, ProjectsOntoTheLine)
{
    float b = -1.0f;
    ASSERT_TRUE(MathHelper::ClosestPointOnLine(glm::vec3(3, 4, 0), glm::vec3(0.0f), glm::vec3(2, 0, 0), b));
    // The dot product 6 divided by the squared length 4 gives 1.5, and 1.5 * (2, 0, 0) = (3, 0, 0)
    // is the foot of the perpendicular.
    EXPECT_FLOAT_EQ(b, 1.5f);
    EXPECT_FALSE(MathHelper::ClosestPointOnLine(glm::vec3(3, 4, 0), glm::vec3(0.0f), glm::vec3(0.0f), b));
    EXPECT_EQ(b, 0.0f);
}

TEST(SolveQuadraticTest, RealRootsOrNone)
{
    float r1 = -1.0f;
    float r2 = -1.0f;
    ASSERT_TRUE(MathHelper::SolveQuadratic(1.0f, -3.0f, 2.0f, r1, r2));
    EXPECT_FLOAT_EQ(r1, 1.0f);
    EXPECT_FLOAT_EQ(r2, 2.0f);
    // The discriminant is 16 - 16 = 0. A double root still counts as success and fills both
    // outputs.
    ASSERT_TRUE(MathHelper::SolveQuadratic(1.0f, -4.0f, 4.0f, r1, r2));
    EXPECT_FLOAT_EQ(r1, 2.0f);
    EXPECT_FLOAT_EQ(r2, 2.0f);
    EXPECT_FALSE(MathHelper::SolveQuadratic(1.0f, 0.0f, 1.0f, r1, r2));
    EXPECT_EQ(r1, 0.0f);
    EXPECT_EQ(r2, 0.0f);
    // 2x + 1 = 0 has the root -0.5, but without a square term it is refused, as the usual formula
    // would divide by 2 * 0.
    EXPECT_FALSE(MathHelper::SolveQuadratic(0.0f, 2.0f, 1.0f, r1, r2));
    EXPECT_FALSE(MathHelper::SolveQuadratic(1.0f, std::nanf(""), 1.0f, r1, r2));
}
} // namespace
