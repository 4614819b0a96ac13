#pragma once
// What the program can learn about the machine it runs on: the device and processor (read once from the
// operating system) and the graphics device (filled in by the renderer once it has a context; unknown
// before that and in headless runs). GetSystem runs on the main thread (it asks the gamepad layer);
// the graphics calls are safe from any thread.

#include <string>

namespace Orvel
{

class DeviceInfo
{
public:
    enum class DeviceType
    {
        UNKNOWN,
        HANDHELD,
        CONSOLE,
        DESKTOP,
    };

    struct System
    {
        std::string deviceModel = "Unknown";
        std::string deviceName = "Unknown";
        DeviceType deviceType = DeviceType::DESKTOP;
        std::string operatingSystem = "Unknown";
        int processorCount = 0;
        std::string processorType = "Unknown";
        /// Installed memory in megabytes; 0 when unknown.
        int systemMemoryMB = 0;
        bool supportsAccelerometer = false;
        bool supportsGyroscope = false;
        bool supportsLocationService = false;
        /// A gamepad that can rumble is attached (checked at each query).
        bool supportsVibration = false;
    };

    /// The graphics device's figures; `known` stays false until the renderer reports them.
    struct Graphics
    {
        bool known = false;
        int deviceId = 0;
        std::string deviceName = "Unknown";
        /// The graphics interface in use ("OpenGLCore"; "Null" without one).
        std::string deviceType = "Null";
        std::string deviceVendor = "Unknown";
        int deviceVendorId = 0;
        std::string deviceVersion = "Unknown";
        /// Video memory in megabytes; 0 when the driver does not say.
        int memoryMB = 0;
        bool multiThreaded = false;
        int shaderLevel = 0;
        int maxTextureSize = 0;
        /// "None", "Restricted" or "Full".
        std::string npotSupport = "None";
        int supportedRenderTargetCount = 0;
        bool supports3DTextures = false;
        bool supportsComputeShaders = false;
        bool supportsImageEffects = false;
        bool supportsRenderTextures = false;
        bool supportsRenderToCubemap = false;
        bool supportsShadows = false;
        bool supportsSparseTextures = false;
    };

    /// The device's figures (gathered on first use; vibration support checked each time).
    static System GetSystem();
    static Graphics GetGraphics();
    /// Called by the renderer when its context is up; `known` is set on the stored copy.
    static void SetGraphics(const Graphics& graphics);
    /// Forgets the graphics figures (the renderer's context is gone).
    static void ClearGraphics();

    static const char* DeviceTypeName(DeviceType type);
};

} // namespace Orvel
