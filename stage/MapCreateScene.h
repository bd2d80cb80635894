#pragma once
// The stage map editor: the board scene's geometry and cells, none of its
// play. A designer picks a stage number, paints colours, hp blocks and ice
// onto the board, types the mission's goals and saves the map into the
// writable directory, in the format stage mode reads.
#include "board/GameScene.h"
#include "engine/TextInput.h"

#include <array>
#include <string>

class SpriteNumber;
namespace eng {
class Label;
}
struct MapData;

class MapCreateScene : public GameScene, public eng::EditBoxDelegate {
public:
    static eng::Scene* createScene();
    static MapCreateScene* create();
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;

    // Tools.
    static constexpr int TOOL_NONE = 79;
    static constexpr int TOOL_ICE = 66;
    static constexpr int TOOL_HP = 100;
    static constexpr int TOOL_ERASER = 78;
    // Button tags.
    enum : int {
        TAG_CLEAR = 57, TAG_LEVEL_DOWN = 58, TAG_LEVEL_DOWN5 = 59, TAG_LEVEL_UP = 60, TAG_LEVEL_UP5 = 61,
        TAG_SAVE = 62, TAG_LOAD = 63, TAG_HP_DOWN = 64, TAG_HP_UP = 65, TAG_ICE = 66, TAG_COLOUR0 = 67,
        TAG_HP = 77, TAG_ERASER = 78, TAG_SCORE = 80, TAG_LIFE = 81, TAG_MISSION_ICE = 82, TAG_COLOUR = 83,
        TAG_SIZE = 84,
    };
    // Goal boxes.
    enum : int { BOX_SCORE = 1001, BOX_ICE = 1002, BOX_COLOUR0 = 1003 };

    void drawMapToolUI();
    void callback_btn(Button* button, TAG_BTN tag) override;
    void setMissionType(int type);
    void setDropBlock(int tool);
    void resetDropBlock();
    void dropBlock(eng::Vec2 point);
    void removeCell(int a, int b);
    void saveMap();
    void loadMap(int stage);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    void editBoxEditingDidEnd(eng::EditBox* box) override;
    void editBoxReturn(eng::EditBox* box) override;

    // The map as it stands (what saveMap writes).
    MapData currentMap() const;
    // Where the editor keeps a stage's map: the writable directory's "%04d.dat".
    static std::string mapPath(int stage);

    int getTool() const { return tool; }
    int getHpValue() const { return hpValue; }
    int getMissionTypeEdited() const { return missionType; }
    int getScoreGoal() const { return scoreGoal; }
    int getIceGoal() const { return iceLeft; }
    int getColourGoal(int c) const { return colorLeft[size_t(c)]; }
    eng::EditBox* getBox(int tag) const;
    Button* getToolButton(int tag) const;

private:
    MapCreateScene() : GameScene(BoardParts{}) {}
    Button* textButton(const std::string& text, int tag, eng::Vec2 at, float size = 40, eng::Vec2 anchor = {0.5f, 0.5f});
    Button* pictureButton(const std::string& file, int tag, eng::Vec2 at, float pictureScale);
    // A tool button with `face` on it, wired to callback_btn like the others.
    Button* placeButton(eng::Node* face, int tag, eng::Vec2 at);
    eng::EditBox* goalBox(int tag, eng::Size size, eng::Vec2 at);
    void storeBox(eng::EditBox* box);
    void showLevel();
    void clearBoard();
    void paintCell(int a, int b, int code, int hits) { setCellContent(a, b, code, hits); }
    void setIce(int a, int b, bool on) { setCellFrozen(a, b, on); }
    bool cellAtPoint(eng::Vec2 point, int& a, int& b) const;

    int tool = TOOL_NONE;
    int hpValue = 1;
    bool strokeOnBoard = true;
    bool iceAdds = true;
    bool painting = false;   // the touch went to the board, not to a button

    int missionType = 1;
    int scoreGoal = 0;
    int iceLeft = 0;
    std::array<int, 9> colorLeft{};

    eng::Label* levelLabel = nullptr;
    SpriteNumber* hpNumber = nullptr;
    eng::Node* toolHighlight = nullptr;
    std::array<Button*, 12> toolButtons{};       // 9 colours, hp, ice, eraser
    std::array<Button*, 4> missionButtons{};
    std::array<eng::EditBox*, 11> goalBoxes{};
};
