#pragma once
// Scrambles the form fields of a web request that are marked for it, field by field (key and value) or
// packed into one field ("k1=v1&k2=v2&", keys and values URL-escaped, the whole text scrambled), and
// undoes both. Every operation works on a copy and changes the list only when it succeeded, so a failure
// leaves the fields as they were.
//
// The frame-spread form (construction) scrambles marked fields one after another, each long one (over
// BasicEncryption::CHARACTER_THRESHOLD characters) over frames on the shared scrambler. Its completion
// is called exactly once: with true after the fields were replaced, or with false after the error
// "Uh oh. Encryption failed!" (an empty key, a text that cannot be scrambled, the scrambler busy or
// gone). Destroying the object stops the process without calling it. Main thread only.

#include "net/web/FormDataEntry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FormDataEncryption
{
public:
    static constexpr const char* LOG_TAG = "[FormDataEncryption] ";

    using FormData = std::vector<FormDataEntry>;
    using DOnComplete = std::function<void(FormData& formData, bool succeeded)>;

    /// Starts scrambling the marked fields of `formData`, which must outlive this object.
    FormDataEncryption(FormData& formData, DOnComplete onComplete);
    /// The same over a request that has a `formData` list; the completion receives the request.
    template <typename RequestT>
    FormDataEncryption(RequestT& request, std::function<void(RequestT& request, bool succeeded)> onComplete)
        : FormDataEncryption(request.formData,
                             [&request, onComplete = std::move(onComplete)](FormData&, bool succeeded)
                             {
                                 if (onComplete)
                                     onComplete(request, succeeded);
                             })
    {
    }
    ~FormDataEncryption();
    FormDataEncryption(const FormDataEncryption&) = delete;
    FormDataEncryption& operator=(const FormDataEncryption&) = delete;

    /// The process has ended (the completion was called).
    bool _pIsDone() const;

    /// Scrambles the marked fields at once: each key and value, or (with `singleEncryptedEntryKey`) all
    /// of them packed into one new marked field with that key, appended at the end. False (one error
    /// line, list unchanged) when a text cannot be scrambled.
    static bool EncryptImmediate(FormData& formData,
                                 std::optional<std::string_view> encryptionKeyOverride = {},
                                 std::optional<std::string_view> singleEncryptedEntryKey = {});
    /// Undoes EncryptImmediate: each marked key and value, or (with `singleEncryptedEntryKey`) the first
    /// field of that key is removed and its pairs appended as marked fields (nothing happens when there
    /// is no such field). False (one error line, list unchanged) for a text that does not unscramble.
    static bool DecryptImmediate(FormData& formData,
                                 std::optional<std::string_view> encryptionKeyOverride = {},
                                 std::optional<std::string_view> singleEncryptedEntryKey = {});

private:
    struct Process;
    std::shared_ptr<Process> _process;
};
