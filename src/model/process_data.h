#pragma once
// ProcessData: a developer utility that reads the numbered two-suit deals and writes each one
// back as clean JSON text under an output folder of the developer's choosing, one deal per
// step (the game calls Step once a frame so the work never stalls a frame).
//
// Deal "Data/Type2/Map_2_<n>" is written to "<output>/Data/Type2/Map_2_<n>.txt"; a missing or
// broken deal logs "Thieu file <path>" (warning) and is skipped.
#include <string>

namespace Morvik::Spider::MVC {

class ProcessData {
  public:
    static constexpr int kDealCount = 3100;  // Map_2_0 .. Map_2_3099

    // Nothing is written until Start names a folder.
    void Start(std::string outputFolder, int dealCount = kDealCount);
    // Handles the next deal; false once every deal has been handled (or nothing was started).
    bool Step();
    [[nodiscard]] bool IsRunning() const { return next_ < count_; }
    [[nodiscard]] int Written() const { return written_; }
    [[nodiscard]] int Missing() const { return missing_; }

  private:
    std::string output_;
    int next_ = 0;
    int count_ = 0;
    int written_ = 0;
    int missing_ = 0;
};

}  // namespace Morvik::Spider::MVC
