/*
 * Chooses the opening tray by the player's level and leads stage 1 through its guided moves. The
 * progress is held in tutorialStep alone: dealFirstPieces applies the current step, and afterMove
 * advances it and applies the next one. A step changes the board itself, through its tray, its
 * usable cells and the pictures in them.
 */
#include "stage/StageTutorial.h"

#include "board/GameScene.h"
#include "engine/Action.h"
#include "engine/Sprite.h"
#include "services/PlayerInfo.h"
#include "stage/GuidePopup.h"

namespace {
bool atStage(int level) { return PlayerInfo::getInstance()->getLevel() == level; }

} // namespace

// Cell (4, 4) belongs to the second step and again to the third, which therefore needs the second
// step's line to have been cleared. The table is static, so the reference stays valid.
const std::array<StageTutorial::Step, 3>& StageTutorial::steps()
{
    // Stage 1's map is drawn so that each of these drops completes a line.
    static const std::array<Step, 3> table = {{
        {501, {{0, 8}, {1, 7}, {2, 6}, {3, 5}}},
        {800, {{4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}}},
        {602, {{4, 4}, {4, 5}}},
    }};
    return table;
}

void StageTutorial::dealFirstPieces()
{
    if (atStage(1)) {
        setTutorialStep();
    } else if (atStage(2)) {
        const int fixed[3] = {400, 100, 402};
        board().createDPBlock(fixed);
    } else {
        board().createDPBlock();
    }
}

bool StageTutorial::isGuiding() const
{
    return atStage(1);
}

void StageTutorial::afterMove()
{
    // Other stages must not advance the step. In stage 1 the first drop takes it from 0 to 1,
    // which deals piece 800.
    if (!atStage(1)) return;
    ++tutorialStep;
    setTutorialStep();
}

void StageTutorial::setTutorialStep()
{
    GameScene& g = board();
    const int s = tutorialStep;
    if (s <= 2) {
        // Lock the whole board first; otherwise the cells freed by the step before would stay
        // usable.
        g.setAllCellsUsable(false);
        const Step& step = steps()[size_t(s)];
        // A deal takes three codes, so the outer slots get a filler 0 and are emptied again below.
        const int codes[3] = {0, step.piece, 0};
        g.createDPBlock(codes);
        // One piece at a time: only the middle one stays.
        g.getTray(0)->clearBlock();
        g.getTray(2)->clearBlock();
        for (auto [a, b] : step.cells) g.setCellUsable(a, b, true);
        for (auto [a, b] : step.cells)
            if (Cell* c = g.cellAt(a, b)) setGuideIcon(c, 0);
        if (s == 2) showGuideTip("vertical");
    } else if (s == 3) {
        g.setAllCellsUsable(true);
        showGuideTip("score");
    }
}

void StageTutorial::setGuideIcon(Cell* cell, int)
{
    const bool day = PlayerInfo::getInstance()->getBGColor() == 1;
    eng::Sprite* marker = eng::Sprite::create(day ? "res/ingame/line_b.webp" : "res/ingame/line_w.webp");
    // Without a marker the cell keeps the picture it has.
    if (!marker) return;
    // The marker holds the content slot, so the piece that lands here replaces it.
    if (cell->picture) cell->removeChild(cell->picture);
    // The old picture is detached before this, since the cell's pointer to it is lost here.
    cell->picture = marker;
    cell->addChild(marker, -1);
    using namespace eng::act;
    marker->runAction(forever(sequence({fadeTo(1.0f, 100), fadeTo(1.0f, 255)})));
}

void StageTutorial::showGuideTip(const char* tip)
{
    GuidePopup* popup = GuidePopup::create();
    if (!popup) return;
    popup->setText(tip);
    if (eng::Node* layer = board().getPopupNode()) layer->addChild(popup, 99);
}
