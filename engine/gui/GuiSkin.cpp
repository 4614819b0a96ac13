/*
 * Turns a JSON skin file into a GuiSkin and copies a skin's colours and spacing into an ImGui
 * style. Load reads and parses the text, then hands it to FromJson, which overwrites the defaults
 * of a fresh skin with whatever the file provides. The first bad value ends the reading with a
 * message in err, which Load logs together with the path. Apply is a separate step that does not
 * touch the text styles or fonts.
 */
#include "engine/gui/GuiSkin.h"

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"

#include <cmath>
#include <imgui.h>
#include <utility>

namespace Orvel
{
namespace
{
ImVec4 Im(const glm::vec4& c)
{
    return ImVec4(c.r, c.g, c.b, c.a);
}

// Builds the colour in a local and assigns it only once every component has passed, so out keeps
// its old value on failure. With three components alpha stays 1, so [1, 0, 0] gives opaque red.
bool ReadColour(const nlohmann::json& v, glm::vec4& out)
{
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        return false;
    glm::vec4 c(1.0f);
    for (std::size_t i = 0; i < v.size(); ++i)
    {
        if (!v[i].is_number() || !std::isfinite(v[i].get<double>()))
            return false;
        c[static_cast<int>(i)] = v[i].get<float>();
    }
    out = c;
    return true;
}

// Zero is accepted, and so is maximum itself. The range is tested on the double, before narrowing
// to float can round a value such as 100.000000001 down to the limit.
bool ReadPositive(const nlohmann::json& v, float& out, float maximum)
{
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0 ||
        v.get<double>() > maximum)
        return false;
    out = v.get<float>();
    return true;
}
} // namespace

void GuiSkin::Apply(ImGuiStyle& style) const
{
    style.WindowRounding = rounding;
    // Inner corners are scaled down from the window's: the default rounding of 6 gives 3.6 for
    // frames and grabs.
    style.FrameRounding = rounding * 0.6f;
    style.GrabRounding = rounding * 0.6f;
    style.WindowPadding = ImVec2(padding, padding);
    // The default padding of 10 gives 8 horizontally and 5 vertically.
    style.FramePadding = ImVec2(padding * 0.8f, padding * 0.5f);
    style.ItemSpacing = ImVec2(spacing, spacing);
    ImVec4* c = style.Colors;
    c[ImGuiCol_Text] = Im(text);
    c[ImGuiCol_TextDisabled] = Im(textDisabled);
    c[ImGuiCol_WindowBg] = Im(windowBackground);
    c[ImGuiCol_PopupBg] = Im(windowBackground);
    // Fully transparent, so a child region shows the window behind it instead of blending a second
    // translucent layer over it.
    c[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
    c[ImGuiCol_Border] = Im(border);
    c[ImGuiCol_FrameBg] = Im(frame);
    // The skin has fewer colours than ImGui has entries, so some are shared: changing
    // buttonHovered also changes hovered frames and headers.
    c[ImGuiCol_FrameBgHovered] = Im(buttonHovered);
    c[ImGuiCol_FrameBgActive] = Im(buttonActive);
    c[ImGuiCol_TitleBg] = Im(frame);
    c[ImGuiCol_TitleBgActive] = Im(button);
    c[ImGuiCol_Button] = Im(button);
    c[ImGuiCol_ButtonHovered] = Im(buttonHovered);
    c[ImGuiCol_ButtonActive] = Im(buttonActive);
    c[ImGuiCol_Header] = Im(button);
    c[ImGuiCol_HeaderHovered] = Im(buttonHovered);
    c[ImGuiCol_HeaderActive] = Im(buttonActive);
    c[ImGuiCol_CheckMark] = Im(accent);
    c[ImGuiCol_SliderGrab] = Im(accent);
    c[ImGuiCol_SliderGrabActive] = Im(accent);
    c[ImGuiCol_ScrollbarGrab] = Im(frame);
    c[ImGuiCol_Separator] = Im(border);
}

std::optional<GuiSkin> GuiSkin::FromJson(const nlohmann::json& json, std::string& err)
{
    if (!json.is_object())
    {
        err = "expected an object";
        return std::nullopt;
    }
    // Starts from the member defaults, so a key absent from the file keeps its default and an
    // empty object yields the default skin.
    GuiSkin skin;
    if (const auto colours = json.find("colors"); colours != json.end())
    {
        if (!colours->is_object())
        {
            err = "\"colors\" must be an object";
            return std::nullopt;
        }
        const std::pair<const char*, glm::vec4*> slots[] = {{"windowBackground", &skin.windowBackground},
                                                            {"text", &skin.text},
                                                            {"textDisabled", &skin.textDisabled},
                                                            {"frame", &skin.frame},
                                                            {"button", &skin.button},
                                                            {"buttonHovered", &skin.buttonHovered},
                                                            {"buttonActive", &skin.buttonActive},
                                                            {"accent", &skin.accent},
                                                            {"border", &skin.border}};
        // Walks the file's keys rather than the slots, so that a misspelt colour name is reported
        // instead of silently leaving the default in place.
        for (auto it = colours->begin(); it != colours->end(); ++it)
        {
            bool known = false;
            for (const auto& [name, slot] : slots)
                if (it.key() == name)
                {
                    known = true;
                    if (!ReadColour(it.value(), *slot))
                    {
                        err = "colour '" + it.key() + "' must be [r, g, b] or [r, g, b, a]";
                        return std::nullopt;
                    }
                }
            if (!known)
            {
                err = "unknown colour '" + it.key() + "'";
                return std::nullopt;
            }
        }
    }
    const std::pair<const char*, float*> numbers[] = {
        {"rounding", &skin.rounding}, {"padding", &skin.padding}, {"spacing", &skin.spacing}};
    // These are looked up by name, so a missing number is simply skipped; only one that is present
    // and out of range fails.
    for (const auto& [name, slot] : numbers)
        if (const auto it = json.find(name); it != json.end() && !ReadPositive(*it, *slot, 100.0f))
        {
            err = std::string("\"") + name + "\" must be a number from 0 to 100";
            return std::nullopt;
        }
    if (const auto styles = json.find("textStyles"); styles != json.end())
    {
        if (!styles->is_object())
        {
            err = "\"textStyles\" must be an object";
            return std::nullopt;
        }
        // The order must match TextStyle, because the position found here indexes textStyles,
        // which Style() reads by enum value.
        const char* names[kTextStyleCount] = {"body", "title", "small"};
        for (auto it = styles->begin(); it != styles->end(); ++it)
        {
            int index = -1;
            for (int i = 0; i < kTextStyleCount; ++i)
                if (it.key() == names[i])
                    index = i;
            const auto& sj = it.value();
            if (index < 0 || !sj.is_object())
            {
                err = "unknown text style '" + it.key() + "' (use body, title, small)";
                return std::nullopt;
            }
            GuiTextStyle& style = skin.textStyles[index];
            // ReadPositive stores the size before the lower bound is tested: a size of 3 is
            // written, then rejected. That does no harm, since the local skin is dropped on
            // failure.
            if (const auto s = sj.find("size");
                s != sj.end() && (!ReadPositive(*s, style.size, 200.0f) || style.size < 4.0f))
            {
                err = "text style '" + it.key() + "': \"size\" must be from 4 to 200";
                return std::nullopt;
            }
            if (const auto c = sj.find("color"); c != sj.end() && !ReadColour(*c, style.color))
            {
                err = "text style '" + it.key() + "': \"color\" must be [r, g, b] or [r, g, b, a]";
                return std::nullopt;
            }
            if (const auto b = sj.find("bold"); b != sj.end())
            {
                if (!b->is_boolean())
                {
                    err = "text style '" + it.key() + "': \"bold\" must be true or false";
                    return std::nullopt;
                }
                style.bold = b->get<bool>();
            }
        }
    }
    return skin;
}

std::optional<GuiSkin> GuiSkin::Load(const std::string& assetPath)
{
    const auto text = AssetPaths::ReadText(assetPath);
    if (!text)
        return std::nullopt;
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // tested below.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    // Preset for the parse failure, where FromJson is not called; FromJson replaces it whenever it
    // fails itself.
    std::string err = "not valid JSON";
    std::optional<GuiSkin> skin = json.is_discarded() ? std::nullopt : FromJson(json, err);
    if (!skin)
        LogError("GuiSkin: '" + assetPath + "': " + err);
    return skin;
}

} // namespace Orvel
