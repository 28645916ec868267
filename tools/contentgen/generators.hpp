#pragma once

namespace contentgen {

class ContentFolder;

// Each writes the generated files of one part of the game into the folder,
// under the paths that the skins and resource lists in content/ name.
void generate_logos(const ContentFolder& folder);
void generate_loading_screen(const ContentFolder& folder);
void generate_screen_changes(const ContentFolder& folder);
void generate_cursors(const ContentFolder& folder);
void generate_main_menu(const ContentFolder& folder);
void generate_dialogs(const ContentFolder& folder);
void generate_button_sounds(const ContentFolder& folder);
void generate_options_screen(const ContentFolder& folder);
void generate_player_screens(const ContentFolder& folder);
void generate_credits(const ContentFolder& folder);
void generate_story(const ContentFolder& folder);
void generate_survey(const ContentFolder& folder);
void generate_title_font(const ContentFolder& folder);
void generate_customers(const ContentFolder& folder);
void generate_beach_staff(const ContentFolder& folder);
void generate_shark(const ContentFolder& folder);
void generate_shark_effects(const ContentFolder& folder);
void generate_cleaning_robot(const ContentFolder& folder);
void generate_items(const ContentFolder& folder);
void generate_positions_maps(const ContentFolder& folder);
void generate_obstacles(const ContentFolder& folder);
void generate_level_cards(const ContentFolder& folder);
void generate_mission_over(const ContentFolder& folder);
void generate_beaches(const ContentFolder& folder);
void generate_buildings(const ContentFolder& folder);
void generate_decors(const ContentFolder& folder);
void generate_special_actions(const ContentFolder& folder);
void generate_order_balloons(const ContentFolder& folder);
void generate_subject_spots(const ContentFolder& folder);
// The cleaners' cues and the recycle bin's.
void generate_cleaner_sounds(const ContentFolder& folder);
// The player's guide markers and the cues of taking an item.
void generate_navigator_markers(const ContentFolder& folder);
// The litter left on lounges and the cues of clicking it or a shop's goods.
void generate_trash(const ContentFolder& folder);
// The picture buttons of the buildings' items.
void generate_building_items(const ContentFolder& folder);

}  // namespace contentgen
