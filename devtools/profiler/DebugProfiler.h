#pragma once
// A small hierarchical frame profiler. Code brackets work with named sections (nested, repeatable,
// optionally split into consecutive steps) and attaches counters to them; once per frame the tree is
// printed as indented lines of milliseconds and reset. Sections come from a fixed pool made at
// construction, so profiling allocates no sections per frame. Main thread only.
//
// Unbalanced use is safe: a begin refused because the pool is empty is counted and its end is skipped
// (so it does not close the enclosing section), and an end or split with nothing open does nothing.

#include "core/extensions/Rect.h"
#include "core/pools/ObjectPool.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace KorvaEngine
{
class ProfilerTraceWriter;

class DebugProfiler
{
public:
    static constexpr const char* LOG_TAG = "[DebugProfiler] ";

    class Section
    {
    public:
        const std::string& _pLabel() const { return _label; }
        bool _pIsSplit() const { return _isSplit; }
        double _pDuration() const { return _duration; }
        double _pDurationAcc() const { return _durationAcc; }
        int _pNumIters() const { return _numIters; }
        /// The counters of the current run, in the order they were first set.
        int _pIntCount() const { return _intCount; }
        const std::pair<std::string, int>& _pInt(int index) const { return _intData[index]; }
        /// The counter's value, or 0 when it was not set in this run.
        int GetInt(std::string_view name) const;
        Section* _pParent() const { return _parent; }
        Section* _pFirstChild() const { return _firstChild; }
        Section* _pNextSibling() const { return _nextSibling; }
        /// The ancestors' labels and this one, joined by "/".
        std::string _pFullLabel() const;

    private:
        friend class DebugProfiler;
        void Init(std::string_view label, bool isSplit);

        std::string _label;
        bool _isSplit = false;
        double _startTime = 0.0;
        double _duration = 0.0;
        int* FindOrAddInt(std::string_view name);
        // Reused between runs: clearing keeps the strings' storage, so counters allocate only the
        // first time a name is seen in a slot.
        std::vector<std::pair<std::string, int>> _intData;
        int _intCount = 0;
        double _durationAcc = 0.0;
        int _numIters = 0;
        Section* _parent = nullptr;
        Section* _firstChild = nullptr;
        Section* _nextSibling = nullptr;
    };

    explicit DebugProfiler(int maxSections);
    ~DebugProfiler();
    DebugProfiler(const DebugProfiler&) = delete;
    DebugProfiler& operator=(const DebugProfiler&) = delete;

    /// Opens label in the open section; with a non-empty firstSplitLabel also opens that as its first split.
    void BeginSection(std::string_view label, std::string_view firstSplitLabel = {});
    /// Closes the open section (a split and its section together); with isDumpToConsole logs its subtree.
    void EndSection(bool isDumpToConsole = false);
    /// Closes the open split and opens splitLabel as the next split; nothing unless a split is open.
    void SplitSection(std::string_view splitLabel);
    void SetInt(std::string_view name, int value);
    void Increment(std::string_view name);

    /// Returns every section to the pool, then opens "root".
    void Reset();
    /// Closes the root; warns when another section is still open.
    void FinalizeFrame();
    /// The tree as indented lines, one per section and one per counter.
    const std::string& Dump();
    /// A semi-transparent box over rect (pixels) with the dump, inside the GUI pass.
    void RenderGui(const Rect& rect);
    /// The text of the last Dump (or of the last box drawn).
    const std::string& _pOutputString() const { return _outputString; }

    bool IsShowAccumulated() const { return _isShowAccumulated; }
    void IsShowAccumulated(bool value) { _isShowAccumulated = value; }

    const Section* _pRootSection() const { return _rootSection; }
    const Section* _pCurrSection() const { return _currSection; }
    /// Begins refused since the last reset because the pool was empty.
    int _pIgnoredBegins() const { return _ignoredBeginsTotal; }

    /// Records every section run into writer (null stops); the writer must outlive the recording.
    void SetTraceWriter(ProfilerTraceWriter* writer) { _traceWriter = writer; }

    /// trunc(screenHeight × 20 / 1000): the default style's text size for a screen height in pixels.
    static int DefaultFontSize(int screenHeight);

private:
    bool OpenSection(std::string_view label, bool isSplit);
    void CloseSection(bool isDumpToConsole);
    void DumpSection(const Section& section, int depth, std::string& out) const;

    bool _isShowAccumulated = true;
    Section* _rootSection = nullptr;
    Section* _currSection = nullptr;
    std::vector<std::unique_ptr<Section>> _sectionStore;
    ObjectPool<Section*> _sectionPool;
    // Begins refused while the pool was empty and not yet matched by an end, by the open section depth:
    // each refused begin swallows one later end.
    int _ignoredBegins = 0;
    int _ignoredBeginsTotal = 0;
    std::string _outputString;
    ProfilerTraceWriter* _traceWriter = nullptr;
};

} // namespace KorvaEngine
