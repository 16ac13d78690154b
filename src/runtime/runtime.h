#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>

#include "draw_item.h"
#include "fill_tween.h"
#include "log.h"
#include "main_thread_queue.h"
#include "overlay.h"
#include "particle_system.h"
#include "physics.h"
#include "platform.h"
#include "run_context.h"
#include "scheduler.h"
#include "tween.h"
#include "view.h"
#include "world.h"

namespace dy {

class Controller;
class ComponentRegistry;

enum class StepCause : uint8_t { tween, delayed, tap, call };
std::string_view causeName(StepCause c);

// Thrown by a script helper when a step cannot go on (an object it needs is missing);
// caught where the step was started, so only that step ends.
struct StepAbort {
    std::string message;
};

struct SceneEntry {
    int number = -1;
    std::string name;
    std::string file;  // relative to data/; empty: not built yet
};

class SceneCatalog {
public:
    virtual ~SceneCatalog() = default;
    virtual std::optional<SceneEntry> byNumber(int n) const = 0;
    virtual std::optional<SceneEntry> byName(std::string_view name) const = 0;
    // Where the game goes when a scene cannot be loaded.
    virtual int fallbackScene() const = 0;
    // What stands on screen when even that scene cannot be loaded: built in code, so it
    // needs nothing from the damaged data.
    virtual void buildDamagedDataScreen(World& world) const = 0;
};

class Runtime {
public:
    Runtime(Platform platform, std::string dataDir, const ComponentRegistry& registry, const SceneCatalog& scenes,
            uint32_t seed = 1);
    ~Runtime();

    // One frame of the fixed frame order.
    void frame(double dt, const InputFrame& input);
    void render();

    // Scene flow; the load happens at the end of the current frame.
    void loadScene(int number);
    void loadScene(std::string_view name);
    int sceneNumber() const { return sceneNumber_; }
    const std::string& sceneName() const { return sceneName_; }
    void loadNow();  // runs a requested load at once (start-up, tests)
    // Lets the renderer prepare the pictures a scene shows when it starts, while the
    // current scene goes on (the loading screen is there to hide that work).
    void prepareScene(int number);
    // Has the renderer hold a scene's pictures from now on: one that comes back again and
    // again should not be rasterised each time.
    void holdScenePictures(int number);
    // Read from the scene's data: none of its objects or components is made to learn them.
    std::vector<ImageRequest> picturesOnScreenAtStart(int number);
    // False once a load could build neither the scene asked for nor the main menu: the
    // game has nothing left to show.
    bool hasScene() const { return hasScene_; }
    // No scene could be loaded, and the plain screen that says the data is damaged stands.
    bool showingDamagedData() const { return showingDamagedData_; }

    // Steps.
    void runStep(ObjectHandle controllerObject, std::string_view step, StepCause cause);
    void callStep(std::string_view controllerObject, std::string_view step);
    template <class F> void guard(Component& c, std::string_view what, F&& fn) {
        try {
            fn();
        } catch (const StepAbort& e) {
            reportFailure(c, what, e.message);
        } catch (const std::exception& e) {
            reportFailure(c, what, e.what());
        }
    }
    void reportFailure(Component& c, std::string_view what, const std::string& message);
    // Runs what other threads handed over (mainThread), each piece guarded as a step is.
    void runHandedOverWork();
    void forgetObject(GameObject& o);

    double time() const { return time_; }
    double realTime() const { return platform.services ? platform.services->realTime() : time_; }
    double deltaTime() const { return dt_; }
    uint64_t frameIndex() const { return frameIndex_; }

    float randomFloat(float lo, float hi);  // both ends included
    int randomInt(int lo, int hi);          // hi excluded
    std::mt19937& effectsRandom() { return fxRandom_; }

    // Pointer, in world units of the current camera (UI objects use UI space).
    Vec2 pointerWorld() const { return pointerWorld_; }
    Vec2 pointerScreen() const { return pointerScreen_; }
    bool pointerHeld() const { return pointerHeld_; }
    ObjectHandle pointerObject() const { return pointerHeld_ ? pointerObject_ : ObjectHandle{}; }
    bool backReleased() const { return backReleased_; }
    const View& view() const { return view_; }
    Vec2 worldToScreen(Vec3 w) const { return view_.worldToScreen({w.x, w.y}); }

    const ParticlePreset* particlePreset(std::string_view name);  // reads particles.json when first asked
    // The run's own object of type T, made on first use (see RunContext): where each layer
    // above keeps what lasts from one scene to the next.
    template <class T> T& context() { return context_.get<T>(*this); }

    const std::string& dataDir() const { return dataDir_; }
    std::string dataPath(std::string_view rel) const { return dataDir_ + "/" + std::string(rel); }

    Platform platform;
    Log log;

private:
    // Before the world, so it outlives every component: one going away may still tell its
    // layer's entry that it is gone.
    RunContext context_;

public:
    MainThreadQueue mainThread;  // the only door into the game thread from other threads
    std::vector<Overlay*> overlays;  // drawn over the game, last on top
    World world;
    TweenEngine tweens;
    FillTweens fills;
    Scheduler scheduler;
    Physics physics;

private:
    void handlePointer(const InputFrame& input);
    void releasePointer(bool mayTap, bool onBar);
    void updateComponents();
    void doLoad();
    bool sceneDataArrived(const std::optional<SceneEntry>& e) const;
    bool buildScene(const SceneEntry& e);
    void showDamagedData();
    GameObject* hitTest(Vec2 screen, bool ui) const;
    void updateView();
    void loadParticlePresets();

    std::string dataDir_;
    const ComponentRegistry& registry_;
    const SceneCatalog& scenes_;
    std::mt19937 random_;
    std::mt19937 fxRandom_;
    double time_ = 0, dt_ = 0;
    uint64_t frameIndex_ = 0;
    std::optional<int> pendingNumber_;
    std::optional<std::string> pendingName_;
    std::string waitingFor_;  // the load held back for its data, said once
    std::optional<int> preparing_;  // a scene to prepare once its data is there
    int sceneNumber_ = -1;
    bool hasScene_ = true;
    bool showingDamagedData_ = false;
    std::string sceneName_;
    View view_;
    ObjectHandle camera_;
    Vec2 pointerWorld_, pointerScreen_;
    bool pointerHeld_ = false, backReleased_ = false;
    ObjectHandle pointerObject_;
    std::vector<uint64_t> pressed_;  // components that took the current press
    bool wasPressed(const Component& c) const;
    bool pointerOnUi_ = false;
    std::unordered_map<std::string, ParticlePreset, StringHash, std::equal_to<>> presets_;
    bool presetsRead_ = false;
    uint64_t readPresetsAt_ = 0;  // a frame of the screen before a scene, to read them in
    static constexpr uint64_t kPresetsAfterFrames = 30;
    std::vector<Component*> updateList_;
    std::vector<DrawItem> drawList_;
    void collectDrawables();
    void drawItem(const DrawItem& d);
};

}  // namespace dy
