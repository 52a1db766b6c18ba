#pragma once
#include <memory>
#include <string>
#include <vector>

class TOmegaSound3D;

class TSoundListItem {
public:
    std::string Name, FileName;
    int Volume = 100;              // percent, applied at each Play
    // Plays once on a free channel.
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
    // Plays it looping (loading it first if needed); another module that plays stops.
    void Play();
    void Stop();
    // Stops it if it plays and releases it; Play loads it again.
    void Unload();
    bool IsPlaying() const;
    bool Loaded() const { return Music != nullptr; }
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

    // Opens the audio device with 32 channels and loads every sound listed so
    // far, and the modules (so the first explosion does not stall a frame).
    // Sounds and modules added later load at once.
    void PrepareAudioPaths();
    bool AudioOpen() const { return FOpen; }

    void AddSound(const std::string& name, const std::string& gamePath, int volume);
    void AddModule(const std::string& name, const std::string& gamePath);
    TSoundListItem* FindSound(const std::string& name);     // nullptr when absent
    TModuleListItem* FindModule(const std::string& name);
    int SoundCount() const { return static_cast<int>(FSounds.size()); }
    TSoundListItem* Sound(int i) const { return FSounds[static_cast<size_t>(i)].get(); }

    // Every call, in order, for tests: "check" for a sound played,
    // "music:menumusic" for a module started, "stop:menumusic" for one stopped.
    std::vector<std::string> PlayLog;
    bool Silent() const { return !FOpen; }
    // The module playing now (nullptr when none).
    TModuleListItem* CurrentModule() const { return FCurrent; }

private:
    bool FOpen = false;
    bool FPrepared = false;
    TModuleListItem* FCurrent = nullptr;
    std::vector<std::unique_ptr<TSoundListItem>> FSounds;
    std::vector<std::unique_ptr<TModuleListItem>> FModules;
    void Load(TSoundListItem& item);
    void Load(TModuleListItem& item);
    friend class TSoundListItem;
    friend class TModuleListItem;
};
