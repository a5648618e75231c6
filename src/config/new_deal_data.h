#pragma once
// NewDealData: one entry of a deal list: the deal's name within its suit folder and its win rate
// in percent.
#include <string>

namespace Morvik::Spider::Data {

struct NewDealData {
    std::string MapID;
    int WinRate = 0;
};

}  // namespace Morvik::Spider::Data
