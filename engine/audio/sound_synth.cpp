/*
 * Renders the game's sound effects and music by arithmetic alone, without reading audio files
 * here. A name is looked up in the static recipe table, the recipe's function fills a mono float
 * buffer, Normalize sets its peak, and ToPcm turns it into 16-bit samples for an AudioClip. Make
 * does this at once, while MakeDeferred hands over a callable together with a length taken from
 * the table. Each render builds its own filters, phases and seeded noise, so repeated renders of a
 * sound agree. The length and loop flag in the table must match what the function builds.
 */
#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>

namespace engine {
namespace {

// Held as a double, so dividing a whole frame index by it gives fractional seconds.
constexpr double kRate = SoundSynth::kSampleRate;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

// Rounds rather than truncates, so a product that lands a hair under a whole number does not lose
// a frame. Buffer sizes, note starts and deferred clip lengths all come through here and so round
// alike.
int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
// Equal temperament around note 69 at 440 Hz, doubling every 12 notes: note 57 gives 220 Hz and
// note 60 about 261.6 Hz.
double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// xorshift64*: white noise in [-1, 1), the same for the same seed everywhere.
class Noise {
public:
  // The multiplier spreads neighbouring seeds over the 64 bits, and the added 1 gives seed 0 a
  // non-zero state; from a zero state xorshift would return the same value for ever.
  explicit Noise(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  float operator()() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    const uint64_t r = s_ * 2685821657736338717ull;
    // Takes the top 24 bits: 0 maps to -1 and 2^24 - 1 maps to 1 - 2^-23, which a float holds
    // exactly, so 1 itself is not reached.
    return static_cast<float>(static_cast<double>(r >> 40) * (1.0 / 8388608.0) - 1.0);
  }
  // Maps a draw to [0, 1) for chance tests. It advances the same state as operator(), so adding or
  // removing a call changes the noise of all later samples in that sound.
  float Uniform() { return 0.5f * ((*this)() + 1.0f); }

private:
  uint64_t s_;
};

// One-pole filter that moves z part of the way to each input. The state lives here, so an instance
// serves one signal and is run once per sample, in order.
struct LowPass {
  float z = 0.0f;
  float Run(float x, double hz) {
    // Most callers hold the cut-off still: its coefficient is worked out
    // once for as long as it stays.
    if (hz != hz_) {
      hz_ = hz;
      // Near 0 for a low cut-off, which smooths heavily, and nearer 1 for a high one, which
      // follows the input closely.
      a_ = static_cast<float>(1.0 - std::exp(-kTwoPi * hz / kRate));
    }
    z += a_ * (x - z);
    return z;
  }

private:
  // No caller passes a negative cut-off, so the first Run differs from this and works out the
  // coefficient; with a_ left at 0 the output would stay silent.
  double hz_ = -1.0;
  float a_ = 0.0f;
};

// Keeps what the low-pass leaves out: a steady input fades to 0 while quick changes pass.
struct HighPass {
  LowPass lp;
  float Run(float x, double hz) { return x - lp.Run(x, hz); }
};

// Chamberlin state-variable filter, band output; `damping` 2 is broad, 0.3
// rings.
struct BandPass {
  float low = 0.0f, band = 0.0f;
  float Run(float x, double hz, double damping) {
    // Capping the centre at a sixth of the sample rate keeps f at or below 2 sin(pi / 6) = 1; the
    // filter turns unstable when f grows too large.
    const float f = static_cast<float>(2.0 * std::sin(kPi * std::min(hz, kRate / 6.0) / kRate));
    const float high = x - low - static_cast<float>(damping) * band;
    band += f * high;
    // Uses the band value updated just above. If both updates worked from old values, a lightly
    // damped filter could ring up instead of dying away.
    low += f * band;
    return band;
  }
};

// Waveforms of a phase counted in cycles.
float Sine(double ph) { return static_cast<float>(std::sin(kTwoPi * ph)); }
// Phase 0 gives 0, 0.25 gives 0.5, and at 0.5 it jumps to -1. The jump is not band-limited, so the
// callers send the result through a low-pass.
float Saw(double ph) { return static_cast<float>(2.0 * (ph - std::floor(ph + 0.5))); }
// Starts at its top: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
float Tri(double ph) {
  const double t = ph - std::floor(ph);
  return static_cast<float>(4.0 * std::fabs(t - 0.5) - 1.0);
}
// Band-limited square and saw (harmonics kept below 12 kHz, so high notes
// do not fold back as whistles).
// The harmonics come from one sine and cosine by the angle-addition
// recurrence sin((k+1)x) = 2 cos(x) sin(kx) - sin((k-1)x), which spares a
// sine per harmonic (the sounds are made while the game starts).
float SquareBand(double ph, double freq) {
  const double x = kTwoPi * (ph - std::floor(ph));
  const double c2 = 2.0 * std::cos(2.0 * x);  // steps of two harmonics
  double prev = -std::sin(x), cur = std::sin(x), s = 0.0;  // sin(-x), sin(x)
  // Odd harmonics weighted 1 / k add up to a square. At 1000 Hz k runs 1, 3, ... 11, six terms,
  // because 13000 is past the limit. freq must be above 0, or the condition never turns false.
  for (int k = 1; k * freq < 12000.0; k += 2) {
    s += cur / k;
    const double next = c2 * cur - prev;
    prev = cur;
    cur = next;
  }
  return static_cast<float>(s * 4.0 / kPi * 0.8);
}
float SawBand(double ph, double freq, int maxHarmonics) {
  const double x = kTwoPi * (ph - std::floor(ph));
  const double c = 2.0 * std::cos(x);
  // Starts the recurrence with sin(0) and sin(x), so the next term is sin(2x): a saw needs the
  // even harmonics too.
  double prev = 0.0, cur = std::sin(x), s = 0.0;
  // Whichever limit comes first ends the sum. With 24 allowed, 523.25 Hz stops after 22 harmonics,
  // at 11511.5 Hz, while 200 Hz uses all 24.
  for (int k = 1; k <= maxHarmonics && k * freq < 12000.0; ++k) {
    s += cur / k;
    const double next = c * cur - prev;
    prev = cur;
    cur = next;
  }
  return static_cast<float>(s * 2.0 / kPi);
}

// An attack of 0 or less means full level at once, which also avoids dividing by zero.
float Ramp(double t, double attack) { return attack <= 0.0 ? 1.0f : static_cast<float>(std::min(1.0, t / attack)); }

// 1 inside [0, length] with linear ramps of `edge` seconds at both ends.
float Gate(double t, double length, double edge) {
  if (t < 0.0 || t > length) return 0.0f;
  // The smallest of full level, rise and fall wins. With a 0.005 s edge, t = 0.0025 gives 0.5; a
  // length under two edges never gets to 1.
  return static_cast<float>(std::min({1.0, t / edge, (length - t) / edge}));
}

// Mixes by adding, so notes may overlap freely. Without wrap, samples outside the buffer are
// dropped, which lets a release run past the end of a one-shot. With wrap the buffer must not be
// empty, since the index is taken modulo its size.
void Add(Buffer& b, long index, float v, bool wrap) {
  const long n = static_cast<long>(b.size());
  if (wrap) {
    index %= n;
    // The remainder keeps the sign of the index: -3 % 100 is -3, and adding n gives 97.
    if (index < 0) index += n;
  } else if (index < 0 || index >= n) {
    return;
  }
  b[static_cast<size_t>(index)] += v;
}

// Scales up or down until the largest absolute sample equals peak. Each sound passes through here
// after mixing, so the amplitudes inside a sound matter only relative to each other.
void Normalize(Buffer& b, float peak) {
  float m = 0.0f;
  for (float v : b) m = std::max(m, std::fabs(v));
  // A silent buffer stays as it is, as there is no peak to divide by.
  if (m <= 0.0f) return;
  const float k = peak / m;
  for (float& v : b) v *= k;
}

void FadeEdges(Buffer& b, double inSeconds, double outSeconds) {
  const int n = static_cast<int>(b.size());
  // At least one frame, so the divisor below is not zero, and at most n, so short buffers stay in
  // bounds. The factor at i = 0 is 0, which silences the first and last sample and lets a one-shot
  // start and stop without a step. Looping sounds do not use this, as it would leave a dip at the
  // seam.
  const int fi = std::min(n, std::max(1, Frames(inSeconds)));
  const int fo = std::min(n, std::max(1, Frames(outSeconds)));
  for (int i = 0; i < fi; ++i) b[i] *= static_cast<float>(i) / fi;
  for (int i = 0; i < fo; ++i) b[n - 1 - i] *= static_cast<float>(i) / fo;
}

// `g` holds the sound for `frames` plus `fade` more; the extra tail is
// cross-faded into the head so the last frame runs straight into the first.
Buffer MakeLoop(const Buffer& g, int frames, int fade, bool equalPower) {
  // g must hold at least frames + fade samples, and fade must not exceed frames.
  Buffer out(g.begin(), g.begin() + frames);
  for (int i = 0; i < fade; ++i) {
    const double x = static_cast<double>(i) / fade;
    const double in = equalPower ? std::sin(0.5 * kPi * x) : x;
    const double outW = equalPower ? std::cos(0.5 * kPi * x) : 1.0 - x;
    // At i = 0 this is g[frames], the sample that followed g[frames - 1] in the render, so the
    // wrap is continuous. Equal-power weights have squares that sum to 1 and keep the level of
    // unrelated noise even; linear weights sum to 1 and suit tones whose head and tail line up.
    out[i] = static_cast<float>(g[i] * in + g[frames + i] * outW);
  }
  return out;
}

// ---- instruments for the tunes and jingles ----

enum class Voice { Pad, Bell, Bass, Pluck, Lead, Brass, Muted };

// Seconds a voice takes to fade after the note's length. Note adds this to the length, so raising
// it makes notes reach further into their neighbours or past the end of the buffer.
double ReleaseOf(Voice v) {
  switch (v) {
    case Voice::Pad: return 0.6;
    case Voice::Bell: return 0.5;
    case Voice::Bass: return 0.08;
    case Voice::Pluck: return 0.05;
    case Voice::Lead: return 0.06;
    case Voice::Brass: return 0.25;
    case Voice::Muted: return 0.12;
  }
  return 0.1;
}

// One note from `start` for `length` seconds plus the voice's release. With
// `wrap`, whatever runs past the end of the buffer continues at its start.
void Note(Buffer& b, bool wrap, double start, double length, double freq, float amp, Voice voice,
          double vibrato = 0.0) {
  const double release = ReleaseOf(voice);
  const long i0 = Frames(start);
  const int n = Frames(length + release);
  double ph = 0.0, ph2 = 0.0;
  LowPass lp;
  // exp(-t / tau) for the voices' decays, stepped by one factor a sample
  // rather than worked out afresh.
  struct Decay {
    double value = 1.0, step;
    explicit Decay(double tau) : step(std::exp(-1.0 / (tau * kRate))) {}
    double Next() {
      const double v = value;
      value *= step;
      return v;
    }
  };
  // All six are stepped on every sample, whichever voice plays, so each stays in line with t. Next
  // returns the value before stepping it, so the first is exactly 1.
  Decay d008(0.08), d015(0.15), d02(0.2), d025(0.25), d03(0.3), d04(0.4);
  for (int k = 0; k < n; ++k) {
    const double t = k / kRate;
    const double e008 = d008.Next(), e015 = d015.Next(), e02 = d02.Next(), e025 = d025.Next(), e03 = d03.Next(),
                 e04 = d04.Next();
    // Full level up to length, then a straight line down to 0 over the release; the max stops
    // rounding from taking it below 0.
    const float tail = t <= length ? 1.0f : static_cast<float>(std::max(0.0, 1.0 - (t - length) / release));
    // Vibrato swings 5.5 times a second and reaches its full depth after 0.25 s, so the note
    // begins steady. A depth of 0.006 moves 1000 Hz between 994 and 1006 Hz.
    const double f =
        vibrato == 0.0 ? freq : freq * (1.0 + vibrato * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.25));
    // Adding up small steps keeps the phase continuous while f changes; freq * t would jump with
    // each change of pitch.
    ph += f / kRate;
    float x = 0.0f, env = 1.0f;
    switch (voice) {
      case Voice::Pad:
        // The second oscillator is 0.4 % sharp and drifts slowly against the first: at 250 Hz they
        // beat once a second.
        ph2 += f * 1.004 / kRate;
        env = Ramp(t, 0.25);
        x = lp.Run(0.55f * Sine(ph) + 0.3f * Sine(ph2) + 0.15f * Tri(2.0 * ph), 1800.0);
        break;
      case Voice::Bell:
        env = Ramp(t, 0.002) * static_cast<float>(e04);
        // The second partial has its own faster decay, so the strike is brighter than the ring.
        // The top one sits slightly off the third harmonic, which gives a metallic colour.
        x = Sine(ph) + 0.3f * Sine(2.0 * ph) * static_cast<float>(e015) + 0.08f * Sine(3.02 * ph);
        break;
      case Voice::Bass:
        env = Ramp(t, 0.006) * static_cast<float>(0.7 + 0.3 * e03);
        x = Sine(ph) + 0.25f * Tri(ph) + 0.1f * Sine(2.0 * ph);
        break;
      case Voice::Pluck:
        env = Ramp(t, 0.003) * static_cast<float>(e025);
        // The cut-off falls from 1750 Hz towards 250 Hz, so the note starts bright and dulls
        // quickly.
        x = lp.Run(Saw(ph), 250.0 + 1500.0 * e008);
        break;
      case Voice::Lead:
        env = Ramp(t, 0.004) * static_cast<float>(e015);
        x = lp.Run(SquareBand(ph, f), 3000.0);
        break;
      case Voice::Brass:
        ph2 += f * 1.003 / kRate;
        env = Ramp(t, 0.03) * static_cast<float>(0.85 + 0.15 * e02);
        // The cut-off opens from 600 Hz to about 2870 Hz in 0.08 s, then sinks towards 2100 Hz
        // while the note is held.
        x = lp.Run(0.6f * SawBand(ph, f, 24) + 0.4f * SawBand(ph2, f, 24),
                   600.0 + 2500.0 * std::min(1.0, t / 0.08) * (0.6 + 0.4 * e03));
        break;
      case Voice::Muted:
        env = Ramp(t, 0.02);
        // The cut-off rises from 450 Hz to 1350 Hz at mid-note and returns, then rests at 450 Hz
        // through the release. The 0.01 floor avoids dividing by a zero length.
        x = lp.Run(SawBand(ph, f, 20), 450.0 + 900.0 * std::sin(kPi * std::min(1.0, t / std::max(length, 0.01))));
        break;
    }
    Add(b, i0 + k, amp * env * tail * x, wrap);
  }
}

// A sine whose pitch drops from 120 Hz towards 45 Hz. Like Hat and Clap it wraps at the end of the
// buffer, so it belongs in looping tunes only.
void Kick(Buffer& b, double start, float amp) {
  double ph = 0.0;
  const long i0 = Frames(start);
  for (int k = 0; k < Frames(0.28); ++k) {
    const double t = k / kRate;
    ph += (45.0 + 75.0 * std::exp(-t / 0.03)) / kRate;
    Add(b, i0 + k, amp * Ramp(t, 0.001) * static_cast<float>(std::exp(-t / 0.12)) * Sine(ph), true);
  }
}

// High-passed noise with a 0.012 s decay; at the 0.06 s cut it is down to exp(-5), under 1 % of
// its start.
void Hat(Buffer& b, double start, float amp, uint64_t seed) {
  Noise n(seed);
  HighPass hp;
  const long i0 = Frames(start);
  for (int k = 0; k < Frames(0.06); ++k) {
    const double t = k / kRate;
    Add(b, i0 + k, amp * static_cast<float>(std::exp(-t / 0.012)) * hp.Run(n(), 7000.0), true);
  }
}

void Clap(Buffer& b, double start, float amp, uint64_t seed) {
  Noise n(seed);
  BandPass bp;
  const long i0 = Frames(start);
  for (int k = 0; k < Frames(0.2); ++k) {
    const double t = k / kRate;
    Add(b, i0 + k, amp * Ramp(t, 0.002) * static_cast<float>(std::exp(-t / 0.06)) * bp.Run(n(), 1500.0, 0.8), true);
  }
}

// ---- the sounds ----

Buffer EngineHum() {
  const int frames = Frames(2.0), fade = Frames(0.08);
  Buffer g(frames + fade);
  Noise n(1);
  LowPass lp, nl;
  for (size_t i = 0; i < g.size(); ++i) {
    const double t = i / kRate;
    const double ph = 60.0 * t;  // whole cycles over the 2 s loop
    // Over 2 s the 60, 30 and 15 Hz parts make 120, 60 and 30 whole cycles. The tail therefore
    // repeats the head's tone, and a linear cross-fade does not cancel it.
    const float tone = 0.55f * Saw(ph) + 0.35f * Sine(0.5 * ph) + 0.2f * Sine(2.0 * ph) + 0.1f * Saw(3.0 * ph);
    const float firing = 1.0f + 0.18f * static_cast<float>(std::sin(kTwoPi * 15.0 * t));
    g[i] = lp.Run(tone, 700.0) * firing + 0.06f * nl.Run(n(), 300.0);
  }
  Buffer b = MakeLoop(g, frames, fade, false);
  Normalize(b, 0.7f);
  return b;
}

Buffer Horn() {
  Buffer b(Frames(0.9));
  double pa = 0.0, pb = 0.0;
  LowPass lp;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = i / kRate;
    pa += 405.0 / kRate;
    pb += 508.0 / kRate;
    const float x = lp.Run(0.5f * SquareBand(pa, 405.0) + 0.5f * SquareBand(pb, 508.0), 2500.0);
    // tanh rounds off the peaks and thickens the two-note chord without a hard clip.
    b[i] = std::tanh(1.5f * x) * Gate(t, 0.9, 0.015);
  }
  FadeEdges(b, 0.002, 0.12);
  Normalize(b, 0.9f);
  return b;
}

Buffer Siren() {
  const int frames = Frames(2.0), fade = Frames(0.05);
  Buffer g(frames + fade);
  double ph = 0.0;
  LowPass lp;
  for (size_t i = 0; i < g.size(); ++i) {
    const double t = i / kRate;
    // The pitch runs from 550 Hz up to 1250 Hz and back, averaging 900 Hz, so 2 s hold 1800 whole
    // cycles and the phase meets at the seam.
    ph += (900.0 - 350.0 * std::cos(kTwoPi * t / 2.0)) / kRate;  // one wail up and down per loop
    g[i] = lp.Run(Sine(ph) + 0.25f * Sine(2.0 * ph) + 0.12f * Sine(3.0 * ph), 3000.0);
  }
  Buffer b = MakeLoop(g, frames, fade, false);
  Normalize(b, 0.7f);
  return b;
}

Buffer Explosion() {
  Buffer b(Frames(2.0));
  Noise n(3);
  LowPass lp1, lp2, crackLp;
  double ph = 0.0;
  float crack = 0.0f;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = i / kRate;
    // Falls from 4000 Hz towards 200 Hz, so the blast darkens as it fades. Two equal low-passes in
    // a row make the cut steeper than one.
    const double cutoff = 200.0 + 3800.0 * std::exp(-t / 0.25);
    const float rumble = lp2.Run(lp1.Run(n(), cutoff), cutoff);
    const float env = Ramp(t, 0.004) * static_cast<float>(std::exp(-t / 0.55));
    ph += (30.0 + 60.0 * std::exp(-t / 0.08)) / kRate;
    const float thump = Sine(ph) * static_cast<float>(std::exp(-t / 0.3)) * Ramp(t, 0.002);
    // Crackles start at a chance of 0.2 % per sample and thin out with time. Each hit adds a
    // random kick that the 0.97 factor drains to about 5 % in 100 samples. The second draw happens
    // only on a hit.
    if (n.Uniform() < 0.002 * std::exp(-t / 0.4)) crack += n();
    crack *= 0.97f;
    b[i] = 0.9f * rumble * env + 0.7f * thump + 0.3f * crackLp.Run(crack, 2500.0);
  }
  FadeEdges(b, 0.002, 0.08);
  Normalize(b, 0.95f);
  return b;
}

Buffer Coin() {
  Buffer b(Frames(0.4));
  double ph = 0.0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = i / kRate;
    const double f = t < 0.075 ? 988.0 : 1319.0;
    // The phase carries over the change from 988 to 1319 Hz, so the waveform does not jump between
    // the two notes.
    ph += f / kRate;
    const float env = t < 0.075 ? 1.0f : static_cast<float>(std::exp(-(t - 0.075) / 0.12));
    b[i] = 0.6f * SquareBand(ph, f) * env * Ramp(t, 0.002);
  }
  FadeEdges(b, 0.001, 0.02);
  Normalize(b, 0.75f);
  return b;
}

Buffer Click() {
  Buffer b(Frames(0.06));
  Noise n(6);
  HighPass hp;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = i / kRate;
    b[i] = Sine(1800.0 * t) * static_cast<float>(std::exp(-t / 0.006)) +
           0.5f * hp.Run(n(), 2000.0) * static_cast<float>(std::exp(-t / 0.002));
  }
  FadeEdges(b, 0.0005, 0.005);
  Normalize(b, 0.8f);
  return b;
}

// Beeps of (start, length, frequency) in a loop that starts and ends silent.
Buffer Beeps(double seconds, std::initializer_list<std::array<double, 3>> beeps, bool square) {
  Buffer b(Frames(seconds));
  for (const auto& [start, length, freq] : beeps) {
    // A fresh filter for each beep, so nothing of the one before leaks into its start.
    LowPass lp;
    const long i0 = Frames(start);
    for (int k = 0; k < Frames(length); ++k) {
      const double t = k / kRate;
      const double ph = freq * t;
      const float x = square ? lp.Run(SquareBand(ph, freq), 4000.0) : Sine(ph) + 0.3f * Sine(3.0 * ph);
      // The 5 ms edges bring each beep to zero at both ends, which is why these loops need no
      // cross-fade.
      Add(b, i0 + k, x * Gate(t, length, 0.005), false);
    }
  }
  return b;
}

Buffer Warning() {
  // The second beep ends at 0.35 s, which leaves 0.25 s of pause before the loop repeats.
  Buffer b = Beeps(0.6, {{0.0, 0.15, 880.0}, {0.2, 0.15, 660.0}}, false);
  Normalize(b, 0.8f);
  return b;
}

Buffer ReverseBeep() {
  Buffer b = Beeps(1.0, {{0.0, 0.5, 1000.0}}, true);
  Normalize(b, 0.8f);
  return b;
}

Buffer MusicMenu() {
  // I-vi-IV-V in C at 90 beats a minute, one bar each: a soft pad, a bass on
  // beats 1 and 3 and a bell arpeggio in eighths.
  const double beat = 60.0 / 90.0, bar = 4.0 * beat;
  Buffer b(Frames(4.0 * bar));
  const int bass[4] = {48, 45, 41, 43};
  const int pad[4][3] = {{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62}};
  const int arp[4][4] = {{72, 76, 79, 84}, {69, 72, 76, 81}, {69, 72, 77, 81}, {67, 71, 74, 79}};
  // Steps through the four arpeggio notes of a bar: the first bar plays 72, 76, 79, 84, 79, 76,
  // 79, 76.
  const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
  for (int c = 0; c < 4; ++c) {
    const double t0 = c * bar;
    // Wrapping lets the 0.6 s release of the last bar's pad sound under the first bar, so the loop
    // point is not a gap.
    for (int note : pad[c]) Note(b, true, t0, bar, Midi(note), 0.18f, Voice::Pad);
    Note(b, true, t0, 1.2 * beat, Midi(bass[c] - 12), 0.35f, Voice::Bass);
    Note(b, true, t0 + 2.0 * beat, 1.2 * beat, Midi(bass[c] - 12), 0.3f, Voice::Bass);
    for (int e = 0; e < 8; ++e) {
      Note(b, true, t0 + e * 0.5 * beat, 0.5 * beat, Midi(arp[c][pattern[e]]), e == 0 ? 0.14f : 0.1f, Voice::Bell);
    }
  }
  Normalize(b, 0.7f);
  return b;
}

// The in-run tune: vi-IV-I-V (A minor feel) moved by `transpose` semitones
// at `bpm`: four-on-the-floor kick, claps on 2 and 4, off-beat hats, a
// plucked eighth-note bass and a sixteenth-note lead. The worlds' tunes are
// the same band in other keys and tempos, with their own lead figure.
Buffer RunTune(double bpm, int transpose, const int (&lead)[16], uint64_t seed) {
  const double beat = 60.0 / bpm, bar = 4.0 * beat;
  Buffer b(Frames(4.0 * bar));
  int roots[4] = {45, 41, 48, 43};
  int chords[4][4] = {{69, 72, 76, 81}, {65, 69, 72, 77}, {72, 76, 79, 84}, {67, 71, 74, 79}};
  for (int c = 0; c < 4; ++c) {
    // Roots and chords are both moved before any note is written, so bass, lead and pad stay in
    // one key. With transpose 2, root 45 becomes 47.
    roots[c] += transpose;
    for (int& n : chords[c]) n += transpose;
  }
  for (int c = 0; c < 4; ++c) {
    const double t0 = c * bar;
    for (int q = 0; q < 4; ++q) {
      const double tb = t0 + q * beat;
      Kick(b, tb, 0.8f);
      // Every clap and hat takes the next seed, so no two share their noise. Six hits a bar use 24
      // seeds in all, 101 to 124 for a base of 100, and bases 100 apart do not overlap.
      if (q == 1 || q == 3) Clap(b, tb, 0.35f, ++seed);
      Hat(b, tb + 0.5 * beat, 0.14f, ++seed);
    }
    for (int e = 0; e < 8; ++e) {
      // Plays an octave below the root, with every fourth eighth note raised by an octave.
      Note(b, true, t0 + e * 0.5 * beat, 0.45 * beat, Midi(roots[c] - 12 + (e % 4 == 3 ? 12 : 0)),
           e % 2 == 0 ? 0.32f : 0.24f, Voice::Pluck);
    }
    for (int s = 0; s < 16; ++s) {
      Note(b, true, t0 + s * 0.25 * beat, 0.2 * beat, Midi(chords[c][lead[s]]), s % 4 == 0 ? 0.1f : 0.07f,
           Voice::Lead);
    }
    for (int i = 0; i < 3; ++i) Note(b, true, t0, bar, Midi(chords[c][i] - 12), 0.05f, Voice::Pad);
  }
  Normalize(b, 0.75f);
  return b;
}

// Each entry picks a note of the current bar's chord, one per sixteenth, so it must be 0 to 3. One
// figure thus follows all four chords.
constexpr int kLeadRun[16] = {0, 2, 1, 2, 0, 2, 1, 3, 0, 2, 1, 2, 3, 2, 1, 2};
constexpr int kLeadValley[16] = {0, 1, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1};
constexpr int kLeadCanyon[16] = {0, 0, 2, 0, 1, 0, 3, 0, 0, 0, 2, 0, 3, 2, 1, 0};
constexpr int kLeadCity[16] = {3, 2, 1, 0, 3, 2, 1, 2, 3, 1, 2, 0, 1, 2, 3, 2};
// The recipe table works out the lengths of the other three tunes from these, but writes 128 out
// for music_run, so that entry and kBpmRun must change together.
constexpr double kBpmRun = 128.0, kBpmValley = 120.0, kBpmCanyon = 112.0, kBpmCity = 136.0;

Buffer MusicRun() { return RunTune(kBpmRun, 0, kLeadRun, 100); }
Buffer MusicValley() { return RunTune(kBpmValley, 2, kLeadValley, 200); }
Buffer MusicCanyon() { return RunTune(kBpmCanyon, -3, kLeadCanyon, 300); }
Buffer MusicCity() { return RunTune(kBpmCity, 5, kLeadCity, 400); }

Buffer Nitro() {
  const double length = 1.2;
  Buffer b(Frames(length));
  Noise n(11);
  BandPass bp;
  LowPass toneLp, flameLp;
  double ph = 0.0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = i / kRate;
    const double rise = t / length;
    // The band centre climbs from 400 to 3000 Hz by equal ratios, so the sweep sounds even:
    // halfway it is near 1095 Hz, not 1700.
    const float air = bp.Run(n(), 400.0 * std::pow(7.5, rise), 0.7);
    ph += (150.0 + 300.0 * rise) / kRate;
    const float tone = toneLp.Run(Saw(ph), 1200.0);
    const float flame = flameLp.Run(n(), 150.0);
    const float env = Ramp(t, 0.08) * static_cast<float>(t > length - 0.4 ? (length - t) / 0.4 : 1.0);
    b[i] = env * (0.8f * air + 0.3f * tone + 1.5f * flame);
  }
  FadeEdges(b, 0.002, 0.02);
  Normalize(b, 0.9f);
  return b;
}

Buffer Crash() {
  Buffer b(Frames(1.0));
  Noise n(13);
  LowPass lp;
  double ph = 0.0;
  // Each row is frequency in Hz, decay time in seconds and level. Higher partials are weaker and
  // die sooner, so the ring grows duller as it fades.
  const double partials[5][3] = {{523.0, 0.35, 0.5}, {1187.0, 0.22, 0.4}, {1833.0, 0.15, 0.3},
                                 {2711.0, 0.1, 0.25}, {3467.0, 0.07, 0.2}};
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = i / kRate;
    float metal = 0.0f;
    for (const auto& p : partials) metal += static_cast<float>(p[2] * std::exp(-t / p[1])) * Sine(p[0] * t);
    ph += (40.0 + 30.0 * std::exp(-t / 0.05)) / kRate;
    const float thump = Sine(ph) * static_cast<float>(std::exp(-t / 0.09));
    const float burst = lp.Run(n(), 5000.0) * static_cast<float>(std::exp(-t / 0.12));
    b[i] = Ramp(t, 0.001) * (1.2f * burst + 0.5f * metal + 0.8f * thump);
  }
  FadeEdges(b, 0.001, 0.05);
  Normalize(b, 0.95f);
  return b;
}

Buffer Checkpoint() {
  Buffer b(Frames(0.7));
  Note(b, false, 0.0, 0.1, 1046.5, 0.5f, Voice::Bell);
  Note(b, false, 0.08, 0.1, 1318.5, 0.5f, Voice::Bell);
  // The short length is deliberate arithmetic: 0.16 + 0.04 + the bell's 0.5 s release ends exactly
  // with the 0.7 s buffer.
  Note(b, false, 0.16, 0.04, 1568.0, 0.6f, Voice::Bell);
  FadeEdges(b, 0.001, 0.05);
  Normalize(b, 0.85f);
  return b;
}

Buffer Whoosh() {
  const double length = 0.6;
  Buffer b(Frames(length));
  Noise n(17);
  BandPass bp;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = i / kRate;
    const double s = std::sin(kPi * t / length);
    // Loudness and band centre share one half-sine, peaking together at 0.3 s with 2500 Hz;
    // squaring it softens both ends.
    b[i] = static_cast<float>(s * s) * bp.Run(n(), 300.0 + 2200.0 * s, 0.6);
  }
  FadeEdges(b, 0.002, 0.01);
  Normalize(b, 0.85f);
  return b;
}

Buffer WaterSpray() {
  const int frames = Frames(2.0), fade = Frames(0.25);
  Buffer g(frames + fade);
  Noise n(19);
  HighPass hp;
  LowPass lp;
  BandPass drops;
  for (size_t i = 0; i < g.size(); ++i) {
    const double t = i / kRate;
    // Whole cycles over the 2 s loop, so the swell matches at the seam.
    const double swell = 1.0 + 0.15 * std::sin(kTwoPi * 1.5 * t) + 0.1 * std::sin(kTwoPi * 3.5 * t + 1.0) +
                         0.08 * std::sin(kTwoPi * 0.5 * t);
    const float hiss = lp.Run(hp.Run(n(), 900.0), 6500.0);
    // Sparse clicks, about 4 in 1000 samples, excite a lightly damped filter that rings at each
    // one like a drop. The other samples feed it 0 so the ringing can die away.
    const float patter = drops.Run(n.Uniform() < 0.004f ? n() * 4.0f : 0.0f, 3500.0, 0.3);
    g[i] = static_cast<float>(swell) * hiss + 0.5f * patter;
  }
  // Equal power, because the noise in the tail is unrelated to that in the head and a linear fade
  // would dip in the middle.
  Buffer b = MakeLoop(g, frames, fade, true);
  Normalize(b, 0.6f);
  return b;
}

Buffer Door() {
  Buffer b(Frames(0.6));
  Noise n(23);
  LowPass lp;
  HighPass hp;
  double ph = 0.0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = i / kRate;
    ph += (55.0 + 40.0 * std::exp(-t / 0.05)) / kRate;
    float x = Sine(ph) * static_cast<float>(std::exp(-t / 0.09)) +
              0.6f * lp.Run(n(), 400.0) * static_cast<float>(std::exp(-t / 0.04));
    // Drawn once a sample, even before the latch sounds, so the filter runs without a break and
    // both clicks shape the same noise.
    const float latchNoise = hp.Run(n(), 3000.0);
    for (const auto& [at, level] : {std::pair{0.11, 0.6f}, std::pair{0.16, 0.25f}}) {
      if (t >= at) {
        const double u = t - at;
        x += level * (latchNoise * static_cast<float>(std::exp(-u / 0.004)) +
                      0.5f * Sine(2400.0 * u) * static_cast<float>(std::exp(-u / 0.012)));
      }
    }
    b[i] = x * Ramp(t, 0.001);
  }
  FadeEdges(b, 0.001, 0.05);
  Normalize(b, 0.9f);
  return b;
}

Buffer Win() {
  Buffer b(Frames(1.6));
  Note(b, false, 0.0, 0.12, 523.25, 0.3f, Voice::Brass);
  Note(b, false, 0.12, 0.12, 659.25, 0.3f, Voice::Brass);
  Note(b, false, 0.24, 0.12, 783.99, 0.3f, Voice::Brass);
  // The held chord ends at 0.38 + 0.9 + 0.25 = 1.53 s, inside the 1.6 s buffer.
  for (double f : {523.25, 659.25, 783.99, 1046.5}) Note(b, false, 0.38, 0.9, f, 0.22f, Voice::Brass, 0.006);
  FadeEdges(b, 0.001, 0.06);
  Normalize(b, 0.85f);
  return b;
}

Buffer Fail() {
  Buffer b(Frames(1.4));
  Note(b, false, 0.0, 0.24, 392.0, 0.4f, Voice::Muted);
  Note(b, false, 0.28, 0.24, 369.99, 0.4f, Voice::Muted);
  Note(b, false, 0.56, 0.24, 349.23, 0.4f, Voice::Muted);
  // Reaches 1.41 s with its release. Add drops what passes 1.4 s, and FadeEdges has brought the
  // level to zero by then.
  Note(b, false, 0.84, 0.45, 329.63, 0.45f, Voice::Muted, 0.02);
  FadeEdges(b, 0.001, 0.05);
  Normalize(b, 0.85f);
  return b;
}

// Two bell tones a fifth apart: rising for a right turn, falling for a left
// one, so the two can be told apart without looking.
Buffer TurnChime(bool rising) {
  Buffer b(Frames(0.8));
  const double low = 659.25, high = 987.77;
  Note(b, false, 0.0, 0.12, rising ? low : high, 0.5f, Voice::Bell);
  Note(b, false, 0.16, 0.2, rising ? high : low, 0.55f, Voice::Bell);
  FadeEdges(b, 0.001, 0.05);
  Normalize(b, 0.85f);
  return b;
}

Buffer TurnRight() { return TurnChime(true); }
Buffer TurnLeft() { return TurnChime(false); }

// A starter motor cranking, the engine catching with a rev and settling to
// idle.
Buffer EngineStart() {
  const double length = 1.8, crank = 0.55;
  Buffer b(Frames(length));
  Noise n(29);
  LowPass lp, nl;
  double ph = 0.0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = i / kRate;
    float x = 0.0f;
    if (t < crank) {
      // Whirring starter with a heavy pulse each compression stroke.
      const double pulse = 0.5 + 0.5 * std::sin(kTwoPi * 11.0 * t);
      ph += (38.0 + 8.0 * pulse) / kRate;
      // Squaring the pulse narrows its peaks, so the 11 strokes a second stand apart. The steady
      // 310 Hz sine is the whirr between them.
      x = static_cast<float>(pulse * pulse) * (0.6f * Saw(ph) + 0.5f * nl.Run(n(), 500.0)) +
          0.12f * Sine(310.0 * t);
    } else {
      const double u = t - crank;
      // Starts at 55 Hz, reaches 55 + 75 = 130 Hz and falls back to about 55 Hz. ph is shared with
      // the cranking branch, so the change-over does not break the phase.
      const double rev = 55.0 + 75.0 * (u / 0.12) * std::exp(1.0 - u / 0.12);  // peaks at 0.12 s
      ph += rev / kRate;
      // At idle this pulses at 55 / 4 = 13.75 Hz.
      const float firing = 1.0f + 0.2f * static_cast<float>(std::sin(kTwoPi * rev * 0.25 * u));
      x = (0.55f * Saw(ph) + 0.35f * Sine(0.5 * ph) + 0.2f * Sine(2.0 * ph)) * firing + 0.1f * nl.Run(n(), 300.0);
    }
    b[i] = lp.Run(x, 900.0) * Ramp(t, 0.01);
  }
  FadeEdges(b, 0.002, 0.25);
  Normalize(b, 0.85f);
  return b;
}

// A few quick key strokes, for text that types itself.
Buffer Typing() {
  Buffer b(Frames(0.5));
  Noise n(31);
  const double strokes[] = {0.0, 0.07, 0.15, 0.21, 0.3, 0.37};
  for (size_t s = 0; s < std::size(strokes); ++s) {
    // The filter starts anew with each stroke while the noise runs on, so the strokes differ in
    // their grain.
    HighPass hp;
    // Cycles through 1500, 1760 and 2020 Hz, so neighbouring strokes do not sound alike.
    const double pitch = 1500.0 + 260.0 * static_cast<double>(s % 3);
    const long i0 = Frames(strokes[s]);
    for (int k = 0; k < Frames(0.05); ++k) {
      const double t = k / kRate;
      const float tick = hp.Run(n(), 2500.0) * static_cast<float>(std::exp(-t / 0.004));
      const float thock = Sine(pitch * t) * static_cast<float>(std::exp(-t / 0.012));
      Add(b, i0 + k, Ramp(t, 0.0005) * (0.6f * tick + thock), false);
    }
  }
  FadeEdges(b, 0.0005, 0.02);
  Normalize(b, 0.8f);
  return b;
}

// ---- the endless run's one-shots ----

// A hit on another car: a burst of noise, a body thump and a few metal
// partials; the three variants differ in their metal and weight.
Buffer Bang(uint64_t seed, double metalScale, double weight) {
  Buffer b(Frames(0.8));
  Noise n(seed);
  LowPass lp;
  double ph = 0.0;
  const double partials[4][3] = {{610.0, 0.25, 0.5}, {1420.0, 0.16, 0.35}, {2230.0, 0.1, 0.25}, {3100.0, 0.07, 0.2}};
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = i / kRate;
    float metal = 0.0f;
    for (const auto& p : partials) metal += static_cast<float>(p[2] * std::exp(-t / p[1])) * Sine(p[0] * metalScale * t);
    // weight is the pitch in Hz that the thump settles to: 38 starts at 73 Hz and sinks towards
    // 38. metalScale moves the partials only, so 0.82 takes 610 Hz to about 500.
    ph += (weight + 35.0 * std::exp(-t / 0.04)) / kRate;
    const float thump = Sine(ph) * static_cast<float>(std::exp(-t / 0.08));
    const float burst = lp.Run(n(), 4200.0) * static_cast<float>(std::exp(-t / 0.09));
    b[i] = Ramp(t, 0.001) * (1.1f * burst + 0.45f * metal + 0.9f * thump);
  }
  FadeEdges(b, 0.001, 0.05);
  Normalize(b, 0.95f);
  return b;
}

Buffer Bang1() { return Bang(41, 1.0, 45.0); }
Buffer Bang2() { return Bang(43, 0.82, 38.0); }
Buffer Bang3() { return Bang(47, 1.21, 55.0); }

// Driving through road-works boards: a plastic crack and boards clattering
// off the car.
Buffer RoadBlockHit() {
  Buffer b(Frames(0.9));
  Noise n(53);
  BandPass bp;
  HighPass hp;
  const double knocks[] = {0.0, 0.09, 0.16, 0.31, 0.45};
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = i / kRate;
    float x = 0.9f * hp.Run(n(), 1200.0) * static_cast<float>(std::exp(-t / 0.05));
    for (size_t k = 0; k < std::size(knocks); ++k) {
      const double u = t - knocks[k];
      // This knock has not begun yet; without the skip the decay below would grow instead of
      // shrink for negative u.
      if (u < 0.0) continue;
      // Later knocks are quieter, 0.7, 0.35, 0.23 and so on, while their pitch climbs from 420 to
      // 780 Hz.
      const float level = 0.7f / static_cast<float>(k + 1);
      x += level * Sine((420.0 + 90.0 * static_cast<double>(k)) * u) * static_cast<float>(std::exp(-u / 0.03));
    }
    b[i] = Ramp(t, 0.001) * (x + 0.4f * bp.Run(n(), 800.0, 1.2) * static_cast<float>(std::exp(-t / 0.2)));
  }
  FadeEdges(b, 0.001, 0.05);
  Normalize(b, 0.9f);
  return b;
}

// The head-light flasher's relay: a tick and a tock.
Buffer Dipper() {
  Buffer b(Frames(0.35));
  HighPass hp;
  Noise n(59);
  for (const auto& [at, pitch] : {std::pair{0.0, 2600.0}, std::pair{0.18, 2100.0}}) {
    const long i0 = Frames(at);
    for (int k = 0; k < Frames(0.06); ++k) {
      const double t = k / kRate;
      Add(b, i0 + k,
          Ramp(t, 0.0005) * (0.5f * hp.Run(n(), 3000.0) * static_cast<float>(std::exp(-t / 0.003)) +
                             Sine(pitch * t) * static_cast<float>(std::exp(-t / 0.01))),
          false);
    }
  }
  FadeEdges(b, 0.0005, 0.02);
  Normalize(b, 0.8f);
  return b;
}

// The start signal: a long high beep.
Buffer Go() {
  // The beep ends at 0.45 s and the last 0.1 s is silent, so no edge fade is needed.
  Buffer b = Beeps(0.55, {{0.0, 0.45, 1318.5}}, true);
  Normalize(b, 0.8f);
  return b;
}

// A special coin: the coin's two notes and a third above.
Buffer CoinSpecial() {
  Buffer b(Frames(0.5));
  Note(b, false, 0.0, 0.07, 1318.5, 0.5f, Voice::Lead);
  Note(b, false, 0.07, 0.07, 1760.0, 0.5f, Voice::Lead);
  // With its release this bell would last until 0.84 s. Add cuts it at the 0.5 s end, and the 0.03
  // s fade hides the cut.
  Note(b, false, 0.14, 0.2, 2093.0, 0.55f, Voice::Bell);
  FadeEdges(b, 0.001, 0.03);
  Normalize(b, 0.8f);
  return b;
}

// A power-up (magnet, shield, nitro bottle): a quick rising arpeggio.
Buffer PickupPower() {
  Buffer b(Frames(0.6));
  const double notes[] = {523.25, 659.25, 783.99, 1046.5};
  for (size_t i = 0; i < std::size(notes); ++i) {
    // Notes start every 0.05 s but last 0.08 s plus release, so they overlap into a run.
    Note(b, false, 0.05 * static_cast<double>(i), 0.08, notes[i], 0.45f, Voice::Pluck);
  }
  Note(b, false, 0.2, 0.2, 1046.5, 0.35f, Voice::Bell);
  FadeEdges(b, 0.001, 0.04);
  Normalize(b, 0.85f);
  return b;
}

// A fuel can: two low glugs.
Buffer PickupGallon() {
  Buffer b(Frames(0.45));
  for (const auto& [at, f] : {std::pair{0.0, 180.0}, std::pair{0.16, 240.0}}) {
    const long i0 = Frames(at);
    double ph = 0.0;
    for (int k = 0; k < Frames(0.14); ++k) {
      const double t = k / kRate;
      // The pitch rises by 60 % during each glug: 180 to 288 Hz, then 240 to 384 Hz.
      ph += f * (1.0 + 0.6 * t / 0.14) / kRate;
      Add(b, i0 + k, Gate(t, 0.14, 0.01) * (Sine(ph) + 0.3f * Sine(2.0 * ph)), false);
    }
  }
  FadeEdges(b, 0.001, 0.02);
  Normalize(b, 0.85f);
  return b;
}

// A distance record: a short fanfare of bells.
Buffer MetersGood() {
  Buffer b(Frames(0.9));
  Note(b, false, 0.0, 0.1, 783.99, 0.45f, Voice::Bell);
  Note(b, false, 0.1, 0.1, 1046.5, 0.45f, Voice::Bell);
  Note(b, false, 0.2, 0.35, 1318.5, 0.5f, Voice::Bell);
  Note(b, false, 0.2, 0.35, 1568.0, 0.3f, Voice::Bell);
  FadeEdges(b, 0.001, 0.05);
  Normalize(b, 0.85f);
  return b;
}

// Back to the own car after a special one: a falling sweep.
Buffer BackToNormal() {
  const double length = 0.5;
  Buffer b(Frames(length));
  double ph = 0.0;
  LowPass lp;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = i / kRate;
    ph += (900.0 - 600.0 * t / length) / kRate;
    // The pitch falls from 900 to 300 Hz, but the harmonic limit stays that of 900 Hz: seven odd
    // harmonics throughout. Passing the current pitch would let new harmonics switch in during the
    // sweep.
    b[i] = lp.Run(SquareBand(ph, 900.0), 2500.0) * Gate(t, length, 0.01) * static_cast<float>(1.0 - 0.6 * t / length);
  }
  FadeEdges(b, 0.001, 0.03);
  Normalize(b, 0.7f);
  return b;
}

// Pairs the public description with the function that renders it. seconds has to equal the buffer
// length make returns, because MakeDeferred announces it before anything is rendered.
struct Recipe {
  SynthSound sound;
  Buffer (*make)();
};

// Built on first use and never changed afterwards, so pointers to its entries stay valid for the
// rest of normal running.
const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes = {
      {{"engine_hum", 2.0, true}, &EngineHum},
      {{"horn", 0.9, false}, &Horn},
      {{"siren", 2.0, true}, &Siren},
      {{"explosion", 2.0, false}, &Explosion},
      {{"coin", 0.4, false}, &Coin},
      {{"click", 0.06, false}, &Click},
      {{"warning", 0.6, true}, &Warning},
      {{"music_menu", 4.0 * 4.0 * 60.0 / 90.0, true}, &MusicMenu},
      {{"music_run", 4.0 * 4.0 * 60.0 / 128.0, true}, &MusicRun},
      {{"nitro", 1.2, false}, &Nitro},
      {{"crash", 1.0, false}, &Crash},
      {{"checkpoint", 0.7, false}, &Checkpoint},
      {{"whoosh", 0.6, false}, &Whoosh},
      {{"reverse_beep", 1.0, true}, &ReverseBeep},
      {{"water_spray", 2.0, true}, &WaterSpray},
      {{"door", 0.6, false}, &Door},
      {{"win", 1.6, false}, &Win},
      {{"fail", 1.4, false}, &Fail},
      {{"turn_right", 0.8, false}, &TurnRight},
      {{"turn_left", 0.8, false}, &TurnLeft},
      {{"engine_start", 1.8, false}, &EngineStart},
      {{"typing", 0.5, false}, &Typing},
      {{"music_valley", 4.0 * 4.0 * 60.0 / kBpmValley, true}, &MusicValley},
      {{"music_canyon", 4.0 * 4.0 * 60.0 / kBpmCanyon, true}, &MusicCanyon},
      {{"music_city", 4.0 * 4.0 * 60.0 / kBpmCity, true}, &MusicCity},
      {{"bang_1", 0.8, false}, &Bang1},
      {{"bang_2", 0.8, false}, &Bang2},
      {{"bang_3", 0.8, false}, &Bang3},
      {{"road_block_hit", 0.9, false}, &RoadBlockHit},
      {{"dipper", 0.35, false}, &Dipper},
      {{"go", 0.55, false}, &Go},
      {{"coin_special", 0.5, false}, &CoinSpecial},
      {{"pickup_power", 0.6, false}, &PickupPower},
      {{"pickup_gallon", 0.45, false}, &PickupGallon},
      {{"meters_good", 0.9, false}, &MetersGood},
      {{"back_to_normal", 0.5, false}, &BackToNormal},
  };
  return recipes;
}

}  // namespace

// Copies the descriptions out of the recipes once, in table order, which keeps the render
// functions private to this source.
const std::vector<SynthSound>& SoundSynth::Sounds() {
  static const std::vector<SynthSound> sounds = [] {
    std::vector<SynthSound> s;
    for (const Recipe& r : Recipes()) s.push_back(r.sound);
    return s;
  }();
  return sounds;
}

// Exact, case-sensitive match by linear search; null for an unknown name. The pointer refers to
// the static list, so the caller does not own it.
const SynthSound* SoundSynth::Find(std::string_view name) {
  for (const SynthSound& s : Sounds()) {
    if (name == s.name) return &s;
  }
  return nullptr;
}

namespace {

std::vector<int16_t> ToPcm(const Buffer& b) {
  std::vector<int16_t> pcm(b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    // Clamping comes first because a value beyond the 16-bit range would not survive the cast.
    // Scaling by 32767 keeps both sides even: 1 gives 32767, -1 gives -32767 and 0.5 gives 16384.
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767.0f));
  }
  return pcm;
}

// Like Find, but returns the whole recipe, as the callers below need its render function too.
const Recipe* FindRecipe(std::string_view name) {
  for (const Recipe& r : Recipes()) {
    if (name == r.sound.name) return &r;
  }
  return nullptr;
}

}  // namespace

// Renders the whole sound before returning, and does so anew on every call, since nothing is
// cached here. An unknown name gives null.
AudioClipPtr SoundSynth::Make(std::string_view name) {
  const Recipe* r = FindRecipe(name);
  if (r == nullptr) return nullptr;
  return AudioClip::FromInt16(r->sound.name, kSampleRate, 1, ToPcm(r->make()), r->sound.loopable);
}

// Looks the name up now, so an unknown one gives null at once, but leaves the rendering to the
// callable.
AudioClipPtr SoundSynth::MakeDeferred(std::string_view name) {
  const Recipe* r = FindRecipe(name);
  if (r == nullptr) return nullptr;
  // The frame count comes from the table and is rounded by Frames just as the render functions do.
  // The lambda copies the function pointer, so it holds no reference to the recipe.
  return AudioClip::Deferred(r->sound.name, kSampleRate, Frames(r->sound.seconds), r->sound.loopable,
                             [make = r->make] { return ToPcm(make()); });
}

}  // namespace engine
