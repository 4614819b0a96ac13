#pragma once
// Writes and reads records of key/value pairs as one line of text with three separator characters:
// records joined by the record separator, each record's pairs joined by the pair separator, each pair
// key, key-value separator, value. With the defaults and a null text of "null": a=1;b=null#c=3.
//
// There is no escaping. A key or value holding one of the separators, or a value equal to the null
// text, would read back as something else, so writing one is refused (none, one warning) and nothing is
// written. The empty text is zero records (or zero pairs); a trailing pair separator is ignored; an empty
// record between record separators has no pairs (so a single record without pairs reads back as none).
// Separators are ASCII characters, all different. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class SimpleDataSerializer
{
public:
    static constexpr char DEFAULT_RECORD_SEPARATOR = '#';
    static constexpr char DEFAULT_PAIR_SEPARATOR = ';';
    static constexpr char DEFAULT_KEY_VALUE_SEPARATOR = '=';
    /// As the record separator: there are no records, the text is one record's pairs.
    static constexpr char INVALID_SEPARATOR = '\0';
    static constexpr const char* LOG_TAG = "[SimpleDataSerializer] ";

    struct Separators
    {
        char record = DEFAULT_RECORD_SEPARATOR;
        char pair = DEFAULT_PAIR_SEPARATOR;
        char keyValue = DEFAULT_KEY_VALUE_SEPARATOR;
    };

    /// A key or value that is none: a pair whose key is none is left out; a value that is none is written
    /// as the null text, or its pair is left out when there is no null text.
    using OptionalText = std::optional<std::string>;
    using DGetPairCount = std::function<int(int record)>;
    using DGetRecordText = std::function<OptionalText(int record, int pair)>;
    using DGetText = std::function<OptionalText(int pair)>;
    using DSetRecordCount = std::function<void(int count)>;
    using DSetRecordPairCount = std::function<void(int record, int count)>;
    using DSetRecordPair =
        std::function<void(int record, int pair, const std::string& key, const OptionalText& value)>;
    using DSetPairCount = std::function<void(int count)>;
    using DSetPair = std::function<void(int pair, const std::string& key, const OptionalText& value)>;

    /* CONSTRUCTION */

    SimpleDataSerializer() = default;
    explicit SimpleDataSerializer(OptionalText nullValue);
    /// Pairs only: no record separator.
    SimpleDataSerializer(char pairSeparator, char keyValueSeparator, OptionalText nullValue);
    SimpleDataSerializer(char recordSeparator, char pairSeparator, char keyValueSeparator,
                         OptionalText nullValue);

    /* WRITING: the text, or none (one warning) when a key or value cannot be written */

    std::optional<std::string> SerializeRecords(int recordCount, const DGetPairCount& getPairCount,
                                                const DGetRecordText& getKey, const DGetRecordText& getValue);
    std::optional<std::string> SerializePairs(int pairCount, const DGetText& getKey,
                                              const DGetText& getValue);

    /* READING: false (one error line, no callback called) when the text is malformed */

    bool DeserializeRecords(std::string_view data, const DSetRecordCount& setRecordCount,
                            const DSetRecordPairCount& setPairCount, const DSetRecordPair& setPair) const;
    bool DeserializePairs(std::string_view data, const DSetPairCount& setPairCount,
                          const DSetPair& setPair) const;

    /* STATIC FORMS: the separators, null text and text builder given explicitly */

    /// Empties `sb` and writes the records into it; false (one warning, `sb` empty) as above.
    static bool SerializeRecords(std::string& sb, const Separators& separators, const OptionalText& nullValue,
                                 int recordCount, const DGetPairCount& getPairCount,
                                 const DGetRecordText& getKey, const DGetRecordText& getValue);
    /// Appends the pairs to `sb`; false (one warning, `sb` as it was) as above.
    static bool SerializePairs(std::string& sb, const Separators& separators, const OptionalText& nullValue,
                               int pairCount, const DGetText& getKey, const DGetText& getValue);
    /// Appends one pair to `sb`; false (one warning, `sb` as it was) as above.
    static bool SerializeKeyValue(std::string& sb, const Separators& separators,
                                  const OptionalText& nullValue, std::string_view key,
                                  const OptionalText& value);
    static bool DeserializeRecords(std::string_view data, const Separators& separators,
                                   const OptionalText& nullValue, const DSetRecordCount& setRecordCount,
                                   const DSetRecordPairCount& setPairCount, const DSetRecordPair& setPair);
    static bool DeserializePairs(std::string_view data, const Separators& separators,
                                 const OptionalText& nullValue, const DSetPairCount& setPairCount,
                                 const DSetPair& setPair);
    /// One pair: the key before the first key-value separator, the value up to the next one (the rest is
    /// ignored); none as the value when it equals the null text. False (one error line) without a separator.
    static bool DeserializeKeyValue(std::string_view pair, const Separators& separators,
                                    const OptionalText& nullValue, std::string& key, OptionalText& value);

    const Separators& _pSeparators() const { return _separators; }
    const OptionalText& _pNullValue() const { return _nullValue; }

private:
    Separators _separators;
    OptionalText _nullValue;
    std::string _sb;
};
