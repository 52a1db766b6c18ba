// The GUI: the component under the pointer, button looks, click dispatch
// (also from a handler that clears its own list), text fields and scroll bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/OmegaGUI.h"
#include "platform/Text.h"
#include "support/PlatformHarness.h"

namespace {

// A font with the bitmap font's kind of map (no Latin letters) that records what it draws.
class TFakeFont : public TGUIFont {
public:
    struct TCall { int X, Y; std::string Text; };
    std::vector<TCall> Calls;
    void GUITextOut(int x, int y, const std::string& cp1251, uint32_t) override { Calls.push_back({x, y, cp1251}); }
    int GUITextWidth(const std::string& cp1251) override { return 10 * static_cast<int>(cp1251.size()); }
    int GUITextHeight(const std::string&) override { return 20; }
    bool GUIHasChar(unsigned char c) override
    {
        return (c >= 32 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126) || c >= 0xC0 || c == 0xA8 ||
               c == 0xB8;
    }
};

struct TGui : ::testing::Test {
    TPlatformHarness H;
    TFakeFont Font;
    TOmegaGUI Gui{H.Screen};
    TOmegaGUIList List{Gui};
    void SetUp() override { Gui.Font = &Font; }
    TOmegaButton* Button(float x, float y, std::function<void()> click = nullptr)
    {
        TOmegaButton* b = List.AddButton();
        b->X = x;
        b->Y = y;
        b->Width = 100;
        b->Height = 40;
        b->OnClick = std::move(click);
        return b;
    }
    void Click(int x, int y)
    {
        Gui.MouseMove(x, y);
        Gui.MouseDown(x, y);
        Gui.MouseUp(x, y);
    }
};

// Stands in for a picture: only its identity matters for the looks.
TImageListItem* const Normal = reinterpret_cast<TImageListItem*>(0x10);
TImageListItem* const Hover = reinterpret_cast<TImageListItem*>(0x20);
TImageListItem* const Pressed = reinterpret_cast<TImageListItem*>(0x30);

} // namespace

TEST_F(TGui, ComponentsGetIdsAndTheOneUnderThePointer)
{
    TOmegaButton* a = Button(0, 0);
    TOmegaButton* b = Button(50, 20);   // overlaps a; made later, so on top
    EXPECT_EQ(a->ID, 1);
    EXPECT_EQ(b->ID, 2);
    EXPECT_EQ(a->Caption, "1");   // a new button shows its number until a builder clears it
    Gui.MouseMove(10, 10);
    EXPECT_EQ(Gui.MouseOverID, a->ID);
    Gui.MouseMove(60, 30);
    EXPECT_EQ(Gui.MouseOverID, b->ID);
    b->Visible = false;
    Gui.Update();
    EXPECT_EQ(Gui.MouseOverID, a->ID);
    a->Enabled = false;
    Gui.Update();
    EXPECT_EQ(Gui.MouseOverID, 0);
    Gui.MouseMove(400, 400);
    EXPECT_EQ(Gui.MouseOverID, 0);
}

TEST_F(TGui, NewScreensButtonUnderTheRestingPointerIsHoveredAtOnce)
{
    Button(0, 0);
    Gui.MouseMove(20, 20);
    List.Clear();
    EXPECT_EQ(Gui.MouseOverID, 0);   // the freed button is forgotten
    TOmegaButton* fresh = Button(10, 10);
    Gui.Update();
    EXPECT_EQ(Gui.MouseOverID, fresh->ID);
}

TEST_F(TGui, ButtonLooks)
{
    TOmegaButton* b = Button(0, 0);
    b->SetImage(0, Normal, 0);
    b->SetImage(1, Hover, 1);
    EXPECT_EQ(b->VisualState(Gui), 0);
    Gui.MouseMove(10, 10);
    EXPECT_EQ(b->VisualState(Gui), 1);
    Gui.MouseDown(10, 10);
    EXPECT_EQ(b->VisualState(Gui), 0) << "held without a pressed look: the normal look";
    Gui.MouseUp(10, 10);
    EXPECT_EQ(b->VisualState(Gui), 1);
    b->SetImage(2, Pressed, 0);
    Gui.MouseDown(10, 10);
    EXPECT_EQ(b->VisualState(Gui), 2);
    Gui.MouseMove(300, 300);
    EXPECT_EQ(b->VisualState(Gui), 0);
    Gui.MouseUp(300, 300);

    TOmegaButton* toggle = Button(200, 0);   // a toggle: no look of its own under the pointer
    toggle->SetImage(0, Normal, 1);
    Gui.MouseMove(210, 10);
    EXPECT_EQ(toggle->VisualState(Gui), 0);
}

TEST_F(TGui, ClickIsPressAndReleaseOverTheSameComponent)
{
    int a = 0, b = 0;
    Button(0, 0, [&] { ++a; });
    Button(0, 100, [&] { ++b; });
    Click(10, 10);
    EXPECT_EQ(a, 1);
    Gui.MouseDown(10, 10);
    Gui.MouseMove(10, 110);
    Gui.MouseUp(10, 110);
    Gui.MouseDown(500, 500);
    Gui.MouseUp(10, 10);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(TGui, HandlerMayClearItsOwnList)
{
    // A screen change from a button: the leave handler frees every component,
    // the enter handler builds new ones. Dispatch must not touch the old button.
    int clicks = 0;
    TOmegaButton* next = nullptr;
    Button(0, 0);
    Button(0, 100, [&] {
        ++clicks;
        List.Clear();
        next = Button(0, 100);
    });
    Button(0, 200);
    Click(10, 110);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(List.Count(), 1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(Gui.PressedID, 0);

    // The same through the window's events, with the GUI active.
    Gui.Activate();
    next->OnClick = [&] {
        ++clicks;
        List.Clear();
    };
    Application.InjectMouseMove(10, 110);
    Application.InjectMouseButton(TMouseButton::mbLeft, 10, 110, true);
    Application.InjectMouseButton(TMouseButton::mbLeft, 10, 110, false);
    Application.ProcessEvents();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(List.Count(), 0);
    Gui.Deactivate();
}

TEST_F(TGui, TextFieldTakesMappedCharactersUpToItsLength)
{
    TOmegaEdit* edit = List.AddEdit();
    edit->X = 0;
    edit->Y = 0;
    edit->Width = 200;
    edit->Height = 30;
    edit->MaxLength = 12;
    Gui.Activate();
    Application.InjectText("Abc");   // Latin letters are not in the font's map
    Application.ProcessEvents();
    EXPECT_EQ(edit->Text, "") << "not focused yet";

    Application.InjectMouseMove(5, 5);
    Application.InjectMouseButton(TMouseButton::mbLeft, 5, 5, true);
    Application.InjectMouseButton(TMouseButton::mbLeft, 5, 5, false);
    Application.ProcessEvents();
    ASSERT_TRUE(edit->Focused());
    const struct Case {
        const char* Typed;
        const char* Text;
    } cases[] = {
        {"Abc", ""},
        {"Ваня", "Ваня"},
        {"x1 Ё", "Ваня1 Ё"},
        {"ёжик€", "Ваня1 Ёёжик"},
        {"ЙЦ", "Ваня1 ЁёжикЙ"},   // the 12th character fits, the 13th does not
    };
    for (const Case& c : cases) {
        Application.InjectText(c.Typed);
        Application.ProcessEvents();
        EXPECT_EQ(edit->Text, c.Text) << c.Typed;
    }
    EXPECT_EQ(text::Utf8Length(edit->Text), 12u);
    Gui.Deactivate();
    Application.InjectText("1");
    Application.ProcessEvents();
    EXPECT_EQ(text::Utf8Length(edit->Text), 12u) << "an inactive GUI takes no text";
}

TEST_F(TGui, FocusStaysUntilAnotherFieldIsClicked)
{
    int editClicks = 0;
    TOmegaEdit* first = List.AddEdit();
    first->Width = 100;
    first->Height = 30;
    first->OnClick = [&] { ++editClicks; };
    TOmegaEdit* second = List.AddEdit();
    second->Y = 100;
    second->Width = 100;
    second->Height = 30;
    Button(300, 0);
    Click(10, 10);
    EXPECT_TRUE(first->Focused());
    EXPECT_EQ(editClicks, 1);
    Click(310, 10);   // a button: focus stays
    Click(700, 500);  // nothing: focus stays
    EXPECT_TRUE(first->Focused());
    Click(10, 110);
    EXPECT_FALSE(first->Focused());
    EXPECT_TRUE(second->Focused());
    second->ReleaseFocus();
    EXPECT_EQ(Gui.Focus, nullptr);
    Click(10, 10);
    List.Clear();
    EXPECT_EQ(Gui.Focus, nullptr) << "a freed field is forgotten";
}

TEST_F(TGui, TextFieldDrawsItsCaretOnlyWhileFocused)
{
    TOmegaEdit* edit = List.AddEdit();
    edit->X = 100;
    edit->Y = 50;
    edit->Width = 200;
    edit->Height = 40;
    edit->Text = "Вася";
    edit->CursorText = "_";
    edit->CursorPos = 5;
    Gui.Draw();
    ASSERT_EQ(Font.Calls.size(), 1u);
    EXPECT_EQ(Font.Calls[0].X, 103);   // 3 px right of the left edge
    EXPECT_EQ(Font.Calls[0].Y, 60);    // centred: (40 - 20) / 2
    EXPECT_EQ(Font.Calls[0].Text, text::Utf8ToCp1251("Вася"));
    Font.Calls.clear();
    edit->SetFocus();
    Gui.Draw();
    ASSERT_EQ(Font.Calls.size(), 2u);
    EXPECT_EQ(Font.Calls[1].Text, "_");
    EXPECT_EQ(Font.Calls[1].X, 103 + 40);   // after CursorPos - 1 = 4 characters
    Font.Calls.clear();
    edit->CursorText = "";
    Gui.Draw();
    EXPECT_EQ(Font.Calls.size(), 1u);
}

TEST_F(TGui, ScrollBarFollowsThePointer)
{
    TOmegaScrollBar* bar = List.AddScrollBar();
    bar->X = 100;
    bar->Y = 0;
    bar->Width = 120;
    bar->Height = 20;
    bar->Min = 0;
    bar->Max = 5;
    int changes = 0;
    bar->OnChange = [&] { ++changes; };
    Gui.MouseMove(100 + 48, 10);
    Gui.MouseDown(100 + 48, 10);
    EXPECT_EQ(bar->Position, 2);
    Gui.MouseMove(100 + 200, 10);   // dragged past its end
    EXPECT_EQ(bar->Position, 5);
    Gui.MouseUp(300, 10);
    Gui.MouseMove(100, 10);
    EXPECT_EQ(bar->Position, 5) << "released: no longer follows";
    EXPECT_EQ(changes, 2);
    bar->SetPosition(-4);
    EXPECT_EQ(bar->Position, 0);
}
