#pragma once
#include <memory>
#include <string>
#include <vector>

class TOmegaSound3D;

class TSoundListItem {
public:
    std::string Name, FileName;
    int Volume = 100;              // percent
    void Play();
    bool IsPlaying() const;
    TOmegaSound3D* Owner = nullptr;
    void* Chunk = nullptr;         // Mix_Chunk
    int Channel = -1;
};

// A looping tracker module.
class TModuleListItem {
public:
    std::string Name, FileName;
    int Volume = 100;
    void Play();
    void Stop();
    // Stops it if it plays and releases it; Play loads it again.
    void Unload();
    bool IsPlaying() const;
    TOmegaSound3D* Owner = nullptr;
    void* Music = nullptr;         // Mix_Music
};

// Sounds and music found by name. When no audio device opens the game runs
// silent: every call still works and is logged, nothing is heard.
class TOmegaSound3D {
public:
    TOmegaSound3D();
    ~TOmegaSound3D();
    TOmegaSound3D(const TOmegaSound3D&) = delete;
    TOmegaSound3D& operator=(const TOmegaSound3D&) = delete;

    // Opens the audio device with 32 channels and loads every sound listed so far.
    void PrepareAudioPaths();
    bool AudioOpen() const { return FOpen; }

    void AddSound(const std::string& name, const std::string& gamePath, int volume);
    void AddModule(const std::string& name, const std::string& gamePath);
    TSoundListItem* FindSound(const std::string& name);     // nullptr when absent
    TModuleListItem* FindModule(const std::string& name);

    // Every Play call, in order ("check", "module:menumusic", ...), for tests.
    std::vector<std::string> PlayLog;
    bool Silent() const { return !FOpen; }

private:
    bool FOpen = false;
    std::vector<std::unique_ptr<TSoundListItem>> FSounds;
    std::vector<std::unique_ptr<TModuleListItem>> FModules;
    friend class TSoundListItem;
    friend class TModuleListItem;
};
