#pragma once
// Device-kind questions of a desktop store platform that this game does not target: the answers are
// always no.

class UwpUtils
{
public:
    static bool _pIsDeviceMobile() { return false; }
    static bool _pIsDeviceDesktop() { return false; }
};
