// The screen loader: one template instantiated and registered per frame (N templates take N + 1
// frames), then the first screen of an entry marked to show on load is shown.

#include "tests/ui/ScreensFixture.h"

#include "engine/assets/Template.h"
#include "startup/InitialisationState.h"
#include "ui/screens/ScreenLoader.h"

namespace ui_test
{
namespace
{
// Three separate classes, because the facade maps one instance per class and reports an error for
// a second.
class LoaderScreenA : public ScreenBase
{
    ORVEL_REFLECT(LoaderScreenA)
};
class LoaderScreenB : public ScreenBase
{
    ORVEL_REFLECT(LoaderScreenB)
};
class LoaderScreenC : public ScreenBase
{
    ORVEL_REFLECT(LoaderScreenC)
};
// Registration makes the class known by name, which is how a template's type text leads to a
// component.
ORVEL_REGISTER_TYPE(LoaderScreenA, ScreenBase) {}
ORVEL_REGISTER_TYPE(LoaderScreenB, ScreenBase) {}
ORVEL_REGISTER_TYPE(LoaderScreenC, ScreenBase) {}

class ScreenLoaderTest : public ScreensFixture
{
protected:
    // Builds a template in memory with one component of the given type. The type need not be a
    // screen: a test passes UIRect to get an entry without one. The object is declared inactive,
    // so a screen does not appear merely by being instantiated.
    static Orvel::TemplateRef Screen(const std::string& name, const std::string& type)
    {
        Orvel::TemplateRef ref;
        ref.asset = Orvel::TemplateAsset::FromJson(
            {{"name", name}, {"active", false}, {"components", {{{"type", type}}}}},
            "templates/" + name + ".json");
        return ref;
    }
    // The entries are filled in after the component is added but before the next frame, which is
    // when the loader begins its work.
    ScreenLoader* MakeLoader(std::vector<ScreenLoaderInfo> entries)
    {
        Orvel::GameObject* object = scene().CreateObject("ScreenLoader");
        ScreenLoader* loader = object->AddComponent<ScreenLoader>();
        loader->screensToLoad = std::move(entries);
        return loader;
    }
    /// The frames from the one the loader starts in to the one it finishes in, with each frame's count
    /// of registered screens among names.
    int FramesToLoad(ScreenLoader* loader, const std::vector<std::string>& names, std::vector<int>& counts)
    {
        int frames = 0;
        // The limit of 60 frames ends the test with a wrong count, not a hang, if the loader never
        // finishes.
        for (int i = 0; i < 60; ++i)
        {
            Frame();
            // Frames spent waiting to start are left out, so the result does not depend on how
            // soon initialisation reaches the loader.
            if (loader->_pInitialisationState() == InitialisationState::WAITING_TO_START)
                continue;
            ++frames;
            int found = 0;
            for (const std::string& name : names)
                found += _facade->FindScreen(name) ? 1 : 0;
            counts.push_back(found);
            // Checked after counting, so the frame in which the loader finishes is part of the
            // result.
            if (!loader->_pIsLoading())
                break;
        }
        return frames;
    }
};

TEST_F(ScreenLoaderTest, NTemplatesTakeNPlusOneFramesOneInstantiationAFrame)
{
    const std::vector<std::string> names = {"Screen_A", "Screen_B", "Screen_C"};
    std::vector<ScreenLoaderInfo> entries = {ScreenLoaderInfo(Screen("Screen_A", "LoaderScreenA")),
                                             ScreenLoaderInfo(Screen("Screen_B", "LoaderScreenB")),
                                             ScreenLoaderInfo(Screen("Screen_C", "LoaderScreenC"))};
    ScreenLoader* loader = MakeLoader(entries);
    std::vector<int> counts;
    EXPECT_EQ(FramesToLoad(loader, names, counts), 4);
    // One more screen is found after each of the first three frames. The fourth frame adds none
    // and only finishes the loading.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(loader->_pInitialisationState(), InitialisationState::FINISHED);
    EXPECT_EQ(Main()._pCurrentScreen(), nullptr) << "no entry is marked to show";
}

TEST_F(ScreenLoaderTest, TheFirstMarkedEntryWithAScreenIsShown)
{
    // A is not marked, and the next two entries are marked but yield no screen, so B is the first
    // that qualifies. C is marked as well and must not replace it.
    std::vector<ScreenLoaderInfo> entries = {
        ScreenLoaderInfo(Screen("Screen_A", "LoaderScreenA")),
        ScreenLoaderInfo(Screen("Screen_NoScreen", "UIRect"), true), // carries no screen
        ScreenLoaderInfo(Orvel::TemplateRef{}, true),                // no template
        ScreenLoaderInfo(Screen("Screen_B", "LoaderScreenB"), true),
        ScreenLoaderInfo(Screen("Screen_C", "LoaderScreenC"), true)};
    AllowErrors();
    ScreenLoader* loader = MakeLoader(entries);
    std::vector<int> counts;
    // Five entries take 5 + 1 = 6 frames: an entry without a template or screen still uses up its
    // frame.
    EXPECT_EQ(FramesToLoad(loader, {"Screen_A", "Screen_B", "Screen_C"}, counts), 6);
    // The loader can be done before the transition it started, so the current screen is read only
    // once the flow has settled.
    FrameUntil([&] { return !Main()._pIsTransitioning(); });
    ASSERT_NE(Main()._pCurrentScreen(), nullptr);
    EXPECT_EQ(Main()._pCurrentScreen()->gameObject().Name(), "Screen_B");
}

TEST_F(ScreenLoaderTest, AnEmptyListFinishesInItsFirstFrameAndShowsNothing)
{
    ScreenLoader* loader = MakeLoader({});
    std::vector<int> counts;
    // No templates leave just the finishing frame: 0 + 1 = 1.
    EXPECT_EQ(FramesToLoad(loader, {}, counts), 1);
    EXPECT_EQ(loader->_pInitialisationState(), InitialisationState::FINISHED);
    EXPECT_EQ(Main()._pCurrentScreen(), nullptr);
}
} // namespace
} // namespace ui_test
