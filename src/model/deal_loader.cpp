/*
 * Builds a board from a dealt card list and passes it to the game model. The four load methods
 * differ in how they find the text and in what they name in a notice; Install then parses it,
 * remembers the level and hands the board over. A refused text leaves both the model's board and
 * the last good level as they were.
 */
#include "model/deal_loader.h"

#include "config/config_manager.h"
#include "engine/log.h"
#include "model/game_model.h"
#include "model/handle_text_file.h"

namespace Morvik::Spider::MVC {

Data::DeckData DealLoader::CreateDeckDataFromListCard(const std::vector<int>& listCard) {
    const Config::SettingConfigManager& settings = Config::ConfigManager::Instance().SettingConfig;
    const int pileCount = settings.TotalPile;
    const int pileCards = settings.TotalCardInPile;
    Data::DeckData deck;
    for (int id = 0; id < pileCount; ++id)
        deck.ListPile.emplace_back(id);
    for (int i = 0; i < static_cast<int>(listCard.size()); ++i) {
        const bool inPile = i < pileCards;
        // The first five rounds round the piles lie face down.
        const bool faceDown = inPile && i / pileCount < 5;
        // Stock cards are created Open, because faceDown also asks for inPile. With 10 piles and
        // 54 pile cards, position 44 is in round 4 and starts Close on pile 4, while position 53
        // is in round 5 and starts Open on pile 3.
        auto card = std::make_shared<Data::CardData>(
            i, listCard[static_cast<std::size_t>(i)],
            faceDown ? Data::CardStatus::Close : Data::CardStatus::Open,
            inPile ? Data::CardLocation::InPile : Data::CardLocation::InStock);
        if (inPile) {
            deck.ListPile[static_cast<std::size_t>(i % pileCount)].AddCard(card);
        } else {
            deck.CardStock.AddCard(card);
        }
    }
    // Checked deals always fill every pile; a short list simply leaves a pile empty.
    for (Data::PileData& pile : deck.ListPile) {
        // This turns up the end card of piles that got no sixth round, such as position 44 above.
        if (!pile.IsEmpty())
            pile.ListCardInPile.back()->Status = Data::CardStatus::Open;
    }
    return deck;
}

bool DealLoader::Install(const std::string& text, const std::string& asked) {
    std::string problem;
    std::optional<Data::LevelData> level = Data::ParseLevelData(text, &problem);
    if (!level) {
        engine::Log::Warning(std::string(kNoticePrefix) + asked + " (" + problem + ")");
        onShowTextNotify_.Raise(kNoticePrefix + asked);
        return false;
    }
    // The level is copied, not moved, because its ListCard is still needed on the next line.
    lastLevel_ = level;
    model_.SetDeskData(CreateDeckDataFromListCard(level->ListCard));
    return true;
}

bool DealLoader::LoadMapWithNameMap(const std::string& nameMap) {
    return Install(HandleTextFile::ReadString(model_.TypeMap(), nameMap, model_.gameState),
                   nameMap);
}

bool DealLoader::LoadMapWithPath(const std::string& path) {
    // A read without a result goes on as empty text, so it meets the same parse step and notice as
    // file content does.
    return Install(HandleTextFile::ReadStringWithSource(path).value_or(std::string()), path);
}

bool DealLoader::LoadMap(int idMap) {
    return Install(HandleTextFile::ReadString(model_.TypeMap(), idMap), std::to_string(idMap));
}

bool DealLoader::LoadMapDailyChallenge(const std::string& fileName) {
    return Install(HandleTextFile::ReadString(fileName), fileName);
}

}  // namespace Morvik::Spider::MVC
