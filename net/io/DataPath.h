#pragma once
// The place of a value inside an object graph: a member of a member, an element of a list. Its text form
// joins named members with "." and writes list positions as "[" + index + "]" ("stats.items[2].name").
// A plain value; DataPathExtensions reads, writes and types what a path names.

#include "net/io/IDataPathReadOnly.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KorvaEngine
{

class DataPath : public IDataPathReadOnly
{
public:
    static constexpr const char* LOG_TAG = "[DataPath] ";

    DataPath() = default;
    /// Parses a text form: spaces are dropped, the text is split at every "." and "[", a trailing "]" is
    /// cut from each part; a part that reads as an integer is a list position, any other (also an empty
    /// one) a named member.
    explicit DataPath(std::string_view text);

    /// Appends a named member (index none) or a list position whose element text is `elem`.
    void Add(const std::string& elem, std::optional<int> index = std::nullopt);
    /// Appends a list position.
    void Add(int index);
    /// Removes the last element; nothing happens on an empty path.
    void RemoveLast();

    bool _pIsEmpty() const { return _elements.empty(); }
    int _pCount() const { return static_cast<int>(_elements.size()); }

    const std::vector<std::string>& _pElements() const override { return _elements; }
    const std::vector<std::optional<int>>& _pIndices() const override { return _indices; }
    const std::string& _pFullPath() const override { return _fullPath; }
    DataPath Subpath(int startIndex, int length = -1) const override;

    DataPath operator+(const std::string& name) const;
    DataPath operator+(int index) const;
    /// The path without its last `count` elements (path - 1 drops the last one; the operand is unchanged).
    DataPath operator-(int count) const;

    bool operator==(const DataPath& other) const { return _fullPath == other._fullPath; }

private:
    std::vector<std::string> _elements;
    std::vector<std::optional<int>> _indices;
    std::string _fullPath;
};

} // namespace KorvaEngine
