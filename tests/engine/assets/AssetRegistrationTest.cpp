// The engine's assets in the asset registry: listed while they exist, with their memory, and gone
// when they are freed; cached assets are listed once however often they are asked for.

#include "engine/assets/AssetRegistration.h"
#include "engine/assets/AssetPaths.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Meshes.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/UnloadUnusedAssets.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/UITextureStore.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

namespace
{
using Orvel::AssetKind;
using Orvel::AssetRecord;
using Orvel::AssetRegistry;

// Returns copies, a snapshot that does not change when an asset is freed later, so the tests call
// it again after each step. Filtering by name keeps out assets that the engine or other tests may
// have registered.
std::vector<AssetRecord> Named(AssetKind kind, const std::string& name)
{
    std::vector<AssetRecord> out;
    for (const AssetRecord& r : AssetRegistry::Loaded(kind))
        if (r.name == name)
            out.push_back(r);
    return out;
}

// One row of the table below: how to make an asset and what the registry should then say about it.
struct MadeAsset
{
    const char* label;
    AssetKind kind;
    const char* name;
    // Type-erased so that one table can hold different assets. A shared_ptr<const void> keeps the
    // original deleter, so releasing it still destroys the real object.
    std::function<std::shared_ptr<const void>()> make;
    // Expected bytes, or a negative value where the test only asks for more than zero.
    std::int64_t memSize;
};

TEST(AssetRegistrationTest, EachEngineAssetIsListedWhileItExistsWithItsMemoryAndGoneAfter)
{
    const MadeAsset cases[] = {
        {"mesh", AssetKind::Mesh, "probe.obj",
         []
         {
             // The parser needs somewhere to put its error text. A failed parse is caught by the
             // check for a null asset in the loop.
             std::string err;
             return std::shared_ptr<const void>(
                 Orvel::Meshes::ParseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "probe.obj", err));
         },
         3 * static_cast<std::int64_t>(sizeof(Orvel::MeshVertex)) + 3 * 4},
        {"material", AssetKind::Material, "Probe Material",
         [] { return std::shared_ptr<const void>(std::make_shared<Orvel::Material>("Probe Material")); }, -1},
        {"audio clip", AssetKind::AudioClip, "probe tone",
         [] { return std::shared_ptr<const void>(AudioTest::Constant(0.5f, 0.5f, 48000, "probe tone")); },
         24000 * 4},
    };
    for (const MadeAsset& c : cases)
    {
        SCOPED_TRACE(c.label);
        // An entry left over under the same name would spoil the count of one below.
        ASSERT_TRUE(Named(c.kind, c.name).empty());
        std::shared_ptr<const void> asset = c.make();
        ASSERT_TRUE(asset);
        const auto listed = Named(c.kind, c.name);
        ASSERT_EQ(listed.size(), 1u);
        if (c.memSize >= 0)
            EXPECT_EQ(listed[0].memSize, c.memSize);
        else
            EXPECT_GT(listed[0].memSize, 0);
        // This was the only owner, so the asset is destroyed here and its entry must go with it.
        asset.reset();
        EXPECT_TRUE(Named(c.kind, c.name).empty());
    }
}

TEST(AssetRegistrationTest, AClipKeepsItsLengthAndChannelsForTheReport)
{
    // The 24000 samples are shared by two channels, giving 12000 per channel, which is 0.25 s at
    // 48000 Hz. At 4 bytes a sample they take 96000 bytes. The variable is held because the entry
    // lasts only as long as the clip.
    const auto clip =
        Orvel::AudioClip::FromSamples("probe stereo", std::vector<float>(2 * 12000, 0.1f), 2, 48000);
    const auto listed = Named(AssetKind::AudioClip, "probe stereo");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_FLOAT_EQ(listed[0].length, 0.25f);
    EXPECT_EQ(listed[0].channels, 2);
    EXPECT_EQ(listed[0].memSize, 2 * 12000 * 4);
    EXPECT_EQ(listed[0].loadType, Orvel::AudioClip::LOAD_TYPE);
}

TEST(AssetRegistrationTest, ACopiedMaterialIsOneMoreMaterialAndKeepsItsOwnShader)
{
    auto shared = std::make_shared<Orvel::Material>("Probe Copied");
    auto own = shared->Clone();
    ASSERT_EQ(Named(AssetKind::Material, "Probe Copied").size(), 2u);
    own->SetShader(Orvel::ShaderKind::Unlit);
    int lit = 0, unlit = 0;
    // Anything other than "Unlit" counts as lit. Had the shader change reached the original as
    // well, the result would be 0 and 2 instead of 1 and 1.
    for (const AssetRecord& r : Named(AssetKind::Material, "Probe Copied"))
        (r.shader == "Unlit" ? unlit : lit) += 1;
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(unlit, 1);
    own.reset();
    EXPECT_EQ(Named(AssetKind::Material, "Probe Copied").size(), 1u);
}

TEST(AssetRegistrationTest, RegistrationsCopyAsNewEntriesAndMoveWithoutOne)
{
    // Counts are compared with this starting value, since other assets may already be registered.
    const std::size_t before = AssetRegistry::Count();
    {
        Orvel::AssetRegistration a(AssetRecord{.kind = AssetKind::Shader, .name = "probe", .memSize = 7});
        Orvel::AssetRegistration copy(a);
        EXPECT_NE(copy.Id(), a.Id());
        // The move takes over the entry of a, so the total stays at two: this one and the copy's.
        Orvel::AssetRegistration moved(std::move(a));
        EXPECT_FALSE(a.IsRegistered());
        EXPECT_EQ(AssetRegistry::Count(), before + 2);
        moved = copy; // assigning over a registered entry replaces it, adds none
        EXPECT_EQ(AssetRegistry::Count(), before + 2);
        // Assigning an empty registration gives up the entry held, leaving only the copy's, which
        // goes at the end of the scope.
        moved = Orvel::AssetRegistration();
        EXPECT_EQ(AssetRegistry::Count(), before + 1);
    }
    EXPECT_EQ(AssetRegistry::Count(), before);
}

TEST(AssetRegistrationTest, AGrowingFontAtlasReportsItsNewSize)
{
    std::string err;
    const auto font = Orvel::Font::Load(Orvel::Font::kDefaultPath, err);
    ASSERT_TRUE(font) << err;
    // At the largest size the printable glyphs alone outgrow the first page.
    Orvel::FontAtlas& atlas = font->Atlas(Orvel::Font::kMaxPixelSize);
    // The atlas knows its texture only by id; the store supplies the name under which the registry
    // lists it.
    const Orvel::UITexture* texture = Orvel::UITextureStore::Instance().Get(atlas.TextureId());
    ASSERT_NE(texture, nullptr);
    // Without this the test could pass on an atlas that never grew, and would prove nothing about
    // updating the entry.
    ASSERT_GT(atlas.Height(), 256);
    const auto listed = Named(AssetKind::Texture, texture->name);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].height, atlas.Height());
    // Alpha8 is one byte per pixel, so the size in bytes is simply width times height.
    EXPECT_EQ(listed[0].memSize, static_cast<std::int64_t>(atlas.Width()) * atlas.Height());
    EXPECT_EQ(listed[0].format, "Alpha8");
}

/// A running engine with a headless audio system over a temporary assets folder.
class CachedAssetTest : public ::testing::Test
{
protected:
    CachedAssetTest()
    {
        // Remembered first because the root is shared by the whole process and must be put back
        // for later tests.
        _previousRoot = Orvel::AssetPaths::Root();
        std::filesystem::create_directories(_folder / "sounds");
        std::filesystem::create_directories(_folder / "meshes");
        const auto wav = AudioTest::MakeWav(std::vector<float>(4800, 0.5f), 1, 48000, 16);
        // The stream is a temporary, so it is closed at the end of this statement and the file is
        // complete before anything loads it.
        std::ofstream(_folder / "sounds/probe.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        std::ofstream(_folder / "meshes/probe.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
        // Set before the engine starts, so that relative paths such as "sounds/probe.wav" lead
        // into the temporary folder.
        Orvel::AssetPaths::SetRoot(_folder.Path());
        _engine = std::make_unique<Orvel::Engine>();
        _audio = _engine->AddSystem(std::make_unique<Orvel::AudioSystem>(AudioTest::Headless()));
    }
    ~CachedAssetTest() override
    {
        // The engine goes first, along with its audio system and clip cache. The mesh cache does
        // not belong to the engine, so it is cleared separately, or its meshes would stay listed
        // in later tests.
        _engine.reset();
        Orvel::Meshes::ClearCache();
        Orvel::AssetPaths::SetRoot(_previousRoot);
    }

    KfTest::TempFolder _folder;
    std::string _previousRoot;
    std::unique_ptr<Orvel::Engine> _engine;
    // Owned by the engine, so it must not be used after _engine.reset().
    Orvel::AudioSystem* _audio = nullptr;
};

TEST_F(CachedAssetTest, AClipLoadedTwiceIsListedOnceByItsAssetPathUntilItsSystemGoes)
{
    Orvel::AudioClipPtr first = _audio->LoadClip("sounds/probe.wav");
    Orvel::AudioClipPtr second = _audio->LoadClip("sounds/probe.wav");
    ASSERT_TRUE(first);
    // The same pointer, not merely equal contents: the second load was answered from the cache.
    EXPECT_EQ(first, second);
    const auto listed = Named(AssetKind::AudioClip, "sounds/probe.wav");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].memSize, static_cast<std::int64_t>(first->MemoryBytes()));
    // 4800 samples at 48000 Hz last 0.1 s.
    EXPECT_NEAR(listed[0].length, 0.1f, 1e-6f);
    first.reset();
    second.reset();
    // The system's cache still holds it.
    EXPECT_EQ(Named(AssetKind::AudioClip, "sounds/probe.wav").size(), 1u);
    _engine.reset();
    EXPECT_TRUE(Named(AssetKind::AudioClip, "sounds/probe.wav").empty());
}

TEST_F(CachedAssetTest, AMeshLoadedTwiceIsListedOnceAndGoesWithTheCacheAndItsUsers)
{
    auto first = Orvel::Meshes::LoadObj("meshes/probe.obj");
    auto second = Orvel::Meshes::LoadObj("meshes/probe.obj");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    ASSERT_EQ(Named(AssetKind::Mesh, "meshes/probe.obj").size(), 1u);
    // Drops only the cache's own reference; first and second still keep the mesh alive.
    Orvel::Meshes::ClearCache();
    EXPECT_EQ(Named(AssetKind::Mesh, "meshes/probe.obj").size(), 1u); // a renderer would still hold it
    first.reset();
    second.reset();
    EXPECT_TRUE(Named(AssetKind::Mesh, "meshes/probe.obj").empty());
}

// "Unload unused assets" frees what only the caches hold and keeps what is in use, clips and meshes alike.
TEST_F(CachedAssetTest, UnloadingUnusedAssetsFreesWhatOnlyTheCachesHold)
{
    std::ofstream(_folder / "meshes/kept.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    const auto wav = AudioTest::MakeWav(std::vector<float>(2400, 0.25f), 1, 48000, 16);
    std::ofstream(_folder / "sounds/kept.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    // The returned pointers are temporaries, so after these two statements only the caches hold
    // the probe clip and mesh. The kept pair below stays in named variables and therefore counts
    // as in use.
    ASSERT_TRUE(_audio->LoadClip("sounds/probe.wav"));
    ASSERT_TRUE(Orvel::Meshes::LoadObj("meshes/probe.obj"));
    const Orvel::AudioClipPtr keptClip = _audio->LoadClip("sounds/kept.wav");
    const auto keptMesh = Orvel::Meshes::LoadObj("meshes/kept.obj");
    ASSERT_TRUE(keptClip && keptMesh);

    KfTest::LogCapture log;
    const Orvel::UnloadedAssets unloaded = Orvel::UnloadUnusedAssets();
    EXPECT_EQ(unloaded.clips, 1u);
    EXPECT_EQ(unloaded.meshes, 1u);
    EXPECT_TRUE(log.Contains("[Assets] Unloaded")) << log.Dump();
    EXPECT_TRUE(Named(AssetKind::AudioClip, "sounds/probe.wav").empty());
    EXPECT_TRUE(Named(AssetKind::Mesh, "meshes/probe.obj").empty());
    EXPECT_EQ(Named(AssetKind::AudioClip, "sounds/kept.wav").size(), 1u);
    EXPECT_EQ(Named(AssetKind::Mesh, "meshes/kept.obj").size(), 1u);
    // What is still held is the same asset when asked for again; what went is read again.
    EXPECT_EQ(_audio->LoadClip("sounds/kept.wav"), keptClip);
    // Comparing pointers shows that the cache entry survived; a mesh read again from the file
    // would be a different object.
    EXPECT_EQ(Orvel::Meshes::LoadObj("meshes/kept.obj"), keptMesh);
    // The clip is loaded again but not held, which makes it the one unused clip in the second
    // unload. The probe mesh is not asked for again, so that count is zero.
    EXPECT_TRUE(_audio->LoadClip("sounds/probe.wav"));
    EXPECT_EQ(Named(AssetKind::AudioClip, "sounds/probe.wav").size(), 1u);

    const Orvel::UnloadedAssets again = Orvel::UnloadUnusedAssets();
    EXPECT_EQ(again.clips, 1u) << "the clip read again is unused once more";
    EXPECT_EQ(again.meshes, 0u);
}
} // namespace

namespace
{
// The mixer reads a playing clip through a plain pointer; the voice's owning pointer stays on the main
// thread until the mixer has let go, so the clip is freed (and leaves the registry) there.
TEST(AssetRegistrationTest, AClipDroppedWhilePlayingStaysUntilItsVoiceIsRetired)
{
    Orvel::AudioEngine audio(AudioTest::Headless());
    Orvel::AudioEmitter emitter(audio);
    emitter.SetClip(AudioTest::Constant(0.05f, 0.5f, AudioTest::RATE, "probe playing"));
    ASSERT_TRUE(emitter.Play());
    // The emitter gives up its reference and the test kept none, so from here only the voice keeps
    // the clip alive.
    emitter.SetClip(nullptr);
    audio.Update(0.01f);
    EXPECT_EQ(Named(AssetKind::AudioClip, "probe playing").size(), 1u);
    // Limited to ten updates, so a voice that never finished would fail the last check instead of
    // hanging the test.
    for (int i = 0; i < 10 && emitter.IsPlaying(); ++i)
        audio.Update(0.01f);
    // One more update after playback has ended, giving the main thread the chance to release the
    // voice's pointer.
    audio.Update(0.01f);
    EXPECT_TRUE(Named(AssetKind::AudioClip, "probe playing").empty());
}
} // namespace
