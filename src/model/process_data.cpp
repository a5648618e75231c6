/*
 * Parses numbered deal texts from the resources and writes each back as compact JSON, one per
 * Step. Start resets the counters that Step advances, so it comes first. An empty folder sets the
 * count to zero, and Step then returns false at once.
 */
#include "model/process_data.h"

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/resources.h"
#include "model/level_data.h"

namespace Morvik::Spider::MVC {

void ProcessData::Start(std::string outputFolder, int dealCount) {
    output_ = std::move(outputFolder);
    next_ = 0;
    count_ = output_.empty() ? 0 : dealCount;
    written_ = 0;
    missing_ = 0;
    if (output_.empty())
        engine::Log::Warning("ProcessData: no output folder; nothing is written");
}

bool ProcessData::Step() {
    if (!IsRunning())
        return false;
    // The number advances before loading, so a deal that fails is passed over, not retried.
    const std::string path = "Data/Type2/Map_2_" + std::to_string(next_++);
    auto text = engine::Resources::LoadText(path);
    std::optional<Data::LevelData> level =
        text ? Data::ParseLevelData(*text) : std::optional<Data::LevelData>();
    if (!level) {
        engine::Log::Warning("Thieu file " + path);
        ++missing_;
        return IsRunning();
    }
    const std::filesystem::path target = std::filesystem::path(output_) / (path + ".txt");
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << Data::ToCompactText(Data::Json(*level));
    // Closing flushes the buffer, so a write that fails only at this point still shows in the
    // stream state tested next.
    out.close();
    if (!out) {
        engine::Log::Error("ProcessData: could not write " + target.string());
    } else {
        ++written_;
    }
    return IsRunning();
}

}  // namespace Morvik::Spider::MVC
