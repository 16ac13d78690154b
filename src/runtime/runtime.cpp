#include "runtime.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "controller.h"
#include "portable_random.h"
#include "scene_data.h"
#include "sound.h"
#include "sprite.h"

namespace dy {

std::string_view causeName(StepCause c) {
    switch (c) {
        case StepCause::tween: return "tween";
        case StepCause::delayed: return "delayed";
        case StepCause::tap: return "tap";
        case StepCause::call: return "call";
    }
    // Reached by a value outside the enum only, since each named cause returns above.
    return "?";
}

// Members are made in the order the class declares them, so the world, the tweens and the others
// given *this come before dataDir_ and the random generators; their constructors must not use
// those yet. Effects draw from a second generator with a different seed, so the number of
// particles drawn does not shift what randomFloat and randomInt give for a seed.
Runtime::Runtime(Platform p, std::string dataDir, const ComponentRegistry& registry, const SceneCatalog& scenes,
                 uint32_t seed)
    : platform(p),
      world(*this),
      tweens(*this),
      fills(*this),
      scheduler(*this),
      physics(*this),
      dataDir_(std::move(dataDir)),
      registry_(registry),
      scenes_(scenes),
      random_(seed),
      fxRandom_(seed ^ 0x9E3779B9u) {
    log.setClock(&time_);
    tweens.reserve(256);
    scheduler.reserve(64);
    updateList_.reserve(256);
    drawList_.reserve(512);
}

Runtime::~Runtime() = default;

// Read when a burst first asks for a preset, not when the runtime is made: the screens
// before the first burst (the boot screen, and every scene built aside only to learn its
// pictures) do not pay for the file.
void Runtime::loadParticlePresets() {
    // Set before the read, so a missing or broken file is tried once and not again at each burst.
    presetsRead_ = true;
    std::string file = dataPath("particles.json");
    // No file is no error: there are then simply no presets.
    if (!std::filesystem::exists(file)) return;
    try {
        auto inside = fileInside(dataDir_, "particles.json");
        if (!inside) throw SceneDataError("particles.json: cannot open file inside data/");
        json doc = readJsonFile(*inside, "particles.json");
        LoadContext ctx{"particles.json", dataDir_, &world, {}, {}, 0};
        Fields top(doc, "", ctx);
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            Fields f(*it, it.key(), ctx);
            (void)top.raw(it.key());
            ParticlePreset p;
            // Ranges keep one burst to a few thousand live particles at most.
            p.count = f.integer("count", p.count);
            if (p.count < 0 || p.count > 1000) f.fail("count", "expected a whole number from 0 to 1000");
            p.rate = f.number("rate", 0, 0, 1000);
            p.duration = f.number("duration", 0, 0, 3600);
            p.loop = f.flag("loop", false);
            p.lifetime = f.size("lifetime", p.lifetime, 0, 10);
            p.speed = f.vec2("speed", p.speed);
            p.angle = f.vec2("angle", p.angle);
            p.size = f.size("size", p.size, 0, 10);
            p.spin = f.vec2("spin", p.spin);
            p.gravity = f.number("gravity", 0);
            p.drag = f.number("drag", 0, 0, 1000);
            p.emitter = f.text("emitter", "point");
            p.emitterSize = f.number("emitterSize", 0, 0, 100);
            p.swirl = f.number("swirl", 0);
            p.shape = f.text("shape", "circle");
            // The shape names a picture file, so it is checked as one.
            ctx.image(it.key() + ".shape", "sprites/particles/" + p.shape + ".svg");
            if (const json* cs = f.raw("colors")) {
                if (!cs->is_array()) f.fail("colors", "expected a list of colours");
                p.colors.clear();
                for (size_t i = 0; i < cs->size(); ++i) {
                    // Fields reads values by key, so each list entry is wrapped in an object of
                    // one field to get the same colour checks as any other field.
                    json wrapped = json::object({{"c", (*cs)[i]}});
                    Fields one(wrapped, it.key() + ".colors[" + std::to_string(i) + "]", ctx);
                    p.colors.push_back(one.color("c", {}));
                    one.finish();
                }
                // An empty list still gives one default colour, so code that picks from the list
                // finds an entry.
                if (p.colors.empty()) p.colors.push_back({});
            }
            f.finish();
            // Stored only when all its fields have passed. A fault ends the whole read: presets
            // the loop has already stored stay usable, those after it are missing.
            presets_[it.key()] = p;
        }
    } catch (const SceneDataError& e) {
        log.error(e.what());
    } catch (const std::exception& e) {
        log.error(std::string("particles.json: (document): ") + e.what());
    }
}

// The pointer leads into presets_, which keeps ownership. Null means no such preset was read, so
// callers must check.
const ParticlePreset* Runtime::particlePreset(std::string_view name) {
    if (!presetsRead_) loadParticlePresets();
    auto it = presets_.find(name);
    return it == presets_.end() ? nullptr : &it->second;
}

float Runtime::randomFloat(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    // Both ends can come up: draw on a fine integer grid spanning [lo, hi] inclusive.
    constexpr uint32_t kSteps = 1u << 24;
    uint32_t k = drawBelow(random_, kSteps + 1);
    return lo + (hi - lo) * (static_cast<float>(k) / static_cast<float>(kSteps));
}

int Runtime::randomInt(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(drawBelow(random_, static_cast<uint32_t>(static_cast<int64_t>(hi) - lo)));
}

// --- frame ------------------------------------------------------------------------------

// Handed over from other threads, outside any component's hook: guarded here, so an answer
// that throws is an error line and the frame goes on.
void Runtime::runHandedOverWork() {
    mainThread.drain([this](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const StepAbort& a) {
            log.error("handed to the game thread: " + a.message);
        } catch (const std::exception& x) {
            log.error(std::string("handed to the game thread: ") + x.what());
        } catch (...) {
            log.error("handed to the game thread: an unknown error");
        }
    });
}

void Runtime::frame(double dt, const InputFrame& input) {
    ++frameIndex_;
    dt_ = dt;
    time_ += dt;
    runHandedOverWork();
    world.startPending();
    backReleased_ = input.backReleased;
    handlePointer(input);
    updateComponents();
    physics.advance(dt);
    tweens.advance(dt);
    fills.advance(dt);
    scheduler.runDue(time_, realTime());
    world.flushDestroyed();
    if (pendingNumber_ || pendingName_) doLoad();
    if (preparing_ && sceneDataArrived(scenes_.byNumber(*preparing_))) prepareScene(*std::exchange(preparing_, std::nullopt));
    // The screen before a scene is there to hide work: the burst presets are read in a
    // frame of their own while it plays, not with the first burst of the scene after it.
    if (readPresetsAt_ && frameIndex_ >= readPresetsAt_) {
        readPresetsAt_ = 0;
        if (!presetsRead_) loadParticlePresets();
    }
    if (platform.audio) platform.audio->advance(dt);
}

// Works in two passes: the first lists what is to be updated, the second calls it. An update may
// create objects or add components, which would upset a walk over the world; what is added that
// way waits for the next frame.
void Runtime::updateComponents() {
    updateList_.clear();
    world.forEachObject([&](GameObject& o) {
        bool checked = false, active = false;
        for (auto& c : o.components()) {
            if (c->destroyed() || !c->enabled || !c->started() || !c->wantsUpdate()) continue;
            // Being active is a matter of the whole object, so it is asked once, at the first
            // component that wants an update; an object without one is not asked.
            if (!checked) active = o.activeInHierarchy(), checked = true;
            if (!active) break;
            updateList_.push_back(c.get());
        }
    });
    for (size_t i = 0; i < updateList_.size(); ++i) {
        Component* c = updateList_[i];
        // Asked again because an update earlier in this pass may have destroyed or disabled this
        // component.
        if (c->destroyed() || !c->enabled) continue;
        guard(*c, "update", [c] { c->update(); });
    }
}

// Finds the topmost object under a screen point, among UI objects or among world objects, or null.
// The higher order wins, then the smaller z, then the object created later: of two with order 5,
// one at z -1 beats one at z 0.
GameObject* Runtime::hitTest(Vec2 screen, bool ui) const {
    Vec2 p = view_.screenToWorld(screen, ui);
    GameObject* best = nullptr;
    int bestOrder = 0;
    float bestZ = 0;
    world.forEachObject([&](GameObject& o) {
        if (o.screenSpace() != ui) return;
        bool hit = false;
        if (ui) {
            // A button that is not interactable is hit all the same, so it covers what lies under
            // it; releasePointer is where its tap is refused.
            auto* b = o.get<UIButton>();
            if (!b || !o.activeInHierarchy()) return;
            // Taking the point into the object's own space makes this a plain comparison with half
            // the size, however the object is moved, turned or scaled. With a width of 2, a local
            // x of 0.9 is inside and 1.1 is not.
            Vec2 local = o.worldTransform().inverse().apply(p);
            hit = std::abs(local.x) <= b->size.x / 2 && std::abs(local.y) <= b->size.y / 2;
        } else {
            auto* c = o.get<BoxCollider>();
            if (!c || !c->enabled || c->is2D || !o.activeInHierarchy()) return;
            Vec2 local = o.worldTransform().inverse().apply(p);
            hit = std::abs(local.x - c->offset.x) <= c->size.x / 2 && std::abs(local.y - c->offset.y) <= c->size.y / 2;
        }
        if (!hit) return;
        int order = 0;
        if (auto* s = o.get<Sprite>()) order = s->order;
        else if (auto* im = o.get<UIImage>()) order = im->order;
        float z = o.position().z;
        if (!best || order > bestOrder || (order == bestOrder && z < bestZ) ||
            (order == bestOrder && z == bestZ && o.creationOrder() > best->creationOrder())) {
            best = &o;
            bestOrder = order;
            bestZ = z;
        }
    });
    return best;
}

// Ends the current press. The held state is cleared before any callback runs, so code called from
// here sees no press. mayTap is false when a second press forces the release.
void Runtime::releasePointer(bool mayTap, bool onBar) {
    pointerHeld_ = false;
    GameObject* o = world.get(pointerObject_);
    pointerObject_ = {};
    if (!o) {
        pressed_.clear();
        return;
    }
    bool tap = mayTap && !onBar;
    if (pointerOnUi_) {
        auto* b = o->get<UIButton>();
        // Sliding off the button before lifting cancels the tap: the last pointer position must
        // still hit this same object.
        if (tap && b && b->interactable && hitTest(pointerScreen_, true) == o)
            if (GameObject* t = world.find(b->target)) runStep(t->handle(), b->step, StepCause::tap);
        return;
    }
    // Goes by index and reads the size each time, because a callback may add components to this
    // object and so move the list.
    for (size_t k = 0; k < o->components().size(); ++k) {
        Component* c = o->components()[k].get();
        if (!c->destroyed() && c->enabled && wasPressed(*c)) guard(*c, "pointer up", [c] { c->onPointerUp(); });
    }
    pressed_.clear();
    if (!tap) return;
    // A tap is a release over the same armed target the finger went down on.
    auto* tb = o->get<TapButton>();
    auto* col = o->get<BoxCollider>();
    // Judged after the pointer-up callbacks, so one that moves, hides or disables the object
    // cancels its tap.
    if (tb && tb->enabled && col && col->enabled && o->activeInHierarchy() && hitTest(pointerScreen_, false) == o) {
        if (GameObject* t = world.find(tb->target)) runStep(t->handle(), tb->step, StepCause::tap);
        else log.error("tap on \"" + o->name() + "\": no object \"" + tb->target + "\"");
    }
}

void Runtime::handlePointer(const InputFrame& input) {
    // Comes first, because each event below is converted with the view.
    updateView();
    for (const PointerEvent& e : input.pointer) {
        // One finger at a time: a second press (a mouse and a touch together, a script)
        // first lets go, where the first finger last was, of what that one held, so
        // nothing stays lifted for good.
        if (e.action == PointerAction::down && pointerHeld_) releasePointer(false, false);
        Vec2 screen = e.inWorld ? view_.worldToScreen({e.x, e.y}) : Vec2{e.x, e.y};
        // The letterbox bars hide what the scenes park off screen; a finger there must not
        // reach it. A press on a bar is ignored; a held finger that slides onto one is held
        // at the picture's edge, and lifting it there ends a drag but is no tap.
        bool onBar = !view_.inView(screen);
        if (onBar && e.action == PointerAction::down) continue;
        pointerScreen_ = onBar ? view_.clampToView(screen) : screen;
        // An event given in world units keeps its exact numbers instead of going to the screen and
        // back; on a bar, both positions come from the clamped point.
        pointerWorld_ = onBar || !e.inWorld ? view_.screenToWorld(pointerScreen_) : Vec2{e.x, e.y};
        if (e.action == PointerAction::down) {
            pointerHeld_ = true;
            pointerObject_ = {};
            pointerOnUi_ = false;
            pressed_.clear();
            // The UI is asked first, and a hit there keeps the press from the world objects below
            // it.
            if (GameObject* u = hitTest(pointerScreen_, true)) {
                pointerObject_ = u->handle();
                pointerOnUi_ = true;
            } else if (GameObject* o = hitTest(pointerScreen_, false)) {
                pointerObject_ = o->handle();
                for (size_t k = 0; k < o->components().size(); ++k) {
                    Component* c = o->components()[k].get();
                    if (c->destroyed() || !c->enabled) continue;
                    // Noted before the callback, so the component counts as pressed even when the
                    // callback fails.
                    pressed_.push_back(c->id());
                    guard(*c, "pointer down", [c] { c->onPointerDown(); });
                }
            }
        } else if (e.action == PointerAction::up && pointerHeld_) {
            releasePointer(true, onBar);
        }
    }
    // Drag is called once a frame while the finger is down, not once per event: it also comes in
    // the frame of the press and while the finger rests, and several moves in one frame give one
    // call at the last position.
    if (pointerHeld_ && !pointerOnUi_) {
        if (GameObject* o = world.get(pointerObject_)) {
            for (size_t k = 0; k < o->components().size(); ++k) {
                Component* c = o->components()[k].get();
                if (!c->destroyed() && c->enabled && wasPressed(*c))
                    guard(*c, "pointer drag", [c] { c->onPointerDrag(); });
            }
        }
    }
}

// A component added to an object while the finger is already on it (a tool sliding in
// under a waiting finger) missed the press: it must not be dragged without its grab, so it
// waits for the next press.
bool Runtime::wasPressed(const Component& c) const {
    return std::find(pressed_.begin(), pressed_.end(), c.id()) != pressed_.end();
}

// --- steps --------------------------------------------------------------------------------

void Runtime::reportFailure(Component& c, std::string_view what, const std::string& message) {
    log.error(std::string(c.typeName()) + "." + std::string(what) + ": " + message);
}

// Uses the first live Controller on the object. An empty step name or an object that is gone ends
// quietly, a missing controller or step is logged. The cause serves the trace line only.
void Runtime::runStep(ObjectHandle h, std::string_view step, StepCause cause) {
    if (step.empty()) return;
    GameObject* o = world.get(h);
    if (!o) return;  // its scene is gone; so is the chain
    Controller* ctl = nullptr;
    for (auto& c : o->components())
        if (!c->destroyed())
            if ((ctl = dynamic_cast<Controller*>(c.get()))) break;
    if (!ctl) {
        log.error("no controller on \"" + o->name() + "\" to run " + std::string(step));
        return;
    }
    auto& table = ctl->steps();
    auto it = table.find(step);
    if (it == table.end()) {
        log.error(std::string(ctl->typeName()) + " has no step \"" + std::string(step) + "\"");
        return;
    }
    if (log.trace)
        log.info("step " + std::string(ctl->typeName()) + "." + std::string(step) + " (" + std::string(causeName(cause)) + ")");
    guard(*ctl, step, [&] { it->second(*ctl); });
}

// Here a missing object is an error, as the caller names it; in runStep a handle that no longer
// leads anywhere is normal.
void Runtime::callStep(std::string_view controllerObject, std::string_view step) {
    GameObject* o = world.find(controllerObject);
    if (!o) {
        log.error("no object \"" + std::string(controllerObject) + "\" to run " + std::string(step));
        return;
    }
    runStep(o->handle(), step, StepCause::call);
}

void Runtime::forgetObject(GameObject& o) { tweens.forget(o.handle()); }

// --- scene flow ------------------------------------------------------------------------------

void Runtime::loadScene(int number) {
    // The last request wins: number and name clear each other, so doLoad finds just one of them.
    pendingNumber_ = number;
    pendingName_.reset();
}

void Runtime::loadScene(std::string_view name) {
    pendingName_ = std::string(name);
    pendingNumber_.reset();
}

void Runtime::loadNow() {
    if (pendingNumber_ || pendingName_) doLoad();
}

bool Runtime::sceneDataArrived(const std::optional<SceneEntry>& e) const {
    Services* s = platform.services;
    return !s || !e || e->file.empty() || s->dataArrived(dataPath(e->file));
}

void Runtime::doLoad() {
    std::optional<SceneEntry> e;
    std::string asked;
    if (pendingNumber_) {
        asked = "scene " + std::to_string(*pendingNumber_);
        e = scenes_.byNumber(*pendingNumber_);
    } else {
        asked = "scene \"" + *pendingName_ + "\"";
        e = scenes_.byName(*pendingName_);
    }
    // A scene whose data is still on its way is waited for on the screen that asked for it
    // (the loading screen, as a rule), which goes on playing meanwhile.
    if (!sceneDataArrived(e)) {
        if (waitingFor_ != asked) log.info("waiting for the data of " + asked);
        waitingFor_ = asked;
        return;
    }
    waitingFor_.clear();
    pendingNumber_.reset();
    pendingName_.reset();

    world.discardScene();
    scheduler.dropSceneWork();
    fills.dropFor([&](ObjectHandle h) { return world.get(h) == nullptr; });
    physics.reset();
    pointerHeld_ = false;
    pointerObject_ = {};
    pressed_.clear();
    camera_ = {};

    hasScene_ = false;
    showingDamagedData_ = false;
    int fallback = scenes_.fallbackScene();
    if (!e || e->file.empty()) {
        log.error(asked + " is not built yet; going to the main menu");
        e = scenes_.byNumber(fallback);
        if (!e || e->file.empty()) return showDamagedData();
    }
    hasScene_ = buildScene(*e);
    if (hasScene_) return;
    if (e->number != fallback) {
        log.error("going to the main menu instead");
        if (auto f = scenes_.byNumber(fallback); f && !f->file.empty()) hasScene_ = buildScene(*f);
        if (hasScene_) return;
    }
    showDamagedData();
}

// Last resort of doLoad. hasScene_ stays false although a screen stands.
void Runtime::showDamagedData() {
    log.error("the main menu cannot be loaded either; showing the damaged data screen");
    showingDamagedData_ = true;
    sceneName_ = "damaged data";
    scenes_.buildDamagedDataScreen(world);
    if (Camera* c = world.findComponent<Camera>()) camera_ = c->gameObject().handle();
}

bool Runtime::buildScene(const SceneEntry& e) {
    // Set before the load, so code that runs during it already sees the new scene's number and
    // name.
    sceneNumber_ = e.number;
    sceneName_ = e.name;
    log.info("load scene " + std::to_string(e.number) + " \"" + e.name + "\"");
    try {
        SceneLoader(world, registry_, dataDir_).load(e.file);
    } catch (const SceneDataError& err) {
        log.error(err.what());
        // The loader creates objects as it reads, so a fault halfway leaves part of a scene
        // behind. It is cleared here so that the caller can build another one.
        world.discardScene();
        scheduler.dropSceneWork();
        return false;
    } catch (const std::exception& err) {
        log.error(e.file + ": (document): " + err.what());
        world.discardScene();
        scheduler.dropSceneWork();
        return false;
    }
    if (Camera* c = world.findComponent<Camera>()) camera_ = c->gameObject().handle();
    return true;
}

}  // namespace dy
