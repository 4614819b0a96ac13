/*
 * Builds the data folder's file address and answers every boot-parameter query with none.
 */
#include "startup/BootParams.h"

#include "engine/platform/Paths.h"

std::string BootParams::FULL_DATA_PATH()
{
    return std::string(PREPEND_FILE_PATH) + Orvel::Paths::ApplicationData();
}

std::optional<std::string> BootParams::GetBootParam(std::string_view /*name*/, bool /*doValidate*/)
{
    return std::nullopt;
}
