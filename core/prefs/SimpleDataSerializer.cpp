/*
 * Turns records of key-value pairs into one delimited text and back, taking and handing over the
 * data through callbacks. The instance methods pass their separators and null text, and for
 * writing the buffer _sb, to the overloads that do the work. Writing checks the separators, then
 * each pair through WritePairs and CheckPair; nothing is escaped, so a pair that holds a separator
 * is refused. Reading splits and parses the whole text before it calls the first setter, so
 * malformed text never delivers part of its data.
 */
#include "core/prefs/SimpleDataSerializer.h"

#include "engine/core/Log.h"

#include <utility>
#include <vector>

namespace
{
using Separators = SimpleDataSerializer::Separators;
using OptionalText = SimpleDataSerializer::OptionalText;

struct Pair
{
    std::string key;
    // Empty for an absent value, which is not the same as a present value of zero length.
    OptionalText value;
};
using Record = std::vector<Pair>;

bool IsUsable(char c)
{
    // The cast matters where char is signed: byte 0xC3 would compare as -61 and pass. Staying
    // below 0x80 also keeps a separator from matching one byte of a multi-byte UTF-8 character.
    return c != SimpleDataSerializer::INVALID_SEPARATOR && static_cast<unsigned char>(c) < 0x80;
}

bool HasRecords(const Separators& s)
{
    return s.record != SimpleDataSerializer::INVALID_SEPARATOR;
}

// Pair and key-value separators set, ASCII and different; a record separator, when there is one, too.
bool CheckSeparators(const Separators& s, const char* operation)
{
    bool ok = IsUsable(s.pair) && IsUsable(s.keyValue) && s.pair != s.keyValue;
    if (ok && HasRecords(s))
        ok = IsUsable(s.record) && s.record != s.pair && s.record != s.keyValue;
    if (!ok)
        Orvel::LogWarning(std::string(SimpleDataSerializer::LOG_TAG) + operation +
                          ": the separators must be different ASCII characters");
    return ok;
}

bool HoldsSeparator(std::string_view text, const Separators& s, bool withRecord)
{
    for (const char c : text)
    {
        // Without the HasRecords test, a text holding the INVALID_SEPARATOR character would be
        // refused although no record separator is in use.
        if (c == s.pair || c == s.keyValue || (withRecord && HasRecords(s) && c == s.record))
            return true;
    }
    return false;
}

// Checks a pair before it is written; the key is named in the warning so the caller can find it.
bool CheckPair(std::string_view key, const OptionalText& value, const Separators& s,
               const OptionalText& nullValue, bool withRecord)
{
    // The first problem found is the one reported. The null text is checked only when it is about
    // to be written in place of an absent value; with null text "-", a present value "-" is
    // refused because reading could not tell it from an absent one.
    const char* problem = nullptr;
    if (HoldsSeparator(key, s, withRecord))
        problem = "the key holds a separator";
    else if (value && HoldsSeparator(*value, s, withRecord))
        problem = "the value holds a separator";
    else if (value && nullValue && *value == *nullValue)
        problem = "the value equals the null text and would read back as absent";
    else if (!value && nullValue && HoldsSeparator(*nullValue, s, withRecord))
        problem = "the null text holds a separator";
    if (problem)
    {
        Orvel::LogWarning(std::string(SimpleDataSerializer::LOG_TAG) + "Not written: " + problem + " (key [" +
                          std::string(key) + "])");
        return false;
    }
    return true;
}

// Appends the pairs to `sb`, or leaves it as it was when a pair is refused. With ';' and '=', the
// pairs a=1 and b without a value give "a=1;b=-" when the null text is "-", and just "a=1" when
// there is none. No pairs or a missing callback counts as success and appends nothing.
bool WritePairs(std::string& sb, const Separators& s, const OptionalText& nullValue, int pairCount,
                const std::function<OptionalText(int)>& getKey,
                const std::function<OptionalText(int)>& getValue, bool withRecord)
{
    if (!getKey || !getValue || pairCount <= 0)
        return true;
    // `sb` may already hold earlier records, so a failure cuts back to this length rather than
    // clearing the whole text.
    const std::size_t start = sb.size();
    bool first = true;
    for (int i = 0; i < pairCount; ++i)
    {
        // A pair without a key is skipped before its value is asked for.
        const OptionalText key = getKey(i);
        if (!key)
            continue;
        const OptionalText value = getValue(i);
        if (!value && !nullValue)
            continue;
        if (!CheckPair(*key, value, s, nullValue, withRecord))
        {
            sb.resize(start);
            return false;
        }
        // Tests `first` and not the index, because pairs can be skipped: if pair 0 is left out,
        // pair 1 must not start with a separator.
        if (!first)
            sb += s.pair;
        first = false;
        sb += *key;
        sb += s.keyValue;
        sb += value ? *value : *nullValue;
    }
    return true;
}

// Gives one piece more than there are separators: "a;b;" splits into "a", "b" and "", and an empty
// text into one empty piece. The pieces are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos)
        {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool ParseKeyValue(std::string_view pair, const Separators& s, const OptionalText& nullValue, Pair& out)
{
    const std::size_t at = pair.find(s.keyValue);
    if (at == std::string_view::npos)
        return false;
    std::string_view value = pair.substr(at + 1);
    // The value ends at a second key-value separator and the rest is dropped: with '=', "a=1=2"
    // reads as key "a" and value "1". Without a second one, find returns npos and substr keeps the
    // whole value.
    value = value.substr(0, value.find(s.keyValue));
    out.key.assign(pair.substr(0, at));
    if (nullValue && value == *nullValue)
        out.value.reset();
    else
        out.value.emplace(value);
    return true;
}

void LogMalformed(int record, int pair)
{
    Orvel::LogError(std::string(SimpleDataSerializer::LOG_TAG) +
                    "Malformed pair (no key-value separator): record " + std::to_string(record) + ", pair " +
                    std::to_string(pair));
}

// The pairs of one record; the empty text has none and a trailing empty piece is ignored.
bool ParseRecord(std::string_view text, const Separators& s, const OptionalText& nullValue, int recordIndex,
                 Record& out)
{
    out.clear();
    if (text.empty())
        return true;
    std::vector<std::string_view> pieces = Split(text, s.pair);
    // Only one trailing piece is forgiven. "a=1;" reads as one pair, but "a=1;;" still leaves an
    // empty piece, which has no key-value separator and fails the record.
    if (pieces.size() > 1 && pieces.back().empty())
        pieces.pop_back();
    out.resize(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        if (!ParseKeyValue(pieces[i], s, nullValue, out[i]))
        {
            // `out` is partly filled at this point, so callers must discard it when the result is
            // false.
            LogMalformed(recordIndex, static_cast<int>(i));
            return false;
        }
    }
    return true;
}
} // namespace

SimpleDataSerializer::SimpleDataSerializer(OptionalText nullValue) : _nullValue(std::move(nullValue)) {}

SimpleDataSerializer::SimpleDataSerializer(char pairSeparator, char keyValueSeparator, OptionalText nullValue)
    : _separators{INVALID_SEPARATOR, pairSeparator, keyValueSeparator}, _nullValue(std::move(nullValue))
{
}

SimpleDataSerializer::SimpleDataSerializer(char recordSeparator, char pairSeparator, char keyValueSeparator,
                                           OptionalText nullValue)
    : _separators{recordSeparator, pairSeparator, keyValueSeparator}, _nullValue(std::move(nullValue))
{
}

// The text is built in _sb and returned as a copy, so the buffer can be reused by the next call.
// The callbacks must not serialize through the same object, since that would overwrite the
// half-built text.
std::optional<std::string> SimpleDataSerializer::SerializeRecords(int recordCount,
                                                                  const DGetPairCount& getPairCount,
                                                                  const DGetRecordText& getKey,
                                                                  const DGetRecordText& getValue)
{
    if (!SerializeRecords(_sb, _separators, _nullValue, recordCount, getPairCount, getKey, getValue))
        return std::nullopt;
    return _sb;
}

std::optional<std::string> SimpleDataSerializer::SerializePairs(int pairCount, const DGetText& getKey,
                                                                const DGetText& getValue)
{
    // The overload called below appends, unlike the one for records, which clears the buffer
    // itself.
    _sb.clear();
    if (!SerializePairs(_sb, _separators, _nullValue, pairCount, getKey, getValue))
        return std::nullopt;
    return _sb;
}

bool SimpleDataSerializer::DeserializeRecords(std::string_view data, const DSetRecordCount& setRecordCount,
                                              const DSetRecordPairCount& setPairCount,
                                              const DSetRecordPair& setPair) const
{
    return DeserializeRecords(data, _separators, _nullValue, setRecordCount, setPairCount, setPair);
}

bool SimpleDataSerializer::DeserializePairs(std::string_view data, const DSetPairCount& setPairCount,
                                            const DSetPair& setPair) const
{
    return DeserializePairs(data, _separators, _nullValue, setPairCount, setPair);
}

// Replaces the content of `sb`, which ends up empty on failure. No records or a missing callback
// also gives an empty text, but counts as success, and the separators are then not checked.
bool SimpleDataSerializer::SerializeRecords(std::string& sb, const Separators& separators,
                                            const OptionalText& nullValue, int recordCount,
                                            const DGetPairCount& getPairCount, const DGetRecordText& getKey,
                                            const DGetRecordText& getValue)
{
    sb.clear();
    if (!getPairCount || !getKey || !getValue || recordCount <= 0)
        return true;
    if (!CheckSeparators(separators, "SerializeRecords"))
        return false;
    // A single record needs no separator, so only a count above one is refused here.
    if (!HasRecords(separators) && recordCount > 1)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "Not written: " + std::to_string(recordCount) +
                          " records and no record separator");
        return false;
    }
    for (int r = 0; r < recordCount; ++r)
    {
        // Written even around a record without pairs, so that later records keep their index. With
        // '|' between records, pair counts of 1, 0 and 1 give a text like "a=1||b=2", which reads
        // back as three records.
        if (r > 0)
            sb += separators.record;
        const auto key = [&](int pair) { return getKey(r, pair); };
        const auto value = [&](int pair) { return getValue(r, pair); };
        if (!WritePairs(sb, separators, nullValue, getPairCount(r), key, value, true))
        {
            // WritePairs has removed only its own record; the records before it must go too.
            sb.clear();
            return false;
        }
    }
    return true;
}

bool SimpleDataSerializer::SerializePairs(std::string& sb, const Separators& separators,
                                          const OptionalText& nullValue, int pairCount,
                                          const DGetText& getKey, const DGetText& getValue)
{
    if (!getKey || !getValue || pairCount <= 0)
        return true;
    // The record separator is masked because this form does not use it; one that clashes with the
    // others must not make the call fail.
    if (!CheckSeparators({INVALID_SEPARATOR, separators.pair, separators.keyValue}, "SerializePairs"))
        return false;
    // Passing false lets keys and values contain the record separator, which DeserializePairs does
    // not split on either.
    return WritePairs(sb, separators, nullValue, pairCount, getKey, getValue, false);
}

// Appends one pair and no pair separator, so a caller that joins several must add the separators
// between them. On failure `sb` is unchanged. An absent value without a null text is an error
// here, whereas WritePairs skips such a pair.
bool SimpleDataSerializer::SerializeKeyValue(std::string& sb, const Separators& separators,
                                             const OptionalText& nullValue, std::string_view key,
                                             const OptionalText& value)
{
    if (!CheckSeparators({INVALID_SEPARATOR, separators.pair, separators.keyValue}, "SerializeKeyValue"))
        return false;
    if (!value && !nullValue)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "Not written: no value and no null text (key [" +
                          std::string(key) + "])");
        return false;
    }
    if (!CheckPair(key, value, separators, nullValue, false))
        return false;
    sb += key;
    sb += separators.keyValue;
    sb += value ? *value : *nullValue;
    return true;
}

bool SimpleDataSerializer::DeserializeRecords(std::string_view data, const Separators& separators,
                                              const OptionalText& nullValue,
                                              const DSetRecordCount& setRecordCount,
                                              const DSetRecordPairCount& setPairCount,
                                              const DSetRecordPair& setPair)
{
    if (!CheckSeparators(separators, "DeserializeRecords"))
        return false;
    std::vector<std::string_view> pieces;
    // Empty data means no records, while Split would return one empty piece and so one record.
    // Without a record separator the whole data is a single record.
    if (!data.empty())
        pieces =
            HasRecords(separators) ? Split(data, separators.record) : std::vector<std::string_view>{data};
    // Every record is parsed before any callback runs, so an error in the last one leaves the
    // caller's data as it was.
    std::vector<Record> records(pieces.size());
    for (std::size_t r = 0; r < pieces.size(); ++r)
    {
        if (!ParseRecord(pieces[r], separators, nullValue, static_cast<int>(r), records[r]))
            return false;
    }
    // Counts come before contents: first the number of records, then for each record its pair
    // count and its pairs, so the receiver can size its storage before it is filled.
    if (setRecordCount)
        setRecordCount(static_cast<int>(records.size()));
    for (std::size_t r = 0; r < records.size(); ++r)
    {
        if (setPairCount)
            setPairCount(static_cast<int>(r), static_cast<int>(records[r].size()));
        for (std::size_t p = 0; p < records[r].size() && setPair; ++p)
            setPair(static_cast<int>(r), static_cast<int>(p), records[r][p].key, records[r][p].value);
    }
    return true;
}

bool SimpleDataSerializer::DeserializePairs(std::string_view data, const Separators& separators,
                                            const OptionalText& nullValue, const DSetPairCount& setPairCount,
                                            const DSetPair& setPair)
{
    if (!CheckSeparators({INVALID_SEPARATOR, separators.pair, separators.keyValue}, "DeserializePairs"))
        return false;
    // A single record, reported as record 0 in the log when a pair is malformed.
    Record pairs;
    if (!ParseRecord(data, separators, nullValue, 0, pairs))
        return false;
    if (setPairCount)
        setPairCount(static_cast<int>(pairs.size()));
    for (std::size_t p = 0; p < pairs.size() && setPair; ++p)
        setPair(static_cast<int>(p), pairs[p].key, pairs[p].value);
    return true;
}

bool SimpleDataSerializer::DeserializeKeyValue(std::string_view pair, const Separators& separators,
                                               const OptionalText& nullValue, std::string& key,
                                               OptionalText& value)
{
    // Parsed into a local first, so `key` and `value` keep their old contents when the pair is
    // malformed.
    Pair parsed;
    if (!ParseKeyValue(pair, separators, nullValue, parsed))
    {
        LogMalformed(0, 0);
        return false;
    }
    key = std::move(parsed.key);
    value = std::move(parsed.value);
    return true;
}
