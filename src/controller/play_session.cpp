/*
 * Plays a game from text by turning each command line into a gesture on the headless view, running
 * the scheduler until idle and printing what came of it. A board or a deal has to be put in place
 * first, through InstallBoard or StartDeal. The game itself lives in the GameModel and
 * GameController singletons, not in the session, so constructing another session resets the game
 * of the first. The session keeps only the notices raised since the last command.
 */
#include "controller/play_session.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "model/board_check.h"
#include "model/game_model.h"
#include "model/level_data.h"

namespace Morvik::Spider::MVC {

std::string CardText(const Data::CardData& card) {
    if (!card.IsOpen())
        return "##";
    // Indexed by rank 0 to 12 and suit 0 to 3: rank 9 of suit 1 reads "TH".
    static const char ranks[] = "A23456789TJQK";
    static const char suits[] = "SHCD";
    return {ranks[card.GetRank()], suits[card.GetTypeCard()]};
}

// The view is built from *scheduler_, so scheduler_ has to stay declared before view_: members are
// initialised in declaration order. The subscription captures this, so the session must outlive
// any notice the controller raises.
PlaySession::PlaySession(std::ostream& out)
    : out_(out),
      scheduler_(std::make_shared<HeadlessScheduler>()),
      view_(std::make_shared<HeadlessBoardPresentation>(*scheduler_)) {
    GameModel::ResetInstance();
    GameController::ResetInstance({view_, nullptr, scheduler_, nullptr, nullptr, nullptr});
    GameController::Instance().OnShowTextNotify.Subscribe(
        [this](std::string text) { notifies_.push_back(std::move(text)); });
}

std::optional<Data::DeckData> PlaySession::ReadBoard(const std::string& text, std::string& error) {
    // The false argument turns off parse exceptions; bad text comes back as a discarded value and
    // is answered through error.
    const Data::Json json = Data::Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    for (const char* key : {"CardStock", "ListPile", "ListFoundation"}) {
        if (!json.contains(key)) {
            error = std::string("the key \"") + key + "\" is missing";
            return std::nullopt;
        }
    }
    Data::DeckData deck;
    // Empties the list first, so no foundation from a default DeckData is there when the JSON is
    // read in.
    deck.ListFoundation.clear();
    Data::from_json(json, deck);
    if (std::optional<std::string> fault = Data::CheckBoard(deck)) {
        error = *fault;
        return std::nullopt;
    }
    return deck;
}

void PlaySession::InstallBoard(Data::DeckData deck) {
    GameModel& model = GameModel::Instance();
    model.ReplaceDeckData(std::move(deck), true);
    // The order matters: loading may queue work, which has to finish before the records are
    // cleared, or its traces could turn up in the next status line.
    view_->LoadUIGamePlay();
    (void)scheduler_->RunUntilIdle();
    view_->ClearRecords();
}

bool PlaySession::StartDeal(const std::string& dealText, std::string& error) {
    std::optional<Data::LevelData> level = Data::ParseLevelData(dealText, &error);
    // A refused deal returns before the model is touched, so the game in progress stays as it was.
    if (!level)
        return false;
    GameModel::Instance().SetDeskData(DealLoader::CreateDeckDataFromListCard(level->ListCard));
    view_->LoadUIGamePlay();
    (void)scheduler_->RunUntilIdle();
    view_->ClearRecords();
    return true;
}

// Builds a line such as "score 480 moves 3 deals 5 | hints 17>2 40>6 | won", where 17>2 is card 17
// to pile 2. Each list of hints shown gets its own "hints" part, and parts with nothing to tell
// are left out.
std::string PlaySession::StatusLine() const {
    const GameModel& model = GameModel::Instance();
    std::ostringstream line;
    line << "score " << model.MyResult.PlayScore << " moves " << model.MyResult.Moves << " deals "
         << model.TotalStockDeck;
    for (const std::vector<Data::HintData>& hints : view_->shownHints) {
        line << " | hints";
        for (const Data::HintData& hint : hints)
            line << ' ' << hint.IdCard << '>' << hint.IdPileTarget;
    }
    if (view_->stockFlashCount > 0)
        line << " | hint: deal from the stock";
    for (const std::string& notice : view_->notices)
        line << " | notice: " << notice;
    for (const std::string& notice : notifies_)
        line << " | notice: " << notice;
    if (model.IsWinGame())
        line << " | won";
    return line.str();
}

bool PlaySession::Execute(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    // Blank lines and # comments count as handled but print no status line.
    if (!(in >> command) || command[0] == '#')
        return true;
    // Cleared before the command runs, so the status line tells only what this command caused.
    view_->ClearRecords();
    view_->stockFlashCount = 0;
    notifies_.clear();
    bool known = true;
    bool taken = true;
    int card = 0, pile = 0;
    // The arguments are read inside the condition, so "m 12" without a pile matches no branch and
    // ends as an unknown command.
    if (command == "m" && in >> card >> pile) {
        taken = view_->DragCardToPile(card, pile);
    } else if (command == "t" && in >> card) {
        taken = view_->TapCard(card);
    } else if (command == "d") {
        taken = view_->TapStock();
    } else if (command == "u") {
        // Undo and hint give no answer to store, so taken stays true and they are not reported as
        // refused.
        view_->PressUndo();
    } else if (command == "h") {
        view_->PressHint();
    } else if (command == "b") {
        PrintBoardText();
    } else {
        known = false;
    }
    (void)scheduler_->RunUntilIdle();
    // A refused move is still a known command: it prints "refused" and returns true, while only an
    // unknown one returns false.
    std::string extra;
    if (!known)
        extra = " | error: not a command: " + line;
    else if (!taken)
        extra = " | refused";
    out_ << StatusLine() << extra << '\n';
    return known;
}

void PlaySession::PrintBoardJson() const {
    out_ << Data::Json(GameModel::Instance().DeckData).dump() << '\n';
}

void PlaySession::PrintBoardText() const {
    const Data::DeckData& deck = GameModel::Instance().DeckData;
    int runs = 0;
    for (const Data::Foundation& foundation : deck.ListFoundation)
        runs += foundation.IsEmpty() ? 0 : 1;
    out_ << "stock " << deck.CardStock.Count() << " foundations " << runs << '\n';
    int rows = 0;
    // The tallest pile sets the number of rows; shorter piles are padded with blank cells.
    for (const Data::PileData& pile : deck.ListPile)
        rows = std::max(rows, pile.Count());
    for (const Data::PileData& pile : deck.ListPile)
        out_ << "   p" << pile.Id << "  ";
    out_ << '\n';
    for (int row = 0; row < rows; ++row) {
        for (const Data::PileData& pile : deck.ListPile) {
            // Face-up cards carry their ID, which the move commands name.
            char cell[16] = "       ";
            if (row < pile.Count()) {
                const Data::CardData& card = *pile.ListCardInPile[static_cast<std::size_t>(row)];
                // Cells are seven characters wide to line up with the headings: ID 7 showing KS
                // prints as "  7:KS ", and a face-down card puts four spaces in place of the ID
                // and colon.
                const std::string face = CardText(card);
                if (card.IsOpen())
                    std::snprintf(cell, sizeof cell, "%3d:%s ", card.ID, face.c_str());
                else
                    std::snprintf(cell, sizeof cell, "    %s ", face.c_str());
            }
            out_ << cell;
        }
        out_ << '\n';
    }
}

}  // namespace Morvik::Spider::MVC
