/*
 * Converts between key values and their names through one table indexed by the key's number.
 */
#include "engine/input/Key.h"

#include <iterator>

namespace Orvel
{
namespace
{
constexpr std::string_view kNames[] = {
    "None",        "A",
    "B",           "C",
    "D",           "E",
    "F",           "G",
    "H",           "I",
    "J",           "K",
    "L",           "M",
    "N",           "O",
    "P",           "Q",
    "R",           "S",
    "T",           "U",
    "V",           "W",
    "X",           "Y",
    "Z",           "Alpha0",
    "Alpha1",      "Alpha2",
    "Alpha3",      "Alpha4",
    "Alpha5",      "Alpha6",
    "Alpha7",      "Alpha8",
    "Alpha9",      "Space",
    "Return",      "Escape",
    "Backspace",   "Tab",
    "Delete",      "Insert",
    "Home",        "End",
    "PageUp",      "PageDown",
    "LeftArrow",   "RightArrow",
    "UpArrow",     "DownArrow",
    "LeftShift",   "RightShift",
    "LeftControl", "RightControl",
    "LeftAlt",     "RightAlt",
    "F1",          "F2",
    "F3",          "F4",
    "F5",          "F6",
    "F7",          "F8",
    "F9",          "F10",
    "F11",         "F12",
    "Minus",       "Equals",
    "LeftBracket", "RightBracket",
    "Semicolon",   "Quote",
    "Comma",       "Period",
    "Slash",       "Backslash",
    "BackQuote",   "KeypadEnter",
};
// The count is all this checks; the order has to follow the enum by hand, as kNames[1] is "A"
// because Key::A is 1.
static_assert(std::size(kNames) == kKeyCount, "one name per key");
} // namespace

std::string_view KeyName(Key key)
{
    const auto index = static_cast<std::size_t>(key);
    // A negative value turns into a huge unsigned one, so this single comparison covers both ends.
    return index < kKeyCount ? kNames[index] : kNames[0];
}

Key KeyFromName(std::string_view name)
{
    // Starts at 1 to pass over "None", which gives Key::None just as an unknown name does. The
    // match is exact, so "space" does not find "Space".
    for (std::size_t i = 1; i < kKeyCount; ++i)
        if (kNames[i] == name)
            return static_cast<Key>(i);
    return Key::None;
}

} // namespace Orvel
