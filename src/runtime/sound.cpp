/*
 * Plays one voice per sound component and steps sprite pictures by elapsed time. The clip is
 * loaded at the first play and its id is kept until the component is destroyed, while the voice
 * changes with every play. The animator writes the current frame's picture name into the Sprite on
 * its own object and leaves the drawing to the renderer.
 */
#include "sound.h"

#include "runtime.h"
#include "sprite.h"

namespace dy {

void Sound::start() {
    if (playOnStart) play();
}

void Sound::play() {
    Audio* a = rt().platform.audio;
    if (!a) return;
    // A failed load leaves the id negative, so the next play tries again.
    if (id_ < 0) {
        id_ = a->load(rt().dataPath(clip));
        if (id_ < 0) {
            rt().log.error("sound \"" + gameObject().name() + "\": cannot load " + clip);
            return;
        }
    }
    if (voice_ >= 0) a->stop(voice_);  // play starts the clip from its beginning
    voice_ = a->play(id_, loop, volume);
}

void Sound::stop() {
    if (voice_ >= 0 && rt().platform.audio) rt().platform.audio->stop(voice_);
    voice_ = -1;
}

bool Sound::isPlaying() const { return voice_ >= 0 && rt().platform.audio && rt().platform.audio->playing(voice_); }

void Sound::onDestroy() {
    stop();
    if (id_ >= 0 && rt().platform.audio) rt().platform.audio->release(id_);
    id_ = -1;
}

void SpriteAnimator::start() {
    if (playOnStart && !clips.empty()) play();
}

void SpriteAnimator::play(std::string_view clip) {
    playing_ = nullptr;
    for (auto& c : clips)
        if (clip.empty() || c.name == clip) {
            playing_ = &c;
            break;
        }
    if (!playing_) {
        rt().log.error("animator \"" + gameObject().name() + "\": no clip \"" + std::string(clip) + "\"");
        return;
    }
    t_ = 0;
}

void SpriteAnimator::update() {
    if (!playing_ || playing_->frames.empty()) return;
    t_ += rt().deltaTime();
    auto n = static_cast<long>(playing_->frames.size());
    long f = static_cast<long>(t_ * playing_->fps);
    // With 4 frames at 8 fps, 0.6 s gives frame 4: a looping clip shows frame 0 again, a single
    // run holds frame 3.
    if (f >= n) f = playing_->loop ? f % n : n - 1;
    if (auto* s = gameObject().get<Sprite>()) {
        if (s->image != playing_->frames[static_cast<size_t>(f)]) {
            s->image = playing_->frames[static_cast<size_t>(f)];
            // Emptied so that the renderer resolves the new picture instead of drawing the old
            // one.
            s->texture = {};
        }
    }
}

}  // namespace dy
