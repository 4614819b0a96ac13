#pragma once
// A page of the debug menu: a title, a grid of buttons (the first, "...", steps back) and an information
// area that shows a text or draws custom content. Menus are stacked by KorvaDebugMenuManager; a menu is
// showing with its depth in the stack, or hidden with depth -1. Main thread only.
//
// Focus navigation: the menu is a blocking, vertically scrolling d-pad screen whose elements are its
// buttons; the manager puts the top menu of its stack on its navigator and tells it when the buttons
// change (OnDpadUIButtonsChanged).

#include "devtools/debugmenu/KorvaDebugMenuButton.h"

#include "core/action_queue/SimpleIntegerIdGenerator.h"
#include "core/events/AutoEvent.h"
#include "core/extensions/Rect.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KorvaEngine
{

class KorvaDebugMenu : public DpadUI::IScreen
{
public:
    static constexpr const char* NEW_LINE = "\n\r";
    static constexpr const char* TAB = "\t";
    static constexpr const char* DOUBLE_TAB = "\t\t";
    static constexpr const char* BACK_BUTTON_TEXT = "...";
    static constexpr const char* REFRESH_BUTTON_TEXT = "Refresh Info";

    using DTextFunction = std::function<std::string()>;
    using DDrawInfoAreaGUI = std::function<void(const Rect& area)>;

    explicit KorvaDebugMenu(std::string menuName);
    ~KorvaDebugMenu() override;
    KorvaDebugMenu(const KorvaDebugMenu&) = delete;
    KorvaDebugMenu& operator=(const KorvaDebugMenu&) = delete;

    /// Adds a button the menu then owns; returns it (a button already listed is not added twice).
    KorvaDebugMenuButton* AddButton(std::unique_ptr<KorvaDebugMenuButton> button);
    KorvaDebugMenuButton* AddButton(std::string text, KorvaDebugMenuButton::DAction onPress);
    KorvaDebugMenuButton* AddButton(KorvaDebugMenuButton::DTextFunction getText,
                                    KorvaDebugMenuButton::DAction onPress);
    /// A button that opens menu.
    KorvaDebugMenuButton* AddButton(KorvaDebugMenu& navigateTo);
    /// Removes and frees a button of this menu; nothing for one it does not hold.
    void RemoveButton(const KorvaDebugMenuButton* button);
    /// Removes every button, then adds a fresh "..." button.
    void RemoveAllButtons();
    KorvaDebugMenuButton* FindButtonByNavigateTo(const KorvaDebugMenu* menu) const;
    int _pButtonCount() const { return static_cast<int>(_debugMenuButtons.size()); }
    KorvaDebugMenuButton& Button(int index) const
    {
        return *_debugMenuButtons[static_cast<std::size_t>(index)];
    }
    /// The button with this label, or none.
    KorvaDebugMenuButton* FindButtonByText(const std::string& text) const;

    void AddInfoTextFunction(DTextFunction textFunction, bool addTextRefreshButton = true);
    void AddInfoAreaFunction(DDrawInfoAreaGUI drawInfoArea) { _drawInfoAreaGUI = std::move(drawInfoArea); }
    /// The text function's current result (empty without one).
    std::string _pInfoText() const
    {
        return _refreshTextAreaFunction ? _refreshTextAreaFunction() : std::string();
    }
    /// Shows text once; the menu's own text function is used again at the next refresh.
    void _pInfoText(std::string text);
    const std::string& _pDebugText() const { return _debugText; }
    bool _pHasTextDefined() const { return _hasTextDefined; }

    const std::string& _pDebugMenuName() const { return _debugMenuName; }
    /// The title shown (pages that browse change it).
    const std::string& _pTitle() const { return _title; }
    void _pTitle(std::string title) { _title = std::move(title); }
    bool _pIsShowing() const { return _isShowing; }
    bool _pIsSingleColumn() const { return _isSingleColumn; }
    void _pIsSingleColumn(bool value) { _isSingleColumn = value; }
    int _pColumnCount() const;
    int _pRowCount() const;
    const Rect& _pButtonRect() const { return _buttonRect; }
    const Rect& _pTextContentRect() const { return _textContentRect; }

    void Show(int menuDepth);
    void Hide();
    std::string GenerateButtonId();

    AutoEvent<KorvaDebugMenu&>& _pOnShown() { return _onShown; }
    AutoEvent<KorvaDebugMenu&>& _pOnHidden() { return _onHidden; }

    // As a d-pad screen.
    int _pElementCount() const override { return _pButtonCount(); }
    DpadUI::IElement* GetElement(int i) override;
    DpadUI::IElement* _pInitialFocusElement() override { return nullptr; }
    int _pDepth() const override { return _menuDepth; }
    bool _pIsBlocking() const override { return true; }
    bool _pIsScrollingHorizontal() const override { return false; }
    bool _pIsScrollingVertical() const override { return true; }
    bool GetBlockingElementDepth(int& blockingElementDepth) override
    {
        blockingElementDepth = -1;
        return false;
    }
    void OnElementGainedFocus(DpadUI::IElement*) override {}
    void OnElementLostFocus(DpadUI::IElement*) override {}

    virtual void OnGUI();
    virtual void RecalculateSizes();
    virtual void OnPreShow() {}
    virtual void OnShown() {}
    virtual void OnHidden() {}
    virtual void RefreshText();
    virtual void DrawButtons();
    virtual void DrawInfoText();

protected:
    void RefreshButtonRect();
    /// Opens a scrolling child region for the information area, in the manager's information style
    /// (monospace text at the screen's scale); returns what BeginChild returned. Always pair with
    /// EndInfoChild.
    static bool BeginInfoChild(const char* id, const Rect& area);
    static void EndInfoChild();

    glm::vec2 _infoScrollPosition{0.0f};
    glm::vec2 _buttonScrollPosition{0.0f};
    Rect _textContentRect{};

private:
    std::string _debugMenuName;
    std::string _title;
    std::vector<std::unique_ptr<KorvaDebugMenuButton>> _debugMenuButtons;
    // Removed buttons are freed at the start of the next draw, not at once: a button's own press may
    // remove it (pages rebuild their buttons), and the press still runs on it.
    std::vector<std::unique_ptr<KorvaDebugMenuButton>> _retiredButtons;
    std::vector<KorvaDebugMenuButton*> _drawButtonsScratch;
    SimpleIntegerIdGenerator _buttonIdGenerator;
    DTextFunction _refreshTextAreaFunction;
    DDrawInfoAreaGUI _drawInfoAreaGUI;
    std::string _debugText;
    bool _hasTextDefined = false;
    Rect _buttonRect{};
    bool _isShowing = false;
    bool _isSingleColumn = false;
    int _menuDepth = -1;
    AutoEvent<KorvaDebugMenu&> _onShown;
    AutoEvent<KorvaDebugMenu&> _onHidden;
};

} // namespace KorvaEngine
