// The menu screens as a player meets them: the real form, headless, frame by
// frame, with scripted keys, clicks and typing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "menus/MenuDecorations.h"
#include "menus/MenuScreens.h"
#include "menus/ScoreService.h"
#include "platform/Text.h"
#include "shell/SettingsFile.h"
#include "support/GameDriver.h"
#include "support/LocalHttpServer.h"

namespace {

// A settings file with `names` as its profiles, the first one current.
std::string ConfigWithProfiles(const std::vector<std::string>& names, int current = 0)
{
    TSettings s;
    // The high score table is global, so it is reset before it is copied; otherwise scores that an
    // earlier test inserted would be written into the new file.
    ResetHighScores();
    s.HighScores = HighScores;
    s.ProfileCount = static_cast<int>(names.size());
    s.CurrentProfile = current;
    for (size_t i = 0; i < names.size(); ++i) {
        s.Profiles[i].Name = names[i];
        // Every slot gets its own value (10, 11, 12 and so on), so a test can tell whether a value
        // moved along with its name; DeleteMovesTheValuesWithTheNames relies on these numbers.
        s.Profiles[i].Value = static_cast<int>(i) + 10;
    }
    // `current` must be an index into `names`. With no names there is nothing to index, so
    // PlayerName keeps its default.
    if (!names.empty()) s.PlayerName = names[static_cast<size_t>(current)];
    return WriteSettings(s);
}

// Parses the file on disk into a fresh TSettings, so a test compares what was really written and
// not the globals in memory. The two differ on purpose in some tests, such as cancelling the
// options.
TSettings ReadSaved(TGameDriver& game)
{
    TSettings s;
    ReadSettings(game.ReadFile("Config.cfg"), s);
    return s;
}

class Menus : public ::testing::Test {
protected:
    std::unique_ptr<TGameDriver> game;

    // Starts with a settings file (none when empty) and runs the logo to its end.
    void StartAfterLogo(const std::string& config, TDriverOptions options = {})
    {
        // The caller's Start is overridden, because the settings file has to lie in the driver's
        // directory before the form starts and reads it.
        options.Start = false;
        game.reset();   // one driver at a time: it owns the working directory
        // make_unique builds the new driver before the assignment frees the old one, so without
        // the reset above two drivers would exist at once.
        game = std::make_unique<TGameDriver>(options);
        if (!config.empty()) game->WriteFile("Config.cfg", config);
        // A failed ASSERT in a helper returns from the helper and not from the test, so the test
        // body still runs on after it.
        ASSERT_TRUE(game->Start()) << (game->Messages.empty() ? "" : game->Messages[0]);
        // Long enough for the logo to end. The state that follows depends on the file: the main
        // menu when it holds a profile, the first name entry when there is none.
        game->Frames(385);
    }
    void StartOnMainMenu(const std::vector<std::string>& profiles = {"Иван"}, int current = 0)
    {
        StartAfterLogo(ConfigWithProfiles(profiles, current));
        ASSERT_EQ(game->State(), gsMainMenu);
        game->Frame();
    }
    // Asks the current driver on each call, so it stays right after StartAfterLogo has replaced
    // `game` in the middle of a test.
    TForm1& F() { return game->Form(); }
    // The index is a slot in the list of the screen now shown, so one number means different
    // buttons on different screens. An unused slot can hold null.
    TOmegaButton* Button(int i) { return F().FButtons[static_cast<size_t>(i)]; }
    void ClickButton(int i)
    {
        // The button is looked up at the moment of the click and hit in its centre, so tests need
        // no coordinates and a moved button is still found.
        TOmegaButton* b = Button(i);
        ASSERT_NE(b, nullptr) << "button " << i;
        game->Click(static_cast<int>(b->X) + b->Width / 2, static_cast<int>(b->Y) + b->Height / 2);
    }
    void ClickEdit()
    {
        ASSERT_NE(F().FEdit, nullptr);
        // Ten pixels in from the left edge at half height, which lands inside the field whatever
        // text it holds.
        game->Click(static_cast<int>(F().FEdit->X) + 10, static_cast<int>(F().FEdit->Y) + F().FEdit->Height / 2);
    }
    // A key released, then one frame to act on it.
    void Press(int key)
    {
        game->KeyPress(key);
        game->Frame();
    }
    // What was played since the last call.
    std::vector<std::string> Sounds()
    {
        // Reading also empties the log, so a bare Sounds() call in a test throws away what was
        // played before the step under test.
        std::vector<std::string> out = game->PlayLog();
        game->ClearPlayLog();
        return out;
    }
    using Log = std::vector<std::string>;
};

} // namespace

// ---- Main menu ----

TEST_F(Menus, MainMenuButtonsReachTheirScreens)
{
    struct TCase {
        int button;
        int state;
        Log sounds;
    };
    const TCase cases[] = {
        {1, gsOptions, {"check"}},
        {2, gsHighScores, {"check"}},
        {3, gsHelp, {"check"}},
        {5, gsExitGame, {"check"}},
        {7, gsProfileList, {"check"}},
    };
    StartOnMainMenu();
    for (const TCase& c : cases) {
        // Drops the sounds of the start or of the previous round's Escape, so that the comparison
        // below sees this click alone.
        Sounds();
        ClickButton(c.button);
        EXPECT_EQ(game->State(), c.state) << "button " << c.button;
        EXPECT_EQ(Sounds(), c.sounds) << "button " << c.button;
        game->Frame();
        Press(vk::Escape);
        // ASSERT and not EXPECT: the next round's button numbers have a meaning on the main menu
        // only, so going on from another screen would test nothing.
        ASSERT_EQ(game->State(), gsMainMenu) << "Escape from " << c.state;
        game->Frame();
    }
}

TEST_F(Menus, MainMenuStartButtonStartsARace)
{
    StartOnMainMenu();
    Sounds();
    ClickButton(0);
    EXPECT_EQ(game->State(), gsRace);
    // Checks just that "check" is absent, so whatever else the start of a race plays does not
    // matter here.
    for (const std::string& s : Sounds()) EXPECT_NE(s, "check") << "the start plays no check";
}

TEST_F(Menus, MainMenuLinksOpenTheirShortcutsAndStay)
{
    StartOnMainMenu();
    // Neither shortcut file exists yet at these first two clicks. The files are written
    // afterwards, so the same buttons are tried both without and with them.
    ClickButton(6);
    ClickButton(4);
    EXPECT_TRUE(game->Opened.empty()) << "a missing shortcut opens nothing";
    game->WriteFile("website.url", "[InternetShortcut]\r\nURL=http://www.kestrun.example/\r\n");
    game->WriteFile("moregames.url", "[InternetShortcut]\r\nURL=http://more.kestrun.example/\r\n");
    Sounds();
    ClickButton(6);
    ClickButton(4);
    EXPECT_EQ(game->State(), gsMainMenu);
    EXPECT_EQ(Sounds(), (Log{"check", "check"}));
    // ASSERT guards the indexing below. The order follows the clicks: button 6 opened the web site
    // first, then button 4 the other games.
    ASSERT_EQ(game->Opened.size(), 2u);
    EXPECT_NE(game->Opened[0].find("www.kestrun.example"), std::string::npos) << game->Opened[0];
    EXPECT_NE(game->Opened[1].find("more.kestrun.example"), std::string::npos) << game->Opened[1];
}

TEST_F(Menus, EscapeOnTheMainMenuAsksToExit)
{
    StartOnMainMenu();
    Sounds();
    Press(vk::Escape);
    EXPECT_EQ(game->State(), gsExitGame);
    // The key adds its own "check2" ahead of the "check" that a click on the exit button plays
    // alone.
    EXPECT_EQ(Sounds(), (Log{"check2", "check"}));
}

// ---- Help ----

TEST_F(Menus, HelpPagesTurnWithinOneToFour)
{
    StartOnMainMenu();
    ClickButton(3);
    ASSERT_EQ(game->State(), gsHelp);
    // Reads the picture through the form on each call, so it shows the page after a turn; "?"
    // stands for a screen without a picture and makes the comparison fail instead of crashing.
    auto page = [&] { return F().FMenuScreen->Image ? F().FMenuScreen->Image->Name : "?"; };
    EXPECT_EQ(page(), "scr_help");
    Sounds();
    ClickButton(2);   // "b_prev" on page 1: only the sound
    EXPECT_EQ(F().FHelpPage, 1);
    EXPECT_EQ(Sounds(), Log{"check"});
    // Four clicks from page 1 lead to 2, 3, 4 and 4 again: the last click is held at the end but
    // still plays its sound.
    for (const char* expected : {"scr_help2", "scr_help3", "scr_help4", "scr_help4"}) {
        ClickButton(1);
        game->Frame();
        EXPECT_EQ(page(), expected);
        EXPECT_EQ(Sounds(), Log{"check"});
    }
    EXPECT_EQ(F().FHelpPage, 4);
    ClickButton(2);
    EXPECT_EQ(page(), "scr_help3");
    // Depth and position are checked after several turns, since a page turn must change the
    // picture and leave the screen where it was.
    EXPECT_EQ(F().FMenuScreen->Z, 500);
    EXPECT_FLOAT_EQ(F().FMenuScreen->X, 166);

    Sounds();
    Press(vk::Escape);
    EXPECT_EQ(game->State(), gsMainMenu);
    EXPECT_EQ(Sounds(), Log{"check2"});
    game->Frame();
    ClickButton(3);
    // The help was left on page 3 above, so a 1 here shows that entering the screen resets the
    // page.
    EXPECT_EQ(F().FHelpPage, 1) << "the help always opens on its first page";
    ClickButton(0);
    EXPECT_EQ(game->State(), gsMainMenu);
}

// ---- Exit question ----

TEST_F(Menus, ExitQuestionNoAndEscapeGoBack)
{
    StartOnMainMenu();
    ClickButton(5);
    game->Frame();
    Sounds();
    Press(vk::Escape);
    EXPECT_EQ(game->State(), gsMainMenu);
    EXPECT_EQ(Sounds(), Log{"check2"});
    game->Frame();
    // Asked a second time because Escape has already closed the question; "no" needs a fresh one,
    // and its sound is "check" where Escape plays "check2".
    ClickButton(5);
    game->Frame();
    Sounds();
    ClickButton(1);
    EXPECT_EQ(game->State(), gsMainMenu);
    EXPECT_EQ(Sounds(), Log{"check"});
}

TEST_F(Menus, ExitQuestionYesSavesAndGoesToTheExitScreenSilently)
{
    // Each way of answering gets its own start, because "yes" ends with the form closed.
    for (const bool byEnter : {false, true}) {
        StartOnMainMenu();
        // The start wrote this file itself, so it is removed first; finding it again at the end
        // proves that answering "yes" saved the settings.
        std::filesystem::remove(game->Dir() + "/Config.cfg");
        ClickButton(5);
        game->Frame();
        Sounds();
        if (byEnter)
            Press(vk::Return);
        else
            ClickButton(0);
        EXPECT_EQ(game->State(), gsExitScreen) << byEnter;
        EXPECT_TRUE(Sounds().empty()) << byEnter;
        EXPECT_TRUE(game->FileExists("Config.cfg")) << byEnter;
        // Without an exit screen configuration the game closes at once.
        EXPECT_TRUE(F().Closed()) << byEnter;
    }
}

TEST_F(Menus, ExitQuestionYesGoesThroughTheExitAdvertisementWhenOneIsDue)
{
    struct TCase {
        bool adsOn;
        int showTime;
        int zone;   // -1: no zone entered
    };
    // Of the values tried, 5 and -1 lead to the advertisement in zone 1, while 0 and -2 skip it,
    // and so does 5 when advertisements are off.
    const TCase cases[] = {{false, 5, -1}, {true, 0, -1}, {true, -2, -1}, {true, 5, 1}, {true, -1, 1}};
    for (const TCase& c : cases) {
        StartOnMainMenu();
        ClickButton(5);
        game->Frame();
        // Set after the question is open and in every round, since the start makes a new form and
        // the values have to be in place when "yes" is clicked.
        AdsOn = c.adsOn;
        F().FAdShowTimeExit = c.showTime;
        // A known value before the click, so a 1 afterwards can only have been entered by the
        // answer.
        F().FAdZone = -1;
        ClickButton(0);
        EXPECT_EQ(F().FAdZone, c.zone) << c.adsOn << " " << c.showTime;
        if (c.zone == 1)
            game->Frame();   // nothing arrives and the wait time is 0
        EXPECT_EQ(game->State(), gsExitScreen);
    }
}

// ---- Options ----

TEST_F(Menus, OptionsApplyKeepsAndSavesTheNewValues)
{
    StartOnMainMenu();
    ClickButton(1);
    ASSERT_EQ(game->State(), gsOptions);
    game->Frame();
    Sounds();
    ClickButton(5);   // music off
    EXPECT_FALSE(MusicOn);
    // The order matters: the music stops at once, before the button's own sound and long before
    // Apply.
    EXPECT_EQ(Sounds(), (Log{"stop:menumusic", "check"}));
    ClickButton(4);   // volume up twice
    ClickButton(4);
    ClickEdit();
    game->TypeText("Ура");
    game->Frame();
    EXPECT_EQ(F().FEdit->Text, "Ура");
    ClickButton(0);
    EXPECT_EQ(game->State(), gsMainMenu);
    // Two clicks from step 0 give 2. Apply leaves the same values in the globals and in the file,
    // which is read back below.
    EXPECT_EQ(VolumeStep, 2);
    EXPECT_FALSE(MusicOn);
    EXPECT_EQ(AddInfo, "Ура");
    const TSettings saved = ReadSaved(*game);
    EXPECT_FALSE(saved.MusicOn);
    EXPECT_EQ(saved.VolumeStep, 2);
    EXPECT_EQ(saved.AddInfo, "Ура");
}

TEST_F(Menus, OptionsCancelAndEscapeRestoreButSaveTheOnScreenValues)
{
    for (const bool byEscape : {false, true}) {
        StartOnMainMenu();
        ClickButton(1);
        game->Frame();
        ClickButton(5);   // music off: stops at once
        ClickButton(4);   // volume 1
        ClickEdit();
        game->TypeText("Доп");
        game->Frame();
        // Discards the "stop:menumusic" of the toggle, so the "music:menumusic" searched for below
        // must come from leaving the screen.
        Sounds();
        if (byEscape)
            Press(vk::Escape);
        else
            ClickButton(1);
        EXPECT_EQ(game->State(), gsMainMenu);
        // Memory goes back to the values from before the screen opened, while the file further
        // down holds the edited ones: volume step 0 here and 1 there.
        EXPECT_TRUE(MusicOn) << byEscape;
        EXPECT_EQ(VolumeStep, 0) << byEscape;
        EXPECT_EQ(AddInfo, "") << byEscape;
        const Log sounds = Sounds();
        // Searches the log instead of comparing it whole, because the two ways out may play other
        // sounds around the music.
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), "music:menumusic"), sounds.end())
            << "the music plays again";
        // The file got what the screen showed when it was left.
        const TSettings saved = ReadSaved(*game);
        EXPECT_FALSE(saved.MusicOn) << byEscape;
        EXPECT_EQ(saved.VolumeStep, 1) << byEscape;
        EXPECT_EQ(saved.AddInfo, "Доп") << byEscape;
    }
}

TEST_F(Menus, OptionsMusicOffOnEntryToggledOnThenCancelledStopsAgain)
{
    StartOnMainMenu();
    // Changed before the options open, so that "off" is the value the screen goes back to on
    // cancel.
    MusicOn = false;
    ClickButton(1);
    game->Frame();
    Sounds();
    ClickButton(5);
    EXPECT_TRUE(MusicOn);
    EXPECT_EQ(Sounds(), (Log{"music:menumusic", "check"}));
    // Cancel undoes the toggle in both senses: the flag is false again and the music that the
    // toggle had started is stopped.
    ClickButton(1);
    EXPECT_FALSE(MusicOn);
    const Log sounds = Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "stop:menumusic"), sounds.end());
}

TEST_F(Menus, FullScreenSwitchesOnlyOnApplyWhenTheOptionChanged)
{
    struct TCase {
        int toggles;
        bool apply;
        bool fullScreenAfter;
    };
    // One toggle then cancel leaves things alone; two toggles bring the option back to where it
    // began, so Apply has nothing to switch; one toggle then Apply switches to full screen.
    const TCase cases[] = {{1, false, false}, {2, true, false}, {1, true, true}};
    for (const TCase& c : cases) {
        StartOnMainMenu();
        ClickButton(1);
        game->Frame();
        for (int i = 0; i < c.toggles; ++i) ClickButton(2);
        EXPECT_FALSE(F().OmegaScreen1.FullScreen()) << "a toggle alone never switches";
        ClickButton(c.apply ? 0 : 1);
        EXPECT_EQ(F().OmegaScreen1.FullScreen(), c.fullScreenAfter) << c.toggles << c.apply;
        EXPECT_EQ(FullScreenOption, c.fullScreenAfter);
        // The wish and the mode in force must agree once the screen is left, whether by Apply or
        // by cancel.
        EXPECT_EQ(FullScreenApplied, c.fullScreenAfter);
    }
}

TEST_F(Menus, ToggleShowsTheOnOrOffPicture)
{
    StartOnMainMenu();
    ClickButton(1);
    game->Frame();
    // The pointer is kept across the click on purpose: the toggle swaps the picture inside the
    // same button object.
    TOmegaButton* full = Button(2);
    ASSERT_NE(full->Images[0], nullptr);
    EXPECT_EQ(full->Images[0]->Name, "b_off");
    EXPECT_EQ(full->Tiles[0], 1);
    EXPECT_EQ(full->Images[1], nullptr) << "no look of its own under the pointer";
    ClickButton(2);
    EXPECT_EQ(full->Images[0]->Name, "b_on");
    EXPECT_EQ(full->Tiles[0], 1);
    EXPECT_EQ(Button(5)->Images[0]->Name, "b_on") << "music is on";
}

TEST_F(Menus, VolumeStepsStayWithinZeroToFive)
{
    StartOnMainMenu();
    ClickButton(1);
    game->Frame();
    Sounds();
    // The step cannot fall below 0, yet the click still plays its sound.
    ClickButton(3);   // at 0
    EXPECT_EQ(VolumeStep, 0);
    EXPECT_EQ(Sounds(), Log{"check"});
    // Seven clicks from 0 would reach 7; the step stops at 5, and the bar's position has to follow
    // it.
    for (int i = 0; i < 7; ++i) ClickButton(4);
    EXPECT_EQ(VolumeStep, 5);
    EXPECT_EQ(F().FVolumeBar->Position, 5);
    game->Frame();
    // Step 5 is full volume. The test below finds 85 at step 2, so the scale is not a plain fifth
    // for each step.
    EXPECT_EQ(F().Sound3D.FindSound("check")->Volume, 100);
}

TEST_F(Menus, VolumeFromTheBarStaysAppliedAfterEscape)
{
    StartOnMainMenu();
    ClickButton(1);
    game->Frame();
    F().FVolumeBar->SetPosition(2);   // as a drag leaves it
    game->Frame();
    EXPECT_EQ(VolumeStep, 2);
    // After one frame the bar's position has become the global step and has reached the sounds:
    // step 2 plays at 85.
    EXPECT_EQ(F().Sound3D.FindSound("exp")->Volume, 85);
    Press(vk::Escape);
    // The step returns to 0 but the sounds keep 85, so for a while the global and the audible
    // volume differ; three more frames do not bring them together.
    EXPECT_EQ(VolumeStep, 0);
    game->Frames(3);
    EXPECT_EQ(F().Sound3D.FindSound("exp")->Volume, 85) << "until the options are shown again";
}

TEST_F(Menus, OptionsTextFieldCaretAndBackspace)
{
    StartOnMainMenu();
    // Two trailing signs, so the check below shows that all of them are stripped and not just the
    // last.
    AddInfo = "Бонус%%";
    ClickButton(1);
    EXPECT_EQ(F().FEdit->Text, "Бонус") << "shown without the trailing %";
    const std::string caret = F().FEdit->CursorText;
    // The same 70 frames are run before and after the click, so the click is the one thing that
    // can explain the blinking.
    game->Frames(70);
    EXPECT_EQ(F().FEdit->CursorText, caret) << "no blink before the field is clicked";
    // The field takes keys before it has been clicked; the click is needed for the blinking caret
    // alone.
    Press(vk::Back);
    EXPECT_EQ(F().FEdit->Text, "Бону");
    ClickEdit();
    bool blinked = false;
    // Compares on every frame and remembers a difference, since a single look at the end could
    // fall in the phase where the caret is back to its first form.
    for (int i = 0; i < 70; ++i) {
        game->Frame();
        blinked = blinked || F().FEdit->CursorText != caret;
    }
    EXPECT_TRUE(blinked);
    ClickButton(0);
    EXPECT_EQ(AddInfo, "Бону");
}

// ---- Profiles ----

TEST_F(Menus, FirstRunNameEntryTakesCyrillicAndRefusesLatin)
{
    // An empty string writes no settings file, so the form finds no profile and asks for a name.
    StartAfterLogo("");
    ASSERT_EQ(game->State(), gsFirstProfile);
    game->Frame();
    game->TypeText("Ivan");
    EXPECT_EQ(F().FEdit->Text, "") << "Latin letters are refused";
    Press(vk::Return);
    EXPECT_EQ(game->State(), gsFirstProfile) << "an empty name is refused";
    game->TypeText("   ");
    Press(vk::Return);
    EXPECT_EQ(game->State(), gsFirstProfile) << "a blank name is refused";
    EXPECT_EQ(F().FProfileCount, 0);
    // Two of the three spaces go and one stays, which is why the text checked below begins with a
    // space.
    Press(vk::Back);
    Press(vk::Back);
    game->TypeText("Иван  ");
    EXPECT_EQ(F().FEdit->Text, " Иван  ");
    Sounds();
    Press(vk::Return);
    EXPECT_EQ(game->State(), gsMainMenu);
    EXPECT_EQ(F().FProfileCount, 1);
    // The profile gets the name with the spaces at both ends cut off, while PlayerName takes the
    // field as typed.
    EXPECT_EQ(F().FProfiles[0].Name, "Иван");
    EXPECT_EQ(PlayerName, " Иван  ") << "the first-run name keeps its spaces";
    EXPECT_EQ(Sounds(), Log{"check"});
    const TSettings saved = ReadSaved(*game);
    EXPECT_EQ(saved.ProfileCount, 1);
    EXPECT_EQ(saved.Profiles[0].Name, "Иван");
}

TEST_F(Menus, TextFieldTakesTwelveCharacters)
{
    StartAfterLogo("");
    // Fourteen letters are typed; the last two, М and Н, are dropped and the first twelve stay.
    game->TypeText("АБВГДЕЖЗИЙКЛМН");
    EXPECT_EQ(F().FEdit->Text, "АБВГДЕЖЗИЙКЛ");
    ClickButton(0);
    EXPECT_EQ(game->State(), gsMainMenu);
    EXPECT_EQ(F().FProfiles[0].Name, "АБВГДЕЖЗИЙКЛ");
}

TEST_F(Menus, ProfileListButtonsAvailability)
{
    struct TCase {
        int profiles;
        bool up, down, add, del, back, select;
    };
    // Ten profiles fill the list, so adding is the one thing refused there. An empty list allows
    // adding and nothing else, not even going back.
    const TCase cases[] = {
        {0, false, false, true, false, false, false},
        {1, false, false, true, true, true, true},
        {2, true, true, true, true, true, true},
        {10, true, true, false, true, true, true},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> names;
        for (int i = 0; i < c.profiles; ++i) names.push_back("Игрок" + std::to_string(i));
        // StartOnMainMenu cannot be used here: it asserts the main menu, and a file without
        // profiles ends at the name entry.
        StartAfterLogo(ConfigWithProfiles(names));
        if (c.profiles == 0) {
            // No key or button passes the name entry without a name, so the states are switched by
            // hand to reach an empty list.
            F().LeaveState(gsFirstProfile);
            F().EnterState(gsMainMenu);
        }
        ASSERT_EQ(game->State(), gsMainMenu);
        ClickButton(7);
        ASSERT_EQ(game->State(), gsProfileList);
        game->Frames(2);
        const bool expected[] = {c.up, c.down, c.add, c.del, c.back, c.select};
        for (int i = 0; i < 6; ++i) {
            // Enabled and Visible are expected to agree, so a button that is not available is
            // neither drawn nor clickable.
            EXPECT_EQ(Button(i)->Enabled, expected[i]) << c.profiles << " profiles, button " << i;
            EXPECT_EQ(Button(i)->Visible, expected[i]) << c.profiles << " profiles, button " << i;
        }
        // A greyed "b_add" does nothing.
        ClickButton(2);
        EXPECT_EQ(game->State(), c.profiles < 10 ? gsAddProfile : gsProfileList) << c.profiles;
    }
}

TEST_F(Menus, ProfileListWithoutProfiles)
{
    StartAfterLogo(ConfigWithProfiles({}));
    F().LeaveState(gsFirstProfile);
    F().EnterState(gsMainMenu);
    ClickButton(7);
    game->Frame();
    // Leaving by Escape would put the player on the main menu without a name, so the list holds on
    // until there is a profile.
    Press(vk::Escape);
    EXPECT_EQ(game->State(), gsProfileList) << "Escape does nothing without a profile";
    Press(vk::Return);
    EXPECT_EQ(game->State(), gsProfileList);
    EXPECT_EQ(PlayerName, "");
}

TEST_F(Menus, ProfileListKeysMoveTheHighlightAndSelect)
{
    // The middle of three rows is current, which leaves the highlight room to move both ways.
    StartOnMainMenu({"Аня", "Боря", "Вова"}, 1);
    ClickButton(7);
    EXPECT_EQ(F().FMenuLine, 1) << "the list opens on the current profile";
    game->Frame();
    Sounds();
    Press(vk::Down);
    EXPECT_EQ(F().FMenuLine, 2);
    // A key that moves the highlight plays "check" twice; at the last row, where nothing moves, it
    // plays once. The "b_up" button below moves the row with a single "check".
    EXPECT_EQ(Sounds(), (Log{"check", "check"}));
    Press(vk::Down);
    EXPECT_EQ(F().FMenuLine, 2);
    EXPECT_EQ(Sounds(), Log{"check"});
    game->Frame();
    // The bar sits 13 pixels lower for each row, starting at 222: row 2 gives 248.
    EXPECT_FLOAT_EQ(F().FChooseLine->Y, 222 + 13 * 2);
    ClickButton(0);   // "b_up"
    EXPECT_EQ(F().FMenuLine, 1);
    EXPECT_EQ(Sounds(), Log{"check"});
    // From row 1 the first press reaches row 0 and the second is held there.
    Press(vk::Up);
    Press(vk::Up);
    EXPECT_EQ(F().FMenuLine, 0);
    Sounds();
    // Enter makes the highlighted row current but keeps the list open; the Escape that follows is
    // what leaves it and saves.
    Press(vk::Return);
    EXPECT_EQ(F().FCurrentProfile, 0);
    EXPECT_EQ(PlayerName, "Аня");
    EXPECT_EQ(Sounds(), (Log{"check2", "check"}));
    Press(vk::Escape);
    EXPECT_EQ(game->State(), gsMainMenu);
    EXPECT_EQ(ReadSaved(*game).CurrentProfile, 0) << "leaving the list saves";
}

TEST_F(Menus, AddProfileRefusesABlankName)
{
    StartOnMainMenu({"Аня"});
    ClickButton(7);
    ClickButton(2);
    ASSERT_EQ(game->State(), gsAddProfile);
    game->TypeText("  ");
    game->Frames(2);
    EXPECT_FALSE(Button(0)->Visible) << "spaces only grey out b_add";
    EXPECT_FALSE(Button(0)->Enabled);
    Press(vk::Return);
    EXPECT_EQ(game->State(), gsAddProfile);
    EXPECT_EQ(F().FProfileCount, 1);
    // The field already holds two spaces, so the full text is "  Дима "; the stored name is cut to
    // "Дима", and here PlayerName is cut too, unlike on the first run.
    game->TypeText("Дима ");
    game->Frames(2);
    EXPECT_TRUE(Button(0)->Visible);
    Sounds();
    ClickButton(0);
    EXPECT_EQ(game->State(), gsProfileList);
    EXPECT_EQ(Sounds(), (Log{"check", "check2"}));
    EXPECT_EQ(F().FProfileCount, 2);
    EXPECT_EQ(F().FProfiles[1].Name, "Дима");
    // A new profile goes to the end of the list and becomes current at once, and the file already
    // counts it before the list is left.
    EXPECT_EQ(F().FCurrentProfile, 1);
    EXPECT_EQ(PlayerName, "Дима");
    EXPECT_EQ(ReadSaved(*game).ProfileCount, 2);
    ClickButton(2);
    Press(vk::Escape);
    EXPECT_EQ(game->State(), gsProfileList);
    EXPECT_EQ(F().FProfileCount, 2);
}

TEST_F(Menus, DeleteRules)
{
    struct TCase {
        const char* what;
        std::vector<std::string> names;
        int current, line;
        std::vector<std::string> namesAfter;
        int currentAfter;
        std::string playerAfter;
    };
    // `line` is the row to delete. In the second case row 0 goes while row 2 is current: the
    // current index drops to 1 so that it still names В.
    const TCase cases[] = {
        {"the only profile", {"А"}, 0, 0, {}, 0, ""},
        {"a row above the current", {"А", "Б", "В"}, 2, 0, {"Б", "В"}, 1, "В"},
        {"the current, not last: the next becomes current", {"А", "Б", "В"}, 1, 1, {"А", "В"}, 1, "В"},
        {"the current last row: the previous becomes current", {"А", "Б", "В"}, 2, 2, {"А", "Б"}, 1, "Б"},
        {"a row below the current", {"А", "Б", "В"}, 0, 1, {"А", "В"}, 0, "А"},
        {"the last row, not current", {"А", "Б"}, 0, 1, {"А"}, 0, "А"},
    };
    for (const TCase& c : cases) {
        StartOnMainMenu(c.names, c.current);
        ClickButton(7);
        // The list opens on the current profile, so the row is set directly to delete a different
        // one.
        F().FMenuLine = c.line;
        game->Frame();
        ClickButton(3);
        ASSERT_EQ(game->State(), gsDeleteProfile) << c.what;
        game->Frame();
        ClickButton(0);
        EXPECT_EQ(game->State(), gsProfileList) << c.what;
        std::vector<std::string> names;
        for (int i = 0; i < F().FProfileCount; ++i) names.push_back(F().FProfiles[static_cast<size_t>(i)].Name);
        EXPECT_EQ(names, c.namesAfter) << c.what;
        EXPECT_EQ(F().FCurrentProfile, c.currentAfter) << c.what;
        EXPECT_EQ(PlayerName, c.playerAfter) << c.what;
        // Index of the last used slot before the deletion: with three names it is 2, whichever row
        // was deleted.
        const size_t emptied = c.names.size() - 1;
        EXPECT_EQ(F().FProfiles[emptied].Name, "") << c.what;
        // Deleting the last row shifts nothing, and its slot ends with value 1. For other rows the
        // slot keeps the value it had, which the next test checks.
        if (static_cast<size_t>(c.line) == emptied) {
            EXPECT_EQ(F().FProfiles[emptied].Value, 1) << c.what << ": the emptied last slot's value";
        }
    }
}

TEST_F(Menus, DeleteMovesTheValuesWithTheNames)
{
    StartOnMainMenu({"А", "Б", "В"});
    ClickButton(7);
    ClickButton(3);
    ClickButton(0);
    // The values start as 10, 11, 12. Deleting row 0 moves the others up one place: 11, 12, and
    // the third slot still holds 12.
    EXPECT_EQ(F().FProfiles[0].Value, 11);
    EXPECT_EQ(F().FProfiles[1].Value, 12);
    EXPECT_EQ(F().FProfiles[2].Value, 12) << "the slot emptied by the move keeps its value";
}

TEST_F(Menus, DeleteQuestionNoAndEscapeKeepTheProfile)
{
    StartOnMainMenu({"А", "Б"});
    ClickButton(7);
    ClickButton(3);
    game->Frame();
    Press(vk::Escape);
    EXPECT_EQ(game->State(), gsProfileList);
    ClickButton(3);
    ClickButton(1);
    EXPECT_EQ(game->State(), gsProfileList);
    EXPECT_EQ(F().FProfileCount, 2);
    ClickButton(3);
    // Drawing is switched on just for the third question, and two frames are run so that there is
    // a picture to save; the check is that saving succeeds, not what the picture shows.
    game->SetDrawing(true);
    game->Frames(2);
    ASSERT_TRUE(game->SaveFrame(game->Dir() + "/delete.png"));
}

// ---- High scores ----

TEST_F(Menus, HighScoresClearQuestionAndBack)
{
    StartOnMainMenu();
    const std::string fileBefore = game->ReadFile("Config.cfg");
    // 5000 beats the table's best of 1000, so the entry lands in row 0, where the checks below
    // look for it.
    InsertHighScore(5000, "Иван");
    ClickButton(2);
    ASSERT_EQ(game->State(), gsHighScores);
    game->Frame();
    ClickButton(0);
    ASSERT_EQ(game->State(), gsClearHighScores);
    game->Frame();
    Press(vk::Escape);
    EXPECT_EQ(game->State(), gsHighScores);
    EXPECT_EQ(HighScores[0].Score, "5000");
    ClickButton(0);
    ClickButton(1);   // "b_no"
    EXPECT_EQ(game->State(), gsHighScores);
    EXPECT_EQ(HighScores[0].Score, "5000");
    ClickButton(0);
    Sounds();
    ClickButton(0);   // "b_yes"
    EXPECT_EQ(game->State(), gsHighScores);
    // Back to the built-in first row, which shows that "yes" restored the default table and did
    // not just remove the new entry.
    EXPECT_EQ(HighScores[0].Score, "1000");
    EXPECT_EQ(HighScores[0].Name, "Юлмо");
    EXPECT_EQ(Sounds(), Log{"check"});
    ClickButton(2);
    EXPECT_EQ(game->State(), gsMainMenu);
    // The whole file is compared with the copy taken at the start, so even a rewrite with the
    // cleared table would show.
    EXPECT_EQ(game->ReadFile("Config.cfg"), fileBefore) << "neither screen writes the settings file";
}

TEST_F(Menus, HighScoresWebButtonOpensThePageSilently)
{
    StartOnMainMenu();
    ClickButton(2);
    game->Frame();
    Sounds();
    ClickButton(1);
    EXPECT_EQ(game->State(), gsHighScores);
    EXPECT_TRUE(Sounds().empty());
    ASSERT_EQ(game->Opened.size(), 1u);
    EXPECT_EQ(game->Opened[0], "http://scores.kestrun.example/cgi/version.pl?prg=Kestrun&show&type=0");
}

// ---- The three yes/no questions ----

TEST_F(Menus, QuestionScreensKeepTheirPicturesButtonsAndKeys)
{
    struct TButton {
        const char* picture;
        int x, y;
    };
    struct TCase {
        const char* what;
        int before;   // main menu button to the screen the question is asked from, -1: none
        int ask;      // that screen's button that asks
        int state, back;
        // A pointer to member is not bound to one form, so the table can be built once and applied
        // to the new form of each round. Two of the questions share FMenuScreen; clearing the
        // scores has its own field.
        TMenuScreen* TForm1::*field;
        const char* picture;
        const char* sprite;
        int z;
        TButton yes, no;
        bool ticksReset;
        bool yesGoesBack;   // else yes leaves for good
    };
    const TCase cases[] = {
        {"clear high scores", 2, 0, gsClearHighScores, gsHighScores, &TForm1::FClearHighScoresScreen,
         "scr_clearhiscr", "clearhiscr", 22, {"b_yes", 252, 339}, {"b_no", 404, 339}, false, true},
        {"exit", -1, 5, gsExitGame, gsMainMenu, &TForm1::FMenuScreen, "scr_ExitTheGame", "exitthegame", 500,
         {"b_yes", 252, 339}, {"b_no", 404, 339}, true, false},
        {"delete profile", 7, 3, gsDeleteProfile, gsProfileList, &TForm1::FMenuScreen, "scr_delete",
         "scr_Delete", 20, {"b_yes", 247, 349}, {"b_no", 403, 349}, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Two profiles are needed so that "no" can be seen to delete nothing and the list still
        // has a row after "yes".
        StartOnMainMenu({"А", "Б"});
        if (c.before >= 0) ClickButton(c.before);
        game->Frame();
        // Planted marks: a released key must be cleared by opening any of the three questions,
        // while the tick count of 77 goes to 0 for two of them and survives for the high scores
        // one.
        KeysReleased['Z'] = true;
        StateTicks = 77;
        ClickButton(c.ask);
        ASSERT_EQ(game->State(), c.state);
        EXPECT_FALSE(KeysReleased['Z']);
        EXPECT_EQ(StateTicks, c.ticksReset ? 0 : 77);

        TMenuScreen* screen = F().*c.field;
        ASSERT_NE(screen, nullptr);
        // The sprite is found by its own name, which is not the picture's, and has to be the very
        // object the form's field points to.
        EXPECT_EQ(game->FindSprite(c.sprite), screen);
        ASSERT_NE(screen->Image, nullptr);
        EXPECT_EQ(screen->Image->Name, c.picture);
        EXPECT_FLOAT_EQ(screen->X, 166);
        EXPECT_FLOAT_EQ(screen->Y, 164);
        EXPECT_EQ(screen->Z, c.z);
        // Two buttons and an empty slot 2 show that the buttons of the screen behind the question
        // are gone and cannot be clicked through it.
        EXPECT_EQ(F().FGUIList->Count(), 2);
        EXPECT_EQ(Button(2), nullptr);
        for (int i = 0; i < 2; ++i) {
            const TButton& want = i == 0 ? c.yes : c.no;
            ASSERT_NE(Button(i), nullptr);
            ASSERT_NE(Button(i)->Images[0], nullptr);
            EXPECT_EQ(Button(i)->Images[0]->Name, want.picture);
            EXPECT_FLOAT_EQ(Button(i)->X, want.x);
            EXPECT_FLOAT_EQ(Button(i)->Y, want.y);
        }

        // Escape and "no" go back where the question was asked; Enter answers
        // only the exit question (its own test).
        game->Frame();
        Sounds();
        Press(vk::Escape);
        EXPECT_EQ(game->State(), c.back);
        EXPECT_EQ(Sounds(), Log{"check2"});
        game->Frame();
        ClickButton(c.ask);
        game->Frame();
        Sounds();
        ClickButton(1);
        EXPECT_EQ(game->State(), c.back);
        EXPECT_EQ(Sounds(), Log{"check"});
        EXPECT_EQ(F().FProfileCount, 2);
        // The question has to take its picture away when it closes, or it would lie over the
        // screen it returns to.
        EXPECT_EQ(game->FindSprite(c.sprite), nullptr);
        // The exit question's "yes" does not come back, so the steps below fit the other two
        // alone.
        if (!c.yesGoesBack) continue;
        game->Frame();
        ClickButton(c.ask);
        game->Frame();
        Sounds();
        Press(vk::Return);
        EXPECT_EQ(game->State(), c.state) << "Enter does not answer";
        EXPECT_TRUE(Sounds().empty());
        ClickButton(0);
        EXPECT_EQ(game->State(), c.back);
        EXPECT_EQ(Sounds(), Log{"check"});
    }
}

// ---- Settings across a restart ----

TEST_F(Menus, SettingsSurviveARestart)
{
    StartAfterLogo("");
    game->TypeText("Катя");
    Press(vk::Return);
    ASSERT_EQ(game->State(), gsMainMenu);
    // 2500 beats the default best of 1000, so the entry is expected in row 0 after the restart.
    InsertHighScore(2500, "Катя");
    ClickButton(1);
    ClickButton(5);   // music off
    ClickButton(4);   // volume 1
    ClickEdit();
    game->TypeText("Клуб");
    ClickButton(0);
    ClickButton(5);   // exit question
    ClickButton(0);   // yes
    ASSERT_EQ(game->State(), gsExitScreen);
    // The text is taken out before the driver goes and then written into the new driver's
    // directory, so the second start knows nothing but the file.
    const std::string saved = game->ReadFile("Config.cfg");

    game.reset();
    game = std::make_unique<TGameDriver>(TDriverOptions{.Start = false});
    game->WriteFile("Config.cfg", saved);
    ASSERT_TRUE(game->Start());
    // Checked right after Start and before any frame, so the settings must be loaded during the
    // start and not when the menu opens.
    EXPECT_FALSE(MusicOn);
    EXPECT_EQ(VolumeStep, 1);
    EXPECT_EQ(AddInfo, "Клуб");
    EXPECT_EQ(PlayerName, "Катя");
    EXPECT_EQ(HighScores[0].Name, "Катя");
    EXPECT_EQ(HighScores[0].Score, "2500");
    game->Frames(385);
    EXPECT_EQ(game->State(), gsMainMenu) << "a profile exists: no name entry";
    EXPECT_EQ(F().FProfiles[0].Name, "Катя");
}

// ---- Score service from the form ----

TEST_F(Menus, ScoreServiceFailureShowsTheMessageOnce)
{
    StartOnMainMenu();
    // The service settings are global, so they are copied here and put back at the end for the
    // tests that follow.
    const TScoreServiceSettings old = ScoreServiceSettings;
    // Nothing listens on this port, so the connection fails on the local machine without any
    // outside network.
    ScoreServiceSettings.Host = "127.0.0.1:" + std::to_string(LocalHttpServer::UnusedPort());
    F().CheckVersionAndSendScore();
    EXPECT_EQ(game->Messages, std::vector<std::string>{"Can't connect to server!"});

    // The messages pile up in the driver, so the first failure is cleared before the successful
    // call is checked for none.
    game->Messages.clear();
    LocalHttpServer server([](const std::string&) { return LocalHttpServer::Ok("OK|1|2|3|4|"); });
    ScoreServiceSettings.Host = "127.0.0.1:" + std::to_string(server.Port());
    Score = 1234;
    F().CheckVersionAndSendScore();
    EXPECT_TRUE(game->Messages.empty());
    // One successful call makes two requests, both answered with the same OK text, whereas the
    // failed call above showed a single message.
    EXPECT_EQ(server.RequestLines().size(), 2u);
    ScoreServiceSettings = old;
}
