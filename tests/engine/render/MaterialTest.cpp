/*
 * Checks how materials are read from JSON files, found by name and shared between mesh renderers.
 * The fixture writes three good files into a temporary assets folder before any lookup; the first
 * lookup reads the whole folder and later ones return the same objects. A renderer points at a
 * shared material until its own copy is asked for, and from then on draws with that copy. The
 * tests follow a change through both routes and check what bad files and unknown names leave
 * behind.
 */
#include "engine/render/Materials.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/AssetFolder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace
{
using Orvel::Materials;

class MaterialTest : public KfTest::EngineFixture
{
protected:
    MaterialTest()
    {
        // The three files cover different paths: a name in the file with a colour of three
        // numbers, no name so that the file name serves, and an alpha below 1, which makes the
        // material transparent.
        _assets.Write("materials/ball_normal.json", R"({"name":"Ball Normal","color":[1,0.8,0.1]})");
        _assets.Write("materials/Ball Explosive.json", R"({"color":[1,0,0,1],"shader":"Unlit"})");
        _assets.Write("materials/glass.json", R"({"name":"Glass","color":[0.5,0.5,1,0.25]})");
    }

    Orvel::MeshRenderer* MakeRenderer(const std::string& name)
    {
        auto* r = scene().CreateObject(name)->AddComponent<Orvel::MeshRenderer>();
        // A built-in primitive is used, so the renderer needs no mesh file in the temporary
        // folder.
        r->SetMesh("Sphere");
        return r;
    }

    // As a member it is built before the constructor's body runs, so the assets root already
    // points at the folder when the files are written. It is destroyed before the engine fixture
    // beneath it.
    KfTest::AssetFolder _assets;
};

TEST_F(MaterialTest, LoadsByTheNameInTheFileOrTheFileName)
{
    auto normal = Materials::Find("Ball Normal");
    ASSERT_NE(normal, nullptr);
    // The file gives three numbers, and the missing alpha is filled in as 1.
    EXPECT_EQ(normal->Color(), glm::vec4(1, 0.8f, 0.1f, 1));
    EXPECT_EQ(normal->Shader(), Orvel::ShaderKind::Lit);
    auto explosive = Materials::Find("Ball Explosive");
    ASSERT_NE(explosive, nullptr);
    EXPECT_EQ(explosive->Shader(), Orvel::ShaderKind::Unlit);
    EXPECT_TRUE(Materials::Find("Glass")->IsTransparent());
    EXPECT_EQ(Materials::Find("Ball Normal"), normal) << "shared, not reloaded";
}

TEST_F(MaterialTest, BadFilesAreReportedAndSkippedAndMissingNamesReadNone)
{
    // Three separate faults: a word among the colour's numbers, JSON that breaks off, and a shader
    // name that is not known.
    _assets.Write("materials/broken.json", R"({"name":"Broken","color":[1,"red",0]})");
    _assets.Write("materials/notjson.json", "{");
    _assets.Write("materials/shader.json", R"({"name":"Odd","shader":"Toon"})");
    KfTest::LogCapture log;
    // Asking for one name reads every file in the folder, which is why three errors appear.
    // TryFind adds none of its own for a missing name, while Find below does log one.
    EXPECT_EQ(Materials::TryFind("Broken"), nullptr);
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 3) << log.Dump();
    EXPECT_TRUE(log.Contains("broken.json"));
    EXPECT_NE(Materials::TryFind("Ball Normal"), nullptr) << "good files still load";
    log.Clear();
    EXPECT_EQ(Materials::Find("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("no material named 'Nope'"));
}

TEST_F(MaterialTest, ANewAssetsFolderIsReadAgain)
{
    ASSERT_NE(Materials::TryFind("Ball Normal"), nullptr);
    // Making a second folder moves the root and empties the cache, so the pointer-sharing library
    // must start over from the new directory. It goes out of scope before the fixture's folder,
    // which restores the roots in the right order.
    KfTest::AssetFolder other;
    other.Write("materials/red.json", R"({"name":"Red","color":[1,0,0]})");
    EXPECT_EQ(Materials::TryFind("Ball Normal"), nullptr);
    EXPECT_NE(Materials::TryFind("Red"), nullptr);
}

TEST_F(MaterialTest, ARenderersOwnCopyChangesAloneAndSharedChangesReachEveryone)
{
    auto shared = Materials::Find("Ball Normal");
    auto* a = MakeRenderer("A");
    auto* b = MakeRenderer("B");
    auto* c = MakeRenderer("C");
    for (auto* r : {a, b, c})
        r->SetSharedMaterial(shared);

    // The first call to Material makes the renderer's private copy, so this colour reaches neither
    // the shared material nor the other renderers.
    a->Material()->SetColor({0, 1, 0, 1});
    EXPECT_EQ(a->DrawMaterial().Color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(b->DrawMaterial().Color(), glm::vec4(1, 0.8f, 0.1f, 1));
    EXPECT_EQ(shared->Color(), glm::vec4(1, 0.8f, 0.1f, 1));
    EXPECT_EQ(a->Material(), a->Material()) << "one copy per renderer";
    // This comparison also gives b its own copy, while the shared colour is still the old one. The
    // checks after the next change rely on that, and on c never having asked for a copy.
    EXPECT_NE(a->Material(), b->Material());

    shared->SetColor({0, 0, 1, 1});
    EXPECT_EQ(c->DrawMaterial().Color(), glm::vec4(0, 0, 1, 1)) << "c shares the library material";
    EXPECT_EQ(a->DrawMaterial().Color(), glm::vec4(0, 1, 0, 1)) << "a keeps its copy";
    EXPECT_NE(b->DrawMaterial().Color(), glm::vec4(0, 0, 1, 1)) << "b took its copy before the change";

    a->SetSharedMaterial(Materials::Find("Ball Explosive"));
    EXPECT_FALSE(a->HasOwnMaterial()) << "a new shared material drops the copy";
    EXPECT_EQ(a->DrawMaterial().Color(), glm::vec4(1, 0, 0, 1));
}

TEST_F(MaterialTest, RendererWithoutMaterialDrawsDefaultWhiteAndUnknownNamesKeepTheOld)
{
    auto* r = MakeRenderer("R");
    EXPECT_EQ(r->DrawMaterial().Color(), glm::vec4(1.0f));
    ASSERT_TRUE(r->SetSharedMaterial(std::string("Glass")));
    KfTest::LogCapture log;
    // A failed lookup by name must leave the renderer with the material it had, so a misspelt name
    // does not turn an object white.
    EXPECT_FALSE(r->SetSharedMaterial(std::string("Missing")));
    EXPECT_EQ(r->SharedMaterial()->Name(), "Glass");
    EXPECT_EQ(log.Count(Orvel::LogType::Error), 1);
}
} // namespace
