#pragma once
// The input elements of one screen, gathered once: a button element for every button control under the
// screen's object, then a generic element for every other interactive control (inactive objects
// included, each group in hierarchy order), added to the controls' objects where missing. The screen
// uses it to disable all its input at once, and to act on or find its buttons. Controls added later are
// not picked up. Main thread only.

#include "core/events/RequestSource.h"
#include "engine/scene/Object.h"

#include <functional>
#include <vector>

namespace Orvel
{
class GameObject;
}
class ScreenInputElementBase;

class ScreenInputElements
{
public:
    /// The owner of a collection: gives the scene object under which the elements are found.
    class IScreen
    {
    public:
        virtual ~IScreen() = default;
        virtual Orvel::GameObject* _pScreenObject() const = 0;
    };

    using DElementAction = std::function<void(ScreenInputElementBase&)>;
    using DElementPredicate = std::function<bool(ScreenInputElementBase&)>;

    static constexpr const char* LOG_TAG = "[ScreenInputElements] ";

    /// Finds (and adds where missing) the owner's elements; a none owner logs an error and leaves the
    /// collection empty.
    explicit ScreenInputElements(IScreen* screen);

    /// Adds (true) or withdraws (false) the request of context that every element's input be disabled.
    void RequestDisableElements(bool wantDisabled, const KorvaEngine::RequestSource& context);
    /// Calls action on every element still alive, in list order (nothing for a none action).
    void ForEachElement(const DElementAction& action) const;
    /// The first element still alive that pred accepts, or null (null for a none pred).
    ScreenInputElementBase* FindElement(const DElementPredicate& pred) const;

    /// The same, visiting only elements that are a T.
    template <typename T> void ForEachElement(const std::function<void(T&)>& action) const
    {
        if (!action)
            return;
        ForEachElement(
            [&](ScreenInputElementBase& element)
            {
                if (T* typed = dynamic_cast<T*>(&element))
                    action(*typed);
            });
    }
    template <typename T> T* FindElement(const std::function<bool(T&)>& pred) const
    {
        if (!pred)
            return nullptr;
        return dynamic_cast<T*>(FindElement(
            [&](ScreenInputElementBase& element)
            {
                T* typed = dynamic_cast<T*>(&element);
                return typed && pred(*typed);
            }));
    }

    std::size_t _pCount() const { return _elements.size(); }

private:
    void FindElements();

    IScreen* _screen = nullptr;
    std::vector<Orvel::Ref<ScreenInputElementBase>> _elements;
};
