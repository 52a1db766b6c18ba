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
    // The font's own colour (ARGB): text fields draw their text in it.
    virtual uint32_t GUIColor() { return 0xFFFFFFFF; }
    // Drawing in the font's own colours (a scroll bar's value).
    virtual void GUITextOutPlain(int x, int y, const std::string& cp1251) { GUITextOut(x, y, cp1251, GUIColor()); }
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
    TOmegaGUI* GUI = nullptr;      // set when a list adds it
};

// A picture button: one image per state (0 normal, 1 under the pointer, 2 pressed).
// Without a pressed image the button shows its normal look while held; without
// a state 1 image it shows its normal look under the pointer.
class TOmegaButton : public TOmegaGUIComponent {
public:
    std::string Caption;           // UTF-8; drawn centred with the GUI font when not empty (a new button's is its ID)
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
    std::string CursorText = "|";  // the caret's text (UTF-8); empty hides it
    int CursorPos = 0;             // the caret stands after CursorPos - 1 characters
    int TextOffsetX = 3;           // text starts this far right of the left edge, centred vertically
    uint32_t TextColor = 0;        // ARGB; 0 = the font's own colour
    bool Focused() const;
    void SetFocus();
    void ReleaseFocus();
    void SetImage(TImageListItem* item, int tile);
    // Appends a typed UTF-8 text character by character: a character is taken
    // only if it has a code page 1251 form the font has, and while the text is
    // shorter than MaxLength.
    void TypeText(const std::string& utf8);
    void Draw(TOmegaGUI& gui) override;
    TImageListItem* Image = nullptr;
    int Tile = 0;
};

// A horizontal scroll bar: image 0 is its background, image 3 the filled part
// (up to the position, drawn with BlendModes[3]), and its value is drawn in
// the middle with the GUI font. Pressing or dragging on it sets the position.
class TOmegaScrollBar : public TOmegaGUIComponent {
public:
    int Min = 0, Max = 100, Position = 0;
    bool ShowValue = true;
    std::function<void()> OnChange;
    void SetImage(int index, TImageListItem* item, int tile, int blendMode = 0);
    void SetPosition(int position);        // clamped to Min..Max; OnChange when it changes
    void SetPositionFromX(int x);          // the position under a pointer at x
    void Draw(TOmegaGUI& gui) override;
    TImageListItem* Images[4] = {nullptr, nullptr, nullptr, nullptr};
    int Tiles[4] = {0, 0, 0, 0};
    int BlendModes[4] = {0, 0, 0, 0};
};

// One list of components; clearing it frees them all.
class TOmegaGUIList {
public:
    explicit TOmegaGUIList(TOmegaGUI& gui);
    ~TOmegaGUIList();
    TOmegaGUIList(const TOmegaGUIList&) = delete;
    TOmegaGUIList& operator=(const TOmegaGUIList&) = delete;
    TOmegaButton* AddButton();
    TOmegaEdit* AddEdit();
    TOmegaScrollBar* AddScrollBar();
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    TOmegaGUIComponent* Item(int i) const { return FItems[static_cast<size_t>(i)].get(); }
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
    explicit TOmegaGUI(TOmegaScreen& screen);
    ~TOmegaGUI();
    TOmegaGUI(const TOmegaGUI&) = delete;
    TOmegaGUI& operator=(const TOmegaGUI&) = delete;
    TOmegaScreen& Screen;
    TGUIFont* Font = nullptr;

    // Activating hooks the GUI to the application's events (and starts text input).
    void Activate();
    void Deactivate();
    bool Active() const { return FActive; }

    void Draw();
    // Works out the component under the last pointer position.
    void Update();
    int MouseOverID = 0;

    // Events, delivered by the application while active (client coordinates).
    // A click is a press and a release over the same component; it fires OnClick then.
    void MouseMove(int x, int y);
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);
    void TextInput(const std::string& utf8);

    int MouseX = 0, MouseY = 0;
    bool MouseHeld = false;
    int PressedID = 0;             // the component the mouse button went down on
    TOmegaEdit* Focus = nullptr;   // the text field that takes typed text

    // List side.
    void AddList(TOmegaGUIList* list);
    void RemoveList(TOmegaGUIList* list);
    int NextID();
    void Forget(TOmegaGUIComponent* c);
    // The topmost visible, enabled component at a point (the last created wins).
    TOmegaGUIComponent* ComponentAt(int x, int y) const;
    TOmegaGUIComponent* ComponentByID(int id) const;

private:
    bool FActive = false;
    int FNextID = 1;
    std::vector<TOmegaGUIList*> FLists;
    TOmegaScrollBar* FDragging = nullptr;
};
