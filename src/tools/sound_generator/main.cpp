// sound-generator: synthesises the game's sound effects into a folder.
//
//   sound-generator --out FOLDER
#include <iostream>
#include <string>

#include "engine/log.h"
#include "tools/sound_generator/sound_library.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--out") {
        std::cerr << "usage: sound-generator --out FOLDER\n";
        return 2;
    }
    if (!Morvik::Spider::Tools::Sounds::SoundLibrary::WriteAll(argv[2]))
        return 1;
    engine::Log::Info(std::string("sound generator: wrote the sound effects to ") + argv[2]);
    return 0;
}
