/*
 * Turns UTF-8 text into key letters and back, in passes made of small indexed steps so that a
 * caller can pause between them. Start checks all input and prepares the buffers; then Run must be
 * called for each pass in order, with its indexes rising from 0 to PassLength, and Finish comes
 * last. The order matters because index 0 resets a buffer in some passes and others append. The
 * digits move between _a and _b, and _units holds the text as UTF-16.
 */
#include "net/web/ScrambleJob.h"

#include "engine/core/Random.h"

namespace
{
void SetError(std::string* error, const char* reason)
{
    if (error)
        *error = reason;
}

// UTF-8 to UTF-16; false for bytes that are not well-formed UTF-8.
bool ToUtf16(std::string_view text, std::u16string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size();)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = 0;
        int extra = 0;
        if (c < 0x80)
            cp = c;
        else if (c >= 0xC2 && c <= 0xDF)
            cp = c & 0x1F, extra = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            cp = c & 0x0F, extra = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            cp = c & 0x07, extra = 3;
        else
            return false;
        // Refuses a cut-off sequence before its missing bytes are read: E2 82 at the end of the
        // text needs index 2 of 2.
        if (extra > 0 && i + static_cast<std::size_t>(extra) >= text.size())
            return false;
        for (int k = 1; k <= extra; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits: E2 82 AC gives 2, then 82, then 20AC
            // (hexadecimal).
            cp = (cp << 6) | (next & 0x3F);
        }
        const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        if (cp >= 0x10000)
        {
            // Example: 1F600 less 10000 is F600; its upper ten bits give D83D and its lower ten
            // DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
        else
            out += static_cast<char16_t>(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// UTF-16 to UTF-8; false for a lone surrogate.
bool ToUtf8(const std::u16string& units, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        std::uint32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF)
        {
            if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
                return false;
            // The increment consumes the low surrogate too, so the loop does not meet it as a lone
            // one.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        else if (cp >= 0xDC00 && cp <= 0xDFFF)
            return false;
        if (cp < 0x80)
            out += static_cast<char>(cp);
        else if (cp < 0x800)
        {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else if (cp < 0x10000)
        {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return true;
}

// Positions of the random digits in a scrambled text (after its reversal back): 2, 6, 10, ...
bool IsRandomPosition(std::size_t i)
{
    // Scrambling puts a random digit before digits 2, 5, 8 and so on; the ones already inserted
    // shift these places to 2, 6, 10.
    return i % 4 == 2;
}
} // namespace

bool ScrambleJob::IsKeyValid(std::string_view key)
{
    if (key.size() != 16)
        return false;
    bool seen[26] = {};
    for (const char c : key)
    {
        // The range test must come first, as it keeps the index into seen within 0 to 25. Distinct
        // letters are what lets a letter be turned back into one digit.
        if (c < 'a' || c > 'z' || seen[c - 'a'])
            return false;
        seen[c - 'a'] = true;
    }
    return true;
}

std::optional<ScrambleJob> ScrambleJob::Start(EDirection direction, std::string_view input,
                                              std::string_view key, int addend, std::string* error)
{
    if (!IsKeyValid(key))
    {
        SetError(error, "the key is not 16 distinct lowercase letters");
        return std::nullopt;
    }
    if (addend < 1)
    {
        SetError(error, "the addend is below 1");
        return std::nullopt;
    }
    ScrambleJob job;
    job._direction = direction;
    job._key.assign(key);
    job._addend = addend;
    // -1 marks a letter that is not in the key.
    job._letterValue.fill(-1);
    for (std::size_t i = 0; i < key.size(); ++i)
        job._letterValue[static_cast<unsigned char>(key[i])] = static_cast<std::int8_t>(i);
    if (direction == EDirection::SCRAMBLE)
    {
        if (!ToUtf16(input, job._units))
        {
            SetError(error, "the text is not UTF-8");
            return std::nullopt;
        }
        const std::size_t n = job._units.size();
        for (std::size_t k = 0; k < n; ++k)
        {
            // The sum must fit the four hexadecimal digits written in pass 0. With addend 41, unit
            // FFE0 gives 10009 and is refused even as the whole text. The sum is taken at 64 bits
            // so that it cannot wrap.
            if (static_cast<std::uint64_t>(job._units[n - 1 - k]) + k + static_cast<std::uint64_t>(addend) >
                0xFFFF)
            {
                SetError(error, "a character code plus its position passes FFFF (the text is too long)");
                return std::nullopt;
            }
        }
        job._a.assign(4 * n, '\0');
        return job;
    }
    for (const char c : input)
    {
        if (static_cast<unsigned char>(c) >= 0x80 || job._letterValue[static_cast<unsigned char>(c)] < 0)
        {
            SetError(error, "the text holds a letter that is not the key's");
            return std::nullopt;
        }
    }
    // Counts the letters that carry text. Of 10 letters, positions 2 and 6 are random and 8
    // remain, which makes 2 units. With 9 letters 7 remain, not a multiple of 4; with 11, 8
    // remain, but 2 units make 10 letters.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < input.size(); ++i)
        kept += IsRandomPosition(i) ? 0 : 1;
    if (kept % 4 != 0 || ScrambledLength(kept / 4) != input.size())
    {
        SetError(error, "no scrambled text has this length");
        return std::nullopt;
    }
    job._a.assign(input);
    job._units.assign(kept / 4, u'\0');
    return job;
}

std::size_t ScrambleJob::PassLength(int pass) const
{
    // For 2 units the scrambling passes take 2, 8, 10 and 10 steps, the unscrambling ones 10, 10,
    // 10 and 2.
    const std::size_t n = _units.size();
    if (_direction == EDirection::SCRAMBLE)
        return pass == 0 ? n : pass == 1 ? 4 * n : ScrambledLength(n);
    return pass == 3 ? n : ScrambledLength(n);
}

void ScrambleJob::Run(int pass, std::size_t index)
{
    if (_direction == EDirection::SCRAMBLE)
        RunScramble(pass, index);
    else
        RunUnscramble(pass, index);
}

void ScrambleJob::RunScramble(int pass, std::size_t index)
{
    const std::size_t n = _units.size();
    switch (pass)
    {
    case 0: // the unit at n-1-k, plus k and the addend, as 4 digits at 4k
    {
        // Example: "ab" with addend 41 gives 98 + 0 + 41 = 139 for "b" and 97 + 1 + 41 = 139 for
        // "a", both 008B. The digits are kept as the numbers 0 to 15 until the last pass.
        const std::uint32_t value = _units[n - 1 - index] + static_cast<std::uint32_t>(index + _addend);
        for (int d = 0; d < 4; ++d)
            _a[4 * index + d] = static_cast<char>((value >> (12 - 4 * d)) & 15);
        return;
    }
    case 1: // a random digit before every third digit, starting with the third
        if (index == 0)
            _b.clear(), _b.reserve(ScrambledLength(n));
        // For "ab" this turns 008B008B into 00r8B0r08B, r being random. Unscrambling drops these
        // digits unread.
        if (index % 3 == 2)
            _b += static_cast<char>(Orvel::Random::Range(0, 16));
        _b += _a[index];
        return;
    case 2: // reversed
        if (index == 0)
            _a.assign(_b.size(), '\0');
        _a[index] = _b[_b.size() - 1 - index];
        return;
    default: // digits to key letters
        // Replaces the digit in place, so an index must not run twice: the second time a letter
        // would be taken for a digit.
        _a[index] = _key[static_cast<std::size_t>(_a[index])];
        return;
    }
}

void ScrambleJob::RunUnscramble(int pass, std::size_t index)
{
    const std::size_t n = _units.size();
    switch (pass)
    {
    case 0: // key letters to digits
        // Start has refused letters outside the key, so no -1 is stored here.
        _a[index] = _letterValue[static_cast<unsigned char>(_a[index])];
        return;
    case 1: // reversed
        if (index == 0)
            _b.assign(_a.size(), '\0');
        _b[index] = _a[_a.size() - 1 - index];
        return;
    case 2: // the random digits dropped
        if (index == 0)
            _a.clear(), _a.reserve(4 * n);
        if (!IsRandomPosition(index))
            _a += _b[index];
        return;
    default: // group g, less g and the addend, is the unit at n-1-g
    {
        std::int64_t value = 0;
        for (int d = 0; d < 4; ++d)
            value = value * 16 + _a[4 * index + d];
        // Example: 008B in group 1 is 139, less 1 and 41 is 97, the "a" that goes to unit 0 of 2.
        value -= static_cast<std::int64_t>(index) + _addend;
        // Noted for Finish instead of stopping, so the remaining steps still run, with 0 in this
        // unit.
        if (value < 0)
            _bad = true;
        _units[n - 1 - index] = static_cast<char16_t>(value < 0 ? 0 : value);
        return;
    }
    }
}

std::optional<std::string> ScrambleJob::Finish(std::string* error)
{
    if (_direction == EDirection::SCRAMBLE)
    {
        // Moves the buffer out, so the job is used up after this call.
        std::string out = std::move(_a);
        return out;
    }
    std::string out;
    // Catches a negative unit or a lone surrogate. A wrong key or addend can pass both tests and
    // give a different text.
    if (_bad || !ToUtf8(_units, out))
    {
        SetError(error, "the letters do not unscramble to text");
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> ScrambleJob::RunAll(std::string* error)
{
    for (int pass = 0; pass < PASS_COUNT; ++pass)
    {
        const std::size_t length = PassLength(pass);
        for (std::size_t i = 0; i < length; ++i)
            Run(pass, i);
    }
    return Finish(error);
}
