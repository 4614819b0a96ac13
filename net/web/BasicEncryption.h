#pragma once
// The framework's text scrambler: turns a text into a longer text of key letters and back (see
// ScrambleJob), at once or spread over frames for long texts. It hides text from casual reading; it is
// not encryption and protects nothing from anyone who has the program.
//
// The frame-spread routines run on one shared instance, on a scene object "BasicEncryption" kept across
// scene loads; it runs one routine at a time and refuses a second while it is busy. Every callback is
// called exactly once: with the result, or with none when the routine was refused, failed, or its object
// was disabled or destroyed before it ended. Main thread only.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "net/web/BasicEncryptionSettings.h"
#include "net/web/ScrambleJob.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class BasicEncryption : public Orvel::Behaviour
{
    ORVEL_REFLECT(BasicEncryption)
public:
    static constexpr const char* LOG_TAG = "[BasicEncryption] ";
    static constexpr std::string_view bases = ScrambleJob::HEX_DIGITS;
    /// The default key of the settings.
    static constexpr std::string_view keyDefault = BasicEncryptionSettings::DEFAULT_KEY;
    /// The frame-spread routines pause after every this many characters of each pass, and the form-data
    /// scrambler uses them for texts longer than this.
    static constexpr int CHARACTER_THRESHOLD = 200;

    /// The result, or none when the work failed or was refused.
    using ReturnFunction = std::function<void(const std::optional<std::string>& result)>;

    /* SHARED INSTANCE AND SETTINGS */

    /// The shared instance, made on first use; null (one error line) without a scene.
    static BasicEncryption* Instance();
    /// The key and addend in use: the defaults, or the project's settings file when there is one.
    static const BasicEncryptionSettings& Settings();
    /// Replaces the settings; false (one error line, settings kept) for an invalid key or addend.
    static bool SetSettings(const BasicEncryptionSettings& settings);

    /* AT ONCE: the result, or none with one error line (see ScrambleJob::Start for the reasons) */

    static std::optional<std::string> EncryptImmediateFast(std::string_view input,
                                                           std::optional<std::string_view> keyOverride = {});
    static std::optional<std::string> DecryptImmediateFast(std::string_view input,
                                                           std::optional<std::string_view> keyOverride = {});
    std::optional<std::string> encryptImmediate(std::string_view input) const;
    static bool IsEncryptionKeyValid(std::string_view key) { return ScrambleJob::IsKeyValid(key); }

    /* SPREAD OVER FRAMES */

    /// Scrambles with the settings' key over several frames. False when it did not start (busy: the
    /// error "[BasicEncryption] Can not encrypt because busy!"; bad input: one error line); the callback
    /// is then called at once with none.
    bool encrypt(std::string_view input, ReturnFunction onComplete);
    /// As encrypt, for unscrambling ("[BasicEncryption] Can not decrypt because busy!").
    bool decrypt(std::string_view input, ReturnFunction onComplete);
    bool _pIsBusy() const { return _isBusy; }

    // Hooks, called by the engine only.
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    bool StartSpread(ScrambleJob::EDirection direction, std::string_view input, ReturnFunction onComplete);
    Orvel::Routine RunSpread(ScrambleJob job);
    void FailPending();
    static std::optional<std::string> RunNow(ScrambleJob::EDirection direction, std::string_view input,
                                             std::optional<std::string_view> keyOverride);

    ReturnFunction returnOnEncryptionComplete;
    ReturnFunction returnOnDecryptionComplete;
    bool _isBusy = false;
};
