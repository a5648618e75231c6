/*
 * Describes each sound as a function that mixes voices into an empty buffer, and turns the table
 * of these functions into WAV files. WriteAll makes the folder and walks Recipes; for each entry
 * Render allocates a buffer of the recipe's length, runs its function, fades all but the music and
 * normalises, and the 16-bit samples go to WavFile::Write. Because of the final normalising, gains
 * matter only relative to each other within a clip. Noise seeds are fixed, so repeated runs use
 * the same noise.
 */
#include "tools/sound_generator/sound_library.h"

#include <filesystem>
#include <system_error>

#include "engine/log.h"
#include "tools/sound_generator/wav_file.h"

namespace Morvik::Spider::Tools::Sounds {
namespace {

// Equal-tempered pitches used below (Hz).
constexpr double F3 = 174.61, G3 = 196.00, A3 = 220.00, B3 = 246.94;
constexpr double C4 = 261.63, D4 = 293.66, E4 = 329.63, F4 = 349.23, G4 = 392.00, B4 = 493.88;
constexpr double C5 = 523.25, D5 = 587.33, E5 = 659.25, F5 = 698.46, G5 = 783.99, A5 = 880.00,
                 B5 = 987.77;
constexpr double C6 = 1046.50, D6 = 1174.66, E6 = 1318.51, G6 = 1567.98, A6 = 1760.00, B6 = 1975.53;
constexpr double C7 = 2093.00, D7 = 2349.32, E7 = 2637.02;

// Equals the four 2-second bars in MusicLoop; a change to the bar length or count must be matched
// here.
constexpr double kMusicLoop = 8.0;

// A soft tick: a short sine blip over a pinch of bright noise.
void Click(SoundBuffer& s, double at, double hz, double gain, std::uint32_t seed) {
    s.Tone(at, 0.05, hz, hz * 0.7, Wave::Sine, gain, {0.0008, 0.01});
    s.Noise(at, 0.02, 3500, 3000, 1.5, gain * 0.5, {0.0005, 0.004}, seed);
}

// A card sliding over cloth: band-passed noise rising in pitch, ending on a light tap.
void Slide(SoundBuffer& s, double at, double length, double gain, std::uint32_t seed) {
    // Attack and decay scale with the length, so a longer slide keeps its shape. At 0.13 s the
    // noise peaks near 0.039 s and the tap starts at 0.104 s.
    s.Noise(at, length, 1200, 3200, 1.1, gain, {length * 0.3, length * 0.35}, seed);
    s.Noise(at + length * 0.8, 0.03, 1800, 1600, 2.0, gain * 0.5, {0.0005, 0.007}, seed + 1);
    s.Tone(at + length * 0.8, 0.04, 190, 120, Wave::Sine, gain * 0.35, {0.001, 0.015});
}

void ButtonClick(SoundBuffer& s) {
    Click(s, 0, 1400, 0.6, 11);
}

void MusicLoop(SoundBuffer& s) {
    // Four bars of soft pads with a slow arpeggio over them; the tails wrap round (WrapTo).
    const double chords[4][4] = {
        {C4, E4, G4, B4}, {A3, C4, E4, G4}, {F3, A3, C4, E4}, {G3, B3, D4, G4}};
    for (int bar = 0; bar < 4; ++bar) {
        const double start = bar * 2.0;
        for (const double hz : chords[bar]) {
            // Each pad lasts 2.8 s in a 2 s bar, so it overlaps the next chord by 0.8 s. The last
            // one ends at 8.8 s, and that overhang is what WrapTo folds onto the start.
            s.Tone(start, 2.8, hz, hz, Wave::Triangle, 0.09, {0.45, 1.6});
            // Slightly sharp of the octave: for C4 it is 524.04 Hz against 523.26, which beats
            // slowly with the exact octave in the arpeggio.
            s.Tone(start, 2.8, hz * 2.003, hz * 2.003, Wave::Sine, 0.02, {0.6, 1.2});
        }
        for (int step = 0; step < 8; ++step) {
            // Runs through the chord one octave up, then again two octaves up.
            const double hz = chords[bar][step % 4] * (step < 4 ? 2 : 4);
            s.Bell(start + step * 0.25, 0.9, hz, 0.05, 0.35);
        }
    }
    // Softening comes before the fold so that the tails are filtered as a continuation of the
    // notes. Filtering afterwards would start from silence at sample 0 and leave a step where the
    // loop joins.
    s.Soften(5000);
    s.WrapTo(kMusicLoop);
}

void OpenPopup(SoundBuffer& s) {
    s.Tone(0, 0.17, 520, 880, Wave::Sine, 0.5, {0.012, 0.06});
    s.Tone(0, 0.17, 1040, 1760, Wave::Sine, 0.1, {0.012, 0.05});
    s.Noise(0, 0.15, 2000, 5000, 0.8, 0.08, {0.03, 0.05}, 21);
}

void ClosePopup(SoundBuffer& s) {
    s.Tone(0, 0.17, 880, 520, Wave::Sine, 0.5, {0.008, 0.06});
    s.Tone(0, 0.17, 1760, 1040, Wave::Sine, 0.1, {0.008, 0.05});
    s.Noise(0, 0.15, 5000, 2000, 0.8, 0.08, {0.02, 0.05}, 31);
}

void WrongCard(SoundBuffer& s) {
    // Two low, rounded notes falling a step: "no", without a buzzer's edge.
    s.Tone(0, 0.11, 233.08, 233.08, Wave::Triangle, 0.6, {0.004, 0.05});
    s.Tone(0.11, 0.15, G3, G3, Wave::Triangle, 0.6, {0.004, 0.06});
    s.Soften(1600);
}

void DealCard(SoundBuffer& s) {
    Slide(s, 0, 0.13, 0.7, 41);
    s.Soften(3500);
}

void CardToFoundation(SoundBuffer& s) {
    s.Noise(0, 0.22, 1500, 6000, 0.9, 0.2, {0.05, 0.07}, 51);
    const double notes[] = {C6, E6, G6, C7};
    // Each note starts 0.07 s later and is 0.07 s shorter, so all four end together at 0.68 s,
    // inside the 0.7 s clip.
    for (int i = 0; i < 4; ++i)
        s.Bell(0.06 + i * 0.07, 0.62 - i * 0.07, notes[i], 0.3, 0.25);
    s.Soften(8000);
}

void Hint(SoundBuffer& s) {
    s.Bell(0, 0.35, E6, 0.4, 0.16);
    s.Bell(0.1, 0.34, B6, 0.32, 0.16);
    s.Soften(9000);
}

void Undo(SoundBuffer& s) {
    s.Noise(0, 0.16, 3200, 1200, 1.0, 0.45, {0.02, 0.05}, 61);
    s.Tone(0, 0.16, 700, 450, Wave::Sine, 0.35, {0.006, 0.05});
    s.Soften(6000);
}

void Winning(SoundBuffer& s) {
    // A short fanfare: a rising major arpeggio, then the full chord held and rung out.
    const double notes[] = {C5, E5, G5};
    for (int i = 0; i < 3; ++i) {
        s.Tone(i * 0.12, 0.2, notes[i], notes[i], Wave::SoftSquare, 0.18, {0.01, 0.12});
        s.Bell(i * 0.12, 0.3, notes[i] * 2, 0.12, 0.15);
    }
    // The chord enters at 0.36 s, one 0.12 s step after the third arpeggio note, and ends at 1.36
    // s of the 1.4 s clip.
    for (const double hz : {C5, E5, G5, C6}) {
        s.Tone(0.36, 1.0, hz, hz, Wave::SoftSquare, 0.12, {0.02, 0.38});
        s.Bell(0.36, 1.0, hz * 2, 0.08, 0.3);
    }
    s.Soften(3500);
}

void Tap(SoundBuffer& s) {
    Click(s, 0, 1800, 0.5, 71);
}

void LevelUp(SoundBuffer& s) {
    const double notes[] = {G5, C6, E6, G6, C7};
    // Later starts are matched by shorter lengths, so the five bells all end at 0.85 s, the clip's
    // full length.
    for (int i = 0; i < 5; ++i)
        s.Bell(i * 0.08, 0.85 - i * 0.08, notes[i], 0.28, 0.22);
    s.Noise(0.3, 0.5, 6000, 9000, 3.0, 0.05, {0.05, 0.15}, 81);
    s.Soften(9000);
}

void Unlock(SoundBuffer& s) {
    s.Tone(0, 0.35, 400, 1200, Wave::Triangle, 0.14, {0.1, 0.12});
    const double notes[] = {E6, G6, B6, D7, E7, D7, B6};
    // The same scheme as in LevelUp: the last bell starts at 0.35 s, lasts 0.3 s and ends with the
    // clip at 0.65 s.
    for (int i = 0; i < 7; ++i)
        s.Bell(0.05 + i * 0.05, 0.6 - i * 0.05, notes[i], 0.18, 0.12);
    s.Soften(8000);
}

void TapCard(SoundBuffer& s) {
    s.Noise(0, 0.04, 2200, 2000, 1.5, 0.6, {0.0008, 0.01}, 91);
    s.Tone(0, 0.06, 260, 180, Wave::Sine, 0.35, {0.001, 0.016});
}

void CinematicWin(SoundBuffer& s) {
    // A glissando up two octaves of the C major scale, landing on a rung chord.
    const double scale[] = {C5, D5, E5, F5, G5, A5, B5, C6, D6, E6, G6, A6, B6, C7};
    for (int i = 0; i < 14; ++i)
        s.Bell(i * 0.05, 0.5, scale[i], 0.2, 0.12);
    // The last scale note starts at 0.65 s, so the chord enters while it still rings, and runs to
    // the clip's end at 1.6 s.
    for (const double hz : {C6, E6, G6})
        s.Bell(0.75, 0.85, hz, 0.25, 0.35);
    s.Soften(9000);
}

void CardToStockpile(SoundBuffer& s) {
    // Ten cards leaving the stock in a quick riffle.
    for (int i = 0; i < 10; ++i) {
        // Bursts of 0.06 s start 0.035 s apart and so overlap by 0.025 s. A seed per card keeps
        // them from repeating one waveform.
        s.Noise(i * 0.035, 0.06, 1800, 3000, 1.4, 0.45, {0.003, 0.015}, 101 + i);
    }
    s.Soften(5000);
    // Added after Soften, so this low thump is not filtered.
    s.Tone(0, 0.05, 170, 120, Wave::Sine, 0.25, {0.001, 0.02});
}

}  // namespace

// Built on the first call and shared afterwards. A recipe's seconds must cover its voices, as the
// buffer drops whatever lies beyond; the music has 3 s extra for tails, which WrapTo then cuts
// away.
const std::vector<SoundRecipe>& SoundLibrary::Recipes() {
    static const std::vector<SoundRecipe> recipes = {
        {0, "sfx_button_click", 0.08, ButtonClick},
        {1, "bgm_ingame", kMusicLoop + 3.0, MusicLoop},
        {2, "open_popup", 0.18, OpenPopup},
        {3, "close_popup", 0.18, ClosePopup},
        {4, "wrong_card", 0.27, WrongCard},
        {5, "deal_card", 0.18, DealCard},
        {6, "card_to_foundation", 0.7, CardToFoundation},
        {7, "hint", 0.45, Hint},
        {8, "undo", 0.18, Undo},
        {9, "winning", 1.4, Winning},
        {10, "tap", 0.06, Tap},
        {11, "level_up", 0.85, LevelUp},
        {12, "unlock", 0.65, Unlock},
        {13, "tap_card", 0.07, TapCard},
        {14, "cinematic_win", 1.6, CinematicWin},
        {15, "card_to_Stockpile", 0.42, CardToStockpile},
    };
    return recipes;
}

SoundBuffer SoundLibrary::Render(const SoundRecipe& recipe) {
    SoundBuffer buffer(recipe.seconds);
    recipe.synthesise(buffer);
    // The music wraps round to loop; every other clip ends on silence.
    if (recipe.name != "bgm_ingame")
        buffer.FadeOut(0.01);
    // Last, because softening, wrapping and fading can all change the peak.
    buffer.Normalise(kPeakDbfs);
    return buffer;
}

bool SoundLibrary::WriteAll(const std::string& folder) {
    std::error_code error;
    // A folder that already exists is not an error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        engine::Log::Error("sound generator: cannot create folder " + folder + ": " +
                           error.message());
        return false;
    }
    for (const SoundRecipe& recipe : Recipes()) {
        const SoundBuffer clip = Render(recipe);
        // Stops at the first clip that fails, leaving the earlier ones on disk. Write logs the
        // reason itself, so nothing is logged here.
        if (!WavFile::Write(folder + "/" + recipe.name + ".wav", clip.ToPcm16(),
                            SoundBuffer::kSampleRate)) {
            return false;
        }
    }
    return true;
}

}  // namespace Morvik::Spider::Tools::Sounds
