/*
 * Gives the status, source, transfer facility and asset type of a download as enums, and pairs
 * each enumerator with its spelling. The pairs sit in specializations of Orvel::EnumNames, which
 * DownloadEnumName() searches to turn a value into log text. A new enumerator therefore needs an
 * entry in its table and a larger array size; without the entry it is logged as "?".
 */
#pragma once
// The states and kinds of a download request.

#include "engine/reflect/FieldCodec.h"

#include <array>
#include <utility>

enum class DownloadStatus
{
    NOT_DOWNLOADING = 0,
    DOWNLOADING = 1,
    /// The data did not arrive (or was rejected).
    FAILED = 2,
    SUCCEEDED = 3,
    /// The data arrived but storing it failed.
    ERROR = 4,
};

// REMOTE is also the value a new request starts with, so on its own it does not show that anything
// was fetched.
enum class DownloadLocation
{
    REMOTE = 0,
    LOCAL_PERSISTANT = 1,
    LOCAL_STREAMING = 2,
};

/// The transfer facility; every request uses ORVEL_WEBREQUEST, the engine's HTTP facility.
enum class EDownloadLibrary
{
    ORVEL = 0,
    NETLET = 1,
    ORVEL_WEBREQUEST = 2,
};

// TEXTURE and ASSET_BUNDLE make a request decode the data before accepting it; with NONE and TEXT
// only the response code is checked.
enum class EDownloadAssetType
{
    NONE = 0,
    TEXT = 1,
    TEXTURE = 2,
    ASSET_BUNDLE = 3,
};

namespace Orvel
{
template <> struct EnumNames<DownloadStatus>
{
    static constexpr bool kDefined = true;
    // The size in the array type must match the list: one entry too many does not compile, one too
    // few leaves a pair whose name is null.
    static const std::array<std::pair<DownloadStatus, const char*>, 5>& Names()
    {
        using E = DownloadStatus;
        static const std::array<std::pair<E, const char*>, 5> names{{{E::NOT_DOWNLOADING, "NOT_DOWNLOADING"},
                                                                     {E::DOWNLOADING, "DOWNLOADING"},
                                                                     {E::FAILED, "FAILED"},
                                                                     {E::SUCCEEDED, "SUCCEEDED"},
                                                                     {E::ERROR, "ERROR"}}};
        return names;
    }
};
template <> struct EnumNames<DownloadLocation>
{
    static constexpr bool kDefined = true;
    static const std::array<std::pair<DownloadLocation, const char*>, 3>& Names()
    {
        using E = DownloadLocation;
        static const std::array<std::pair<E, const char*>, 3> names{
            {{E::REMOTE, "REMOTE"},
             {E::LOCAL_PERSISTANT, "LOCAL_PERSISTANT"},
             {E::LOCAL_STREAMING, "LOCAL_STREAMING"}}};
        return names;
    }
};
template <> struct EnumNames<EDownloadLibrary>
{
    static constexpr bool kDefined = true;
    static const std::array<std::pair<EDownloadLibrary, const char*>, 3>& Names()
    {
        using E = EDownloadLibrary;
        static const std::array<std::pair<E, const char*>, 3> names{
            {{E::ORVEL, "ORVEL"}, {E::NETLET, "NETLET"}, {E::ORVEL_WEBREQUEST, "ORVEL_WEBREQUEST"}}};
        return names;
    }
};
template <> struct EnumNames<EDownloadAssetType>
{
    static constexpr bool kDefined = true;
    static const std::array<std::pair<EDownloadAssetType, const char*>, 4>& Names()
    {
        using E = EDownloadAssetType;
        static const std::array<std::pair<E, const char*>, 4> names{{{E::NONE, "NONE"},
                                                                     {E::TEXT, "TEXT"},
                                                                     {E::TEXTURE, "TEXTURE"},
                                                                     {E::ASSET_BUNDLE, "ASSET_BUNDLE"}}};
        return names;
    }
};
} // namespace Orvel

/// The member's name ("DOWNLOADING"), for log lines.
template <typename E> const char* DownloadEnumName(E value)
{
    // The returned pointer is a string literal from the table, so callers may keep it and must not
    // free it.
    for (const auto& [member, name] : Orvel::EnumNames<E>::Names())
        if (member == value)
            return name;
    return "?";
}
