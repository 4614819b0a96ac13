#pragma once
// The platform the build is made for.

enum class ETargetPlatform : int
{
    NULL_PLATFORM = 0, // no platform
    STANDALONE = 1,
    ANDROID = 2,
    IOS = 3,
    WEBPLAYER = 4,
    WEBGL = 5,
    WSA = 6,
    TVOS = 7,
    SWITCH = 8,
};

class TargetPlatform
{
public:
    static constexpr ETargetPlatform CURRENT = ETargetPlatform::ANDROID;
};
