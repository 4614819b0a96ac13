/*
 * Runs the text scrambler in two ways: at once, through static calls that start, run and finish
 * one local job, and spread over frames, through a routine on the shared instance. Both read one
 * settings object, loaded on first use. On the spread path StartSpread checks the request, marks
 * the object busy and stores the callback; RunSpread then steps the job and hands over the result,
 * or FailPending ends the run early. The busy flag and the two callback slots are the state these
 * share.
 */
#include "net/web/BasicEncryption.h"

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

#include <utility>

ORVEL_REGISTER_TYPE(BasicEncryption, Orvel::Behaviour) {}

namespace
{
Orvel::Ref<BasicEncryption>& SharedInstance()
{
    static Orvel::Ref<BasicEncryption> instance;
    return instance;
}

BasicEncryptionSettings& CurrentSettings()
{
    // The lambda runs once, on the first call. Parse writes to s when the whole file is valid, so
    // a file with one bad value leaves both defaults in place.
    static BasicEncryptionSettings settings = []
    {
        BasicEncryptionSettings s;
        if (Orvel::AssetPaths::Exists(BasicEncryptionSettings::kProjectFile))
        {
            if (const auto text = Orvel::AssetPaths::ReadText(BasicEncryptionSettings::kProjectFile))
                BasicEncryptionSettings::Parse(*text, BasicEncryptionSettings::kProjectFile, s);
        }
        return s;
    }();
    return settings;
}

const char* Verb(ScrambleJob::EDirection direction)
{
    return direction == ScrambleJob::EDirection::SCRAMBLE ? "encrypt" : "decrypt";
}
} // namespace

BasicEncryption* BasicEncryption::Instance()
{
    Orvel::Ref<BasicEncryption>& instance = SharedInstance();
    if (instance)
        return instance.Get();
    Orvel::Scene* scene = Orvel::Scene::Current();
    if (!scene)
    {
        Orvel::LogError(std::string(LOG_TAG) + "Instance: there is no scene to hold the scrambler");
        return nullptr;
    }
    BasicEncryption* found = scene->FindFirstActive<BasicEncryption>();
    if (!found)
    {
        Orvel::GameObject* object = scene->CreateObject("BasicEncryption");
        scene->KeepAcrossLoads(object);
        found = object->AddComponent<BasicEncryption>();
    }
    instance = found;
    return found;
}

const BasicEncryptionSettings& BasicEncryption::Settings()
{
    return CurrentSettings();
}

bool BasicEncryption::SetSettings(const BasicEncryptionSettings& settings)
{
    // ScrambleJob::Start checks the addend's lower bound but not its upper one, so the limit is
    // kept here and in Parse: 4096 is taken, 4097 refused.
    if (!ScrambleJob::IsKeyValid(settings.key) || settings.addend < 1 ||
        settings.addend > BasicEncryptionSettings::MAX_ADDEND)
    {
        Orvel::LogError(
            std::string(LOG_TAG) +
            "SetSettings: the key must be 16 distinct lowercase letters and the addend 1 to 4096");
        return false;
    }
    CurrentSettings() = settings;
    return true;
}

std::optional<std::string> BasicEncryption::RunNow(ScrambleJob::EDirection direction, std::string_view input,
                                                   std::optional<std::string_view> keyOverride)
{
    // An override replaces the key alone; the addend still comes from the settings. The job is
    // local, so this also works while a frame-spread routine is running.
    const BasicEncryptionSettings& settings = Settings();
    std::string error;
    std::optional<ScrambleJob> job =
        ScrambleJob::Start(direction, input, keyOverride.value_or(settings.key), settings.addend, &error);
    std::optional<std::string> result = job ? job->RunAll(&error) : std::nullopt;
    if (!result)
        Orvel::LogError(std::string(LOG_TAG) + "Can not " + Verb(direction) + ": " + error);
    return result;
}

std::optional<std::string> BasicEncryption::EncryptImmediateFast(std::string_view input,
                                                                 std::optional<std::string_view> keyOverride)
{
    return RunNow(ScrambleJob::EDirection::SCRAMBLE, input, keyOverride);
}

std::optional<std::string> BasicEncryption::DecryptImmediateFast(std::string_view input,
                                                                 std::optional<std::string_view> keyOverride)
{
    return RunNow(ScrambleJob::EDirection::UNSCRAMBLE, input, keyOverride);
}

std::optional<std::string> BasicEncryption::encryptImmediate(std::string_view input) const
{
    return EncryptImmediateFast(input);
}

bool BasicEncryption::encrypt(std::string_view input, ReturnFunction onComplete)
{
    return StartSpread(ScrambleJob::EDirection::SCRAMBLE, input, std::move(onComplete));
}

bool BasicEncryption::decrypt(std::string_view input, ReturnFunction onComplete)
{
    return StartSpread(ScrambleJob::EDirection::UNSCRAMBLE, input, std::move(onComplete));
}

bool BasicEncryption::StartSpread(ScrambleJob::EDirection direction, std::string_view input,
                                  ReturnFunction onComplete)
{
    // Calls the callback inside encrypt or decrypt, before they return false, so the caller must
    // be ready for it by then.
    const auto refuse = [&](const std::string& message)
    {
        Orvel::LogError(message);
        if (onComplete)
            onComplete(std::nullopt);
        return false;
    };
    // Tested before anything is stored: the running routine's callback must stay in its slot.
    if (_isBusy)
        return refuse(std::string(LOG_TAG) + "Can not " + Verb(direction) + " because busy!");
    if (!IsActiveAndEnabled())
        return refuse(std::string(LOG_TAG) + "Can not " + Verb(direction) + ": the scrambler is not active");
    const BasicEncryptionSettings& settings = Settings();
    std::string error;
    std::optional<ScrambleJob> job =
        ScrambleJob::Start(direction, input, settings.key, settings.addend, &error);
    if (!job)
        return refuse(std::string(LOG_TAG) + "Can not " + Verb(direction) + ": " + error);
    // Set before StartRoutine, so the routine finds flag and callback ready however soon it runs.
    // The other slot is empty here, since both ways out of a run empty both.
    _isBusy = true;
    (direction == ScrambleJob::EDirection::SCRAMBLE ? returnOnEncryptionComplete
                                                    : returnOnDecryptionComplete) = std::move(onComplete);
    // The job holds its own copies of text, key and addend, so the caller's input may go away and
    // SetSettings does not affect a run in progress.
    StartRoutine(RunSpread(std::move(*job)));
    return true;
}

Orvel::Routine BasicEncryption::RunSpread(ScrambleJob job)
{
    for (int pass = 0; pass < ScrambleJob::PASS_COUNT; ++pass)
    {
        const std::size_t length = job.PassLength(pass);
        for (std::size_t i = 0; i < length; ++i)
        {
            job.Run(pass, i);
            // True at i = 0, 200, 400, so a pass of 450 steps waits three times, and a pass of one
            // step still waits once.
            if (i % CHARACTER_THRESHOLD == 0)
                co_await Orvel::NextFrame{};
        }
    }
    std::string error;
    std::optional<std::string> result = job.Finish(&error);
    // Finish fails for unscrambling alone, hence the fixed word in the message.
    if (!result)
        Orvel::LogError(std::string(LOG_TAG) + "Can not decrypt: " + error);
    // Both are taken before the call: the callback may start the next routine.
    ReturnFunction encrypted = std::exchange(returnOnEncryptionComplete, {});
    ReturnFunction decrypted = std::exchange(returnOnDecryptionComplete, {});
    _isBusy = false;
    if (encrypted)
        encrypted(result);
    if (decrypted)
        decrypted(result);
}

void BasicEncryption::FailPending()
{
    // When an object is disabled and then destroyed, the second call ends here, so the callback is
    // not called twice.
    if (!_isBusy)
        return;
    // Stopped before the slots are emptied: a routine that resumed later could take the callback
    // of a newer run.
    StopAllRoutines();
    Orvel::LogWarning(std::string(LOG_TAG) + "Stopped before the routine ended; its callback gets no result");
    ReturnFunction encrypted = std::exchange(returnOnEncryptionComplete, {});
    ReturnFunction decrypted = std::exchange(returnOnDecryptionComplete, {});
    _isBusy = false;
    if (encrypted)
        encrypted(std::nullopt);
    if (decrypted)
        decrypted(std::nullopt);
}

void BasicEncryption::OnDisabled()
{
    FailPending();
}

void BasicEncryption::OnDestroyed()
{
    FailPending();
}
