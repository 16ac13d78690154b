#include "input_script.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "runtime/runtime.h"
#include "runtime/sprite.h"

namespace dy {

std::optional<std::string> InputScript::parse(const std::string& text, const std::string& label) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    double last = 0;
    while (std::getline(in, line)) {
        ++n;
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream ls(line);
        auto bad = [&](const std::string& what) { return label + ":" + std::to_string(n) + ": " + what; };
        Action a{};
        std::string verb;
        if (!(ls >> a.time)) return bad("expected a time in seconds first");
        if (a.time < 0) return bad("time must not be negative");
        if (a.time < last) return bad("times must not go backwards");
        last = a.time;
        if (!(ls >> verb)) return bad("expected tap, grab, down, move, drag, up or key");
        if (verb == "tap" || verb == "grab") {
            a.kind = verb == "tap" ? Action::tap : Action::grab;
            std::getline(ls >> std::ws, a.name);
            while (!a.name.empty() && (a.name.back() == '\r' || a.name.back() == ' ')) a.name.pop_back();
            if (a.name.empty()) return bad(verb + " needs an object name");
        } else if (verb == "down" || verb == "move") {
            a.kind = verb == "down" ? Action::down : Action::move;
            if (!(ls >> a.x >> a.y)) return bad(verb + " needs X Y in world units");
        } else if (verb == "drag") {
            a.kind = Action::drag;
            if (!(ls >> a.x >> a.y >> a.seconds)) return bad("drag needs X Y in world units and SECONDS");
            if (!(a.seconds >= 0)) return bad("drag needs SECONDS of 0 or more");
        } else if (verb == "up") {
            a.kind = Action::up;
        } else if (verb == "key") {
            std::string key;
            if (!(ls >> key) || key != "back") return bad("the only key is \"back\"");
            a.kind = Action::back;
        } else {
            return bad("unknown action \"" + verb + "\"");
        }
        std::string extra;
        if (a.kind != Action::tap && a.kind != Action::grab && (ls >> extra)) return bad("unexpected \"" + extra + "\"");
        actions_.push_back(a);
    }
    return std::nullopt;
}

std::optional<std::string> InputScript::load(const std::string& file) {
    std::ifstream in(file);
    if (!in) return file + ": cannot open";
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), file);
}

void InputScript::feed(Runtime& rt, InputFrame& in) {
    if (pendingUp_) {
        in.pointer.push_back({PointerAction::up, upX_, upY_, true});
        pendingUp_ = false;
    }
    double now = rt.time() + rt.deltaTime() + 1e-9;  // the frame about to run
    if (glide_.on) {
        double k = glide_.seconds > 0 ? std::min(1.0, (now - glide_.start) / glide_.seconds) : 1;
        float t = static_cast<float>(k);
        Vec2 p{glide_.from.x + (glide_.to.x - glide_.from.x) * t, glide_.from.y + (glide_.to.y - glide_.from.y) * t};
        in.pointer.push_back({PointerAction::move, p.x, p.y, true});
        glide_.on = k < 1;
    }
    while (next_ < actions_.size() && actions_[next_].time <= now) {
        const Action& a = actions_[next_++];
        switch (a.kind) {
            case Action::tap:
            case Action::grab: {
                GameObject* o = rt.world.find(a.name);
                if (!o) {
                    rt.log.error("script: " + std::string(a.kind == Action::tap ? "tap" : "grab") + " on \"" + a.name +
                                 "\": no such object");
                    break;
                }
                Vec3 p = o->position();
                if (auto* c = o->get<BoxCollider>()) {
                    Vec2 w = o->worldTransform().apply({c->offset.x, c->offset.y});
                    p.x = w.x, p.y = w.y;
                }
                in.pointer.push_back({PointerAction::down, p.x, p.y, true});
                last_ = {p.x, p.y};
                if (a.kind == Action::tap) {
                    pendingUp_ = true;
                    upX_ = p.x, upY_ = p.y;
                }
                break;
            }
            case Action::down:
                in.pointer.push_back({PointerAction::down, a.x, a.y, true});
                last_ = {a.x, a.y};
                break;
            case Action::move:
                in.pointer.push_back({PointerAction::move, a.x, a.y, true});
                last_ = {a.x, a.y};
                break;
            case Action::drag:
                // The glide starts from where this script last put the finger.
                glide_ = {true, last_, {a.x, a.y}, now, a.seconds};
                last_ = {a.x, a.y};
                break;
            case Action::up:
                glide_.on = false;
                in.pointer.push_back({PointerAction::up, rt.pointerWorld().x, rt.pointerWorld().y, true});
                break;
            case Action::back: in.backReleased = true; break;
        }
    }
}

}  // namespace dy
