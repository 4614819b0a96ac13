/*
 * Points the process-wide assets root at a fresh directory for as long as one object lives. The
 * constructor remembers the old root, switches it and drops cached materials, meshes and clips;
 * the destructor restores the root, drops the caches again and then deletes the directory. The
 * root and caches are shared by the whole process, so nested instances must end in reverse order
 * of creation, or an older root is put back too early.
 */
#pragma once
// A temporary assets folder for one test: files written into it, the engine's assets root pointed at
// it, and everything put back (caches included) when the test ends.

#include "engine/assets/AssetPaths.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Materials.h"
#include "engine/render/Meshes.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace KfTest
{
class AssetFolder
{
public:
    AssetFolder()
    {
        // GoogleTest returns null here when no test is running, so an instance has to be made
        // inside a test body or its fixture.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _previous = Orvel::AssetPaths::Root();
        // The process id keeps test processes running side by side apart, and the counter
        // separates two folders made within one test.
        static int counter = 0;
        _dir = std::filesystem::temp_directory_path() /
               ("kf_render_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + "_" +
                info->test_suite_name() + "_" + info->name());
        std::filesystem::create_directories(_dir);
        Orvel::AssetPaths::SetRoot(_dir.string());
        ClearCaches();
    }
    ~AssetFolder()
    {
        Orvel::AssetPaths::SetRoot(_previous);
        ClearCaches();
        // With an error_code, remove_all reports a failed removal there instead of throwing a
        // filesystem_error out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    void Write(const std::string& assetPath, const std::string& text) const
    {
        const auto path = _dir / assetPath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    const std::filesystem::path& Dir() const { return _dir; }

private:
    static void ClearCaches()
    {
        Orvel::Materials::ClearCache();
        Orvel::Meshes::ClearCache();
        Orvel::AnimationClip::ClearCache();
    }

    std::filesystem::path _dir;
    std::string _previous;
};
} // namespace KfTest
