// The launch framing on the game's own scene: once the first zone's balls are being shot, the camera
// looks down on the whole Board, its blocks and the king, and the Board fills a good part of the screen
// in a portrait and a landscape window.

#include "tests/game/GameScenarioFixture.h"

#include "game/CameraFraming.h"
#include "game/TargetObject.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/window/Screen.h"

#include <algorithm>

namespace
{
using KfTest::kFrame;

// Starts inverted, with min above max, so the first projected point sets both. Without meshes it
// stays inverted, which is why the test checks the mesh count before it trusts the rectangle.
struct ViewBox
{
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
    float nearest = 1e9f;
    int meshes = 0;
};

/// The viewport rectangle (fractions of the screen) around every mesh under `root`.
ViewBox Project(const Orvel::Camera& camera, Orvel::GameObject& root)
{
    // The rectangle surrounds the projected corners of each mesh's bounding box. It can be larger
    // than the visible outline, but never cuts into it while the box lies in front of the camera.
    ViewBox box;
    std::vector<Orvel::MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers);
    for (Orvel::MeshRenderer* renderer : renderers)
    {
        const auto& mesh = renderer->GetMesh();
        // A renderer without a mesh has no bounds, and it does not count as a mesh either.
        if (!mesh)
            continue;
        ++box.meshes;
        const glm::vec3 lo = mesh->BoundsMin();
        const glm::vec3 hi = mesh->BoundsMax();
        for (int corner = 0; corner < 8; ++corner)
        {
            // The three bits of the counter pick the low or high side for x, y and z. Corner 5,
            // binary 101, is (hi.x, lo.y, hi.z).
            const glm::vec3 local(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                                  corner & 4 ? hi.z : lo.z);
            const glm::vec3 v = camera.WorldToViewportPoint(renderer->transform().TransformPoint(local));
            box.min = glm::min(box.min, glm::vec2(v));
            box.max = glm::max(box.max, glm::vec2(v));
            // The depth is kept because a point behind the camera can still project to coordinates
            // inside the screen; the test compares it with the near plane.
            box.nearest = std::min(box.nearest, v.z);
        }
    }
    return box;
}

Orvel::GameObject* Child(Orvel::GameObject& parent, const std::string& name)
{
    // Searches direct children only and returns the first match, so the king has to be looked up
    // under Field and not under the zone.
    for (Orvel::Transform* child : parent.transform().Children())
        if (child->gameObject().Name() == name)
            return &child->gameObject();
    return nullptr;
}

class LaunchFramingTest : public KfTest::GameScenarioFixture
{
protected:
    // The screen size is shared by all tests, so it is put back here even when an assertion ends
    // the test early.
    ~LaunchFramingTest() override { Orvel::Screen::SetSize(540, 960); }
};

TEST_F(LaunchFramingTest, TheFirstLaunchShowsTheWholeBoardWithItsBlocksAndKing)
{
    Load();
    // A press and a release, each given a frame of its own, take the game from the title to
    // PLAYING.
    _input->PressPointer(glm::vec2(270, 480));
    Step(1, kFrame);
    _input->ReleasePointer();
    Step(1, kFrame);
    ASSERT_EQ(game()->_pGameState(), eGameState::PLAYING);
    ASSERT_TRUE(RunUntil([&] { return player()->_pBallState() == eBallState::LAUNCHING; }, 40.0f));
    // The aiming pause ends and the first ball leaves.
    ASSERT_TRUE(RunUntil([&] { return !GD::_pauseBeforeShoot; }, 5.0f));

    Orvel::Camera* camera = Orvel::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const CameraFraming* framing = camera->gameObject().GetComponent<CameraFraming>();
    ASSERT_NE(framing, nullptr);
    // At a blend below 1 the camera would still be on its way, and the rectangles would describe a
    // passing pose.
    EXPECT_FLOAT_EQ(framing->_pBlend(), 1.0f) << "the camera has reached its launch pose";
    Orvel::GameObject* zone = levels()->_pActiveZoneObjects().front().Get();
    ASSERT_NE(zone, nullptr);
    Orvel::GameObject* board = Child(*zone, "Board");
    Orvel::GameObject* field = Child(*zone, "Field");
    ASSERT_TRUE(board && field);
    Orvel::GameObject* king = Child(*field, "King");
    ASSERT_NE(king, nullptr);

    struct Size
    {
        int width, height;
    };
    // Two portrait and two landscape sizes, each pair with one aspect ratio: 540/960 and 1080/1920
    // are both 0.5625. No frame is stepped after SetSize, so the projection has to follow the new
    // size at once.
    for (const Size size : {Size{540, 960}, Size{1080, 1920}, Size{1280, 720}, Size{2560, 1440}})
    {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        Orvel::Screen::SetSize(size.width, size.height);
        const ViewBox boardBox = Project(*camera, *board);
        // Includes the king, which is a child of Field; it is also measured alone for the size
        // check at the end.
        const ViewBox fieldBox = Project(*camera, *field);
        const ViewBox kingBox = Project(*camera, *king);
        ASSERT_GT(boardBox.meshes, 0);
        ASSERT_GT(fieldBox.meshes, 1) << "blocks and the king";
        for (const ViewBox* box : {&boardBox, &fieldBox, &kingBox})
        {
            EXPECT_GT(box->nearest, camera->NearClipPlane()) << "in front of the camera";
            EXPECT_GE(box->min.x, 0.0f);
            EXPECT_GE(box->min.y, 0.0f);
            EXPECT_LE(box->max.x, 1.0f);
            EXPECT_LE(box->max.y, 1.0f);
        }
        // The coordinates are fractions of the screen, so a Board from 0.3 to 0.7 covers 0.4 of
        // the height and passes.
        EXPECT_GE(boardBox.max.y - boardBox.min.y, 1.0f / 3.0f) << "the Board covers a third of the height";
        EXPECT_GT(kingBox.max.y - kingBox.min.y, 0.01f) << "the king is not a speck";
    }
}

} // namespace
