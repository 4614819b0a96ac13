/*
 * Writes scene files into an asset folder, loads them through the engine's scene and reads the
 * results back from the render components. The fixture adds the render system and writes the
 * Runway material before a test body runs, so a scene can refer to both. One test follows valid
 * values from JSON to the getters; the other feeds values that must be refused and looks for log
 * messages and a kept default.
 */
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/EnvironmentSettings.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/render/AssetFolder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace
{
class RenderSceneFileTest : public KfTest::EngineFixture
{
protected:
    RenderSceneFileTest()
    {
        engine().AddSystem(std::make_unique<Orvel::RenderSystem>());
        // Scenes refer to the material by the name inside the JSON, Runway, not by the file name
        // runway.json.
        _assets.Write("materials/runway.json", R"({"name":"Runway","color":[0.2,0.2,0.25]})");
    }
    KfTest::AssetFolder _assets;
};

TEST_F(RenderSceneFileTest, RenderComponentsAndTheirFieldsLoadFromSceneFiles)
{
    // The camera has no position of its own and hangs under Rig, so the position check below
    // passes only if the nesting was loaded too.
    _assets.Write("scenes/render.json", R"({"objects":[
        {"name":"Rig","position":[0,1,-332.7],"children":[{"name":"Main Camera","tag":"MainCamera",
            "components":[{"type":"Camera","_fieldOfView":75,"_backgroundColor":[0,0,1],"_clearFlags":"DepthOnly",
                           "_nearClipPlane":0.5,"_farClipPlane":800}]}]},
        {"name":"Sun","rotation":[50,-30,0],"components":[{"type":"Light","_intensity":0.8}]},
        {"name":"World","components":[{"type":"EnvironmentSettings","_fog":true,"_fogStart":20,"_fogEnd":400}]},
        {"name":"Runway","scale":[30,1,620],"components":[{"type":"MeshRenderer","_mesh":"Box","_material":"Runway"}]},
        {"name":"Arrow","components":[{"type":"LineRenderer","_positions":[[0,0,0],[0,0,100]],"_useWorldSpace":false,
            "_startWidth":0.5}]},
        {"name":"Ball","components":[{"type":"TrailRenderer","_time":0.3,"enabled":false}]}
    ]})");
    ASSERT_TRUE(scene().LoadFile("scenes/render.json"));
    Orvel::Camera* camera = Orvel::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->FieldOfView(), 75.0f);
    // The file gives three numbers, [0,0,1]; the missing alpha is read as 1.
    EXPECT_EQ(camera->BackgroundColor(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(camera->ClearFlags(), Orvel::CameraClearFlags::DepthOnly);
    EXPECT_EQ(camera->FarClipPlane(), 800.0f);
    // Floats near 332.7 lie about 0.00003 apart, so the tolerance leaves room for a few rounding
    // steps in the transform.
    EXPECT_NEAR(camera->transform().Position().z, -332.7f, 1e-4f);

    ASSERT_NE(Orvel::Light::Main(), nullptr);
    EXPECT_FLOAT_EQ(Orvel::Light::Main()->Intensity(), 0.8f);
    EXPECT_TRUE(Orvel::Environment::Fog().enabled);
    EXPECT_EQ(Orvel::Environment::Fog().end, 400.0f);

    auto* runway = scene().Find("Runway")->GetComponent<Orvel::MeshRenderer>();
    ASSERT_NE(runway->GetMesh(), nullptr);
    EXPECT_EQ(runway->GetMesh()->Name(), "Box");
    EXPECT_EQ(runway->SharedMaterial()->Name(), "Runway");

    auto* arrow = scene().Find("Arrow")->GetComponent<Orvel::LineRenderer>();
    EXPECT_EQ(arrow->PositionCount(), 2);
    EXPECT_FALSE(arrow->UseWorldSpace());
    EXPECT_EQ(arrow->StartWidth(), 0.5f);

    auto* trail = scene().Find("Ball")->GetComponent<Orvel::TrailRenderer>();
    EXPECT_FALSE(trail->Enabled());
    EXPECT_FLOAT_EQ(trail->Lifetime(), 0.3f);
}

TEST_F(RenderSceneFileTest, BadRenderValuesAreReportedAndTheDefaultsKept)
{
    // Starts before the load, because the messages are raised while the scene is read.
    KfTest::LogCapture log;
    _assets.Write("scenes/bad.json", R"({"objects":[
        {"name":"Cam","components":[{"type":"Camera","_fieldOfView":0}]},
        {"name":"Thing","components":[{"type":"MeshRenderer","_mesh":"Teapot","_material":"Chrome"}]}]})");
    // The result is not checked: the test rests on the log and on the objects the load leaves in
    // the scene.
    scene().LoadFile("scenes/bad.json");
    EXPECT_TRUE(log.Contains("field of view")) << log.Dump();
    EXPECT_TRUE(log.Contains("Teapot"));
    EXPECT_TRUE(log.Contains("Chrome"));
    auto* cam = scene().Find("Cam");
    ASSERT_NE(cam, nullptr);
    // The refused 0 costs the camera neither its object nor its component; it stays at the default
    // of 60 degrees.
    EXPECT_EQ(cam->GetComponent<Orvel::Camera>()->FieldOfView(), 60.0f);
}
} // namespace
