/*
 * Measures nested work by keeping a tree of sections and a cursor, _currSection, at the innermost
 * open one. Opening finds or adds a child under the cursor and moves down to it; closing adds the
 * elapsed time and moves back to the parent. A frame runs Reset, which opens the root, then
 * balanced begins and ends, then FinalizeFrame and a dump. The dump reads the tree, so it has to
 * come before the next Reset gives the sections back to the pool.
 */
#include "devtools/profiler/DebugProfiler.h"

#include "devtools/profiler/ProfilerTraceWriter.h"
#include "devtools/profiler/RealTimeClock.h"

#include "engine/core/Log.h"
#include "engine/gui/GuiSystem.h"
#include "engine/window/Screen.h"

#include <imgui.h>

#include <charconv>
#include <cmath>

namespace KorvaEngine
{

// Climbs to the root by recursion, giving for example "root/Update/AI".
std::string DebugProfiler::Section::_pFullLabel() const
{
    return _parent ? _parent->_pFullLabel() + "/" + _label : _label;
}

void DebugProfiler::Section::Init(std::string_view label, bool isSplit)
{
    _label.assign(label);
    _isSplit = isSplit;
    _startTime = 0.0;
    _duration = 0.0;
    // Only the count is cleared: the old slots stay in _intData so that their strings can be
    // reused.
    _intCount = 0;
    _durationAcc = 0.0;
    _numIters = 0;
    _parent = nullptr;
    _firstChild = nullptr;
    _nextSibling = nullptr;
}

int DebugProfiler::Section::GetInt(std::string_view name) const
{
    for (int i = 0; i < _intCount; ++i)
    {
        if (_intData[i].first == name)
            return _intData[i].second;
    }
    return 0;
}

// Slots from _intCount on are leftovers of earlier runs and are taken over before the vector
// grows. The returned pointer holds only until the next counter is added, since growing may move
// the slots.
int* DebugProfiler::Section::FindOrAddInt(std::string_view name)
{
    for (int i = 0; i < _intCount; ++i)
    {
        if (_intData[i].first == name)
            return &_intData[i].second;
    }
    if (_intCount == static_cast<int>(_intData.size()))
        _intData.emplace_back();
    auto& slot = _intData[_intCount++];
    slot.first.assign(name);
    slot.second = 0;
    return &slot.second;
}

DebugProfiler::DebugProfiler(int maxSections)
    : _sectionPool(
          0,
          [this]() -> Section*
          {
              // _sectionStore owns the sections, while the pool hands out plain pointers to them.
              _sectionStore.push_back(std::make_unique<Section>());
              return _sectionStore.back().get();
          },
          nullptr)
{
    if (maxSections < 1)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "A pool of " + std::to_string(maxSections) +
                          " sections measures nothing");
        // A negative count has to become 0 before the cast below, which would turn it into a huge
        // size.
        maxSections = 0;
    }
    _sectionStore.reserve(static_cast<std::size_t>(maxSections));
    _sectionPool.Size(maxSections);
    _outputString.reserve(1024);
}

DebugProfiler::~DebugProfiler() = default;

// A label that already exists under the same parent is reopened instead of added. Three runs of 2
// ms thus leave one section with _durationAcc at 6 ms, _numIters at 3 and _duration at 2 ms.
// Returns false, with the cursor unmoved, when a new section is needed and the pool gives none.
bool DebugProfiler::OpenSection(std::string_view label, bool isSplit)
{
    Section* section = nullptr;
    Section* lastChild = nullptr;
    if (_currSection)
    {
        for (Section* child = _currSection->_firstChild; child; child = child->_nextSibling)
        {
            if (child->_label == label)
            {
                section = child;
                break;
            }
            // When no child matches, this ends at the last one, so the new section is appended and
            // the dump keeps the order of first opening.
            lastChild = child;
        }
    }
    if (!section)
    {
        section = _sectionPool.Allocate();
        if (!section)
            return false;
        section->Init(label, isSplit);
        section->_parent = _currSection;
        if (lastChild)
            lastChild->_nextSibling = section;
        else if (_currSection)
            _currSection->_firstChild = section;
        // Only the first section opened after a reset becomes the root.
        if (!_rootSection)
            _rootSection = section;
    }
    // Read after the search, so the lookup counts towards the parent and not this section.
    // Counters restart with each run, while _durationAcc and _numIters carry on.
    section->_startTime = RealTimeClock::Now();
    section->_duration = 0.0;
    section->_intCount = 0;
    _currSection = section;
    return true;
}

// Needs an open section; the callers check this.
void DebugProfiler::CloseSection(bool isDumpToConsole)
{
    Section* section = _currSection;
    // Read first, so that tracing and logging below are not part of the measured time.
    const double now = RealTimeClock::Now();
    section->_duration = now - section->_startTime;
    section->_durationAcc += section->_duration;
    ++section->_numIters;
    if (_traceWriter)
        _traceWriter->RecordSection(section->_label, section->_startTime, now);
    if (isDumpToConsole)
    {
        std::string text;
        // Starting at the section's real depth gives the logged lines the same indentation as in a
        // full dump.
        int depth = 0;
        for (const Section* s = section->_parent; s; s = s->_parent)
            ++depth;
        DumpSection(*section, depth, text);
        std::size_t begin = 0;
        while (begin < text.size())
        {
            const std::size_t end = text.find('\n', begin);
            Orvel::Log(std::string_view(text).substr(begin, end - begin));
            begin = end == std::string::npos ? text.size() : end + 1;
        }
    }
    _currSection = section->_parent;
}

void DebugProfiler::BeginSection(std::string_view label, std::string_view firstSplitLabel)
{
    // Once one begin is refused, the begins nested in it must be refused too, even if their label
    // exists, or they would attach to the wrong parent. With B refused inside A and C begun inside
    // B, the count reaches 2; two ends bring it back to 0 and the third closes A.
    if (_ignoredBegins > 0 || !OpenSection(label, false))
    {
        ++_ignoredBegins;
        ++_ignoredBeginsTotal;
        return;
    }
    if (!firstSplitLabel.empty())
        OpenSection(firstSplitLabel, true); // refused: EndSection then closes the section alone
}

void DebugProfiler::EndSection(bool isDumpToConsole)
{
    if (_ignoredBegins > 0)
    {
        --_ignoredBegins;
        return;
    }
    if (!_currSection)
        return;
    if (_currSection->_isSplit)
    {
        // The split goes first, which moves the cursor to its section. It is closed without a dump
        // because the section's own dump already includes it.
        CloseSection(false);
        if (!_currSection)
            return;
    }
    CloseSection(isDumpToConsole);
}

void DebugProfiler::SplitSection(std::string_view splitLabel)
{
    if (_ignoredBegins > 0 || !_currSection || !_currSection->_isSplit)
        return;
    CloseSection(false);
    // If this is refused, the section stays open without a split: later splits do nothing and
    // EndSection closes the section alone.
    OpenSection(splitLabel, true);
}

void DebugProfiler::SetInt(std::string_view name, int value)
{
    // Inside a refused section the value is dropped, so it does not end up on the enclosing
    // section.
    if (_ignoredBegins > 0 || !_currSection)
        return;
    *_currSection->FindOrAddInt(name) = value;
}

void DebugProfiler::Increment(std::string_view name)
{
    if (_ignoredBegins > 0 || !_currSection)
        return;
    // A new counter starts at 0, so the first call in a run gives 1.
    ++*_currSection->FindOrAddInt(name);
}

void DebugProfiler::Reset()
{
    _sectionPool.FreeAll();
    _rootSection = nullptr;
    _currSection = nullptr;
    // The cursor and this count must be cleared before the begin below: a leftover count would
    // refuse the root, and a leftover cursor would become its parent.
    _ignoredBegins = 0;
    _ignoredBeginsTotal = 0;
    BeginSection("root");
}

void DebugProfiler::FinalizeFrame()
{
    // Sections still open are not closed here, so the time of their current run is missing from
    // the dump. The writer is told of the frame's end in either case.
    if (_ignoredBegins == 0 && _currSection && _currSection == _rootSection)
        CloseSection(false);
    else if (_currSection || _ignoredBegins > 0)
        Orvel::LogWarning(std::string(LOG_TAG) + "Finalize error");
    if (_traceWriter)
        _traceWriter->EndFrame();
}

namespace
{
void AppendProfilerIndent(std::string& out, int depth)
{
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}
} // namespace

// Writes the section, then its counters one level deeper, then its children by recursion. A time
// of 0.0025 s prints as "2.50ms"; a number that does not fit the buffer is left out.
void DebugProfiler::DumpSection(const Section& section, int depth, std::string& out) const
{
    char number[32];
    AppendProfilerIndent(out, depth);
    out += section._label;
    out += ':';
    const double seconds = _isShowAccumulated ? section._durationAcc : section._duration;
    auto [end, ec] =
        std::to_chars(number, number + sizeof number, seconds * 1000.0, std::chars_format::fixed, 2);
    out.append(number, ec == std::errc{} ? end : number);
    out += "ms\n";
    for (int i = 0; i < section._intCount; ++i)
    {
        AppendProfilerIndent(out, depth + 1);
        out += section._intData[i].first;
        out += ':';
        auto [intEnd, intEc] = std::to_chars(number, number + sizeof number, section._intData[i].second);
        out.append(number, intEc == std::errc{} ? intEnd : number);
        out += '\n';
    }
    for (const Section* child = section._firstChild; child; child = child->_nextSibling)
        DumpSection(*child, depth + 1, out);
}

// The returned text is overwritten by the next call.
const std::string& DebugProfiler::Dump()
{
    _outputString.clear();
    if (_rootSection)
        DumpSection(*_rootSection, 0, _outputString);
    return _outputString;
}

// A height of 1080 gives 21.6, cut to 21; heights below 50 give 0, which RenderGui takes as no
// scaling.
int DebugProfiler::DefaultFontSize(int screenHeight)
{
    return static_cast<int>(std::trunc(static_cast<double>(screenHeight) * 20.0 / 1000.0));
}

void DebugProfiler::RenderGui(const Rect& rect)
{
    const Orvel::GuiSystem* gui = Orvel::GuiSystem::Current();
    if (!gui || !gui->FrameOpen())
        return;
    const std::string& text = Dump();
    ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y));
    ImGui::SetNextWindowSize(ImVec2(rect.width, rect.height));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.0f, 0.0f, 0.0f, 0.5f));
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 1.0f, 1.0f, 1.0f));
    constexpr ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
        ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoBringToFrontOnFocus;
    if (ImGui::Begin("##DebugProfiler", nullptr, flags))
    {
        const int fontSize = DefaultFontSize(Orvel::Screen::Height());
        if (fontSize > 0 && ImGui::GetFontSize() > 0.0f)
            ImGui::SetWindowFontScale(static_cast<float>(fontSize) / ImGui::GetFontSize());
        // Drawn unformatted, so a percent sign in a label prints as it is.
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
    }
    // ImGui requires End even when Begin returned false, and both pushed colours must be popped.
    ImGui::End();
    ImGui::PopStyleColor(2);
}

} // namespace KorvaEngine
