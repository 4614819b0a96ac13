/*
 * Reads the scrambler's key and addend from JSON text, checking them on a copy that replaces the
 * caller's settings once nothing was found wrong.
 */
#include "net/web/BasicEncryptionSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/Json.h"
#include "net/web/ScrambleJob.h"

bool BasicEncryptionSettings::Parse(const std::string& text, const std::string& fileName,
                                    BasicEncryptionSettings& out)
{
    const std::optional<Orvel::Json::Value> json = Orvel::Json::Parse(text);
    const char* problem = nullptr;
    BasicEncryptionSettings s = out;
    if (!json || !json->is_object())
        problem = "is not a JSON object";
    else
    {
        if (json->contains("key"))
        {
            const auto& key = (*json)["key"];
            if (!key.is_string() || !ScrambleJob::IsKeyValid(key.get<std::string>()))
                problem = "\"key\" must be 16 distinct lowercase letters";
            else
                s.key = key.get<std::string>();
        }
        // Skipped after a bad key, so the first problem is the one reported.
        if (!problem && json->contains("addend"))
        {
            const auto& addend = (*json)["addend"];
            // The type test comes first, so a string or 1.5 is refused before it is read as an
            // integer. The range is checked at 64 bits, before the value is narrowed to int.
            if (!addend.is_number_integer() || addend.get<std::int64_t>() < 1 ||
                addend.get<std::int64_t>() > MAX_ADDEND)
                problem = "\"addend\" must be a whole number from 1 to 4096";
            else
                s.addend = addend.get<int>();
        }
    }
    if (problem)
    {
        Orvel::LogError(std::string("[BasicEncryption] ") + fileName + " " + problem);
        return false;
    }
    out = s;
    return true;
}
