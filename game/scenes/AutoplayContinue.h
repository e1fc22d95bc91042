#pragma once
// With --autoplay the computer plays the user's seat too; this presses Continue on the score table
// a moment after a round ends, as the user would, so a whole game plays itself. At the end of the
// game it leaves the table up (Play again stays the user's choice).
#include "engine/core/Component.h"

namespace okey {

class Scoreboard;

class AutoplayContinue : public engine::Component {
  public:
    explicit AutoplayContinue(Scoreboard* scoreboard, float delaySeconds = 2.0f)
        : scoreboard_(scoreboard), delay_(delaySeconds) {}
    void Update() override;

  private:
    Scoreboard* scoreboard_;
    float delay_;
    float shownFor_ = 0;
};

}  // namespace okey
