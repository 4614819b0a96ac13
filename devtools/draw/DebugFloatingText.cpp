/*
 * Queues text labels in one static pool and paints them through ImGui's foreground draw list.
 * Nothing erases labels when a frame ends: the first draw, count or visit in a new frame resets
 * the active count, and later draws overwrite the old slots in order. A label has to be drawn
 * before the GUI pass of its frame to be seen.
 */
#include "devtools/draw/DebugFloatingText.h"

#include "engine/gui/GuiSystem.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/window/Screen.h"

#include <imgui.h>

ORVEL_REGISTER_TYPE(KorvaEngine::DebugFloatingTextDisplay, Orvel::Behaviour) {}

namespace KorvaEngine
{

std::vector<DebugFloatingText::Label>& DebugFloatingText::Pool()
{
    static std::vector<Label> pool;
    return pool;
}

void DebugFloatingText::Release()
{
    // Only the count is reset, so the old slots keep their string storage for reuse. Later calls
    // in the same frame find the numbers equal and leave the count alone.
    if (_activeFrame != Orvel::Time::frameCount())
    {
        _activeCount = 0;
        _activeFrame = Orvel::Time::frameCount();
    }
}

void DebugFloatingText::Draw(const glm::vec3& position, const glm::vec2& screenOffset, std::string_view text,
                             const glm::vec4& colour)
{
    Release();
    auto& pool = Pool();
    if (_activeCount == static_cast<int>(pool.size()))
        pool.emplace_back(); // on demand: the pool grows only past its largest frame so far
    // Taken after the possible growth above, since growing the vector can move its labels and
    // leave an earlier reference dangling.
    Label& label = pool[static_cast<std::size_t>(_activeCount++)];
    label.position = position;
    label.screenOffset = screenOffset;
    label.text.assign(text);
    label.colour = colour;
    label.frame = _activeFrame;
}

int DebugFloatingText::_pActiveCount()
{
    Release();
    return _activeCount;
}

int DebugFloatingText::_pPoolSize()
{
    return static_cast<int>(Pool().size());
}

void DebugFloatingText::Clear()
{
    Pool().clear();
    _activeCount = 0;
    _activeFrame = -1;
}

void DebugFloatingTextDisplay::OnGuiPass()
{
    const Orvel::GuiSystem* gui = Orvel::GuiSystem::Current();
    const Orvel::Camera* camera = Orvel::Camera::Main();
    if (!gui || !gui->FrameOpen() || !camera)
        return;
    const float height = static_cast<float>(Orvel::Screen::Height());
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    DebugFloatingText::ForEachActive(
        [&](const DebugFloatingText::Label& label)
        {
            const glm::vec3 screen = camera->WorldToScreenPoint(label.position);
            if (screen.z <= 0.0f)
                return; // behind the camera
            // Centred on its point, on a dark plate so it reads over any background.
            const ImVec2 size = ImGui::CalcTextSize(label.text.c_str());
            // Screen y grows upward here but ImGui's grows downward, hence the subtraction from
            // the height. With height 1080, screen.y 700, offset 20 and text 14 high, the top edge
            // is 1080 - 720 - 7 = 353.
            const ImVec2 pos(screen.x + label.screenOffset.x - size.x * 0.5f,
                             height - (screen.y + label.screenOffset.y) - size.y * 0.5f);
            draw->AddRectFilled(ImVec2(pos.x - 3.0f, pos.y - 1.0f),
                                ImVec2(pos.x + size.x + 3.0f, pos.y + size.y + 1.0f), IM_COL32(0, 0, 0, 150),
                                3.0f);
            draw->AddText(pos,
                          ImGui::ColorConvertFloat4ToU32(
                              ImVec4(label.colour.r, label.colour.g, label.colour.b, label.colour.a)),
                          label.text.c_str());
        });
}

} // namespace KorvaEngine
