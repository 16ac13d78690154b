#pragma once
#include <string>

#include "components/drag/drag_counters.h"
#include "runtime/handle.h"
#include "runtime/math.h"

namespace dy {

// The game's state for one run: made when first asked for, kept in the run's context
// (Runtime::context) across every scene load, gone with the run; never saved.
class GameManager {
public:
    static GameManager& Instance(Runtime& rt) { return rt.context<GameManager>(); }
    explicit GameManager(Runtime& rt);
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    bool b_FirstTimeGame = false, b_IsFirstTime = false, b_ratingDialogShown = false, b_OneDirtDone = false,
         b_TwoDirtDone = false, b_ThreeDirtDone = false, b_FourDirtDone = false, b_FiveDirtDone = false,
         b_SixDirtDone = false, b_DirstCompleted = false, b_SecondTyreDone = false, b_ThirdTyreDone = false,
         b_FirstTyreDone = false, b_AllTyreDone = false, b_SoapFirstPos = false, b_SoapCompleted = false,
         b_SoapUpdateStopper = false, b_WaterShowerDone = false, b_WaterShowerFirst = false,
         b_WaterCompleted = false, b_TowelDone = false, b_TowelCompleted = false, b_ShinerDone = false,
         b_ShinerCompleted = false, b_CrackFirstDone = false, b_CrackSecondDone = false, b_AllCrackDone = false,
         b_ExitDialogEnable = false, b_BtnEnabled = false;
    Vec3 v_LastPosition{}, v_CurrentPosition{};
    int i_TruckNo = 1, i_TruckColorNo = 3, i_SelectedCar = 1, i_SelectedColor = 1, i_SelectedSticker = 0,
        i_SelectedAddon = 0, i_SelectedLight = 0, i_SelectedTyre = 1, i_SelectedSmiley = 0, i_SelectedBg = 0;
    float f_StickerX = 0, f_StickerY = 0, f_SmileyX = 0, f_SmileyY = 0, f_AddonX = 0, f_AddonY = 0,
          f_SoapDummyValue = 0, f_ShowerDummyValue = 0;
    std::string s_DialogObjectName;
    bool isCarrotEnabled = false;
    ObjectHandle HandObject;
    int count = 0;
    bool cement = false, arrow1 = false, arrow2 = false, arrow3 = false, arrow4 = false, arrow5 = false,
         arrow6 = false;
    bool exit = false;
    int EggCounter = 0, LeftCount = 0;
    // The drag family's counters of the same run, under the names the scenes use.
    int &PacketCounter, &EggNum, &DragNum;
    bool currentaddnumber = false;
    int sceneNumber = 0;
    // How often the intro has run (laoding::counterforload).
    int introRuns = 0;
    // The grown-ups' check (ParentalGate::enabled), as the boot screen's data sets it.
    bool parentalGateOn = true;
};

}  // namespace dy
