#pragma once
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace dy {

// What the layers above the runtime keep for one run, one object of each type: made the
// first time it is asked for, gone with the runtime that owns the store. The runtime never
// names what it holds, so it stays free of game code, and two runtimes in one process
// share nothing. Game thread only, as the rest of a run's state.
class RunContext {
public:
    RunContext() = default;
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;
    // Later entries may refer to earlier ones (they were made from them), so they go first.
    ~RunContext() {
        while (!entries_.empty()) entries_.pop_back();
    }

    // T is made from `owner` when it takes one (to reach other entries of the same run),
    // otherwise by default.
    template <class T, class Owner> T& get(Owner& owner) {
        for (auto& e : entries_)
            if (e.type == typeid(T)) return *static_cast<T*>(e.object.get());
        std::unique_ptr<T> made;
        if constexpr (std::is_constructible_v<T, Owner&>)
            made = std::make_unique<T>(owner);
        else
            made = std::make_unique<T>();
        T& out = *made;
        entries_.push_back({typeid(T), Holder(made.release(), [](void* p) { delete static_cast<T*>(p); })});
        return out;
    }

private:
    using Holder = std::unique_ptr<void, void (*)(void*)>;
    struct Entry {
        std::type_index type;
        Holder object;
    };
    std::vector<Entry> entries_;
};

}  // namespace dy
