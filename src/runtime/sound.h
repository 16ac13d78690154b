/*
 * Declares a sound source that holds at most one voice and an animator that swaps a sprite's
 * picture over time; both can begin by themselves on start.
 */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "component.h"
#include "platform.h"

namespace dy {

class Sound : public Component {
    DY_COMPONENT(Sound)
public:
    std::string clip;  // relative to data/
    bool loop = false;
    bool playOnStart = false;
    float volume = 1;

    void start() override;
    void onDestroy() override;
    void onDisable() override { stop(); }
    void play();
    void stop();
    bool isPlaying() const;

private:
    // Negative until a load succeeds; voice_ is likewise negative when there is no voice to stop.
    ClipId id_ = -1;
    VoiceId voice_ = -1;
};

class SpriteAnimator : public Component {
    DY_COMPONENT(SpriteAnimator)
public:
    struct Clip {
        std::string name;
        std::vector<std::string> frames;
        float fps = 8;
        bool loop = true;
    };
    std::vector<Clip> clips;  // the first is the default clip
    bool playOnStart = true;

    void start() override;
    void update() override;
    bool wantsUpdate() const override { return true; }
    void play(std::string_view clip = {});
    void stop() { playing_ = nullptr; }
    bool isPlaying() const { return playing_ != nullptr; }

private:
    // Points at an element of clips, so that vector must not grow or shrink while this is set;
    // null means stopped.
    const Clip* playing_ = nullptr;
    double t_ = 0;
};

}  // namespace dy
