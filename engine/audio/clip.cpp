/*
 * Turns float sound into 16-bit clips, measures clips, makes silent ones, and moves them to and
 * from WAV files. Float input from setSamples and from float WAV files goes through the same
 * conversion, so both round and clip alike. The writer emits a header and then streams samples in
 * blocks. The reader first walks the chunks to learn the format and where the data lies, and reads
 * samples only once both are known to be usable.
 */
#include "engine/audio/clip.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>

namespace ef {

namespace {

// Clamping comes before rounding so the result always fits 16 bits, infinities included. Halves
// round away from zero: 0.5 gives 16383.5 and so 16384, while 2.0 gives 32767 and -1.0 gives
// -32767.
int16_t toPcm16(float v) {
  if (std::isnan(v)) return 0;  // a damaged float file must not reach lround with a NaN
  return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * AudioClip::kFullScale));
}

}  // namespace

void AudioClip::setSamples(std::span<const float> values) {
  samples.resize(values.size());
  for (size_t i = 0; i < values.size(); ++i) samples[i] = toPcm16(values[i]);
}

float AudioClip::peak() const {
  int p = 0;
  // Widened to int because the magnitude of -32768 does not fit in 16 bits.
  for (int16_t s : samples) p = std::max(p, std::abs(static_cast<int>(s)));
  return p / kFullScale;
}

// Pools the channels into one figure: samples 32767 and 0 give about 0.707. The sum is a double
// because each square can reach about a billion, and a float total would soon lose quiet samples.
float AudioClip::rms() const {
  if (samples.empty()) return 0;
  double sum = 0;
  for (int16_t s : samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / samples.size()) / kFullScale);
}

ClipRef makeSilentClip(std::string name, double seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  // A negative length counts as zero and leaves the clip empty; 0.25 s gives 11025 zeros, mono by
  // the clip's default.
  c->samples.assign(static_cast<size_t>(std::max(0.0, seconds) * kAudioSampleRate), 0);
  c->placeholder = true;
  return c;
}

namespace {

void put32(std::vector<char>& b, uint32_t v) {
  // Low byte first by shifting, so the output is the same on any host: 0x01020304 is stored as 04
  // 03 02 01.
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::vector<char>& b, uint16_t v) {
  b.push_back(static_cast<char>(v & 0xff));
  b.push_back(static_cast<char>(v >> 8));
}
// The top byte is widened to unsigned before its shift, since 0x80 or more moved up 24 bits would
// run into the sign bit of an int.
uint32_t get32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// WAV files are little-endian, as every device the game ships on; a big-endian host swaps.
void toLittleEndian(std::span<int16_t> v) {
  if constexpr (std::endian::native == std::endian::big)
    for (int16_t& s : v) s = static_cast<int16_t>((static_cast<uint16_t>(s) >> 8) | (static_cast<uint16_t>(s) << 8));
}

constexpr size_t kBlock = 16384;  // samples converted at a time, so no whole-file copy is held

}  // namespace

bool writeWav(const AudioClip& clip, const std::string& path, bool asFloat) {
  const uint16_t bits = asFloat ? 32 : 16;
  const uint16_t format = asFloat ? 3 : 1;  // IEEE float : PCM
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * (bits / 8));
  std::vector<char> b;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The size that follows RIFF leaves out its own first 8 bytes: 4 for WAVE, 24 for the format
  // chunk and 8 for the data header make 36. The whole header is thus 44 bytes, a figure
  // ClipLibrary::load relies on to recognise 16-bit cache files.
  put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(b, 16);
  put16(b, format);
  put16(b, static_cast<uint16_t>(clip.channels));
  put32(b, static_cast<uint32_t>(clip.sampleRate));
  // Bytes per second, then bytes per frame: 16-bit stereo at 44100 Hz gives 176400 and 4.
  put32(b, static_cast<uint32_t>(clip.sampleRate * clip.channels * (bits / 8)));
  put16(b, static_cast<uint16_t>(clip.channels * (bits / 8)));
  put16(b, bits);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(b, dataBytes);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(b.data(), static_cast<std::streamsize>(b.size()));
  for (size_t at = 0; at < clip.samples.size() && f; at += kBlock) {
    const size_t n = std::min(kBlock, clip.samples.size() - at);
    b.clear();
    for (size_t i = at; i < at + n; ++i) {
      if (asFloat) {
        uint32_t v;
        const float x = clip.sample(i);
        std::memcpy(&v, &x, 4);
        put32(b, v);
      } else {
        put16(b, static_cast<uint16_t>(clip.samples[i]));
      }
    }
    f.write(b.data(), static_cast<std::streamsize>(b.size()));
  }
  return static_cast<bool>(f);
}

std::shared_ptr<AudioClip> readWav(const std::string& path) {
  // Opened at the end so that tellg gives the file size, which bounds every chunk below.
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return nullptr;
  const uint64_t fileSize = static_cast<uint64_t>(f.tellg());
  unsigned char head[12];
  f.seekg(0);
  if (fileSize < 12 || !f.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0)
    return nullptr;
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  uint64_t dataAt = 0, dataBytes = 0;
  bool hasData = false;
  // Walk the chunks; every size is checked against what is left so a truncated file is refused.
  uint64_t pos = 12;
  while (pos + 8 <= fileSize) {
    unsigned char ck[8];
    f.seekg(static_cast<std::streamoff>(pos));
    if (!f.read(reinterpret_cast<char*>(ck), 8)) return nullptr;
    const uint64_t size = get32(ck + 4);
    // The loop condition guarantees the 8 header bytes fit, so this subtraction cannot wrap below
    // zero.
    if (size > fileSize - pos - 8) return nullptr;
    // A longer format chunk is accepted and its extra bytes skipped. A shorter one is ignored,
    // which leaves channels at 0 and gets the file refused after the walk.
    if (std::memcmp(ck, "fmt ", 4) == 0 && size >= 16) {
      unsigned char body[16];
      if (!f.read(reinterpret_cast<char*>(body), 16)) return nullptr;
      format = get16(body);
      channels = get16(body + 2);
      rate = get32(body + 4);
      bits = get16(body + 14);
    } else if (std::memcmp(ck, "data", 4) == 0) {
      hasData = true;
      dataAt = pos + 8;
      dataBytes = size;
    }
    // Chunks are padded to an even length: one of 5 bytes moves on by 14.
    pos += 8 + size + (size & 1);
  }
  // Checked after the walk, so the format chunk may come before or after the data.
  if (!hasData || channels < 1 || channels > 2 || rate == 0) return nullptr;
  const bool isFloat = format == 3 && bits == 32, isPcm16 = format == 1 && bits == 16;
  if (!isFloat && !isPcm16) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->channels = channels;
  clip->sampleRate = static_cast<int>(rate);
  const size_t count = dataBytes / (bits / 8);
  // Ten bytes of 16-bit stereo hold 5 samples, of which 4 are kept.
  const size_t whole = count - count % channels;  // a partial last frame is dropped
  clip->samples.resize(whole);
  f.clear();
  f.seekg(static_cast<std::streamoff>(dataAt));
  if (isPcm16) {
    // Straight into the clip: the file's bytes are the samples.
    if (!f.read(reinterpret_cast<char*>(clip->samples.data()), static_cast<std::streamsize>(whole * 2))) return nullptr;
    toLittleEndian(clip->samples);
    // -32768 has no positive twin: it is read as -32767 so every sample stays within ±1.
    for (int16_t& s : clip->samples) s = std::max<int16_t>(s, -32767);
  } else {
    std::vector<unsigned char> block(kBlock * 4);
    for (size_t at = 0; at < whole; at += kBlock) {
      const size_t n = std::min(kBlock, whole - at);
      if (!f.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(n * 4))) return nullptr;
      for (size_t i = 0; i < n; ++i) {
        float v;
        // Assembled from bytes and then copied as a bit pattern, so the host's byte order does not
        // matter.
        const uint32_t u = get32(&block[4 * i]);
        std::memcpy(&v, &u, 4);
        clip->samples[at + i] = toPcm16(v);
      }
    }
  }
  return clip;
}

}  // namespace ef
