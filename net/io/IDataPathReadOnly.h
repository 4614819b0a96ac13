#pragma once
// Read access to a data path: the place of a value inside an object graph, as a list of elements that
// are named members or list positions.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace KorvaEngine
{

class DataPath;

class IDataPathReadOnly
{
public:
    virtual ~IDataPathReadOnly() = default;

    /// The elements' texts: member names, or the decimal text of a list position.
    virtual const std::vector<std::string>& _pElements() const = 0;
    /// One per element: the list position, or none for a named member.
    virtual const std::vector<std::optional<int>>& _pIndices() const = 0;
    /// The text form ("stats.items[2].name").
    virtual const std::string& _pFullPath() const = 0;
    /// The elements from startIndex on, `length` of them (all the rest when negative), cut at the end.
    virtual DataPath Subpath(int startIndex, int length = -1) const = 0;
};

} // namespace KorvaEngine
