#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TOmegaScreen;
class TImageListItem;
class TOmegaGUI;

// What the GUI needs of a text renderer: the game's bitmap font implements it.
// Texts here are code page 1251 bytes.
class TGUIFont {
public:
    virtual ~TGUIFont() = default;
    virtual void GUITextOut(int x, int y, const std::string& cp1251, uint32_t argb) = 0;
    virtual int GUITextWidth(const std::string& cp1251) = 0;
    virtual int GUITextHeight(const std::string& cp1251) = 0;
    // A text field accepts a typed character only if the font has it.
    virtual bool GUIHasChar(unsigned char cp1251) = 0;
};

class TOmegaGUIComponent {
public:
    virtual ~TOmegaGUIComponent() = default;
    int ID = 0;                    // 1, 2, ... per GUI; 0 means none
    float X = 0, Y = 0;
    int Width = 0, Height = 0;
    bool Visible = true, Enabled = true;
    std::function<void()> OnClick;
    bool Contains(int x, int y) const;
    virtual void Draw(TOmegaGUI& gui) = 0;
};

// A picture button: one image per state (0 normal, 1 under the pointer, 2 pressed).
// Without a pressed image the button shows its normal look while held.
class TOmegaButton : public TOmegaGUIComponent {
public:
    std::string Caption;           // UTF-8; drawn centred with the GUI font when not empty
    void SetImage(int state, TImageListItem* item, int tile);
    int VisualState(const TOmegaGUI& gui) const;   // 0, 1 or 2: what Draw shows now
    void Draw(TOmegaGUI& gui) override;
    TImageListItem* Images[3] = {nullptr, nullptr, nullptr};
    int Tiles[3] = {0, 0, 0};
};

// A one-line text field. It takes typed characters while focused (a click
// focuses it); it does not act on Backspace, Enter or Escape: screens do.
class TOmegaEdit : public TOmegaGUIComponent {
public:
    std::string Text;              // UTF-8
    int MaxLength = 0;             // characters; 0 = no limit
    std::string CursorText = "|";  // the caret's text; empty hides it
    int CursorPos = 0;
    int TextOffsetX = 3;           // text starts this far right of the left edge, centred vertically
    bool Focused() const;
    void SetFocus();
    void ReleaseFocus();
    void SetImage(TImageListItem* item, int tile);
    // Appends a typed UTF-8 text character by character through the font's filter and MaxLength.
    void TypeText(const std::string& utf8);
    void Draw(TOmegaGUI& gui) override;
    TImageListItem* Image = nullptr;
    int Tile = 0;
};

// A horizontal scroll bar with its value drawn in the middle.
class TOmegaScrollBar : public TOmegaGUIComponent {
public:
    int Min = 0, Max = 100, Position = 0;
    std::function<void()> OnChange;
    void Draw(TOmegaGUI& gui) override;
};

// One list of components; clearing it frees them all.
class TOmegaGUIList {
public:
    explicit TOmegaGUIList(TOmegaGUI& gui);
    ~TOmegaGUIList();
    TOmegaButton* AddButton();
    TOmegaEdit* AddEdit();
    TOmegaScrollBar* AddScrollBar();
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    TOmegaGUIComponent* Item(int i) const { return FItems[i].get(); }
    TOmegaGUI& GUI;
private:
    template <class T> T* Add();
    std::vector<std::unique_ptr<TOmegaGUIComponent>> FItems;
};

// The GUI: draws its lists' components, tracks the one under the pointer and
// dispatches clicks. While active it receives the window's mouse and text events.
// A click handler may clear the very list its button is in: dispatch touches
// nothing after the handler returns.
class TOmegaGUI {
public:
    TOmegaGUI(TOmegaScreen& screen);
    ~TOmegaGUI();
    TOmegaScreen& Screen;
    TGUIFont* Font = nullptr;

    void Activate();
    void Deactivate();
    bool Active() const { return FActive; }

    void Draw();
    // Works out the component under the last pointer position.
    void Update();
    int MouseOverID = 0;

    // Events, delivered by the application while active (client coordinates).
    void MouseMove(int x, int y);
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);
    void TextInput(const std::string& utf8);

    int MouseX = 0, MouseY = 0;
    bool MouseHeld = false;
    int PressedID = 0;
    TOmegaEdit* Focus = nullptr;

    // List side.
    void AddList(TOmegaGUIList* list);
    void RemoveList(TOmegaGUIList* list);
    int NextID();
    void Forget(TOmegaGUIComponent* c);
    TOmegaGUIComponent* ComponentAt(int x, int y) const;

private:
    bool FActive = false;
    int FNextID = 1;
    std::vector<TOmegaGUIList*> FLists;
};
