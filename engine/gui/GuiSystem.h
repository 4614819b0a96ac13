#pragma once
// The engine system around the behaviours' GUI pass: it opens an immediate-mode GUI frame before the
// pass and closes it after, so behaviours call ImGui in OnGuiPass. With a window the frame takes the
// window's events and is drawn over the scene; headless it runs the same frame on the virtual screen
// with the pointer and keys from Input (so menus can be driven by scripted input) and draws nothing.
// Fonts are the system's DejaVu Sans at the skin's text sizes. Unbalanced Begin/End calls left by a
// behaviour are closed and reported with an error line instead of stopping the program. The baked font
// atlas is listed in the asset registry while the system exists.

#include "engine/assets/AssetRegistration.h"
#include "engine/gui/GuiSkin.h"
#include "engine/runtime/EngineSystem.h"

#include <cstdint>
#include <memory>

struct ImGuiContext;
struct ImFont;

namespace Orvel
{
class Window;
class RenderSystem;

struct GuiSettings
{
    GuiSkin skin;
};

class GuiSystem : public EngineSystem
{
public:
    /// With a window, draws into it; with null, runs headless.
    explicit GuiSystem(std::shared_ptr<Window> window = nullptr, const GuiSettings& settings = {});
    ~GuiSystem() override;
    GuiSystem(const GuiSystem&) = delete;
    GuiSystem& operator=(const GuiSystem&) = delete;

    const char* SystemName() const override { return "GUI"; }
    /// The live GUI system, or null.
    static GuiSystem* Current();

    bool Headless() const { return !_window; }
    /// True between the start and the end of the GUI pass (ImGui may be called).
    bool FrameOpen() const { return _frameOpen; }
    /// The GUI pass of the current frame wants the pointer (a window or widget is under it).
    bool WantsPointer() const;

    // Look.
    const GuiSkin& Skin() const { return _skin; }
    /// Applies a new palette and spacing (text sizes are fixed when the system starts).
    void SetSkin(const GuiSkin& skin);
    /// The font of a text style (never null once the system runs).
    ImFont* Font(TextStyle style) const { return _fonts[static_cast<int>(style)]; }
    /// The monospace font at the body text size (the body font when the file is missing; never null once
    /// the system runs).
    ImFont* MonospaceFont() const { return _monospaceFont; }
    /// Switches font and text colour to a style until PopTextStyle.
    void PushTextStyle(TextStyle style);
    void PopTextStyle();

    void OnAttach(Engine& engine) override;
    void OnGuiBegin() override;
    void OnGuiEnd() override;

private:
    void LoadFonts();
    void FeedHeadlessInput();
    void Draw();

    std::shared_ptr<Window> _window;
    GuiSkin _skin;
    ImGuiContext* _context = nullptr;
    ImFont* _fonts[kTextStyleCount] = {};
    ImFont* _monospaceFont = nullptr;
    RenderSystem* _renderSystem = nullptr;
    std::uint64_t _overlayId = 0;
    bool _backendReady = false;
    bool _frameOpen = false;
    /// The fonts' baked atlas (RGBA, as the GUI keeps and uploads it) in the asset registry.
    AssetRegistration _fontAtlas;
};

} // namespace Orvel
