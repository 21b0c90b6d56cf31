// The output device, through SDL's audio callback. We mix ourselves (mixer.cpp) rather than hand
// chunks to SDL_mixer: pitch is a resampling rate, volumes ramp per sample, and the headless runs
// share the exact voice model the device hears.
#include <SDL.h>

#include <string>

#include "engine/audio/mixer.h"
#include "engine/engine.h"

namespace ef::detail {

struct AudioDeviceHandle {
  SDL_AudioDeviceID id = 0;
  Mixer* mixer = nullptr;
};

namespace {
void SDLCALL feed(void* user, Uint8* stream, int bytes) {
  auto* d = static_cast<AudioDeviceHandle*>(user);
  const int frames = bytes / static_cast<int>(sizeof(float) * d->mixer->channels());
  d->mixer->mix(reinterpret_cast<float*>(stream), frames);
}
}  // namespace

AudioDeviceHandle* openAudioDevice(Mixer& mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logLine(std::string("Audio: ") + SDL_GetError());
    return nullptr;
  }
  auto* d = new AudioDeviceHandle;
  d->mixer = &mixer;
  SDL_AudioSpec want{}, have{};
  want.freq = kAudioSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(mixer.channels());
  want.samples = 512;  // about 12 ms: taps feel immediate, still safe on phones
  want.callback = feed;
  want.userdata = d;
  // No changes allowed: SDL converts to whatever the hardware wants, the mixer stays at 44.1 kHz.
  d->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (d->id == 0) {
    logLine(std::string("Audio: ") + SDL_GetError());
    delete d;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(d->id, 0);
  return d;
}

void closeAudioDevice(AudioDeviceHandle* d) {
  if (!d) return;
  SDL_CloseAudioDevice(d->id);  // waits for a running callback to return
  delete d;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace ef::detail
