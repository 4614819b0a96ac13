/*
 * Tests a pool that makes its elements through one callback and gives them up through another,
 * moving them between a free list and an active list in between. Elements are taken from the front
 * of a list and added at the back, while shrinking releases from the back of the free list. The
 * fixture numbers items in order of creation, so the id sequences the tests expect show the list
 * order directly.
 */
#include "core/pools/ObjectPool.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using KorvaEngine::ObjectPool;

struct Item
{
    int id = 0;
};

// A pool of heap items made and released by the fixture, which records the order of releases. Every
// test ends with the pool emptied, so the sanitizer's leak check covers the pool's bookkeeping.
class ObjectPoolTest : public ::testing::Test
{
protected:
    std::unique_ptr<ObjectPool<Item*>> Make(int size)
    {
        return std::make_unique<ObjectPool<Item*>>(
            size, [this] { return new Item{++made}; },
            [this](Item* item)
            {
                released.push_back(item->id);
                delete item;
            });
    }

    static std::vector<int> Ids(const ObjectPool<Item*>& pool)
    {
        std::vector<int> ids;
        for (Item* item : pool.ActiveObjects())
            ids.push_back(item->id);
        return ids;
    }

    void TearDown() override
    {
        if (pool)
        {
            // Size(0) would be refused while elements are active, so FreeAll has to run first.
            // Shrinking then deletes the items through the release callback.
            pool->FreeAll();
            EXPECT_TRUE(pool->Size(0));
        }
    }

    int made = 0;
    std::vector<int> released;
    // Declared last, so it is destroyed before the counter and the vector its callbacks write to.
    std::unique_ptr<ObjectPool<Item*>> pool;
};

TEST_F(ObjectPoolTest, HandsOutTheElementFreedLongestAgo)
{
    pool = Make(3);
    Item* a = pool->Allocate();
    Item* b = pool->Allocate();
    Item* c = pool->Allocate();
    EXPECT_EQ(pool->Allocate(), nullptr); // empty free list: none, no growth
    EXPECT_EQ(pool->Size(), 3);
    EXPECT_TRUE(pool->Free(b));
    EXPECT_TRUE(pool->Free(a));
    EXPECT_EQ(pool->Allocate(), b);
    EXPECT_EQ(pool->Allocate(), a);
    // c stayed active throughout, so it is the oldest; b and a joined behind it again.
    EXPECT_EQ(Ids(*pool), (std::vector<int>{c->id, b->id, a->id}));
}

TEST_F(ObjectPoolTest, ShrinkingBelowTheActiveCountIsRefusedAndActiveElementsStayValid)
{
    KfTest::LogCapture log;
    pool = Make(5);
    std::vector<Item*> held;
    for (int i = 0; i < 5; ++i)
        held.push_back(pool->Allocate());
    pool->Free(held[3]);
    pool->Free(held[4]); // 2 free, 3 active

    // With three elements active, a size of 1 cannot be reached. The request is refused as a
    // whole: even the two free elements are kept.
    EXPECT_FALSE(pool->Size(1));
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1);
    EXPECT_EQ(pool->Size(), 5);
    EXPECT_TRUE(released.empty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(held[i]->id, i + 1); // still owned by their holders, not released under them

    // Down to the active count releases the free elements, the most recently freed first.
    EXPECT_TRUE(pool->Size(3));
    EXPECT_EQ(released, (std::vector<int>{5, 4}));
    EXPECT_EQ(pool->ActiveCount(), 3);
    EXPECT_EQ(pool->FreeCount(), 0);
}

TEST_F(ObjectPoolTest, GrowingMakesFreeElementsInOrder)
{
    pool = Make(1);
    // Element 1 stays at the front of the free list and the new ones queue behind it.
    EXPECT_TRUE(pool->Size(3));
    EXPECT_EQ(pool->FreeCount(), 3);
    EXPECT_EQ(pool->Allocate()->id, 1);
    EXPECT_EQ(pool->Allocate()->id, 2);
    EXPECT_EQ(pool->Allocate()->id, 3);
}

TEST_F(ObjectPoolTest, FreeOldestFreesFromTheFrontAndStopsWhenEmpty)
{
    pool = Make(4);
    for (int i = 0; i < 3; ++i)
        pool->Allocate();
    EXPECT_EQ(pool->FreeOldest(), 1);
    EXPECT_EQ(Ids(*pool), (std::vector<int>{2, 3}));
    // Asking for more than there are frees what is left and returns that number, here 2.
    EXPECT_EQ(pool->FreeOldest(10), 2);
    EXPECT_EQ(pool->ActiveCount(), 0);
    EXPECT_EQ(pool->FreeOldest(), 0);
}

TEST_F(ObjectPoolTest, FreeAllPutsElementsBackOldestFirst)
{
    pool = Make(3);
    pool->Allocate();
    pool->Allocate();
    pool->Allocate();
    EXPECT_EQ(pool->FreeAll(), 3);
    // The free list was empty before FreeAll, so the ids went back in as 1, 2, 3 and come out the
    // same way.
    EXPECT_EQ(pool->Allocate()->id, 1);
    EXPECT_EQ(pool->Allocate()->id, 2);
}

TEST_F(ObjectPoolTest, FreeSomeFreesWhatThePredicateApproves)
{
    pool = Make(5);
    for (int i = 0; i < 5; ++i)
        pool->Allocate();
    // Ids 1, 3 and 5 are odd, which leaves 2 and 4 active in their old order.
    EXPECT_EQ(pool->FreeSome([](Item* item) { return item->id % 2 == 1; }), 3);
    EXPECT_EQ(Ids(*pool), (std::vector<int>{2, 4}));
    EXPECT_EQ(pool->FreeSome(nullptr), 0);
}

TEST_F(ObjectPoolTest, ActiveObjectsMayFreeTheElementJustYielded)
{
    pool = Make(4);
    for (int i = 0; i < 4; ++i)
        pool->Allocate();
    std::vector<int> seen;
    // The walk has to step past an element before yielding it; otherwise freeing it would move it
    // to the other list and lose the way to the next one.
    for (Item* item : pool->ActiveObjects())
    {
        seen.push_back(item->id);
        pool->Free(item);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(pool->ActiveCount(), 0);
}

TEST_F(ObjectPoolTest, DoubleFreeAndForeignElementsAreRefusedWithOneWarning)
{
    pool = Make(2);
    Item* a = pool->Allocate();
    // This item lives on the stack: if the pool took it in, TearDown would end up deleting memory
    // that did not come from new.
    Item stranger{99};
    struct Case
    {
        const char* what;
        Item* obj;
        int warnings;
    };
    ASSERT_TRUE(pool->Free(a));
    for (const Case& c :
         {Case{"double free", a, 1}, Case{"not from this pool", &stranger, 1}, Case{"none", nullptr, 0}})
    {
        KfTest::LogCapture log;
        EXPECT_FALSE(pool->Free(c.obj)) << c.what;
        EXPECT_EQ(log.Count(Orvel::LogType::Warning), c.warnings) << c.what;
        EXPECT_EQ(pool->FreeCount(), 2) << c.what;
        EXPECT_EQ(pool->ActiveCount(), 0) << c.what;
    }
}

TEST(ObjectPoolDefaultsTest, MissingFunctionsMakeNoneElementsAndReleaseNothing)
{
    ObjectPool<int*> pool(2, nullptr, nullptr);
    EXPECT_EQ(pool.Size(), 2);
    EXPECT_EQ(pool.Allocate(), nullptr); // a none element, handed out all the same
    EXPECT_EQ(pool.ActiveCount(), 1);
    EXPECT_FALSE(pool.Free(nullptr)); // none is never freed by value ...
    EXPECT_EQ(pool.FreeOldest(), 1);  // ... only from the active list
    // Shrinking works without a release function; the elements are simply dropped.
    EXPECT_TRUE(pool.Size(0));
}

TEST(ObjectPoolDefaultsTest, NegativeSizeIsRefused)
{
    KfTest::LogCapture log;
    ObjectPool<std::string> pool(
        2, [] { return std::string("x"); }, nullptr);
    EXPECT_FALSE(pool.Size(-1));
    EXPECT_EQ(pool.Size(), 2);
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1);
}
} // namespace
