#pragma once
// Hands out increasing integer ids: 0, 1, 2 and so on, until Reset. Main thread only.

namespace KorvaEngine
{

class SimpleIntegerIdGenerator
{
public:
    /// The next id (then the one after it is prepared).
    int _pNew() { return _next++; }
    /// Starts again at 0.
    void Reset() { _next = 0; }

private:
    int _next = 0;
};

} // namespace KorvaEngine
