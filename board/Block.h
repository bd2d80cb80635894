#pragma once
// A piece: up to seven cells arranged by a shape code, with a semi-transparent
// shadow per cell that shows where the piece would land. One piece object per
// tray slot is refilled again and again with createBlock.
#include "board/Cell.h"
#include "engine/Sprite.h"

#include <array>
#include <vector>

class Block : public eng::Node {
public:
    static constexpr int MAX_CELLS = 7;
    static constexpr int NO_CODE = -1;
    static constexpr int ITEM_PLUS_CODE = 10000;
    static constexpr int REMOVER_CODE = 10100;

    // One shape of the catalogue: its cells' axial offsets in slot order.
    struct Shape {
        int count;
        signed char dx[MAX_CELLS], dy[MAX_CELLS];
    };
    // Codes outside the catalogue are a single cell.
    static const Shape& shapeOf(int code);
    // The same shape as the fit tests use it (shifts over the free-cell bits).
    static const FreeCells::Shape& fitShapeOf(int code);
    static std::vector<eng::Vec2> getCellIndex(int code);
    // Every code the random deal can produce, in catalogue order.
    static const std::array<int, 25>& dealCodes();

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
    int getCode() const { return code; }
    // The piece's cells as the fit tests use them; kept by createBlock,
    // addCell and clearBlock, the only places that change the cells.
    const FreeCells::Shape& fitShape() const { return fitShape_; }

    eng::Vec2 home;
    std::array<Cell*, MAX_CELLS> cells{};
    std::array<eng::Sprite*, MAX_CELLS> shadows{};

protected:
    Block() = default;

private:
    void addShadow(int i, eng::Texture* texture);
    void refreshFitShape();
    int code = NO_CODE;
    FreeCells::Shape fitShape_;
};
