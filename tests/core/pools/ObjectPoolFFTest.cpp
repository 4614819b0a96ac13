/*
 * Tests a pool that links its elements through a list node each element carries itself, so a line
 * can belong to one pool at a time. The node's List() is null once the line has left its pool,
 * which is how the tests check for unlinking. The fixture owns the lines and the pools are locals
 * of the test bodies, so the pools go first unless a test erases a line.
 */
#include "core/pools/ObjectPoolFF.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using KorvaEngine::IObjectPoolFFItem;
using KorvaEngine::ObjectPoolFF;
using KorvaEngine::PoolListNode;

class Line : public IObjectPoolFFItem<Line*>
{
public:
    explicit Line(int id) : _id(id) {}
    PoolListNode<Line*>& _pObjectPoolListNode() override { return _node; }
    int _id = 0;

private:
    // The node is built with this line's address. The fixture holds lines by unique_ptr, so that
    // address stays the same when its vector grows.
    PoolListNode<Line*> _node{this};
};

// Two pools over lines kept alive by the fixture.
class ObjectPoolFFTest : public ::testing::Test
{
protected:
    ObjectPoolFF<Line*>::DInternalAlloc Maker()
    {
        return [this]
        {
            // Ids count from 1 across the pools of one test, because they follow the size of the
            // shared vector.
            lines.push_back(std::make_unique<Line>(static_cast<int>(lines.size()) + 1));
            return lines.back().get();
        };
    }

    std::vector<std::unique_ptr<Line>> lines;
    std::vector<int> released;
};

TEST_F(ObjectPoolFFTest, FreesThroughTheElementsOwnNode)
{
    ObjectPoolFF<Line*> pool(3, Maker(), [&](Line* l) { released.push_back(l->_id); });
    Line* a = pool.Allocate();
    Line* b = pool.Allocate();
    pool.Allocate();
    EXPECT_TRUE(pool.Free(b));
    EXPECT_TRUE(pool.Free(a));
    EXPECT_EQ(pool.Allocate(), b);
    EXPECT_EQ(pool.Allocate(), a);
    // The active list is now 3, 2, 1, since b and a rejoined it at the end.
    pool.FreeAll();
    EXPECT_TRUE(pool.Size(1));
    EXPECT_EQ(released, (std::vector<int>{1, 2})); // FreeAll freed 3, 2, 1: the last freed go first
    EXPECT_EQ(a->_pObjectPoolListNode().List(), nullptr);
}

TEST_F(ObjectPoolFFTest, FreeingWhatIsNotActiveHereIsRefusedWithAnError)
{
    ObjectPoolFF<Line*> first(2, Maker(), nullptr);
    ObjectPoolFF<Line*> second(1, Maker(), nullptr);
    Line* mine = first.Allocate();
    Line* theirs = second.Allocate();
    Line idle = Line(42);
    struct Case
    {
        const char* what;
        Line* obj;
    };
    ASSERT_TRUE(first.Free(mine));
    for (const Case& c :
         {Case{"double free", mine}, Case{"active in another pool", theirs}, Case{"never pooled", &idle}})
    {
        KfTest::LogCapture log;
        EXPECT_FALSE(first.Free(c.obj)) << c.what;
        EXPECT_EQ(log.Count("[ObjectPoolFF] Free refused"), 1) << c.what;
        EXPECT_EQ(log.Count(Orvel::LogType::Error), 1) << c.what;
        EXPECT_EQ(first.FreeCount(), 2) << c.what;
        EXPECT_EQ(second.ActiveCount(), 1) << c.what;
    }
}

TEST_F(ObjectPoolFFTest, AnElementAlreadyPooledOrNoneIsNotTakenIn)
{
    ObjectPoolFF<Line*> first(1, Maker(), nullptr);
    Line* shared = lines.front().get();
    KfTest::LogCapture log;
    ObjectPoolFF<Line*> second(
        2, [&] { return shared; }, nullptr);
    EXPECT_EQ(second.Size(), 0);
    ObjectPoolFF<Line*> third(2, nullptr, nullptr);
    EXPECT_EQ(third.Size(), 0);
    // One error for each pool that could not be filled, not one for each of the two elements it
    // asked for.
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 2);
    EXPECT_EQ(first.FreeCount(), 1);
}

TEST_F(ObjectPoolFFTest, PoolGoingAwayUnlinksTheElements)
{
    {
        ObjectPoolFF<Line*> pool(2, Maker(), nullptr);
        pool.Allocate();
    }
    for (const auto& line : lines)
        EXPECT_EQ(line->_pObjectPoolListNode().List(), nullptr);
}

TEST_F(ObjectPoolFFTest, ElementGoingAwayLeavesThePool)
{
    ObjectPoolFF<Line*> pool(3, Maker(), nullptr);
    Line* a = pool.Allocate();
    // The first line made is the first one allocated, so this is a. Its pointer dangles from here
    // on, and the active count and the size must both drop by one.
    lines.erase(lines.begin()); // destroys a while it is active
    (void)a;
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_EQ(pool.Size(), 2);
}
} // namespace
