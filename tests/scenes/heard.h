#pragma once
// What the child hears at one moment of a scene: the sounds played on the way there, those
// played in the frame the moment came, and the voice cues that were still sounding then.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/sound.h"
#include "support/harness.h"

namespace dy::test {

// "sounds/quack1.mp3" -> "quack1".
inline std::string soundName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.ends_with(".mp3") ? name.substr(0, name.size() - 4) : name;
}

// The sounds with a spoken word in them: the cheers and the closing stings.
inline const std::vector<std::string>& voiceCues() {
    static const std::vector<std::string> v{"tasksound",  "tasksound1",    "tasksound2",    "wellsound",
                                            "nicesound",  "goodsound",     "yeee",          "coolsound",
                                            "funtasticsound", "bestsound", "didsound",      "goodworksound",
                                            "niceworksound",  "supersound", "awesomesound"};
    return v;
}

inline std::vector<std::string> voicesSounding(Harness& h) {
    std::vector<std::string> on;
    for (const std::string& v : voiceCues()) {
        GameObject* o = h.rt().world.findAny(v);
        if (Sound* s = o ? o->get<Sound>() : nullptr; s && s->isPlaying()) on.push_back(v);
    }
    return on;
}

struct Heard {
    bool came = false;
    std::vector<std::string> before;  // on the way, up to the frame before the moment
    std::vector<std::string> then;    // in the frame the moment came
    std::vector<std::string> voices;  // voice cues sounding as that frame began, or started in it

    bool heardThen(const std::string& sound) const {
        for (const std::string& s : then)
            if (s == sound) return true;
        return false;
    }
    bool heardBefore(const std::string& sound) const {
        for (const std::string& s : before)
            if (s == sound) return true;
        return false;
    }
};

// Frames on until `came()` holds, for at most `limit` seconds of game time.
template <class Came>
Heard listenUntil(Harness& h, Came came, double limit = 40) {
    Heard heard;
    double end = h.rt().time() + limit;
    while (!came() && h.rt().time() < end) {
        std::vector<std::string> voices = voicesSounding(h);
        size_t from = h.audio.played.size();
        h.frame();
        std::vector<std::string> frame;
        for (size_t i = from; i < h.audio.played.size(); ++i) frame.push_back(soundName(h.audio.played[i]));
        if (came()) {
            heard.came = true;
            heard.then = frame;
            heard.voices = voices;
            for (const std::string& s : frame)
                for (const std::string& v : voiceCues())
                    if (s == v) heard.voices.push_back(v);
        } else {
            heard.before.insert(heard.before.end(), frame.begin(), frame.end());
        }
    }
    return heard;
}

// Every quack, in the order the ducks of a scene say them as they arrive.
inline const std::vector<std::string>& quacks() {
    static const std::vector<std::string> q{"quack1", "quack2", "quackquack"};
    return q;
}

// A duck arriving says one quack, `quack`, in the frame it arrives, none on its way, and no
// voice cue is sounding to cover it.
inline void expectArrivalQuack(const Heard& heard, const std::string& quack) {
    ASSERT_TRUE(heard.came) << "the duck never arrived";
    EXPECT_TRUE(heard.heardThen(quack)) << quack;
    long said = std::count_if(heard.then.begin(), heard.then.end(), [](const std::string& s) {
        return std::find(quacks().begin(), quacks().end(), s) != quacks().end();
    });
    EXPECT_EQ(said, 1) << "one quack at a time";
    for (const std::string& q : quacks()) EXPECT_FALSE(heard.heardBefore(q)) << q << " on the way in";
    for (const std::string& v : heard.voices) ADD_FAILURE() << "the quack falls under the voice cue " << v;
}

}  // namespace dy::test
