#pragma once
// TypeMap: the suit counts a deal can have (the game model's TypeMap holds one of them).
namespace Morvik::Spider::Data {

struct TypeMap {
    static constexpr int OneType = 1;
    static constexpr int TwoType = 2;
    static constexpr int FourType = 4;
};

}  // namespace Morvik::Spider::Data
