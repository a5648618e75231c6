#pragma once
// ParamterScore: score constants. Only the last two take part in the bonus; the first two are
// kept for their names (the points per card and per run come from the settings configuration).
namespace Morvik::Spider::Data {

struct ParamterScore {
    static constexpr int Score_tableau_flip = 10;
    static constexpr int Score_foundation_play = 130;
    static constexpr int Score_time_attack_constant = 2;
    static constexpr int Score_default_bonus_score = 1000;
};

}  // namespace Morvik::Spider::Data
