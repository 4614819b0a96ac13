/*
 * Holds one static table of corrections keyed by transform pointer and answers which pose a
 * transform is drawn with. Set only appends; the first lookup after it sorts the table and merges
 * duplicates, so later lookups can binary search. The pose queries all go through CorrectionFor,
 * which climbs from the transform to its parents.
 */
#include "engine/render/DrawPoses.h"

#include "engine/scene/Transform.h"

#include <algorithm>

namespace Orvel
{
namespace
{
struct Entry
{
    const Transform* root = nullptr;
    unsigned version = 0;
    unsigned order = 0;
    glm::mat4 correction{1.0f};
};

struct Table
{
    std::vector<Entry> entries;
    bool sorted = true;
};

Table& TheTable()
{
    static Table table;
    return table;
}

bool ByRoot(const Entry& a, const Entry& b)
{
    return a.root < b.root;
}
bool ByRootThenOrder(const Entry& a, const Entry& b)
{
    return a.root != b.root ? a.root < b.root : a.order < b.order;
}
} // namespace

void DrawPoses::Clear()
{
    Table& table = TheTable();
    table.entries.clear();
    table.sorted = true;
}

void DrawPoses::Set(const Transform& root, const glm::mat4& correction)
{
    Table& table = TheTable();
    // The version is captured here and compared at lookup. The size before the push numbers the
    // entry, because std::sort alone would not keep entries of one root in order.
    table.entries.push_back({&root, root.Version(), static_cast<unsigned>(table.entries.size()), correction});
    table.sorted = false;
}

const glm::mat4* DrawPoses::CorrectionFor(const Transform& t)
{
    Table& table = TheTable();
    if (table.entries.empty())
        return nullptr;
    if (!table.sorted)
    {
        // Later entries for a root replace earlier ones: keep the last of each run.
        std::sort(table.entries.begin(), table.entries.end(), ByRootThenOrder);
        // Walking backwards makes unique keep the last entry of each run and pack the survivors at
        // the back. From an empty table, setting A, B, A sorts to A0, A2, B1; the erase drops A0
        // and leaves A2, B1.
        auto last = std::unique(table.entries.rbegin(), table.entries.rend(),
                                [](const Entry& a, const Entry& b) { return a.root == b.root; });
        table.entries.erase(table.entries.begin(), last.base());
        table.sorted = true;
    }
    for (const Transform* at = &t; at; at = at->Parent())
    {
        Entry key;
        key.root = at;
        const auto it = std::lower_bound(table.entries.begin(), table.entries.end(), key, ByRoot);
        // The nearest ancestor with an entry decides. If its version has moved on, the search ends
        // with null and corrections higher up are not tried. The pointer leads into the vector, so
        // it must be used before the next Set or Clear.
        if (it != table.entries.end() && it->root == at)
            return it->version == at->Version() ? &it->correction : nullptr;
    }
    return nullptr;
}

glm::mat4 DrawPoses::WorldMatrix(const Transform& t)
{
    const glm::mat4* correction = CorrectionFor(t);
    // The correction is in world space, so it multiplies from the left, after the local-to-world
    // step.
    return correction ? *correction * t.LocalToWorld() : t.LocalToWorld();
}

glm::vec3 DrawPoses::Position(const Transform& t)
{
    const glm::mat4* correction = CorrectionFor(t);
    return correction ? glm::vec3(*correction * glm::vec4(t.Position(), 1.0f)) : t.Position();
}

glm::quat DrawPoses::Rotation(const Transform& t)
{
    const glm::mat4* correction = CorrectionFor(t);
    return correction ? glm::normalize(glm::quat_cast(glm::mat3(*correction)) * t.Rotation()) : t.Rotation();
}

glm::mat4 DrawPoses::Correction(const Transform& t)
{
    const glm::mat4* correction = CorrectionFor(t);
    return correction ? *correction : glm::mat4(1.0f);
}

int DrawPoses::Count()
{
    return static_cast<int>(TheTable().entries.size());
}

} // namespace Orvel
