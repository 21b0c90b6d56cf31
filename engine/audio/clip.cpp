#include "engine/audio/clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace ef {

int16_t AudioClip::toPcm16(float v) {
  if (std::isnan(v)) return 0;  // a damaged float file must not reach lround with a NaN
  return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * kFullScale));
}

void AudioClip::setSamples(std::span<const float> values) {
  samples.resize(values.size());
  for (size_t i = 0; i < values.size(); ++i) samples[i] = toPcm16(values[i]);
}

float AudioClip::peak() const {
  int p = 0;
  for (int16_t s : samples) p = std::max(p, std::abs(static_cast<int>(s)));
  return p / kFullScale;
}

float AudioClip::rms() const {
  if (samples.empty()) return 0;
  double sum = 0;
  for (int16_t s : samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / samples.size()) / kFullScale);
}

ClipRef makeSilentClip(std::string name, double seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->samples.assign(static_cast<size_t>(std::max(0.0, seconds) * kAudioSampleRate), 0);
  c->placeholder = true;
  return c;
}

namespace {

void put32(std::vector<char>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::vector<char>& b, uint16_t v) {
  b.push_back(static_cast<char>(v & 0xff));
  b.push_back(static_cast<char>(v >> 8));
}
uint32_t get32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool writeWav(const AudioClip& clip, const std::string& path, bool asFloat) {
  const uint16_t bits = asFloat ? 32 : 16;
  const uint16_t format = asFloat ? 3 : 1;  // IEEE float : PCM
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * (bits / 8));
  std::vector<char> b;
  b.reserve(44 + dataBytes);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(b, 16);
  put16(b, format);
  put16(b, static_cast<uint16_t>(clip.channels));
  put32(b, static_cast<uint32_t>(clip.sampleRate));
  put32(b, static_cast<uint32_t>(clip.sampleRate * clip.channels * (bits / 8)));
  put16(b, static_cast<uint16_t>(clip.channels * (bits / 8)));
  put16(b, bits);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(b, dataBytes);
  if (asFloat) {
    for (size_t i = 0; i < clip.samples.size(); ++i) {
      uint32_t v;
      const float f = clip.sample(i);
      std::memcpy(&v, &f, 4);
      put32(b, v);
    }
  } else {
    for (int16_t s : clip.samples) put16(b, static_cast<uint16_t>(s));
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(b.data(), static_cast<std::streamsize>(b.size()));
  return static_cast<bool>(f);
}

std::shared_ptr<AudioClip> readWav(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return nullptr;
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return nullptr;
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const unsigned char* data = nullptr;
  uint32_t dataBytes = 0;
  // Walk the chunks; every size is checked against what is left so a truncated file is refused.
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    uint32_t size = get32(&b[pos + 4]);
    if (size > b.size() - pos - 8) return nullptr;
    const unsigned char* body = &b[pos + 8];
    if (std::memcmp(&b[pos], "fmt ", 4) == 0 && size >= 16) {
      format = get16(body);
      channels = get16(body + 2);
      rate = get32(body + 4);
      bits = get16(body + 14);
    } else if (std::memcmp(&b[pos], "data", 4) == 0) {
      data = body;
      dataBytes = size;
    }
    pos += 8 + size + (size & 1);
  }
  if (!data || channels < 1 || channels > 2 || rate == 0) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->channels = channels;
  clip->sampleRate = static_cast<int>(rate);
  const bool isFloat = format == 3 && bits == 32, isPcm16 = format == 1 && bits == 16;
  if (!isFloat && !isPcm16) return nullptr;
  const size_t count = dataBytes / (bits / 8);
  const size_t whole = count - count % channels;  // a partial last frame is dropped
  clip->samples.resize(whole);
  if (isFloat) {
    for (size_t i = 0; i < whole; ++i) {
      float v;
      const uint32_t u = get32(data + 4 * i);
      std::memcpy(&v, &u, 4);
      clip->samples[i] = AudioClip::toPcm16(v);
    }
  } else {
    // -32768 has no positive twin: it is read as -32767 so every sample stays within ±1.
    for (size_t i = 0; i < whole; ++i)
      clip->samples[i] = std::max<int16_t>(-32767, static_cast<int16_t>(get16(data + 2 * i)));
  }
  return clip;
}

}  // namespace ef
