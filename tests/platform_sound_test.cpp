// Sounds and music by name: the play log, per-sound volume, modules that
// loop until stopped, unloading, and running silent when sounds are missing.
#include <gtest/gtest.h>

#include "platform/OmegaSound.h"
#include "support/PlatformHarness.h"

TEST(Sound, PlaysByNameAndLogsEveryCall)
{
    TPlatformHarness h;
    TOmegaSound3D sound;
    // Files that do not exist: the calls still work and are logged.
    sound.AddSound("check", "Sounds\\missing1.wav", 100);
    sound.AddSound("begin", "Sounds\\missing2.wav", 95);
    sound.AddModule("menumusic", "Sounds\\missing.xm");
    sound.AddModule("gamemusic", "Sounds\\missing2.xm");
    sound.PrepareAudioPaths();
    EXPECT_EQ(sound.FindSound("nothing"), nullptr);
    EXPECT_EQ(sound.FindModule("nothing"), nullptr);
    ASSERT_NE(sound.FindSound("begin"), nullptr);
    EXPECT_EQ(sound.FindSound("begin")->Volume, 95);

    sound.FindSound("check")->Play();
    sound.FindModule("menumusic")->Play();
    EXPECT_TRUE(sound.FindModule("menumusic")->IsPlaying());
    sound.FindModule("gamemusic")->Play();   // one module at a time
    EXPECT_FALSE(sound.FindModule("menumusic")->IsPlaying());
    EXPECT_TRUE(sound.FindModule("gamemusic")->IsPlaying());
    sound.FindModule("menumusic")->Stop();   // not playing: nothing changes
    EXPECT_TRUE(sound.FindModule("gamemusic")->IsPlaying());
    sound.FindModule("gamemusic")->Stop();
    EXPECT_FALSE(sound.FindModule("gamemusic")->IsPlaying());
    sound.FindSound("check")->Play();
    EXPECT_FALSE(sound.FindSound("check")->IsPlaying()) << "nothing loaded, nothing plays";
    EXPECT_EQ(sound.PlayLog, (std::vector<std::string>{"check", "music:menumusic", "music:gamemusic",
                                                        "stop:menumusic", "stop:gamemusic", "check"}));
}

TEST(Sound, GameSoundsLoadAtStartAndModulesReloadAfterUnload)
{
    TPlatformHarness h;
    TOmegaSound3D sound;
    const std::string dir = KESTRUN_GAME_DIR;
    sound.AddSound("check", dir + "/Sounds/check1.wav", 100);
    sound.AddModule("menumusic", dir + "/Sounds/1.xm");
    sound.PrepareAudioPaths();
    if (sound.Silent())
        GTEST_SKIP() << "no audio device, not even the dummy one";
    EXPECT_NE(sound.FindSound("check")->Chunk, nullptr) << "loaded at start, not at the first play";
    TModuleListItem* music = sound.FindModule("menumusic");
    EXPECT_TRUE(music->Loaded());
    sound.FindSound("check")->Play();
    EXPECT_TRUE(sound.FindSound("check")->IsPlaying());
    music->Play();
    music->Unload();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FALSE(music->Loaded());
    music->Play();
    EXPECT_TRUE(music->Loaded());
    EXPECT_TRUE(music->IsPlaying());
    // Sounds added once the device is open load at once.
    sound.AddSound("late", dir + "/Sounds/coin.wav", 50);
    EXPECT_NE(sound.FindSound("late")->Chunk, nullptr);
}
