/*
 * Works through a fixed list of graphics while a progress bar is on display, so that the cost is
 * paid before play. Once the transition to the screen is over, a listener on the clip's enter
 * frame handles one list entry per call, with preparingGraphicsIndex both choosing the entry and
 * placing the bar. The call that handles the last entry also removes the listener, creates the
 * texture pages, initialises the road data and hands control on, either to UI::whenPrepared or to
 * the title.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "core/GraphicObjects.h"
#include "platform/Bitmap.h"
#include "platform/Library.h"
#include "platform/MovieClip.h"
#include "road/RoadData.h"
#include "road/TexturePages.h"
#include "ui/SponsorButtons.h"
#include "ui/screens/Screens.h"

namespace {

// One entry of the list. The type decides whether any work is done, the name is what
// GraphicObjects::Add is given, and data is left empty except where an entry carries a marker.
struct PreparingObject {
  std::string_view type;
  std::string_view name;
  std::string_view data = "";
};

// Marks an entry whose graphic is added with 2 instead of 0 as the second argument of
// GraphicObjects::Add.
constexpr std::string_view kNoTexturePage = "notexturepage";

// The graphics play would otherwise render on first use, in the order they
// are prepared: those after the launch are the road's billboards and edges,
// the first zone's scenery and creatures, which a run meets in its first
// seconds and would otherwise render inside a play frame. The last is a
// light one: the road data and, on a tool's start, the level follow it in
// the same frame.
// clang-format off
constexpr std::array<PreparingObject, 166> preparingGraphics = {{
    {"gfx", "bg_cave", kNoTexturePage}, {"gfx", "fx_star_trail"}, {"gfx", "fx_hitfloor"},
    {"gfx", "scenery_sunmoon"}, {"gfx", "hud_alert"}, {"gfx", "hud_lockon"}, {"gfx", "hud_ufobar"},
    {"gfx", "fx_velluppop"}, {"gfx", "obj_cake"}, {"gfx", "fx_bad_anim"}, {"gfx", "fx_qte_bad_anim"},
    {"gfx", "fx_blam_anim"}, {"gfx", "bg_gradients", kNoTexturePage}, {"gfx", "scenery_biscuits"},
    {"gfx", "scenery_air"}, {"gfx", "scenery_sweets"}, {"gfx", "scenery_rocks"}, {"gfx", "scenery_fruit"},
    {"gfx", "scenery_nature"}, {"gfx", "fx_airp_air"}, {"gfx", "fx_airp_leaf"}, {"gfx", "fx_airp_cloud"},
    {"gfx", "fx_airp_dust"}, {"gfx", "fx_airp_star"}, {"gfx", "fx_airp_paper"}, {"gfx", "scenery"},
    {"gfx", "bg_clouds", kNoTexturePage}, {"gfx", "biscuits"}, {"gfx", "biscuit_pickup1"},
    {"gfx", "cashParticles"}, {"gfx", "best_distance_marker"}, {"gfx", "bg", kNoTexturePage},
    {"gfx", "floor_tex", kNoTexturePage}, {"gfx", "GenericShadow"}, {"gfx", "fx_rocketfire"},
    {"gfx", "fx_rocketfire_anim"}, {"gfx", "fx_smoke_particle"}, {"gfx", "fx_planesmoke_particle"},
    {"gfx", "fx_stars"}, {"gfx", "fx_qte_good_anim"}, {"gfx", "hud_bossbar_ball"}, {"gfx", "hud_bossbar"},
    {"gfx", "vellupface_gfx"}, {"gfx", "gfx_position"}, {"gfx", "animal_bighead_suck"},
    {"gfx", "animal_bighead_float2suck"}, {"gfx", "animal_shuttle_vellup"}, {"gfx", "animal_pig_fly_special"},
    {"gfx", "animal_badger_fail"}, {"gfx", "animal_sheepplane_rope"}, {"gfx", "gfx_breath"}, {"gfx", "gfx_ha"},
    {"gfx", "animal_bighead_overlay"}, {"gfx", "animal_bighead_float"}, {"gfx", "animal_bighead_hit"},
    {"gfx", "trolley_vellup_swing"}, {"gfx", "animal_sheep_balloon_away"}, {"gfx", "animal_badger_away"},
    {"gfx", "animal_ufo_vellup"}, {"gfx", "animal_sheep_glider_action"}, {"gfx", "missile_vellup"},
    {"gfx", "missile"}, {"gfx", "animal_shark_away"}, {"gfx", "animal_shark_toward"},
    {"gfx", "animal_shark_bite"}, {"gfx", "animal_sheepplane_away"}, {"gfx", "animal_sheep_hit"},
    {"gfx", "animal_pig_fly_hit"}, {"gfx", "animal_pig_hit"}, {"gfx", "animal_duck_fly_hit"},
    {"gfx", "animal_duck_hit"}, {"gfx", "animal_cow_hit"}, {"gfx", "animal_chicken_hit"},
    {"gfx", "animal_chicken_run_hit"}, {"gfx", "animal_cat_hit"}, {"gfx", "animal_bunny_hit"},
    {"gfx", "animal_bird_hit"}, {"gfx", "animal_shuttle"}, {"gfx", "animal_pig_fly"},
    {"gfx", "animal_badger_attack"}, {"gfx", "animal_badger"}, {"gfx", "animal_chicken_run"},
    {"gfx", "trolley_vellup"}, {"gfx", "trolley_empty"}, {"gfx", "trolley_sheep"}, {"gfx", "animal_cow_skate"},
    {"gfx", "animal_duck_fly"}, {"gfx", "animal_sheep_balloon"}, {"gfx", "animal_sheep_glider"},
    {"gfx", "animal_ufo"}, {"gfx", "animal_jet"}, {"gfx", "animal_pigtank"}, {"gfx", "animal_sheepplane"},
    {"gfx", "animal_bunny"}, {"gfx", "animal_shark"}, {"gfx", "animal_shark_attack"}, {"gfx", "animal_chicken"},
    {"gfx", "animal_pig"}, {"gfx", "animal_cow"}, {"gfx", "animal_bird"}, {"gfx", "animal_cat"},
    {"gfx", "animal_duck"}, {"gfx", "animal_sheep"}, {"gfx", "vellup_fly_loop_h"}, {"gfx", "vellup_fly_plane"},
    {"gfx", "cannon_launch_idle"}, {"gfx", "cannon_launch_blam"}, {"gfx", "teatank"}, {"gfx", "teatank_blam"},
    {"gfx", "tank_launch_a_idle"}, {"gfx", "tank_launch_a_blam"}, {"gfx", "tank_launch_blam"},
    {"gfx", "tank_launch_idle"}, {"gfx", "vellup_attack"}, {"gfx", "vellup_attack_fire"},
    {"gfx", "vellup_fly_bitten"}, {"gfx", "vellup_fly_run"}, {"gfx", "vellup_fly_loop_d_roll"},
    {"gfx", "vellup_fly_loop_g_roll"}, {"gfx", "vellup_fly_loop_g"}, {"gfx", "vellup_fly_inflate"},
    {"gfx", "vellup_stop_a"}, {"gfx", "vellup_fly_loop_f"}, {"gfx", "vellup_fly_loop_e"},
    {"gfx", "vellup_fly_loop_d2"}, {"gfx", "vellup_fly_loop_d1"}, {"gfx", "vellup_fly_loop_d0"},
    {"gfx", "vellup_fly_loop_c2"}, {"gfx", "vellup_fly_loop_c1"}, {"gfx", "vellup_fly_loop_c0"},
    {"gfx", "vellup_fly_loop_b1"}, {"gfx", "vellup_fly_loop_b2"}, {"gfx", "vellup_fly_loop_b0"},
    {"gfx", "vellup_fly_loop_a1"}, {"gfx", "vellup_fly_loop_a2"}, {"gfx", "vellup_fly_loop_a2_fire"},
    {"gfx", "vellup_fly_shadow"}, {"gfx", "vellup_fly_loop"}, {"gfx", "vellup_fly_loop_a0"},
    {"gfx", "vellup_launch_run"}, {"gfx", "vellup_launch_fire"},
    {"gfx", "edge_tex"}, {"gfx", "bb_foliage"}, {"gfx", "bb_rocks_big"}, {"gfx", "bb_rock_walls"},
    {"gfx", "particle_dandelion"}, {"gfx", "scenery_bush_round"}, {"gfx", "scenery_flowers"},
    {"gfx", "scenery_tree_apple"}, {"gfx", "scenery_fence"}, {"gfx", "scenery_tree_oak"},
    {"gfx", "animal_biscuit_roll"}, {"gfx", "animal_bouncer"},
    {"gfx", "animal_biscuit_fly"}, {"gfx", "animal_biscuit_fly_hit"}, {"gfx", "particle_leaf"},
    {"gfx", "scenery_barn"}, {"gfx", "scenery_windmill"}, {"gfx", "particle_pollen"},
    {"gfx", "scenery_tree_poplar"}, {"gfx", "animal_butterfly"}, {"gfx", "animal_butterfly_hit"},
    {"gfx", "animal_bee"}, {"gfx", "animal_bee_hit"}, {"gfx", "scenery_wheat"}, {"gfx", "scenery_haybale"},
}};
// clang-format on

// Pre-renders the graphics into the sprite cache, one a frame behind the
// progress bar, then loads the road data and goes on to the title.
class UI_PreparingScreen : public UIScreenInstance {
 public:
  void InitScreen() override;

 private:
  // Starts the work; until it runs no entry is handled, so the transition isn't slowed by
  // rendering.
  void OnTransitionComplete();
  void UpdatePreparingScreen();
  void PreparingScreenSetBar();

  std::shared_ptr<pf::MovieClip> mc_;
  // The next entry to handle. It stays below the list's size for as long as the listener is
  // attached.
  std::size_t preparingGraphicsIndex = 0;
  // Calls left to wait before the next entry. It is only ever set to 0, so the first call takes it
  // to -1 and no call waits.
  int preparingGraphicsTimer = 0;
  // Set when the list is done; nothing reads it.
  bool preparingScreenDone = false;
  // Needed to detach UpdatePreparingScreen when the list is done.
  pf::ListenerId frameId_ = 0;
};

void UI_PreparingScreen::InitScreen() {
  mc_ = pf::Library::Create("Screen_Preparing");
  clip = mc_;
  // Set even when the clip failed to load; OnTransitionComplete makes its own check.
  onTransitionCompleteFunction = [this] { OnTransitionComplete(); };
  if (mc_) SponsorButtons::PlayWithScores(mc_->getChildByName("buttonPlayWithHighcores"));
}

void UI_PreparingScreen::OnTransitionComplete() {
  if (!mc_) return;
  frameId_ =
      mc_->addEventListener(pf::EventType::ENTER_FRAME, [this](pf::Event&) { UpdatePreparingScreen(); });
  // The index goes back to 0 before the bar is set, so the bar starts on its first frame.
  preparingGraphicsIndex = 0;
  preparingGraphicsTimer = 0;
  PreparingScreenSetBar();
}

// Spreads the list evenly over the bar's frames, first entry on frame 1 and last entry on the last
// frame. With 166 entries and a bar of 101 frames, index 33 gives 1 + 100 * 33 / 165 = 21, and
// index 165 gives 101. The list needs at least two entries, or the division would be by zero.
void UI_PreparingScreen::PreparingScreenSetBar() {
  auto* bar = mc_ ? dynamic_cast<pf::MovieClip*>(mc_->getChildByName("prepare_bar")) : nullptr;
  if (!bar) return;
  const double last = double(preparingGraphics.size() - 1);
  const double index = std::min(double(preparingGraphicsIndex), last);
  bar->gotoAndStop(int(1 + double(bar->totalFrames() - 1) * index / last));
}

// Handles a single entry and returns, so the display can refresh between entries. One slow graphic
// therefore holds up one frame, not the whole list.
void UI_PreparingScreen::UpdatePreparingScreen() {
  if (!mc_) return;
  preparingGraphicsTimer--;
  if (preparingGraphicsTimer > 0) return;
  PreparingScreenSetBar();
  const PreparingObject& entry = preparingGraphics[preparingGraphicsIndex];
  // An entry of another type does no work but still uses up its call and moves the bar. The list's
  // size is written by hand: too many entries won't compile, while too few leave blank ones at the
  // end that fail this test.
  if (entry.type == "gfx") {
    // The result may be null, which the packing below checks for; the list moves on either way.
    DisplayObj* d = GraphicObjects::Add(std::string(entry.name), entry.data == kNoTexturePage ? 2 : 0);
    // A zone's sky, clouds, far strip and floor are unpacked when the zone
    // shows (RoadRender_SideOn::KeepZoneFrames).
    constexpr std::array<std::string_view, 4> kPerZone = {"bg_gradients", "bg_clouds", "bg", "floor_tex"};
    // Packs every frame of these four right after they are added, which keeps their unpacked
    // pictures from piling up while the rest of the list is prepared. The match is on the whole
    // name, so "bg_cave" is not packed although it carries the same marker as these.
    if (d && std::find(kPerZone.begin(), kPerZone.end(), entry.name) != kPerZone.end())
      for (std::int32_t f = 0; f < d->GetNumFrames(); f++)
        if (auto bmp = d->GetBitmapData(f)) bmp->pack();
  }
  PreparingScreenSetBar();
  // The index moves on before the test: after entry 165 it becomes 166, the test fails and the
  // closing steps run in the same call.
  if (++preparingGraphicsIndex < preparingGraphics.size()) return;
  // Comes first among the closing steps, because the index is now past the end. Another call
  // during the transition that follows would read beyond the list.
  mc_->removeEventListener(frameId_);
  preparingScreenDone = true;
  // Runs only when the whole list has been through GraphicObjects::Add.
  TexturePages::Create();
  RoadData::InitOnce();
  // A caller that sets this hook decides what comes next, and the title is then not opened from
  // here.
  if (UI::whenPrepared)
    UI::whenPrepared();
  else
    UI::StartTransition("title");
}

}  // namespace

std::unique_ptr<UIScreenInstance> MakePreparingScreen() { return std::make_unique<UI_PreparingScreen>(); }
