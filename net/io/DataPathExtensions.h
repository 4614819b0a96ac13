#pragma once
// Reads, writes and types the value a data path names. The walk starts at a registered object (only its
// members registered in the engine's type registry are reachable) or at a JSON value, and steps into a
// named member (a registered field or property, or a key of a JSON object) or into a list position (only
// of a list value). Any step that is not possible ends the walk with none; nothing is logged for it.

#include "core/extensions/ExtensionsMembers.h"
#include "net/io/IDataPathReadOnly.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace KorvaEngine::DataPathExtensions
{

/// The value at the path, in the registry's field encoding; none when a step is not possible or the
/// path is empty.
std::optional<nlohmann::json> GetValue(const IDataPathReadOnly& dataPath,
                                       const Extensions::MemberTarget& rootObject);
std::optional<nlohmann::json> GetValue(const IDataPathReadOnly& dataPath, const nlohmann::json& rootObject);

/// Stores newValue at the path. False, with nothing changed, when a step is not possible, the path is
/// empty, or the member refuses the value (that refusal logs one error line).
bool SetValue(const IDataPathReadOnly& dataPath, const Extensions::MemberTarget& rootObject,
              const nlohmann::json& newValue);
bool SetValue(const IDataPathReadOnly& dataPath, nlohmann::json& rootObject, const nlohmann::json& newValue);

/// The type name ("float", "list<int>") of what the path names on objects of rootType: a list position
/// gives the element type of a list type, a name the member type of a registered type; none when a step
/// is not possible.
std::optional<std::string> GetType(const IDataPathReadOnly& dataPath, const Orvel::TypeInfo& rootType);

} // namespace KorvaEngine::DataPathExtensions
