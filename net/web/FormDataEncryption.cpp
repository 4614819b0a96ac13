/*
 * Scrambles and unscrambles the marked fields of a form, at once or over frames. The static calls
 * build a new list and move it over the caller's at the end. The frame-spread form is a small
 * state machine: Next picks a text, Scramble either finishes it on the spot or hands it to the
 * shared scrambler, whose callback stores the result and calls Next again. Finish closes the
 * process and is the one place there that writes the caller's list.
 */
#include "net/web/FormDataEncryption.h"

#include "core/prefs/SimpleDataSerializer.h"
#include "engine/core/Log.h"
#include "net/web/BasicEncryption.h"
#include "net/web/UrlBuilder.h"

#include <utility>

namespace
{
using FormData = FormDataEncryption::FormData;
using KorvaEngine::UrlBuilder;

// The pair reader of packed fields: "&" between pairs, "=" between key and value.
const SimpleDataSerializer& QueryStringParser()
{
    static const SimpleDataSerializer parser('&', '=', std::nullopt);
    return parser;
}

bool ScrambleText(std::string& text, bool scramble, std::optional<std::string_view> key)
{
    // Empty text counts as done, so an empty key or value passes unchanged in both directions. The
    // frame-spread process differs: there an empty key is a failure.
    if (text.empty())
        return true;
    std::optional<std::string> result = scramble ? BasicEncryption::EncryptImmediateFast(text, key)
                                                 : BasicEncryption::DecryptImmediateFast(text, key);
    if (!result)
        return false;
    text = std::move(*result);
    return true;
}

bool EachMarkedField(FormData& formData, bool scramble, std::optional<std::string_view> key)
{
    FormData result = formData;
    for (FormDataEntry& entry : result)
    {
        // Stops at the first text that fails, which keeps it to one error line.
        if (entry.doEncrypt &&
            (!ScrambleText(entry.key, scramble, key) || !ScrambleText(entry.value, scramble, key)))
            return false;
    }
    formData = std::move(result);
    return true;
}
} // namespace

/* FRAME-SPREAD PROCESS */

// Lives as long as the FormDataEncryption object; the scrambler's callbacks hold it weakly, so a result
// that arrives after the object was destroyed is dropped.
struct FormDataEncryption::Process : std::enable_shared_from_this<FormDataEncryption::Process>
{
    // The caller's list; not owned, and written in Finish on success.
    FormData* formData = nullptr;
    DOnComplete onComplete;
    FormData working;
    // Index in working of the field being scrambled; -1 so that the first increment lands on 0.
    int _changeIndex = -1;
    // True while the current field's key is done or under way and its value is still to come.
    bool valuePending = false;
    // Set by Finish or by the owner's destructor; after that, late callbacks do nothing.
    bool done = false;

    // Carries on from the saved position until a text has to wait for frames or the process ends.
    // Example: field 0 is unmarked, field 1 has a 5-byte key and a 500-byte value. The first call
    // skips field 0, scrambles the key at once, starts the value and returns; the callback's call
    // moves to index 2, past the end, and finishes with success.
    void Next()
    {
        // The completion may destroy the owner; the process lives until this call returns.
        const std::shared_ptr<Process> keep = shared_from_this();
        while (!done)
        {
            if (!valuePending)
            {
                ++_changeIndex;
                while (_changeIndex < static_cast<int>(working.size()) && !working[_changeIndex].doEncrypt)
                    ++_changeIndex;
                if (_changeIndex >= static_cast<int>(working.size()))
                    return Finish(true);
                if (working[_changeIndex].key.empty())
                    return Finish(false);
                // Set before the key is started: if the key takes frames, the next call must go on
                // to this field's value, not to the next field.
                valuePending = true;
                if (!Scramble(working[_changeIndex].key))
                    return;
            }
            valuePending = false;
            if (!working[_changeIndex].value.empty() && !Scramble(working[_changeIndex].value))
                return;
        }
    }

    // Scrambles one text in place. True when it was done at once; false when it goes on over frames
    // (Next runs again from the callback) or failed (the process finished).
    bool Scramble(std::string& text)
    {
        // The size is in bytes: 200 are done at once, 201 go over frames. Both branches use the
        // settings' key, so the length does not change how a text is unscrambled.
        if (text.size() <= static_cast<std::size_t>(BasicEncryption::CHARACTER_THRESHOLD))
        {
            std::optional<std::string> result = BasicEncryption::EncryptImmediateFast(text);
            if (!result || result->empty())
                Finish(false);
            else
                text = std::move(*result);
            return !done;
        }
        BasicEncryption* scrambler = BasicEncryption::Instance();
        if (!scrambler)
        {
            Finish(false);
            return false;
        }
        std::weak_ptr<Process> weak = weak_from_this();
        // Points into working, which is not resized during the process and is moved away only
        // after done is set. The callback therefore checks the process and done before it writes
        // here.
        std::string* target = &text;
        // The return value is not needed: a refused call has already run the callback with no
        // result, which finishes the process as failed.
        scrambler->encrypt(text,
                           [weak, target](const std::optional<std::string>& result)
                           {
                               const std::shared_ptr<Process> self = weak.lock();
                               if (!self || self->done)
                                   return;
                               if (!result || result->empty())
                                   return self->Finish(false);
                               *target = *result;
                               self->Next();
                           });
        return false;
    }

    void Finish(bool succeeded)
    {
        if (done)
            return;
        // Set before the completion runs, so nothing it triggers can finish the process a second
        // time.
        done = true;
        if (succeeded)
            *formData = std::move(working);
        else
            Orvel::LogError("Uh oh. Encryption failed!");
        if (onComplete)
            onComplete(*formData, succeeded);
    }
};

FormDataEncryption::FormDataEncryption(FormData& formData, DOnComplete onComplete)
    : _process(std::make_shared<Process>())
{
    _process->formData = &formData;
    _process->onComplete = std::move(onComplete);
    _process->working = formData;
    // With short fields, or an early failure, the completion runs in here, before the constructor
    // has returned to the caller.
    _process->Next();
}

FormDataEncryption::~FormDataEncryption()
{
    // Needed besides releasing the pointer, since a running Next may still hold the process. A
    // text already handed to the shared scrambler is not cancelled.
    _process->done = true;
}

bool FormDataEncryption::_pIsDone() const
{
    return _process->done;
}

/* AT ONCE */

bool FormDataEncryption::EncryptImmediate(FormData& formData,
                                          std::optional<std::string_view> encryptionKeyOverride,
                                          std::optional<std::string_view> singleEncryptedEntryKey)
{
    if (!singleEncryptedEntryKey)
        return EachMarkedField(formData, true, encryptionKeyOverride);
    FormData result;
    std::string packed;
    for (const FormDataEntry& entry : formData)
    {
        if (!entry.doEncrypt)
        {
            result.push_back(entry);
            continue;
        }
        // Escaping keeps a "&" or "=" inside a key or value from being read as a separator when
        // the text is unpacked.
        packed += UrlBuilder::UrlEncode(entry.key);
        packed += '=';
        packed += UrlBuilder::UrlEncode(entry.value);
        packed += '&';
    }
    // With no marked fields nothing is appended, and the list keeps its contents.
    if (!packed.empty())
    {
        if (!ScrambleText(packed, true, encryptionKeyOverride))
            return false;
        result.emplace_back(std::string(*singleEncryptedEntryKey), std::move(packed), true);
    }
    formData = std::move(result);
    return true;
}

bool FormDataEncryption::DecryptImmediate(FormData& formData,
                                          std::optional<std::string_view> encryptionKeyOverride,
                                          std::optional<std::string_view> singleEncryptedEntryKey)
{
    if (!singleEncryptedEntryKey)
        return EachMarkedField(formData, false, encryptionKeyOverride);
    FormData result = formData;
    auto packedEntry = result.begin();
    // Matches by key alone; the field's doEncrypt mark is not looked at.
    while (packedEntry != result.end() && packedEntry->key != *singleEncryptedEntryKey)
        ++packedEntry;
    if (packedEntry == result.end())
        return true;
    std::string packed = std::move(packedEntry->value);
    result.erase(packedEntry);
    if (!ScrambleText(packed, false, encryptionKeyOverride))
        return false;
    bool escapesOk = true;
    const bool parsed = QueryStringParser().DeserializePairs(
        packed, nullptr,
        [&](int, const std::string& key, const std::optional<std::string>& value)
        {
            std::optional<std::string> k = UrlBuilder::UrlDecode(key);
            // A key without a value unpacks to an empty value.
            std::optional<std::string> v = UrlBuilder::UrlDecode(value.value_or(""));
            if (!k || !v)
                escapesOk = false;
            else
                result.emplace_back(std::move(*k), std::move(*v), true);
        });
    if (!parsed || !escapesOk)
    {
        if (parsed)
            Orvel::LogError(std::string(LOG_TAG) +
                            "DecryptImmediate: a packed field holds a bad \"%\" escape");
        return false;
    }
    formData = std::move(result);
    return true;
}
