#include "platform/OmegaSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>

#include "platform/Paths.h"

namespace {

int MixVolume(int percent)
{
    // Maps percent to the mixer's 0..128 range, rounding down: 50 gives 64, 33 gives 42, and 150
    // is held at 128.
    return std::clamp(percent, 0, 100) * MIX_MAX_VOLUME / 100;
}

} // namespace

// ---- TSoundListItem ----

void TSoundListItem::Play()
{
    if (!Owner)
        return;
    // Logged before the device is checked, so a silent run leaves the same log as an audible one.
    Owner->PlayLog.push_back(Name);
    if (!Owner->FOpen || !Chunk)
        return;
    auto* chunk = static_cast<Mix_Chunk*>(Chunk);
    Mix_VolumeChunk(chunk, MixVolume(Volume));
    // -1 asks for a free channel. When all are busy the result is -1 as well, and IsPlaying then
    // answers false.
    Channel = Mix_PlayChannel(-1, chunk, 0);
}

bool TSoundListItem::IsPlaying() const
{
    // The channel may since have been given to another sound, so its chunk is compared too. After
    // overlapping plays only the latest one is followed.
    return Owner && Owner->FOpen && Chunk && Channel >= 0 && Mix_Playing(Channel) &&
           Mix_GetChunk(Channel) == static_cast<Mix_Chunk*>(Chunk);
}

// ---- TModuleListItem ----

void TModuleListItem::Play()
{
    if (!Owner)
        return;
    Owner->PlayLog.push_back("music:" + Name);
    // Set even without a device, so CurrentModule and IsPlaying answer the same in a silent run.
    Owner->FCurrent = this;
    if (!Owner->FOpen)
        return;
    Owner->Load(*this);
    if (!Music)
        return;
    Mix_VolumeMusic(MixVolume(Volume));
    // -1 repeats without end. The mixer has a single music stream, so this replaces the module
    // that was playing.
    Mix_PlayMusic(static_cast<Mix_Music*>(Music), -1);
}

void TModuleListItem::Stop()
{
    if (!Owner)
        return;
    Owner->PlayLog.push_back("stop:" + Name);
    // Stopping a module that is not current is logged but leaves the other one's music running.
    if (Owner->FCurrent != this)
        return;
    Owner->FCurrent = nullptr;
    if (Owner->FOpen)
        Mix_HaltMusic();
}

void TModuleListItem::Unload()
{
    if (!Owner)
        return;
    // The music is halted before its data is freed. Unlike Stop, this adds nothing to PlayLog.
    if (Owner->FCurrent == this) {
        Owner->FCurrent = nullptr;
        if (Owner->FOpen)
            Mix_HaltMusic();
    }
    if (Music) {
        Mix_FreeMusic(static_cast<Mix_Music*>(Music));
        Music = nullptr;
    }
}

bool TModuleListItem::IsPlaying() const
{
    // A module loops until stopped, so playing is what was last asked for.
    return Owner && Owner->FCurrent == this;
}

// ---- TOmegaSound3D ----

TOmegaSound3D::TOmegaSound3D() = default;

TOmegaSound3D::~TOmegaSound3D()
{
    // Playback ends first, then the data is freed, and the device closes last.
    if (FOpen) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
    }
    for (auto& m : FModules)
        if (m->Music)
            Mix_FreeMusic(static_cast<Mix_Music*>(m->Music));
    for (auto& s : FSounds)
        if (s->Chunk)
            Mix_FreeChunk(static_cast<Mix_Chunk*>(s->Chunk));
    if (FOpen)
        Mix_CloseAudio();
}

void TOmegaSound3D::PrepareAudioPaths()
{
    if (FPrepared)
        return;
    // Set before the attempt, so a failed opening is not repeated and the game stays silent.
    FPrepared = true;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "Kestrun: no sound (%s)\n", SDL_GetError());
        return;
    }
    // 44100 Hz stereo; a buffer of 1024 sample frames adds about 23 ms of delay.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "Kestrun: no sound (%s)\n", Mix_GetError());
        return;
    }
    // Must come before the loops below, because Load does nothing while FOpen is false.
    FOpen = true;
    Mix_Init(MIX_INIT_MOD);
    Mix_AllocateChannels(32);
    for (auto& s : FSounds)
        Load(*s);
    for (auto& m : FModules)
        Load(*m);
}

void TOmegaSound3D::Load(TModuleListItem& item)
{
    // Makes repeated calls harmless: adding, preparing and playing may each ask for the same
    // module, and it is read once until unloaded.
    if (!FOpen || item.Music)
        return;
    const std::string path = paths::Map(item.FileName);
    item.Music = Mix_LoadMUS(path.c_str());
    if (!item.Music)
        std::fprintf(stderr, "Kestrun: cannot load the music \"%s\": %s\n", path.c_str(), Mix_GetError());
}

void TOmegaSound3D::Load(TSoundListItem& item)
{
    if (!FOpen || item.Chunk)
        return;
    const std::string path = paths::Map(item.FileName);
    item.Chunk = Mix_LoadWAV(path.c_str());
    if (!item.Chunk)
        std::fprintf(stderr, "Kestrun: cannot load the sound \"%s\": %s\n", path.c_str(), Mix_GetError());
}

void TOmegaSound3D::AddSound(const std::string& name, const std::string& gamePath, int volume)
{
    auto item = std::make_unique<TSoundListItem>();
    item->Name = name;
    item->FileName = gamePath;
    item->Volume = volume;
    // Without an owner Play does nothing. The item lives on the heap, so pointers handed out by
    // FindSound survive growth of the list.
    item->Owner = this;
    Load(*item);
    FSounds.push_back(std::move(item));
}

void TOmegaSound3D::AddModule(const std::string& name, const std::string& gamePath)
{
    auto item = std::make_unique<TModuleListItem>();
    item->Name = name;
    item->FileName = gamePath;
    item->Owner = this;
    Load(*item);
    FModules.push_back(std::move(item));
}

TSoundListItem* TOmegaSound3D::FindSound(const std::string& name)
{
    // With duplicate names the one added first wins.
    for (auto& s : FSounds)
        if (s->Name == name)
            return s.get();
    return nullptr;
}

TModuleListItem* TOmegaSound3D::FindModule(const std::string& name)
{
    for (auto& m : FModules)
        if (m->Name == name)
            return m.get();
    return nullptr;
}
