/*
 * Checks the asset report: how loaded assets are grouped, ranked, compared between two moments and
 * printed. Small builders make asset records, the fixture registers them in the global registry,
 * and snapshots read that registry. Most results are reduced to strings such as "ballx2", so one
 * comparison covers grouping, counts and order together. Registry and saved snapshots are static
 * state, so the fixture clears them before and after each test. The last tests need none of this
 * and check the number and padding helpers directly.
 */
#include "devtools/assets/AssetLogger.h"
#include "devtools/assets/ReportText.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using KorvaEngine::AssetLogger;
using Orvel::AssetKind;
using Orvel::AssetRecord;

namespace
{
// The builders fill the remaining fields with fixed values. Two calls with equal arguments thus
// describe identical assets, and changing one argument is enough to make a separate group.
AssetRecord Texture(std::string name, std::int64_t mem, int w = 64, int h = 64)
{
    AssetRecord r;
    r.kind = AssetKind::Texture;
    r.name = std::move(name);
    r.memSize = mem;
    r.textureClass = "Texture2D";
    r.width = w;
    r.height = h;
    r.format = "RGBA32";
    return r;
}

AssetRecord Clip(std::string name, std::int64_t mem, float length)
{
    AssetRecord r;
    r.kind = AssetKind::AudioClip;
    r.name = std::move(name);
    r.memSize = mem;
    r.length = length;
    r.channels = 2;
    r.loadType = "DecompressOnLoad";
    return r;
}

AssetRecord Mesh(std::string name, std::int64_t mem)
{
    AssetRecord r;
    r.kind = AssetKind::Mesh;
    r.name = std::move(name);
    r.memSize = mem;
    r.vertexCount = 24;
    r.subMeshCount = 1;
    return r;
}

// Turns a list into "name x count" strings without spaces. An asset with no name gives just "x1",
// and in a difference the count can be negative, as in "wallx-2".
std::vector<std::string> Names(const AssetLogger::Snapshot::InfoList& list)
{
    std::vector<std::string> out;
    for (const auto& info : list)
        out.push_back(info->_pName() + "x" + std::to_string(info->_pCount()));
    return out;
}

// Registers assets for one test and forgets them (and the kept snapshots) afterwards.
class AssetLoggerTest : public ::testing::Test
{
protected:
    // Cleared before as well as after, so assets left behind by code outside this fixture cannot
    // get into the counts.
    AssetLoggerTest()
    {
        Orvel::AssetRegistry::Clear();
        AssetLogger::ClearSavedSnapshots();
    }
    ~AssetLoggerTest() override
    {
        Orvel::AssetRegistry::Clear();
        AssetLogger::ClearSavedSnapshots();
    }
    // The ids come back in the order of the records, so a test can unregister a particular one by
    // its index.
    std::vector<Orvel::AssetRegistry::Id> Load(std::initializer_list<AssetRecord> records)
    {
        std::vector<Orvel::AssetRegistry::Id> ids;
        for (const auto& r : records)
            ids.push_back(Orvel::AssetRegistry::Register(r));
        return ids;
    }
};
} // namespace

TEST_F(AssetLoggerTest, GroupsIdenticalAssetsAndSumsTheirMemory)
{
    // The third ball differs only in its 32x32 size and must not join the other two. The last
    // texture has no name and stands for the smallest group.
    Load({Texture("ball", 4096), Texture("ball", 4096), Texture("ball", 4096, 32, 32), Texture("", 100)});
    const auto snapshot = AssetLogger::CreateSnapshot();
    // This refers to a list inside the snapshot, so the snapshot has to stay alive while it is
    // used.
    const auto& textures = snapshot->Infos(AssetKind::Texture);
    EXPECT_EQ(Names(textures), (std::vector<std::string>{"ballx2", "ballx1", "x1"}));

    const std::string report = snapshot->ToString();
    // Three times 4096 plus 100 is 12388 bytes, or 12.1 KB after division by 1024.
    EXPECT_NE(report.find("Texture:         4 (  12.1 KB)\n"), std::string::npos) << report;
    // The leading line break ties the match to the start of a row. The row shows the memory of the
    // whole group: 2 x 4096 bytes is 8.0 KB.
    EXPECT_NE(report.find("\n  2 x    8.0 KB Texture2D        64*64   format: RGBA32         name: ball\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("name: [no name]"), std::string::npos);
    // No mesh was registered, yet the section still gets its heading, followed by an empty line.
    EXPECT_NE(report.find("---------------------------- Mesh ----------------------------\n\n"),
              std::string::npos);
}

TEST_F(AssetLoggerTest, RankingIsByCountTimesSizeAndStableForTies)
{
    struct Case
    {
        const char* name;
        std::vector<AssetRecord> assets;
        AssetKind kind;
        std::vector<std::string> expected;
    };
    // In the first case two small meshes weigh 2 x 10 = 20 against 1000. In the second, 30 beats 1
    // although the short clip takes far more memory. In the third, b and d share 100 while a and c
    // share 50, and each pair stays in input order.
    const Case cases[] = {
        {"count times memory",
         {Mesh("small", 10), Mesh("big", 1000), Mesh("small", 10)},
         AssetKind::Mesh,
         {"bigx1", "smallx2"}},
        {"clips by length, not memory",
         {Clip("short", 900000, 1.0f), Clip("long", 100, 30.0f)},
         AssetKind::AudioClip,
         {"longx1", "shortx1"}},
        {"ties keep the order seen",
         {Mesh("a", 50), Mesh("b", 100), Mesh("c", 50), Mesh("d", 100)},
         AssetKind::Mesh,
         {"bx1", "dx1", "ax1", "cx1"}},
    };
    // Inventory is given its records directly, so nothing has to be registered here.
    for (const Case& c : cases)
        EXPECT_EQ(Names(AssetLogger::Inventory(c.kind, c.assets)), c.expected) << c.name;
}

TEST_F(AssetLoggerTest, DifferenceListsOnlyChangedGroupsWithColouredSigns)
{
    const auto early =
        Load({Texture("wall", 1024), Texture("wall", 1024), Texture("wall", 1024), Mesh("kept", 10)});
    // Saving to slot 2 first also shows that a slot can be used while the lower ones are empty.
    AssetLogger::SaveSnapshot(2);
    ASSERT_EQ(AssetLogger::GetSavedSnapshot(0), nullptr); // slots before are empty
    ASSERT_NE(AssetLogger::GetSavedSnapshot(2), nullptr);
    // Two of three identical textures go, so the group shrinks without vanishing and the
    // difference has to report -2.
    Orvel::AssetRegistry::Unregister(early[0]);
    Orvel::AssetRegistry::Unregister(early[1]);
    Load({Mesh("fresh", 2048)});

    // The difference is the present state minus the saved one: gains are positive and losses
    // negative.
    const auto diff = AssetLogger::GetDiffWithSavedSnapshot(2);
    ASSERT_NE(diff, nullptr);
    EXPECT_EQ(Names(diff->Infos(AssetKind::Texture)), (std::vector<std::string>{"wallx-2"}));
    EXPECT_EQ(Names(diff->Infos(AssetKind::Mesh)), (std::vector<std::string>{"freshx1"})); // "kept" unchanged
    // Four assets were saved and three are loaded now: one wall, "kept" and "fresh".
    EXPECT_EQ(diff->_pTotalAssets(), -1);

    const std::string report = diff->ToString(true);
    // Losses are white, gains red and unchanged values grey. Two walls of 1024 bytes each make
    // -2.0 KB.
    EXPECT_NE(report.find("<color=#FFFFFF>  -2 x</color> <color=#FFFFFF>  -2.0 KB</color>"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("<color=#FF0000>  +1 x</color> <color=#FF0000>  +2.0 KB</color>"),
              std::string::npos)
        << report;
    // Unchanged totals carry "±", padded as one character.
    EXPECT_NE(report.find("Shader:      <color=#7F7F7F>    ±0</color> (<color=#7F7F7F>  ±0.0 B </color>)"),
              std::string::npos)
        << report;
}

TEST_F(AssetLoggerTest, EmptyAndNegativeSlotsGiveNothing)
{
    KfTest::LogCapture log;
    // Nothing has been saved since the fixture cleared the slots, so there is nothing to compare
    // with and the result is null.
    EXPECT_EQ(AssetLogger::GetDiffWithSavedSnapshot(0), nullptr);
    EXPECT_EQ(AssetLogger::GetSavedSnapshot(5), nullptr);
    // Only saving to a negative slot is logged. Reading from one below simply gives null.
    AssetLogger::SaveSnapshot(-1);
    EXPECT_EQ(log.Count("[AssetLogger] Snapshot slot -1 refused"), 1);
    EXPECT_EQ(AssetLogger::GetSavedSnapshot(-1), nullptr);
    EXPECT_EQ(AssetLogger::GetDiffWithSavedSnapshot(-1), nullptr);
}

TEST(ReportTextTest, MemSizeToString)
{
    struct Case
    {
        std::int64_t bytes;
        const char* format;
        // Least width of the unit. A shorter unit is filled with spaces on the right, so "B" takes
        // as much room as "KB" when this is 2.
        int minSuffix;
        std::string expected;
    };
    // The LL suffix makes the products 64 bits wide; 1.5 GB no longer fits a 32-bit int in the
    // middle of the calculation. INT64_MIN is -2^63 and has no positive 64-bit counterpart;
    // divided by 2^40 it gives -8388608.
    const Case cases[] = {
        {1536, "0.0", 2, "1.5 KB"},
        {512, "0.0", 2, "512.0 B "},
        {0, "0.0", 2, "0.0 B "},
        {-2048, "0.0", 2, "-2.0 KB"},
        {1023, "0.0", 0, "1023.0 B"},
        {1024LL * 1024 * 1024 * 3 / 2, "0.00", 2, "1.50 GB"},
        {1024LL * 1024 * 1024 * 1024 * 2048, "0.0", 2, "2048.0 TB"}, // no unit past TB
        {INT64_MIN, "0", 2, "-8388608 TB"},
        {1536, "0.##", 3, "1.5 KB "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KorvaEngine::Utils::MemSizeToString(c.bytes, c.format, c.minSuffix), c.expected) << c.bytes;
}

TEST(ReportTextTest, NumbersAndPaddingCountCharacters)
{
    EXPECT_EQ(KorvaEngine::Utils::FormatNumber(2.5, "0.##"), "2.5");
    EXPECT_EQ(KorvaEngine::Utils::FormatNumber(3.0, "0.##"), "3");
    // A value that rounds to zero must lose its minus sign as well, or the report would show
    // "-0.0".
    EXPECT_EQ(KorvaEngine::Utils::FormatNumber(-0.001, "0.0"), "0.0");
    // In UTF-8 the sign takes two bytes but one column. Counting bytes would add one space here
    // where two are needed.
    EXPECT_EQ(KorvaEngine::Utils::PadLeft("±0", 4), "  ±0");
    EXPECT_EQ(KorvaEngine::Utils::PadRight("±", 3), "±  ");
}
