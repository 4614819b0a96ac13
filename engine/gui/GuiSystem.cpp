/*
 * Runs one immediate-mode GUI frame per pass on an ImGui context of its own. OnGuiBegin makes that
 * context current, feeds it input and opens the frame; OnGuiEnd closes it and builds the draw
 * data, which Draw hands to OpenGL when the render system calls the overlay registered there.
 * Without a working window back-end the same frame runs on Screen's size and Input's pointer and
 * keys, and no overlay is registered. ImGui's current context is global, so WantsPointer, SetSkin
 * and Draw switch to this one and put the previous one back.
 */
#include "engine/gui/GuiSystem.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"
#include "engine/window/Screen.h"
#include "engine/window/Window.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <imgui.h>
#include <imgui_internal.h>

namespace Orvel
{
namespace
{
GuiSystem* g_current = nullptr;

void ReportRecoveredError(void*, const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    LogError(std::string("GuiSystem: the GUI pass left an error behind: ") + line);
}

/// Restores the previous ImGui context when it goes out of scope.
class ContextScope
{
public:
    // The initializer saves the old context before the body replaces it; a null one is restored as
    // null.
    explicit ContextScope(ImGuiContext* context) : _previous(ImGui::GetCurrentContext())
    {
        ImGui::SetCurrentContext(context);
    }
    ~ContextScope() { ImGui::SetCurrentContext(_previous); }

private:
    ImGuiContext* _previous;
};

/// Keys the headless GUI reads from Input, for keyboard navigation in tests.
constexpr std::pair<int, Key> kNavigationKeys[] = {{ImGuiKey_Tab, Key::Tab},
                                                   {ImGuiKey_LeftArrow, Key::LeftArrow},
                                                   {ImGuiKey_RightArrow, Key::RightArrow},
                                                   {ImGuiKey_UpArrow, Key::UpArrow},
                                                   {ImGuiKey_DownArrow, Key::DownArrow},
                                                   {ImGuiKey_Enter, Key::Return},
                                                   {ImGuiKey_Escape, Key::Escape},
                                                   {ImGuiKey_Space, Key::Space},
                                                   {ImGuiKey_Backspace, Key::Backspace},
                                                   {ImGuiKey_Delete, Key::Delete},
                                                   {ImGuiKey_Home, Key::Home},
                                                   {ImGuiKey_End, Key::End},
                                                   {ImGuiKey_KeyPadEnter, Key::KeypadEnter}};
} // namespace

GuiSystem::GuiSystem(std::shared_ptr<Window> window, const GuiSettings& settings)
    : _window(std::move(window)), _skin(settings.skin)
{
    IMGUI_CHECKVERSION();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    _context = ImGui::CreateContext();
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    // The GUI keeps no layout file next to the program.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    _skin.Apply(ImGui::GetStyle());
    LoadFonts();
    if (_window)
    {
        _window->MakeCurrent();
        _backendReady = ImGui_ImplSDL2_InitForOpenGL(_window->Handle(), _window->GlContext()) &&
                        ImGui_ImplOpenGL3_Init("#version 330 core");
        if (!_backendReady)
            LogError("GuiSystem: cannot start the window back-end; the GUI will not be drawn");
    }
    else
    {
        io.Fonts->Build();
        // KeyMap tells ImGui which KeysDown slot to read for a key. The slot is the engine's own
        // key number, the same one FeedHeadlessInput writes: Key::Tab is 41, so
        // KeyMap[ImGuiKey_Tab] is 41 and KeysDown[41] carries its state.
        for (const auto& [imguiKey, key] : kNavigationKeys)
            io.KeyMap[imguiKey] = static_cast<int>(key);
    }
    unsigned char* atlasPixels = nullptr;
    int atlasWidth = 0, atlasHeight = 0;
    io.Fonts->GetTexDataAsRGBA32(&atlasPixels, &atlasWidth, &atlasHeight);
    _fontAtlas.Update(
        AssetRecord::Texture("GUI font atlas", "Texture2D", atlasWidth, atlasHeight, "RGBA32", 4));
    // An earlier context stays current, so creating a second GUI does not redirect ImGui calls
    // already aimed at the first; with none before, this one is left current.
    ImGui::SetCurrentContext(previous ? previous : _context);
}

GuiSystem::~GuiSystem()
{
    // The overlay callback captures this, so it has to go before the object does. The stored
    // pointer is used only while it is still the current render system, since that system may have
    // been destroyed first.
    if (_renderSystem && RenderSystem::Current() == _renderSystem)
        _renderSystem->OnOverlay().Remove(_overlayId);
    {
        ContextScope scope(_context);
        if (_frameOpen)
            ImGui::EndFrame();
        if (_window)
        {
            _window->MakeCurrent();
            if (_backendReady)
            {
                ImGui_ImplOpenGL3_Shutdown();
                ImGui_ImplSDL2_Shutdown();
            }
        }
    }
    // Without another context before it, this one is still current here and would be left dangling
    // once destroyed.
    if (ImGui::GetCurrentContext() == _context)
        ImGui::SetCurrentContext(nullptr);
    ImGui::DestroyContext(_context);
    if (g_current == this)
        g_current = nullptr;
}

GuiSystem* GuiSystem::Current()
{
    return g_current;
}

void GuiSystem::OnAttach(Engine&)
{
    g_current = this;
}

// Adds one atlas font per text style, so two styles sharing a file still get a font baked at each
// size. Needs this system's context current, and must run before the atlas is built.
void GuiSystem::LoadFonts()
{
    ImGuiIO& io = ImGui::GetIO();
    std::error_code ec;
    for (int i = 0; i < kTextStyleCount; ++i)
    {
        const GuiTextStyle& style = _skin.textStyles[i];
        const std::string& path = style.bold ? _skin.boldFont : _skin.regularFont;
        ImFont* font = nullptr;
        if (std::filesystem::is_regular_file(path, ec))
            font = io.Fonts->AddFontFromFileTTF(path.c_str(), style.size);
        if (!font)
        {
            if (i == 0)
                LogWarning("GuiSystem: font '" + path + "' not found; using the built-in font");
            ImFontConfig config;
            config.SizePixels = style.size;
            font = io.Fonts->AddFontDefault(&config);
        }
        _fonts[i] = font;
    }
    io.FontDefault = _fonts[static_cast<int>(TextStyle::Body)];
    const float bodySize = _skin.Style(TextStyle::Body).size;
    _monospaceFont = std::filesystem::is_regular_file(_skin.monospaceFont, ec)
                         ? io.Fonts->AddFontFromFileTTF(_skin.monospaceFont.c_str(), bodySize)
                         : nullptr;
    if (!_monospaceFont)
    {
        LogWarning("GuiSystem: monospace font '" + _skin.monospaceFont + "' not found; using the body font");
        _monospaceFont = io.FontDefault;
    }
}

void GuiSystem::SetSkin(const GuiSkin& skin)
{
    ContextScope scope(_context);
    const GuiSkin previous = _skin;
    _skin = skin;
    // Fonts are baked into the atlas at start; keep their sizes and files.
    for (int i = 0; i < kTextStyleCount; ++i)
    {
        _skin.textStyles[i].size = previous.textStyles[i].size;
        _skin.textStyles[i].bold = previous.textStyles[i].bold;
    }
    _skin.regularFont = previous.regularFont;
    _skin.boldFont = previous.boldFont;
    _skin.monospaceFont = previous.monospaceFont;
    _skin.Apply(ImGui::GetStyle());
}

// Each call needs a matching PopTextStyle in the same frame. Font and colour sit on separate ImGui
// stacks of the current context, one entry each.
void GuiSystem::PushTextStyle(TextStyle style)
{
    const GuiTextStyle& s = _skin.Style(style);
    ImGui::PushFont(Font(style));
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(s.color.r, s.color.g, s.color.b, s.color.a));
}

void GuiSystem::PopTextStyle()
{
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

// ImGui works this flag out in NewFrame, so between two passes it still tells of the last one.
bool GuiSystem::WantsPointer() const
{
    ContextScope scope(_context);
    return ImGui::GetIO().WantCaptureMouse;
}

void GuiSystem::FeedHeadlessInput()
{
    ImGuiIO& io = ImGui::GetIO();
    // With a height of 600, the bottom row p.y = 0 becomes 599 and the top row 599 becomes 0; the
    // - 1 keeps both ends inside the screen.
    const float height = static_cast<float>(Screen::Height());
    const glm::vec2 p = Input::PointerPosition();
    // Input counts pixels up from the bottom; the GUI counts them down from the top.
    io.MousePos = ImVec2(p.x, height - 1.0f - p.y);
    // A press and release inside one frame still reads as a click.
    io.MouseDown[0] = Input::PointerHeld() || Input::PointerPressed();
    for (const auto& [imguiKey, key] : kNavigationKeys)
        io.KeysDown[static_cast<int>(key)] = Input::KeyHeld(key) || Input::KeyPressed(key);
}

void GuiSystem::OnGuiBegin()
{
    // No ContextScope here: the context has to stay current after the return, as the behaviours'
    // ImGui calls follow.
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    if (_window && _backendReady)
    {
        _window->MakeCurrent();
        _window->PollEvents();
        for (const SDL_Event& e : _window->FrameEvents())
            ImGui_ImplSDL2_ProcessEvent(&e);
        // Both run before ImGui::NewFrame, which reads the display size and time step that the SDL
        // back-end sets.
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    }
    else
    {
        io.DisplaySize = ImVec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
        // ImGui asserts on a time step of zero after its first frame, so a frame without elapsed
        // time counts as 0.0001 seconds.
        io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1e-4f);
        FeedHeadlessInput();
    }
    ImGui::NewFrame();
    _frameOpen = true;
}

void GuiSystem::OnGuiEnd()
{
    if (!_frameOpen)
        return;
    ImGui::SetCurrentContext(_context);
    // Closes leftover windows and stacks before Render, which ends the frame and would assert on
    // them.
    ImGui::ErrorCheckEndFrameRecover(&ReportRecoveredError, nullptr);
    ImGui::Render();
    _frameOpen = false;
    // Tried again each frame while the id is 0, until the current render system draws into this
    // same window; after that the one callback stays.
    if (_window && _backendReady && !_overlayId)
    {
        // Drawn by the render system after the scene, whichever of the two systems was added first.
        _renderSystem = RenderSystem::Current();
        if (_renderSystem && _renderSystem->GetWindow() == _window.get())
            _overlayId = _renderSystem->OnOverlay().Add([this] { Draw(); });
    }
}

void GuiSystem::Draw()
{
    ContextScope scope(_context);
    // Draw data is null before the first Render and after a new frame opens, until that one is
    // rendered.
    if (ImDrawData* data = ImGui::GetDrawData())
        ImGui_ImplOpenGL3_RenderDrawData(data);
}

} // namespace Orvel
