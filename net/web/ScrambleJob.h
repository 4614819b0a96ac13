#pragma once
// One scrambling or unscrambling of a text, cut into four passes of single steps so that it can run at
// once or spread over frames. Texts are UTF-8 outside and are scrambled as UTF-16 code units (a
// character beyond U+FFFF counts as two).
//
// Scrambling n units: each unit, read from the end, plus its position k and the addend, as 4 hex digits;
// a random hex digit before every third digit (starting with the third); the whole string reversed; each
// hex digit replaced by the key letter at its position. The result has 4n + floor(4n/3) letters.
// Unscrambling undoes the passes in reverse.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class ScrambleJob
{
public:
    static constexpr int PASS_COUNT = 4;
    static constexpr std::string_view HEX_DIGITS = "0123456789ABCDEF";

    enum class EDirection
    {
        SCRAMBLE,
        UNSCRAMBLE,
    };

    /// A job ready to run; none with the reason in `error` for a key that is not 16 distinct lowercase
    /// letters, an addend below 1, input that is not UTF-8 (scrambling), a unit whose code plus its
    /// position and the addend passes FFFF (scrambling), or letters that are not the key's or a length no
    /// scrambled text has (unscrambling).
    static std::optional<ScrambleJob> Start(EDirection direction, std::string_view input,
                                            std::string_view key, int addend, std::string* error = nullptr);

    /// The number of steps of a pass.
    std::size_t PassLength(int pass) const;
    /// Runs one step; passes run in order, each step of a pass in order.
    void Run(int pass, std::size_t index);
    /// The result once every step has run; none (reason in `error`) when the unscrambled units are not text.
    std::optional<std::string> Finish(std::string* error = nullptr);

    /// Runs every pass at once.
    std::optional<std::string> RunAll(std::string* error = nullptr);
    /// True when the key is exactly 16 characters, all lowercase a to z, none repeated.
    static bool IsKeyValid(std::string_view key);
    /// The scrambled length of n units.
    static std::size_t ScrambledLength(std::size_t units) { return 4 * units + (4 * units) / 3; }

private:
    ScrambleJob() = default;
    void RunScramble(int pass, std::size_t index);
    void RunUnscramble(int pass, std::size_t index);

    EDirection _direction = EDirection::SCRAMBLE;
    std::string _key;
    std::array<std::int8_t, 128> _letterValue{};
    int _addend = 1;
    std::u16string _units;
    std::string _a; // digit values 0-15 (or letters) between passes
    std::string _b;
    bool _bad = false;
};
