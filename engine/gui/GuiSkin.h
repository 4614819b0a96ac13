#pragma once
// The look of the immediate-mode GUI: a palette of colours, spacing and rounding, and three text styles
// (body, title, small) each with a size and a colour. Fonts come from the system's DejaVu family; a
// monospace face at the body size is there for tabular text.
// Skins load from JSON: {"colors": {"windowBackground": [r, g, b, a], ...}, "rounding": 6,
// "textStyles": {"title": {"size": 28, "color": [1, 1, 1], "bold": true}, ...}}.

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

struct ImGuiStyle;

namespace Orvel
{

enum class TextStyle
{
    Body = 0,
    Title = 1,
    Small = 2,
};
constexpr int kTextStyleCount = 3;

struct GuiTextStyle
{
    float size = 18.0f;
    glm::vec4 color{0.95f, 0.95f, 0.97f, 1.0f};
    bool bold = false;
};

struct GuiSkin
{
    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* kMonospaceFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

    glm::vec4 windowBackground{0.08f, 0.09f, 0.12f, 0.92f};
    glm::vec4 text{0.95f, 0.95f, 0.97f, 1.0f};
    glm::vec4 textDisabled{0.55f, 0.56f, 0.60f, 1.0f};
    glm::vec4 frame{0.18f, 0.20f, 0.26f, 1.0f};
    glm::vec4 button{0.22f, 0.36f, 0.62f, 1.0f};
    glm::vec4 buttonHovered{0.30f, 0.46f, 0.76f, 1.0f};
    glm::vec4 buttonActive{0.16f, 0.28f, 0.52f, 1.0f};
    glm::vec4 accent{1.0f, 0.74f, 0.18f, 1.0f};
    glm::vec4 border{0.30f, 0.32f, 0.38f, 1.0f};
    float rounding = 6.0f;
    float padding = 10.0f;
    float spacing = 8.0f;
    GuiTextStyle textStyles[kTextStyleCount] = {
        {18.0f, {0.95f, 0.95f, 0.97f, 1.0f}, false},
        {28.0f, {1.0f, 1.0f, 1.0f, 1.0f}, true},
        {14.0f, {0.75f, 0.76f, 0.80f, 1.0f}, false},
    };
    std::string regularFont = kRegularFont;
    std::string boldFont = kBoldFont;
    std::string monospaceFont = kMonospaceFont;

    const GuiTextStyle& Style(TextStyle style) const { return textStyles[static_cast<int>(style)]; }
    /// Writes the palette and spacing into an ImGui style.
    void Apply(ImGuiStyle& style) const;

    /// A skin from JSON on top of the defaults; nothing with err set when a value is bad.
    static std::optional<GuiSkin> FromJson(const nlohmann::json& json, std::string& err);
    /// A skin file from the assets folder; nothing with one error line when missing or bad.
    static std::optional<GuiSkin> Load(const std::string& assetPath);
};

} // namespace Orvel
