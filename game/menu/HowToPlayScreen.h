#pragma once
// "How to play": a screen of seven pages (sets, opening, the okey and the jokers, adding to the
// table, penalties, scoring, the Folding game), each with a short text and examples drawn with the
// real tile faces of the deck the player has chosen. The numbers in the texts come from the rules'
// constants (game/rules/Scoring.h), the tile examples' sums from the tiles themselves.
//
// The screen is a full-window dimmed layer with a centred panel: the section list on the left, the
// page on the right, Previous / Next and the page number at the bottom, a close button in the
// corner. It only shows and hides itself; it changes nothing else. Faces are painted the first time
// a page is shown. The scene's keyboard closes it on Escape; Left / Right turn the pages.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/model/TileEnums.h"

namespace engine {
class Button;
class Scene;
class SceneObject;
class Text;
class UIImage;
}  // namespace engine

namespace okey {

// One tile of an example: a face, a joker, or the okey (which the rack shows blank).
struct GuideTile {
    enum class Kind { Face, Joker, Okey };
    Kind kind = Kind::Face;
    int number = 0;
    TileEColor color = TileEColor::Black;
    // The number the tile adds to a set's value in the example (the okey and a joker: what they
    // stand for there).
    int value = 0;
    // Drawn with the rack's penalty mark (a red frame).
    bool penaltyMark = false;
};
// A row of an example: groups of tiles with a sign between them ("+", "→"), and a caption.
struct GuideExample {
    std::vector<std::vector<GuideTile>> groups;
    std::vector<std::string> signs;  // signs[i] stands between groups i and i + 1 ("" for a gap)
    std::string captionKey;
    std::vector<std::string> captionArgs;
};
struct GuidePage {
    std::string titleKey, textKey;
    std::vector<std::string> titleArgs, textArgs;
    std::vector<GuideExample> examples;
    bool scoringTable = false;  // the page shows the finish types with their points and factors
    // The page's last example row carries the switch of the question before a penalty discard.
    bool penaltyQuestionSwitch = false;
};

// The seven pages, with their numbers filled in.
const std::vector<GuidePage>& GuidePages();
// The sum of the tiles' values (the points of an opening).
int GuideValue(const std::vector<std::vector<GuideTile>>& groups);
// Replaces {0}, {1}, ... in text by args.
std::string FillArgs(std::string text, const std::vector<std::string>& args);

class HowToPlayController : public engine::Component {
  public:
    void OnEnable() override;
    void Update() override;

    int page() const { return page_; }
    int pageCount() const { return static_cast<int>(pages.size()); }
    void ShowPage(int index);  // clamped to the pages
    void Open();               // shows the layer at the page last seen
    void Close();
    bool IsOpen() const;

    // Set by the builder.
    engine::SceneObject* layer = nullptr;
    std::vector<engine::SceneObject*> pages;  // one object per page, under the page area
    std::vector<engine::Button*> sectionButtons;
    engine::Button* previous = nullptr;
    engine::Button* next = nullptr;
    engine::Text* pageNumber = nullptr;
    // The tile pictures of each page and the tiles they show, painted on the page's first showing.
    struct TilePicture {
        engine::UIImage* image = nullptr;
        GuideTile tile;
    };
    std::vector<std::vector<TilePicture>> tilePictures;
    // Texts whose content is a language text with numbers (filled in when the screen opens).
    struct FilledText {
        engine::Text* text = nullptr;
        std::string key;
        std::vector<std::string> args;
    };
    std::vector<FilledText> filledTexts;
    // The switch of the question before a discard that costs the penalty (the game settings'
    // confirmPenaltyDiscard): its button's text shows the state.
    engine::Text* penaltyQuestionState = nullptr;
    void TogglePenaltyQuestion();
    // Told after the screen closed (the table gives its keys back).
    std::function<void()> onClose;

  private:
    void PaintPage(int index);
    void ShowPenaltyQuestionState(bool on);
    int page_ = 0;
    std::vector<bool> painted_;
};

struct HowToPlayParts {
    engine::SceneObject* layer = nullptr;  // shown and hidden; starts hidden
    engine::SceneObject* panel = nullptr;
    HowToPlayController* controller = nullptr;
    engine::Button* close = nullptr;
};

// A question mark for the buttons that open the screen (64x64, transparent around it).
engine::SpritePtr PaintHelpIcon(engine::Color ink);

// Builds the screen as the last child of canvas (a 1280x720 Fit canvas), hidden.
HowToPlayParts BuildHowToPlayScreen(engine::Scene& scene, engine::SceneObject& canvas);

}  // namespace okey
