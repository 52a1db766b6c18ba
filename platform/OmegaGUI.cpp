/*
 * Runs the on-screen controls: buttons, text fields and scroll bars that live in lists, draw
 * themselves through the screen and react to the mouse and typed text. TOmegaGUI keeps pointers to
 * the lists in the order they were made, which is the drawing order and, reversed, the order of
 * hit tests. A list owns its components; the GUI only refers to them for focus, drag, press and
 * hover, and Clear takes those references back through Forget. A list calls its GUI when it is
 * destroyed, so the GUI has to outlive its lists.
 */
#include "platform/OmegaGUI.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Forms.h"
#include "platform/OmegaImageList.h"
#include "platform/OmegaScreen.h"
#include "platform/Text.h"

namespace {

void DrawPicture(TOmegaScreen& screen, TImageListItem* item, int tile, float x, float y, int w, int h,
                 int blendMode = 0)
{
    if (!item)
        return;
    TDrawParams p;
    p.BlendMode = blendMode;
    if (w > 0 && h > 0)
        item->DrawBox(screen, x, y, static_cast<float>(w), static_cast<float>(h), tile, p);
    else
        item->DrawEx(screen, x, y, tile, p);
}

} // namespace

bool TOmegaGUIComponent::Contains(int x, int y) const
{
    // The right and bottom edges are outside: at X 10 with Width 5 the columns 10 to 14 count, so
    // touching neighbours do not both claim a pixel.
    return x >= X && y >= Y && x < X + Width && y < Y + Height;
}

// ---- TOmegaButton ----

void TOmegaButton::SetImage(int state, TImageListItem* item, int tile)
{
    if (state < 0 || state > 2)
        return;
    Images[state] = item;
    Tiles[state] = tile;
}

// Picks the picture: 1 under the mouse, 2 while pressed there, 0 otherwise. Sliding off while
// holding goes back to 0. A missing picture 1 or 2 gives 0, so a button with only its first
// picture still draws.
int TOmegaButton::VisualState(const TOmegaGUI& gui) const
{
    if (!Enabled)
        return 0;
    if (gui.MouseOverID != ID)
        return 0;
    if (gui.MouseHeld && gui.PressedID == ID)
        return Images[2] ? 2 : 0;
    return Images[1] ? 1 : 0;
}

void TOmegaButton::Draw(TOmegaGUI& gui)
{
    int state = VisualState(gui);
    if (!Images[state])
        state = 0;
    DrawPicture(gui.Screen, Images[state], Tiles[state], X, Y, Width, Height);
    if (!Caption.empty() && gui.Font) {
        const std::string text = text::Utf8ToCp1251(Caption);
        const int tw = gui.Font->GUITextWidth(text), th = gui.Font->GUITextHeight(" ");
        gui.Font->GUITextOut(static_cast<int>(X) + (Width - tw) / 2, static_cast<int>(Y) + (Height - th) / 2, text,
                             gui.Font->GUIColor());
    }
}

// ---- TOmegaEdit ----

bool TOmegaEdit::Focused() const
{
    return GUI && GUI->Focus == this;
}

void TOmegaEdit::SetFocus()
{
    if (GUI)
        GUI->Focus = this;
}

void TOmegaEdit::ReleaseFocus()
{
    if (GUI && GUI->Focus == this)
        GUI->Focus = nullptr;
}

void TOmegaEdit::SetImage(TImageListItem* item, int tile)
{
    Image = item;
    Tile = tile;
}

// Appends typed characters one by one, skipping those with a code below 32 and those the font
// lacks. The loop counts on NextCodePoint moving i on even when it returns a negative value.
void TOmegaEdit::TypeText(const std::string& utf8)
{
    TGUIFont* font = GUI ? GUI->Font : nullptr;
    size_t i = 0;
    while (i < utf8.size()) {
        const int cp = text::NextCodePoint(utf8, i);
        if (cp < 0)
            continue;
        const int c = text::CodePointToCp1251(cp);
        if (c < 32)
            continue;
        if (font && !font->GUIHasChar(static_cast<unsigned char>(c)))
            continue;
        // Counted in characters, not bytes: a Cyrillic letter takes two bytes in UTF-8, so a limit
        // of 10 lets 20 such bytes in. A MaxLength of 0 sets no limit.
        if (MaxLength > 0 && text::Utf8Length(Text) >= static_cast<size_t>(MaxLength))
            continue;
        Text += text::Cp1251ToUtf8(std::string(1, static_cast<char>(c)));
    }
}

void TOmegaEdit::Draw(TOmegaGUI& gui)
{
    DrawPicture(gui.Screen, Image, Tile, X, Y, Width, Height);
    TGUIFont* font = gui.Font;
    if (!font)
        return;
    const uint32_t color = TextColor ? TextColor : font->GUIColor();
    const std::string text = text::Utf8ToCp1251(Text);
    const int th = font->GUITextHeight(" ");
    const int tx = static_cast<int>(X) + TextOffsetX;
    const int ty = static_cast<int>(Y) + (Height - th) / 2;
    if (!text.empty())
        font->GUITextOut(tx, ty, text, color);
    if (Focused() && !CursorText.empty()) {
        // CursorPos counts from 1 and names the character the cursor stands before; code page 1251
        // has one byte a character, so substr can cut by it. For "abc", 1 gives 0, 3 gives 2, and
        // 9 is held to 3, the end.
        const size_t before = static_cast<size_t>(std::clamp(CursorPos - 1, 0, static_cast<int>(text.size())));
        const int cx = tx + (before > 0 ? font->GUITextWidth(text.substr(0, before)) : 0);
        font->GUITextOut(cx, ty, text::Utf8ToCp1251(CursorText), color);
    }
}

// ---- TOmegaScrollBar ----

void TOmegaScrollBar::SetImage(int index, TImageListItem* item, int tile, int blendMode)
{
    if (index < 0 || index > 3)
        return;
    Images[index] = item;
    Tiles[index] = tile;
    BlendModes[index] = blendMode;
}

void TOmegaScrollBar::SetPosition(int position)
{
    // Min and Max may come in either order; std::clamp needs the lower one first.
    position = std::clamp(position, std::min(Min, Max), std::max(Min, Max));
    if (position == Position)
        return;
    Position = position;
    // A copy, since the handler may replace OnChange or free this bar; nothing of the bar is
    // touched after the call.
    auto handler = OnChange;
    if (handler)
        handler();
}

void TOmegaScrollBar::SetPositionFromX(int x)
{
    if (Width <= 0)
        return;
    // With X 10, Width 200 and a range of 0 to 100, x 60 gives 0.25 and position 25. Beyond either
    // side of the bar the value stops at that end, which a drag relies on.
    const double f = std::clamp((x - X) / static_cast<double>(Width), 0.0, 1.0);
    SetPosition(Min + static_cast<int>(std::lround(f * (Max - Min))));
}

void TOmegaScrollBar::Draw(TOmegaGUI& gui)
{
    DrawPicture(gui.Screen, Images[0], Tiles[0], X, Y, Width, Height, BlendModes[0]);
    if (TImageListItem* fill = Images[3]; fill && Max > Min) {
        // The filled part is the picture cropped on its right at the position.
        const double f = std::clamp((Position - Min) / static_cast<double>(Max - Min), 0.0, 1.0);
        // The bar does not own the item and others may draw it too, so TileWidth is changed for
        // this one draw and put back. A CellWidth of 200 at 0.25 gives 50; at 0 the fill is not
        // drawn.
        const int full = fill->TileWidth;
        fill->TileWidth = static_cast<int>(std::lround(fill->CellWidth * f));
        if (fill->TileWidth > 0)
            DrawPicture(gui.Screen, fill, Tiles[3], X, Y, Width, Height, BlendModes[3]);
        fill->TileWidth = full;
    }
    if (ShowValue && gui.Font) {
        const std::string value = std::to_string(Position);
        const int tw = gui.Font->GUITextWidth(value), th = gui.Font->GUITextHeight(" ");
        gui.Font->GUITextOutPlain(static_cast<int>(X) + (Width - tw) / 2, static_cast<int>(Y) + (Height - th) / 2, value);
    }
}

// ---- TOmegaGUIList ----

TOmegaGUIList::TOmegaGUIList(TOmegaGUI& gui) : GUI(gui)
{
    GUI.AddList(this);
}

TOmegaGUIList::~TOmegaGUIList()
{
    Clear();
    GUI.RemoveList(this);
}

template <class T> T* TOmegaGUIList::Add()
{
    auto item = std::make_unique<T>();
    T* raw = item.get();
    // One counter serves all lists, so an ID names one component within the whole GUI.
    raw->ID = GUI.NextID();
    raw->GUI = &GUI;
    FItems.push_back(std::move(item));
    return raw;
}

TOmegaButton* TOmegaGUIList::AddButton()
{
    TOmegaButton* b = Add<TOmegaButton>();
    b->Caption = std::to_string(b->ID);
    return b;
}

TOmegaEdit* TOmegaGUIList::AddEdit() { return Add<TOmegaEdit>(); }

TOmegaScrollBar* TOmegaGUIList::AddScrollBar() { return Add<TOmegaScrollBar>(); }

void TOmegaGUIList::Clear()
{
    // Out of the list first, so nothing walks a half-freed list.
    std::vector<std::unique_ptr<TOmegaGUIComponent>> items;
    // The components are freed at the end of this function, after Forget, which still reads their
    // ID, has run for each.
    items.swap(FItems);
    for (const auto& c : items)
        GUI.Forget(c.get());
}

// ---- TOmegaGUI ----

TOmegaGUI::TOmegaGUI(TOmegaScreen& screen) : Screen(screen) {}

TOmegaGUI::~TOmegaGUI()
{
    if (FActive)
        Deactivate();
    if (Application.GUI == this)
        Application.GUI = nullptr;
}

void TOmegaGUI::Activate()
{
    FActive = true;
    Application.GUI = this;
    SDL_StartTextInput();
}

void TOmegaGUI::Deactivate()
{
    // Drops a press or drag in progress, so it does not resume at the next Activate. SDL has one
    // switch for text input, so an outgoing GUI is to be deactivated before the next is activated.
    FActive = false;
    MouseHeld = false;
    PressedID = 0;
    FDragging = nullptr;
    SDL_StopTextInput();
}

void TOmegaGUI::AddList(TOmegaGUIList* list)
{
    FLists.push_back(list);
}

void TOmegaGUI::RemoveList(TOmegaGUIList* list)
{
    FLists.erase(std::remove(FLists.begin(), FLists.end(), list), FLists.end());
}

int TOmegaGUI::NextID() { return FNextID++; }

void TOmegaGUI::Forget(TOmegaGUIComponent* c)
{
    if (!c)
        return;
    if (Focus == c)
        Focus = nullptr;
    if (FDragging == c)
        FDragging = nullptr;
    if (PressedID == c->ID)
        PressedID = 0;
    if (MouseOverID == c->ID)
        MouseOverID = 0;
}

void TOmegaGUI::Draw()
{
    for (TOmegaGUIList* list : FLists)
        for (int i = 0; i < list->Count(); ++i) {
            TOmegaGUIComponent* c = list->Item(i);
            if (c->Visible)
                c->Draw(*this);
        }
}

TOmegaGUIComponent* TOmegaGUI::ComponentAt(int x, int y) const
{
    // Runs against the drawing order, so the topmost hit wins. Hidden and disabled components are
    // passed over, and the mouse reaches what lies under them.
    for (auto l = FLists.rbegin(); l != FLists.rend(); ++l)
        for (int i = (*l)->Count() - 1; i >= 0; --i) {
            TOmegaGUIComponent* c = (*l)->Item(i);
            if (c->Visible && c->Enabled && c->Contains(x, y))
                return c;
        }
    return nullptr;
}

TOmegaGUIComponent* TOmegaGUI::ComponentByID(int id) const
{
    if (id == 0)
        return nullptr;
    for (TOmegaGUIList* list : FLists)
        for (int i = 0; i < list->Count(); ++i)
            if (list->Item(i)->ID == id)
                return list->Item(i);
    return nullptr;
}

void TOmegaGUI::Update()
{
    TOmegaGUIComponent* c = ComponentAt(MouseX, MouseY);
    MouseOverID = c ? c->ID : 0;
}

void TOmegaGUI::MouseMove(int x, int y)
{
    MouseX = x;
    MouseY = y;
    Update();
    // Follows x alone, so the drag goes on when the mouse leaves the bar.
    if (MouseHeld && FDragging)
        FDragging->SetPositionFromX(x);
}

void TOmegaGUI::MouseDown(int x, int y)
{
    MouseX = x;
    MouseY = y;
    Update();
    MouseHeld = true;
    // Null on empty ground, where both casts below give null too: a press there leaves the focus
    // as it is.
    TOmegaGUIComponent* c = ComponentAt(x, y);
    PressedID = c ? c->ID : 0;
    if (auto* edit = dynamic_cast<TOmegaEdit*>(c))
        edit->SetFocus();
    if (auto* bar = dynamic_cast<TOmegaScrollBar*>(c)) {
        FDragging = bar;
        bar->SetPositionFromX(x);
    }
}

void TOmegaGUI::MouseUp(int x, int y)
{
    MouseX = x;
    MouseY = y;
    MouseHeld = false;
    FDragging = nullptr;
    Update();
    // A click needs press and release on the same component. The press is cleared before any
    // handler runs, so it does not outlive its release.
    const int pressed = PressedID;
    PressedID = 0;
    TOmegaGUIComponent* c = ComponentAt(x, y);
    if (!c || c->ID != pressed)
        return;
    // The handler may free this very component and its whole list (a screen
    // change): call a copy and touch nothing afterwards.
    std::function<void()> handler = c->OnClick;
    if (handler)
        handler();
}

void TOmegaGUI::TextInput(const std::string& utf8)
{
    if (Focus && Focus->Enabled)
        Focus->TypeText(utf8);
}
