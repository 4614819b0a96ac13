/*
 * Converts a text resource between JSON and a shared object. Decode assigns `out` only after the
 * entry has passed its checks, so a rejected entry leaves the earlier value in place.
 */
#include "startup/TextResource.h"

bool Orvel::FieldCodec<std::shared_ptr<TextResource>>::Decode(const nlohmann::json& v,
                                                              std::shared_ptr<TextResource>& out,
                                                              LoadContext& /*context*/, std::string& err)
{
    if (v.is_null())
    {
        out.reset();
        return true;
    }
    // Only objects are searched; for other kinds the end iterator is a filler that the next test
    // does not dereference.
    const auto name = v.is_object() ? v.find("name") : v.end();
    if (!v.is_object() || name == v.end() || !name->is_string() ||
        name->get_ref<const std::string&>().empty())
    {
        err = "expected {\"name\": a text, \"text\": the content} or null";
        return false;
    }
    auto resource = std::make_shared<TextResource>();
    resource->_name = name->get<std::string>();
    const auto text = v.find("text");
    // A missing or null text stays empty; the array [1, 2] is kept as `[1,2]`.
    if (text != v.end() && !text->is_null())
        resource->_text = text->is_string() ? text->get<std::string>() : text->dump();
    out = std::move(resource);
    return true;
}

nlohmann::json
Orvel::FieldCodec<std::shared_ptr<TextResource>>::Encode(const std::shared_ptr<TextResource>& v)
{
    if (!v)
        return nullptr;
    return nlohmann::json{{"name", v->_name}, {"text", v->_text}};
}
