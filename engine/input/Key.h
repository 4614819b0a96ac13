#pragma once
// The keyboard keys the engine knows, by position on a US layout, with their names ("A", "F12",
// "LeftArrow") for scripted input files.

#include <cstddef>
#include <string_view>

namespace Orvel
{

enum class Key
{
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Minus,
    Equals,
    LeftBracket,
    RightBracket,
    Semicolon,
    Quote,
    Comma,
    Period,
    Slash,
    Backslash,
    BackQuote,
    KeypadEnter,
    Count
};

constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

/// The key's name ("A", "Return", "F12"); "None" for Key::None and keys out of range.
std::string_view KeyName(Key key);
/// The key of this name, or Key::None when there is none.
Key KeyFromName(std::string_view name);

} // namespace Orvel
