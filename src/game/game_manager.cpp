#include "game_manager.h"

#include <memory>

namespace dy {

namespace {
std::unique_ptr<GameManager>& slot() {
    static std::unique_ptr<GameManager> instance;
    return instance;
}
}  // namespace

GameManager& GameManager::Instance() {
    auto& s = slot();
    if (!s) s.reset(new GameManager());
    return *s;
}

void GameManager::resetForTests() {
    slot().reset();
    DragCounters::PacketCounter = DragCounters::EggNum = DragCounters::DragNum = 0;
    GameConstants::firstTimeCheck = false;
    GameConstants::activeScene = 0;
}

}  // namespace dy
