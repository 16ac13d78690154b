#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "script_component.h"

namespace dy {

// A scene controller: its steps are methods registered by name.
class Controller : public ScriptComponent {
public:
    using StepFn = std::function<void(Controller&)>;
    using StepTable = std::unordered_map<std::string, StepFn, StringHash, std::equal_to<>>;
    virtual const StepTable& steps() const = 0;

    template <class T>
    static StepTable makeSteps(std::initializer_list<std::pair<const char*, void (T::*)()>> list) {
        StepTable t;
        // A named copy: not every compiler the game is built with captures a structured binding.
        for (const auto& entry : list) {
            auto fn = entry.second;
            t.emplace(entry.first, [fn](Controller& c) { (static_cast<T&>(c).*fn)(); });
        }
        return t;
    }

    bool startsLast() const override { return true; }

    void after(double seconds, std::string step) const;
    void lockOrientation() const;
};

#define DY_STEPS(CLASS, ...)                                                             \
    const StepTable& steps() const override {                                            \
        static const StepTable table = makeSteps<CLASS>({__VA_ARGS__});                   \
        return table;                                                                    \
    }

}  // namespace dy
