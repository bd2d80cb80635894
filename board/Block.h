#pragma once
// A piece: up to seven cells arranged by a shape code, with a semi-transparent
// shadow per cell that shows where the piece would land. One piece object per
// tray slot is refilled again and again with createBlock.
#include "board/Cell.h"
#include "board/model/Pieces.h"
#include "engine/Sprite.h"

#include <array>
#include <vector>

class Block : public eng::Node {
public:
    static constexpr int MAX_CELLS = PieceShape::MAX_CELLS;
    static constexpr int NO_CODE = Piece::NO_CODE;
    static constexpr int ITEM_PLUS_CODE = Piece::ITEM_PLUS_CODE;
    static constexpr int REMOVER_CODE = Piece::REMOVER_CODE;

    // The catalogue is the board model's (board/model/Pieces.h).
    using Shape = PieceShape;
    static const Shape& shapeOf(int code) { return Piece::shapeOf(code); }
    static std::vector<eng::Vec2> getCellIndex(int code);
    static const std::array<int, 25>& dealCodes() { return Piece::dealCodes(); }

    static Block* create();

    void createBlock(int code, bool frozen);
    void addCell(Cell** slot, int colour, eng::Vec2 offset, bool frozen);
    void organizerlBlock();
    void createShadow();
    void createGrayShadow();
    void resetShadow();
    void removeShadow();
    void clearBlock();
    bool isEnabledBlock() const;
    // In the parent's coordinates: the union of the cell pictures' boxes.
    eng::Rect getBoundingBox() const override;
    // The point that the drop logic maps to a board cell.
    eng::Vec2 getCenterPos() const;
    void setDisableAnimation();
    void setEnableAnimation();

    Cell* cell(int i) const { return cells[size_t(i)]; }
    eng::Sprite* shadow(int i) const { return shadows[size_t(i)]; }
    // The code the piece was last made from; NO_CODE once emptied.
    int getCode() const { return piece_.code; }
    // The piece as the rules see it (an empty piece once used).
    const Piece& piece() const { return piece_; }

    eng::Vec2 home;
    std::array<Cell*, MAX_CELLS> cells{};
    std::array<eng::Sprite*, MAX_CELLS> shadows{};

protected:
    Block() = default;

private:
    void addShadow(int i, eng::Texture* texture);
    Piece piece_;
};
