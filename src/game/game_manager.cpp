#include "game_manager.h"

namespace dy {

GameManager::GameManager(Runtime& rt)
    : PacketCounter(DragCounters::of(rt).PacketCounter),
      EggNum(DragCounters::of(rt).EggNum),
      DragNum(DragCounters::of(rt).DragNum) {}

}  // namespace dy
