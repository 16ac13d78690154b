#pragma once
#include <array>
#include <string>

#include "runtime/controller.h"

namespace dy {

// Scene 2, the clean-up: three drums bring three dirty ducks; each is washed, soaped,
// rinsed and dried by dragging the shower, the soap and the dryer over it. The tools only
// change sprite alphas; every frame this controller reads them to see whether the stage
// now armed is finished.
class scene2 : public Controller {
    DY_COMPONENT(scene2)
public:
    DY_STEPS(scene2, {"DrumIn", &scene2::DrumIn}, {"ShowerIn1", &scene2::ShowerIn1}, {"addDrag1", &scene2::addDrag1},
             {"ShowerOut1", &scene2::ShowerOut1}, {"SoapIn", &scene2::SoapIn}, {"addDarg2", &scene2::addDarg2},
             {"SoapOut", &scene2::SoapOut}, {"ShoweraIn2", &scene2::ShoweraIn2}, {"addDrag3", &scene2::addDrag3},
             {"ShowerOut2", &scene2::ShowerOut2}, {"DryerIn", &scene2::DryerIn}, {"addDrag4", &scene2::addDrag4},
             {"DryerOut", &scene2::DryerOut}, {"DrumOut", &scene2::DrumOut}, {"Step20", &scene2::Step20},
             {"next1", &scene2::next1}, {"particles", &scene2::particles}, {"play", &scene2::play})

    int32_t counter = 0;
    bool shower1 = false, shower12 = false, shower13 = false;
    bool soap1 = false, soap2 = false, soap3 = false;
    bool shower2 = false, shower22 = false, shower23 = false;
    bool dryer1 = false, dryer2 = false, dryer3 = false;

    void start() override;
    void update() override;
    bool wantsUpdate() const override { return true; }

    void DrumIn();
    void ShowerIn1();
    void addDrag1();
    void ShowerOut1();
    void SoapIn();
    void addDarg2();
    void SoapOut();
    void ShoweraIn2();
    void addDrag3();
    void ShowerOut2();
    void DryerIn();
    void addDrag4();
    void DryerOut();
    void DrumOut();
    void Step20();
    void next1();
    void particles();
    void play();

private:
    // The sprites of one duck, named once so the per-frame test builds no strings.
    struct DuckSprites {
        std::array<std::string, 3> dirt, foam;
        std::array<std::string, 6> water;
    };
    enum class Level { allAtMost0, allAtLeast1 };
    bool all(const std::string* names, size_t n, Level level) const;
    template <size_t N> bool all(const std::array<std::string, N>& names, Level level) const {
        return all(names.data(), N, level);
    }
    void stageDone(bool& flag, bool* next, GameObject& tool, std::string_view dragType, const char* hint,
                   const char* outStep);
    std::string drum() const { return "drum" + std::to_string(counter); }
    std::array<DuckSprites, 3> ducks_;
};

}  // namespace dy
