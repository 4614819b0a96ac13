/*
 * Checks device helpers on a machine that is not a phone: the stored device identifier, permission
 * and platform queries, the internet check and textures loaded by resource name. The fixture
 * points the persistent data path at a temporary folder, and tests that need another folder or
 * asset root set it themselves. Where a helper gives up quietly, the test counts the log lines as
 * well as checking the returned value.
 */
#include "net/io/AndroidUtils.h"
#include "net/io/InternetCheckFacade.h"
#include "net/io/ResourceLoadedTexture.h"
#include "net/io/UwpUtils.h"

#include "engine/assets/AssetPaths.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <stb_image_write.h>

namespace
{
using Orvel::Files;

// A private persistent data folder.
class DeviceServicesTest : public ::testing::Test
{
protected:
    DeviceServicesTest() { Orvel::Paths::Configure({.persistentData = _data.Path()}); }
    ~DeviceServicesTest() override { Orvel::Paths::Configure({}); }
    KfTest::TempFolder _data;
};

TEST_F(DeviceServicesTest, TheDeviceIdentifierIsRandomPerInstallAndKept)
{
    const std::string first = AndroidUtils::GetDeviceUniqueIdentifier_ReadPhoneState(false);
    EXPECT_TRUE(AndroidUtils::IsDeviceIdentifier(first)) << first;
    EXPECT_NE(first, std::string(32, '0'));
    // The argument differs from the first call, yet the value is the same, because it is read back
    // from the data folder.
    EXPECT_EQ(AndroidUtils::GetDeviceUniqueIdentifier_ReadPhoneState(true), first) << "kept across calls";

    // Another install (a fresh data folder) gets another value.
    KfTest::TempFolder other;
    Orvel::Paths::Configure({.persistentData = other.Path()});
    const std::string second = AndroidUtils::GetDeviceUniqueIdentifier_ReadPhoneState(false);
    EXPECT_TRUE(AndroidUtils::IsDeviceIdentifier(second));
    EXPECT_NE(second, first);

    // A damaged file is replaced; a folder that cannot hold the file gives no identifier at all.
    ASSERT_TRUE(Files::WriteText(other / AndroidUtils::DEVICE_ID_FILE, "not an id"));
    KfTest::LogCapture log;
    EXPECT_TRUE(
        AndroidUtils::IsDeviceIdentifier(AndroidUtils::GetDeviceUniqueIdentifier_ReadPhoneState(false)));
    ASSERT_TRUE(Files::WriteText(other / "blocked", "a file where a folder should be"));
    // The data path now names a plain file, so nothing can be stored below it. The answer is an
    // empty text, since an identifier that is not stored would differ on the next call.
    Orvel::Paths::Configure({.persistentData = other / "blocked"});
    EXPECT_EQ(AndroidUtils::GetDeviceUniqueIdentifier_ReadPhoneState(false), "");
    EXPECT_EQ(log.Count("Could not keep a device identifier"), 1) << log.Dump();
}

TEST_F(DeviceServicesTest, PermissionsAndPlatformAnswersWithoutAPhone)
{
    KfTest::LogCapture log;
    EXPECT_FALSE(AndroidUtils::RequestPermissions({}, 7));
    EXPECT_EQ(log.Count("Calling requestPermissions"), 0) << "an empty list asks nothing";
    EXPECT_FALSE(AndroidUtils::RequestPermissions({"CAMERA", "MICROPHONE"}, 3));
    EXPECT_EQ(
        log.Count("[AndroidUtils] Calling requestPermissions with 2 perms (CAMERA, ...), and request ID 3"),
        1)
        << log.Dump();
    EXPECT_FALSE(AndroidUtils::IsPermissionGranted("CAMERA"));
    EXPECT_FALSE(AndroidUtils::AreNotificationsEnabled());
    EXPECT_FALSE(UwpUtils::_pIsDeviceMobile());
    EXPECT_FALSE(UwpUtils::_pIsDeviceDesktop());

    InternetCheckFacade check;
    int answers = 0;
    // Adds 1 for offline and 10 for online, so the sum of 1 proves both a single call and its
    // answer. It is read straight after the request, so the callback has to run inside it.
    check.RequestInternetCheck([&](bool online) { answers += online ? 10 : 1; });
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(check._pIsReadyForInternetChecks());
    EXPECT_FALSE(check._pIsOnline());
}

TEST_F(DeviceServicesTest, ResourceTexturesLoadFromTheResourcesFolderOnly)
{
    // The asset root is shared by the whole process, so the last line of the test puts it back.
    const std::string previous = Orvel::AssetPaths::Root();
    Orvel::AssetPaths::SetRoot(_data.Path());
    ASSERT_TRUE(Files::CreateDirectory(_data / "resources/icons"));
    const unsigned char pixels[4] = {255, 0, 0, 255};
    // One pixel of four bytes, so a row is 4 bytes long; stb returns 0 when it could not write the
    // file.
    ASSERT_NE(stbi_write_png((_data / "resources/icons/star.png").c_str(), 1, 1, 4, pixels, 4), 0);

    // The name leaves out both the resources folder and the .png ending.
    ResourceLoadedTexture byPath("icons/star");
    EXPECT_TRUE(byPath._pIsValid());
    EXPECT_NE(byPath._pTexture(), 0u);
    EXPECT_EQ(ResourceLoadedTexture("icons/star", 77)._pTexture(), 77u) << "a given texture wins";

    KfTest::LogCapture log;
    // The second name would lead back to the star.png written above if ".." were followed, so it
    // fails because of its form and not for want of a file.
    for (const char* bad : {"icons/missing", "../resources/icons/star", "/etc/passwd"})
    {
        ResourceLoadedTexture texture(bad);
        EXPECT_EQ(texture._pTexture(), 0u) << bad;
        // Asked twice on purpose: a failed load is remembered, so three names give three warnings
        // and not six.
        EXPECT_EQ(texture._pTexture(), 0u) << bad;
        EXPECT_EQ(texture.ToString(), bad);
    }
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 3) << "one line each: " << log.Dump();
    EXPECT_FALSE(ResourceLoadedTexture()._pIsValid());
    Orvel::AssetPaths::SetRoot(previous);
}
} // namespace
