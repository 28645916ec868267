// contentgen OUTDIR: draws the pictures, animations and sounds of the sample
// content into OUTDIR, laid out as the program folder (the music comes from
// contentgen_music), and "motifs.txt", what its pictures show
// (Canvas::motifs). The same run gives the same bytes.
#include <iostream>
#include <stdexcept>

#include "ContentFolder.hpp"
#include "generators.hpp"

// Runs every generator in one fixed sequence against a single ContentFolder built from the
// command-line argument, then writes the motif list. Errors travel as exceptions: the first one
// thrown ends the run, is printed to stderr and becomes the exit code. The code is 0 on success, 1
// on a failure and 2 on wrong usage.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: contentgen OUTDIR" << std::endl;
    return 2;
  }
  try {
    const contentgen::ContentFolder folder(argv[1]);
    // The order matters: generate_lounge_effects reads litter-0.png to litter-3.png back from the
    // Trash folder and throws if one cannot be read, so whatever draws them has to come earlier.
    // The entries must also share one signature, because the loop deduces a single function
    // pointer type from the list.
    for (const auto generate :
         {contentgen::generate_logos, contentgen::generate_loading_screen, contentgen::generate_screen_changes,
          contentgen::generate_cursors, contentgen::generate_main_menu, contentgen::generate_dialogs,
          contentgen::generate_card_buttons,
          contentgen::generate_button_sounds, contentgen::generate_options_screen,
          contentgen::generate_player_screens, contentgen::generate_credits, contentgen::generate_story,
          contentgen::generate_ending_story,
          contentgen::generate_survey, contentgen::generate_title_font, contentgen::generate_customers,
          contentgen::generate_beach_staff, contentgen::generate_shark, contentgen::generate_shark_effects,
          contentgen::generate_cleaning_robot,
          contentgen::generate_items, contentgen::generate_positions_maps,
          contentgen::generate_obstacles, contentgen::generate_level_cards, contentgen::generate_mission_over,
          contentgen::generate_beaches, contentgen::generate_buildings, contentgen::generate_decors,
          contentgen::generate_order_balloons, contentgen::generate_special_actions,
          contentgen::generate_subject_spots, contentgen::generate_cleaner_sounds,
          contentgen::generate_navigator_markers, contentgen::generate_trash,
          contentgen::generate_building_items, contentgen::generate_floating_effects,
          contentgen::generate_in_game_panel,
          contentgen::generate_minigame_zone_click,
          contentgen::generate_choose_minigames,
          contentgen::generate_minigame_instruction,
          contentgen::generate_ambient_sounds,
          contentgen::generate_building_items_highlight,
          contentgen::generate_click_chain,
          contentgen::generate_mission_views,
          contentgen::generate_coin_flights,
          contentgen::generate_bonus_effects,
          contentgen::generate_search_finding,
          contentgen::generate_lounge_effects,
          contentgen::generate_night_scene,
          contentgen::generate_lighting,
          contentgen::generate_search_panel,
          contentgen::generate_tutorial,
          contentgen::generate_upgrades_screen,
          contentgen::generate_perks_screen,
          contentgen::generate_level_requirements,
          contentgen::generate_campaign_map})
      generate(folder);
    // Comes after the loop because the list covers the pictures of all generators. An exception
    // above skips it.
    folder.write_motif_list();
  } catch (const std::exception& failure) {
    // Nothing is removed here, so files written before the failure stay in OUTDIR.
    std::cerr << "contentgen: " << failure.what() << std::endl;
    return 1;
  }
  return 0;
}
